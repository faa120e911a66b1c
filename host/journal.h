#pragma once

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <vector>

#include "host/monitor.h"

namespace cvdmft::host {

// A list of what has happened. Any thread may add to it, search it and wait for an entry.
template <typename Entry>
class Journal {
public:
    void Add(Entry entry) {
        const std::lock_guard lock(m_monitor);
        m_entries.push_back(std::move(entry));
        m_monitor.WakeAll();
    }

    // Gives the memory back too.
    void Clear() {
        const std::lock_guard lock(m_monitor);
        m_entries = std::vector<Entry>();
    }

    std::vector<Entry> All() const {
        const std::lock_guard lock(m_monitor);
        return m_entries;
    }

    template <typename Filter>
    std::vector<Entry> Find(const Filter& filter) const {
        const std::lock_guard lock(m_monitor);
        std::vector<Entry> found;
        std::ranges::copy_if(m_entries, std::back_inserter(found), filter);
        return found;
    }

    // True once `count` entries match, counting those that are there already.
    template <typename Filter>
    bool WaitFor(const Filter& filter, int count = 1, std::chrono::milliseconds patience = kPatience) const {
        const std::lock_guard lock(m_monitor);
        return m_monitor.WaitUntil([&] { return std::ranges::count_if(m_entries, filter) >= count; }, patience);
    }

private:
    mutable Monitor m_monitor;
    std::vector<Entry> m_entries;
};

}  // namespace cvdmft::host
