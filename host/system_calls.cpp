#include "host/system_calls.h"

namespace cvdmft::host {
namespace {

auto StartingWith(std::string_view start) {
    return [start](const std::string& call) { return call.starts_with(start); };
}

}  // namespace

void SystemCalls::Fail(const std::string& name, HRESULT result, int count) {
    const std::lock_guard lock(m_mutex);
    m_failures[name] = {result, count};
}

void SystemCalls::Hold(std::string name) {
    const std::lock_guard lock(m_mutex);
    m_held = std::move(name);
    m_mutex.WakeAll();
}

void SystemCalls::Reset() {
    Resume();
    m_record.Clear();
    const std::lock_guard lock(m_mutex);
    m_failures.clear();
}

int SystemCalls::Count(std::string_view start) const {
    return static_cast<int>(m_record.Find(StartingWith(start)).size());
}

bool SystemCalls::WaitFor(std::string_view start, int count) const {
    return m_record.WaitFor(StartingWith(start), count);
}

HRESULT SystemCalls::Enter(const std::string& name, const std::string& arguments) {
    m_record.Add(arguments.empty() ? name : name + ' ' + arguments);
    std::unique_lock lock(m_mutex);
    m_mutex.WaitUntil([&] { return m_held != name; });
    Failure& failure = m_failures[name];
    if (failure.count == 0) {
        return S_OK;
    }
    --failure.count;
    return failure.result;
}

}  // namespace cvdmft::host
