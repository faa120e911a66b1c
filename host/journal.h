#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <vector>

namespace cvdmft::host {

// How long to wait for something that must happen, even on a busy machine.
inline constexpr std::chrono::milliseconds kPatience{20'000};

// A list of what has happened. Any thread may add to it, search it and wait for an entry.
template <typename Entry>
class Journal {
public:
    void Add(Entry entry) {
        const std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
        m_grown.notify_all();
    }

    void Clear() {
        const std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

    std::vector<Entry> All() const {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

    template <typename Filter>
    std::vector<Entry> Find(const Filter& filter) const {
        const std::lock_guard lock(m_mutex);
        std::vector<Entry> found;
        std::ranges::copy_if(m_entries, std::back_inserter(found), filter);
        return found;
    }

    // True once `count` entries match, counting those that are there already.
    template <typename Filter>
    bool WaitFor(const Filter& filter, int count = 1, std::chrono::milliseconds patience = kPatience) const {
        std::unique_lock lock(m_mutex);
        return m_grown.wait_for(lock, patience, [&] { return std::ranges::count_if(m_entries, filter) >= count; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_grown;
    std::vector<Entry> m_entries;
};

}  // namespace cvdmft::host
