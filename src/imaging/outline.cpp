#include "imaging/outline.h"

#include <algorithm>

#include "imaging/yuy2.h"

namespace cvdmft {

void DrawOutline(Bytes frame, FrameSize size, FaceBox box, YuvColour colour) {
    if (!HoldsYuy2(frame, size) || box.right > size.width || box.bottom > size.height ||
        box.right <= std::max(box.left, 0) || box.bottom <= std::max(box.top, 0)) {
        return;
    }
    const Plane picture = Yuy2Bytes(frame, size);
    const auto paint = [&](int x, int y) {
        if (x >= 0 && y >= 0 && y < size.height) {
            picture.at(x * 2, y) = colour.y;
            picture.at(x * 2 + 1, y) = x % 2 == 0 ? colour.u : colour.v;
        }
    };
    for (const int y : {box.top, box.top + 1, box.bottom - 2, box.bottom - 1}) {
        for (int x = std::max(box.left, 0); x < box.right - 1; ++x) {
            paint(x, y);
        }
    }
    // The sides are whole pairs of pixels, since a pair shares its colour.
    for (const int x : {RoundDownToEven(box.left), RoundDownToEven(box.right - 1)}) {
        for (int y = std::max(box.top, 0); y < box.bottom - 1; ++y) {
            paint(x, y);
            paint(x + 1, y);
        }
    }
}

}  // namespace cvdmft
