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
    CSampleManager(IMFSample* sample, IMFMediaType* type);

    // Unlocks the buffer if need be. Null if the holder is empty.
    ComPtr<IMFSample> ExportSample();

    HRESULT GetIRFlag(FrameIllumination& illumination) const;

private:
    ComPtr<IMFSample> m_sample;
    ComPtr<IMFMediaType> m_type;
    BufferLock m_pMediaBuffer;
    FrameSize m_size;
};

}  // namespace cvdmft
