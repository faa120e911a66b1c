#pragma once

#include "util/buffer_pool.h"
#include "util/com_object.h"
#include "util/frame_size.h"

namespace cvdmft::host {

// A YUY2 picture with a gap after each row, as a hardware decoder leaves it. Both kinds of lock show the gaps.
class PitchedBuffer final : public ComObject<IMFMediaBuffer, IMF2DBuffer> {
public:
    PitchedBuffer(BufferPool& pool, FrameSize size)
        : m_pitch(size.width * 2 + kGap), m_memory(pool.TakeMemoryBuffer(m_pitch * size.height)) {}

    STDMETHODIMP Lock(BYTE** data, DWORD* room, DWORD* length) override { return m_memory->Lock(data, room, length); }
    STDMETHODIMP Unlock() override { return m_memory->Unlock(); }
    STDMETHODIMP GetCurrentLength(DWORD* length) override { return m_memory->GetCurrentLength(length); }
    STDMETHODIMP SetCurrentLength(DWORD length) override { return m_memory->SetCurrentLength(length); }
    STDMETHODIMP GetMaxLength(DWORD* room) override { return m_memory->GetMaxLength(room); }

    STDMETHODIMP Lock2D(BYTE** firstRow, LONG* pitch) override {
        *pitch = m_pitch;
        return Lock(firstRow, nullptr, nullptr);
    }
    STDMETHODIMP Unlock2D() override { return Unlock(); }
    STDMETHODIMP GetScanline0AndPitch(BYTE**, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP IsContiguousFormat(BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetContiguousLength(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP ContiguousCopyTo(BYTE*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP ContiguousCopyFrom(const BYTE*, DWORD) override { return E_NOTIMPL; }

private:
    static constexpr LONG kGap = 64;

    const LONG m_pitch;
    const ComPtr<IMFMediaBuffer> m_memory;
};

}  // namespace cvdmft::host
