#pragma once

#include "util/buffer_pool.h"
#include "util/frame_size.h"

namespace cvdmft {

// A decoded frame whose rows lie apart, and the copy without gaps that stands in for it. Empty if there was no need.
struct PackedFrame {
    ComPtr<IMFSample> pitched;
    ComPtr<IMFMediaBuffer> copy;
};

// The conversions and the processors take YUY2 without gaps between its rows, which a decoder need not deliver.
// One for each pin, under the pin's lock.
class RowPacker {
public:
    // Replaces a sample that has gaps by one that has none.
    PackedFrame RemovePitchImageSample_Blur(ComPtr<IMFSample>& sample, FrameSize size);
    // If `sample` still holds the copy, moves the rows back and puts the decoder's sample in its place.
    static void RecoverPitchImageSample_Blur(ComPtr<IMFSample>& sample, const PackedFrame& packed, FrameSize size);

    void Clear() { m_pool.Clear(); }

private:
    BufferPool m_pool;
};

}  // namespace cvdmft
