#include "blur/segmentation/library/motion_thresholds.h"

#include "blur/imaging/box_filter.h"
#include "blur/segmentation/motion.h"

namespace cvdmft::blur {

int threshold_mean(ConstPlane source, Plane destination, int threshold) {
    int64_t sum = 0;
    int64_t count = 0;
    for (const uint8_t value : source) {
        if (value >= threshold) {
            sum += value;
            ++count;
        }
    }
    threshold_plane(source, destination, threshold);
    return count == 0 ? 0 : static_cast<int>(sum / count);
}

void threshold_local(ConstPlane source, Plane destination, int offset, Scratch& scratch) {
    constexpr int kRadius = 3;
    ScratchScope scope(scratch);
    const Plane mean = scope.plane(source.width, source.height);
    box_blur_plane(source, mean, kRadius, scratch);
    for (size_t i = 0; i < source.size(); ++i) {
        destination[i] = source[i] - mean[i] < offset ? kBackground : kForeground;
    }
}

}  // namespace cvdmft::blur
