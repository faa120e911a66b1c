#include "util/buffer_lock.h"

#include <algorithm>
#include <utility>

#include "util/trace.h"

namespace cvdmft {

BufferLock::BufferLock(IMFMediaBuffer* buffer) {
    if (!buffer) {
        return;
    }
    BYTE* data = nullptr;
    DWORD room = 0;
    DWORD length = 0;
    m_status = buffer->Lock(&data, &room, &length);
    if (SUCCEEDED(m_status)) {
        m_buffer = buffer;
        m_room = {data, data ? room : 0};
        m_length = std::min<size_t>(length, m_room.size());
    }
}

BufferLock& BufferLock::operator=(BufferLock&& other) noexcept {
    Unlock();
    m_buffer = std::move(other.m_buffer);
    m_room = other.m_room;
    m_length = other.m_length;
    m_status = other.m_status;
    return *this;
}

void BufferLock::SetLength(size_t length) {
    if (m_buffer) {
        m_length = std::min(length, m_room.size());
        m_buffer->SetCurrentLength(static_cast<DWORD>(m_length));
    }
}

void BufferLock::Unlock() {
    if (m_buffer) {
        m_buffer->Unlock();
        m_buffer.Reset();
    }
    m_room = {};
    m_length = 0;
}

HRESULT GetContiguousBuffer(IMFSample& sample, const FrameTraceNames& names, ComPtr<IMFMediaBuffer>& buffer) {
    const HRESULT hr = sample.ConvertToContiguousBuffer(buffer.Put());
    if (FAILED(hr) || !buffer) {
        DbgPrintAs(names.function, "ConvertToContiguousBuffer failure, hRet %#x, %s %p\n\n", hr, names.buffer,
                   buffer.Get());
    }
    return hr;
}

BufferLock LockFrame(IMFSample& sample, const FrameTraceNames& names) {
    ComPtr<IMFMediaBuffer> buffer;
    if (FAILED(GetContiguousBuffer(sample, names, buffer)) || !buffer) {
        return {};
    }
    DWORD length = 0;
    const HRESULT hr = buffer->GetCurrentLength(&length);
    if (FAILED(hr) || length == 0) {
        DbgPrintAs(names.function, "GetCurrentLength failure, hRet %#x, %s %d\n\n", hr, names.length, length);
        return {};
    }
    BufferLock frame(buffer.Get());
    if (frame.Data().empty()) {
        DbgPrintAs(names.function, "Lock buffer failure, hRet %#x, %s %p\n\n", frame.Status(), names.data,
                   frame.Data().data());
        return {};
    }
    DbgPrintAs(names.function, "Lock buffer ok, %s %p\n\n", names.data, frame.Data().data());
    return frame;
}

Buffer2DLock::Buffer2DLock(IMFMediaBuffer* buffer) : m_buffer(Query<IMF2DBuffer>(buffer)) {
    if (m_buffer && FAILED(m_buffer->Lock2D(&m_firstRow, &m_pitch))) {
        m_buffer.Reset();
    }
}

Buffer2DLock::~Buffer2DLock() {
    if (m_buffer) {
        m_buffer->Unlock2D();
    }
}

}  // namespace cvdmft
