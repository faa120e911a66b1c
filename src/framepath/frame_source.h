#pragma once

namespace cvdmft {

// Where a frame joins the road. One from the system decoder is YUY2 although the input type says MJPG; its buffer
// may have gaps between rows, and its sample belongs to the decoder's allocator.
enum class FrameSource { Camera, Decoder };

// What the trace calls the road.
constexpr const char* RoadName(FrameSource source) {
    return source == FrameSource::Camera ? "COutPin::AddSampleInternal" : "COutPin::AddSampleInternal_Blur";
}

}  // namespace cvdmft
