#include "blur/segmentation/motion.h"

#include "blur/imaging/head_region.h"
#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/primitives.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/face_regions.h"

namespace cvdmft::blur {
namespace {

void mark_changes_and_keep(ConstPlane current, Plane previous, int threshold, Plane mask) {
    const auto mark = [threshold](uint8_t marked, uint8_t now, uint8_t before) {
        return abs_difference(now, before) >= threshold ? kForeground : marked;
    };
    map_pixels(mask, mark, mask, current, previous);
    copy_plane(current, previous);
}

}  // namespace

void motion_mask(ConstYuvPlanes current, YuvPlanes previous, Plane mask, MotionThresholds thresholds) {
    const bool has_history = !is_all_zero(previous.y);
    fill_plane(mask, kBackground);
    mark_changes_and_keep(current.y, previous.y, thresholds.y, mask);
    mark_changes_and_keep(current.u, previous.u, thresholds.u, mask);
    mark_changes_and_keep(current.v, previous.v, thresholds.v, mask);
    if (!has_history) {
        fill_plane(mask, kBackground);
    }
}

void threshold_plane(ConstPlane source, Plane destination, int threshold) {
    const auto mark = [threshold](uint8_t value) { return value >= threshold ? kForeground : kBackground; };
    map_pixels(destination, mark, source);
}

int motion_preprocess(ConstPlane source, Plane destination, int threshold, RoiRect roi) {
    if (!has_face(roi)) {
        return 0;
    }
    threshold_plane(source, destination, threshold);
    const HeadRegion head = head_region(roi, destination);
    return count_foreground(destination, with_rows(head.box, head.box.top, roi.bottom + head.margin));
}

}  // namespace cvdmft::blur
