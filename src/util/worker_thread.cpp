#include "util/worker_thread.h"

#include <utility>

#include "util/result.h"

namespace cvdmft {

bool IsThreadAlive(DWORD threadId) {
    const UniqueHandle thread(OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, threadId));
    if (!thread) {
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    // Once the thread has ended its id may be given to a thread of another process.
    const DWORD owner = GetProcessIdOfThread(thread.get());
    return (owner == 0 || owner == GetCurrentProcessId()) && WaitForSingleObject(thread.get(), 0) == WAIT_TIMEOUT;
}

void WorkerThread::Start(std::function<void()> body) {
    if (!CanStart()) {
        return;
    }
    m_body = std::move(body);
    m_shouldRun = true;
    if (m_stopEvent.Reset()) {
        m_thread.reset(CreateThread(nullptr, 0, Run, this, 0, nullptr));
    }
    if (!m_thread) {
        m_shouldRun = false;
        m_creationFailed = true;
    }
}

void WorkerThread::RequestStop() {
    m_shouldRun = false;
    m_stopEvent.Set();
}

bool WorkerThread::Join(DWORD milliseconds) {
    if (m_thread && WaitForSingleObject(m_thread.get(), milliseconds) != WAIT_OBJECT_0) {
        return false;
    }
    m_thread.reset();
    return true;
}

void WorkerThread::Stop() {
    RequestStop();
    Join(INFINITE);
}

DWORD WINAPI WorkerThread::Run(void* self) {
    return static_cast<DWORD>(ExceptionBoundary([self] {
        static_cast<WorkerThread*>(self)->m_body();
        return S_OK;
    }));
}

}  // namespace cvdmft
