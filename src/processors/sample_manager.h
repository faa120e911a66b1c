#pragma once

#include "util/buffer_lock.h"
#include "util/frame_metadata.h"
#include "util/frame_size.h"

namespace cvdmft {

// Holds the frame that a chain works on, as a sample or as its locked buffer, and changes between the two only
// when a processor asks for the other.
class CSampleManager {
public:
    CSampleManager() = default;
    CSampleManager(IMFSample* sample, IMFMediaType* type) { ImportSample(sample, type); }

    IMFMediaType* Type() const { return m_type.Get(); }
    // Zero if the type gives none.
    FrameSize Size() const { return m_size; }

    // Unlocks the buffer if need be. Null if the holder is empty.
    ComPtr<IMFSample> ExportSample();
    // Locked until the next ExportSample. Null if the holder is empty or the frame cannot be locked.
    BufferLock* ExportSampleBuffer();
    // Takes the sample that a processor has put in place of the exported one.
    void ImportSample(IMFSample* sample, IMFMediaType* type);

    HRESULT GetIRFlag(FrameIllumination& illumination) const;
    HRESULT GetIRFlag(uint32_t& flags) const;

private:
    ComPtr<IMFSample> m_sample;
    ComPtr<IMFMediaType> m_type;
    BufferLock m_pMediaBuffer;
    FrameSize m_size;
};

}  // namespace cvdmft
