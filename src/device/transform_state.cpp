#include "device/transform_state.h"

namespace cvdmft {

RoiRecord TransformState::WholeFrameRegion(FrameSize size) const {
    int bottom = size.height;
    int right = size.width;
    if (!m_deviceConfig.fullExtentRoi) {
        --bottom;
        --right;
    } else if (IsModule(ModuleList::RoiPaddedHeight) && (bottom == 540 || bottom == 180)) {
        bottom += 4;  // These modules count the rows of whole JPEG blocks.
    }
    return {.bottom = static_cast<int16_t>(bottom), .right = static_cast<int16_t>(right)};
}

}  // namespace cvdmft
