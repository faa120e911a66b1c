#pragma once

#include <span>

#include "imaging/frame.h"
#include "util/face_box.h"

namespace cvdmft {

// Outlines a box, its right column included, in a YUY2 frame. There are four colours; any other number is the first.
void DrawRect(Bytes frame, FrameSize size, FaceBox box, int colour);

// False if there is no face.
bool DrawFaceROI(Bytes frame, FrameSize size, std::span<const FaceBox> faces);

}  // namespace cvdmft
