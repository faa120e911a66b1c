#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/frame.h"
#include "util/face_box.h"

namespace cvdmft {

// A rectangle that includes its right column and its bottom row.
struct FramingRect {
    static FramingRect Whole(FrameSize size) { return {0, 0, size.width - 1, size.height - 1}; }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const FramingRect&) const = default;
};

// The four arguments for a trace line's "(%d, %d), (%d, %d)".
#define CORNERS_OF(rect) (rect).left, (rect).top, (rect).right, (rect).bottom

// Enlarges a face about its centre, half as much again in height, as far as the frame goes.
FramingRect ExpandROI(FrameSize size, FaceBox face, float factor);

// The part of the frame that holds all the faces with room around each. Empty if there is none.
std::optional<FramingRect> FuseMultiFaces(FrameSize size, std::span<const FaceBox> faces);

// Two regions are similar if each covers 80 percent of the other.
enum class RegionChange { Invalid = 0, Different = 1, Similar = 2 };
RegionChange CompareROIRegion(FramingRect previous, FramingRect current);

// Widens or heightens a region to the frame's aspect ratio. The result may reach past the frame.
FramingRect ReviseROIRegion(FrameSize size, FramingRect region);

// Fills a YUY2 frame with the part of `view` that lies inside it. A failure leaves the frame as it was.
void ResizeROIImage(Bytes frame, Bytes work, FrameSize size, FramingRect view);

}  // namespace cvdmft
