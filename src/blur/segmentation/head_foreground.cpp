#include "blur/segmentation/head_foreground.h"

#include "util/trace.h"

namespace cvdmft::blur {
namespace {

double mask_coverage(ConstPlane mask, RoiRect box, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Integral sums = scope.plane<uint32_t>(mask.width, mask.height);
    integral_image(mask, sums);
    return box_coverage(sums, box);
}

}  // namespace

double box_coverage(ConstIntegral sums, RoiRect box) {
    return box_mean(sums, box.left - 1, box.right, box.top - 1, box.bottom) / 255.0;
}

RoiRect grow_head_box(RoiRect box, ConstPlane plane) {
    const int width = box.right - box.left + 1;
    return clip_to_plane({.top = box.top - width,
                          .bottom = box.bottom + width / 2,
                          .left = box.left - width / 2,
                          .right = box.right + width / 2},
                         plane);
}

void find_head_fg(ConstPlane mask, Plane mask_copy, RoiRect& head_box, RoiRect& prev_head_box, int& face_flag,
                  Scratch& scratch) {
    if (head_box.top == -1) {
        prev_head_box = {};
        return;
    }
    DbgPrint("<HEAD_FG> TH : %lf\n", mask_coverage(mask, head_box, scratch));
    face_flag = 1;
    DbgPrint("<FACE FLAG> %d\n", face_flag);
    prev_head_box = head_box;
    head_box = grow_head_box(head_box, mask);
    copy_plane(mask, mask_copy);
}

}  // namespace cvdmft::blur
