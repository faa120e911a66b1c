#include "imaging/library/strided_rgb24.h"

#include "imaging/bgr_rows.h"

namespace cvdmft {
namespace {

int StepOr(uint16_t step, int rowLength) {
    return step != 0 ? step : rowLength;
}

}  // namespace

ConvertResult YUY2ToRGB24Strided(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options) {
    if (!size.IsValidYuy2()) {
        return std::nullopt;
    }
    const int sourceStep = StepOr(static_cast<uint16_t>(options.extra >> 16), size.width * 2);
    const int targetStep = StepOr(static_cast<uint16_t>(options.extra), size.width * 3);
    if (!HoldsRows(source, size.width * 2, sourceStep, size.height) ||
        !HoldsRows(target, size.width * 3, targetStep, size.height)) {
        return std::nullopt;
    }
    Yuy2RowsToBgr({source.data(), sourceStep},
                  OrientedRows(target.data(), targetStep, size.height, options.IsBottomUp()), size);
    return size.Rgb24Length();
}

}  // namespace cvdmft
