// Starts the head mask from the hair, which reflects too little for the IR mask to hold it.
#include <algorithm>

#include "blur/engine/stages.h"
#include "blur/segmentation/hair_edge_map.h"
#include "blur/segmentation/hair_enhance.h"
#include "blur/segmentation/head_edges.h"
#include "blur/segmentation/largest_blobs.h"

namespace cvdmft::blur {
namespace {

constexpr int kEdgeThreshold = 15;
constexpr int kHairLineEdge = 10;

// `brightness` is that of the face's surroundings.
int hair_dark_level(const Tuning& tuning, int brightness) {
    // The adaptive level follows the room only within 70 to 130: a brightness of 40 gives 70 and
    // one of 200 gives 130.
    return tuning.BRIGHTNESS_ADAPTIVE_EN == 1 ? std::clamp(brightness, 70, 130) : 120;
}

// Falls from 10 above the tuned ratio in a dim room to 10 below it in a bright one.
int enhance_ratio(const Tuning& tuning, int brightness) {
    constexpr int kDim = 75;
    constexpr int kBright = 125;
    constexpr int kSwing = 10;
    if (tuning.BRIGHTNESS_ADAPTIVE_EN == 0) {
        return tuning.ROI_ENHANCE_RATIO;
    }
    // Multiplies before it divides, to keep the steps fine. A brightness of 90 gives 15 * 20 / 50
    // = 6, so the ratio ends 4 above the tuned one; at 100 it equals the tuned one.
    return tuning.ROI_ENHANCE_RATIO + kSwing -
           (std::clamp(brightness, kDim, kBright) - kDim) * 2 * kSwing / (kBright - kDim);
}

void fill_hair(const BgBlurParam& param, const Mempool& mempool, int dark_level) {
    const RoiRect face = param.prev_head_box;
    // A tall head gets an eighth of the face's width more on either side: a face from 80 to 159 is
    // searched from 70 to 169, cut at the edges of the half grid.
    const int margin = param.tall_head ? (face.right - face.left + 1) / 8 : 0;
    roi_hair_edge(mempool.head_mask, mempool.skin_map, param.head_box, face);
    roi_enhance_hair(mempool.half(), mempool.head_mask, mempool.head_edges_x, param.head_box,
                     std::max(0, face.left - margin), std::min(kHalfWidth - 1, face.right + margin), dark_level);
}

}  // namespace

// Leaves the gradients that `roi_hair_enhance` reads, so it has to run first. Both stages do
// nothing while a motion curve is valid.
void skin_enhance(FrameContext& context) {
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    if (mempool.curve_valid) {
        return;
    }
    // The wider box is stored in `param`, and it must be settled before the Sobel passes, which
    // are limited to it.
    if (!param.rgb_since_ir) {
        param.head_box = widen_head_box(param.head_box, param.prev_head_box, kHalfWidth);
    }
    rgb_sobel_x(mempool.smooth(), mempool.head_edges_x, param.head_box, mempool.scratch);
    rgb_sobel_y(mempool.smooth(), mempool.head_edges_y, param.head_box, mempool.scratch);
    edge_and_mask(mempool.head_edges_x, mempool.head_edges_y, mempool.skin_map, kEdgeThreshold);
}

void roi_hair_enhance(FrameContext& context) {
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    if (mempool.curve_valid) {
        return;
    }
    const RoiRect head = param.head_box;
    const RoiRect face = param.prev_head_box;
    const int brightness = mean_brightness(mempool.y_half, head, face);
    const int dark_level = hair_dark_level(param, brightness);
    label_largest_blobs(mempool.skin_map, head.left, head.right, face.top, mempool.scratch);
    hair_edge_map(mempool.skin_map, mempool.head_edges_y, mempool.y_half, head, face, dark_level, kHairLineEdge);

    // Clears the whole mask, not just the head box, so that nothing of an earlier head remains
    // outside it.
    fill_plane(mempool.head_mask, kBackground);
    roi_enhance_head(mempool.ir_half, mempool.half(), mempool.head_mask, head, enhance_ratio(param, brightness));
    // Once set, the flag stays set as far as this stage goes, even when the box shrinks. It is
    // updated before `fill_hair`, which takes its margin from it.
    param.tall_head |= head.bottom - head.top + 1 >= kHalfHeight;
    if (param.face_flag == 1 && param.HAIR_EDGE_EN == 1) {
        fill_hair(param, mempool, dark_level);
    }
}

}  // namespace cvdmft::blur
