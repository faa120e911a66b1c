#include "processors/library/face_painter.h"

#include "imaging/outline.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr YuvColour kColours[] = {kOutlineRed, {96, 200, 255}, {128, 50, 255}, {200, 150, 255}};
constexpr int kFaceColour = 3;

}  // namespace

void DrawRect(Bytes frame, FrameSize size, FaceBox box, int colour) {
    ++box.right;
    DrawOutline(frame, size, box, kColours[colour >= 0 && colour < std::ssize(kColours) ? colour : 0]);
}

bool DrawFaceROI(Bytes frame, FrameSize size, std::span<const FaceBox> faces) {
    if (faces.empty()) {
        DbgPrintAs("VP_FaceTracking::DrawFaceROI", "Face not found\n");
    }
    for (const FaceBox& face : faces) {
        DrawRect(frame, size, face, kFaceColour);
    }
    return !faces.empty();
}

}  // namespace cvdmft
