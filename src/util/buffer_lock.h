#pragma once

#include <cstdint>
#include <span>

#include "util/com_ptr.h"

namespace cvdmft {

// Keeps a media buffer locked as one run of bytes. False if it could not be locked.
class BufferLock {
public:
    BufferLock() = default;
    explicit BufferLock(IMFMediaBuffer* buffer);
    BufferLock(BufferLock&&) = default;
    BufferLock& operator=(BufferLock&& other) noexcept;
    ~BufferLock() { Unlock(); }

    explicit operator bool() const { return static_cast<bool>(m_buffer); }
    HRESULT Status() const { return m_status; }
    IMFMediaBuffer* Buffer() const { return m_buffer.Get(); }

    // The bytes in use, and all the room there is.
    std::span<uint8_t> Data() const { return m_room.first(m_length); }
    std::span<uint8_t> Room() const { return m_room; }

    // Sets the number of bytes in use, at most the room.
    void SetLength(size_t length);

    void Unlock();

private:
    ComPtr<IMFMediaBuffer> m_buffer;
    std::span<uint8_t> m_room;
    size_t m_length = 0;
    HRESULT m_status = E_POINTER;
};

// Who locks a frame and what the trace calls its buffer, length and data there.
struct FrameTraceNames {
    const char* function;
    const char* buffer = "pInMediaBuffer";
    const char* length = "dwInBufLength";
    const char* data = "pInBuffer";
};

// The sample's bytes as one buffer. A failure is traced.
HRESULT GetContiguousBuffer(IMFSample& sample, const FrameTraceNames& names, ComPtr<IMFMediaBuffer>& buffer);

// Locks the sample's contiguous buffer and traces the outcome. An empty frame counts as a failure.
BufferLock LockFrame(IMFSample& sample, const FrameTraceNames& names);

// Keeps a two-dimensional media buffer locked in its own layout. False if it is none or could not be locked.
class Buffer2DLock {
public:
    explicit Buffer2DLock(IMFMediaBuffer* buffer);
    ~Buffer2DLock();

    Buffer2DLock(const Buffer2DLock&) = delete;
    Buffer2DLock& operator=(const Buffer2DLock&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_buffer); }
    uint8_t* FirstRow() const { return m_firstRow; }
    // From one row to the next; negative in a bottom-up buffer.
    LONG Pitch() const { return m_pitch; }

private:
    ComPtr<IMF2DBuffer> m_buffer;
    BYTE* m_firstRow = nullptr;
    LONG m_pitch = 0;
};

}  // namespace cvdmft
