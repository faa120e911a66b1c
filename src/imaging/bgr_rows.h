// Rows of YUY2 to and from rows of blue, green, red, by limited-range BT.601. The caller has checked the lengths.
#pragma once

#include "imaging/frame.h"

namespace cvdmft {

// Rows that lie `step` bytes apart; a negative step walks upward in memory.
template <typename T>
struct SteppedRows {
    T* first;
    ptrdiff_t step;

    T* row(int y) const { return first + y * step; }
};

template <typename T>
SteppedRows<T> OrientedRows(T* memory, ptrdiff_t step, int height, bool bottomUp) {
    return bottomUp ? SteppedRows<T>{memory + (height - 1) * step, -step} : SteppedRows<T>{memory, step};
}

// The last row needs no gap behind it.
inline bool HoldsRows(ConstBytes frame, int rowLength, int step, int height) {
    return step >= rowLength && frame.size() >= static_cast<size_t>(step) * (height - 1) + rowLength;
}

void Yuy2RowsToBgr(SteppedRows<const uint8_t> source, SteppedRows<uint8_t> target, FrameSize size);
void BgrRowsToYuy2(SteppedRows<const uint8_t> source, SteppedRows<uint8_t> target, FrameSize size);

}  // namespace cvdmft
