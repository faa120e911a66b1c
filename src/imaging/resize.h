// Frames at another size. Any thread may call, each with buffers of its own; source and target must not overlap.
#pragma once

#include "imaging/convert.h"
#include "util/format_code.h"

namespace cvdmft {

// Crops around the centre if one side stays and the other shrinks; otherwise scales linearly, whatever that does
// to the aspect ratio. A failure is traced and leaves `target` alone.
bool CropResizeYUY2(ConstBytes source, FrameSize sourceSize, Bytes target, FrameSize targetSize);

// Only the crop of CropResizeYUY2: any other pair of sizes is refused.
bool CropYUY2(ConstBytes source, FrameSize sourceSize, Bytes target, FrameSize targetSize);

struct FrameFormat {
    FormatCode code = FormatCode::Unknown;
    FrameSize size;

    bool operator==(const FrameFormat&) const = default;
};

// The YUY2 frames between the steps of ResizeImage. Keep one for each stream.
struct ResizeWork {
    WorkBuffer unpacked;
    WorkBuffer resized;
};

// Converts to YUY2, applies CropResizeYUY2 and converts to the target's format; both conversions get `options`.
// Three bytes a pixel are enough for `target` in any format. A failure is traced. If the last conversion fails,
// `target` gets as much of the YUY2 picture as fits, so that a privacy picture still hides the frame under it.
ConvertResult ResizeImage(ConstBytes source, FrameFormat sourceFormat, Bytes target, FrameFormat targetFormat,
                          ResizeWork& work, ConvertOptions options = {});

}  // namespace cvdmft
