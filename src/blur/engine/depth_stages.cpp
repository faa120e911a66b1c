// Turns the foreground and the IR difference into the two weights of the output.
#include <chrono>

#include "blur/engine/stages.h"
#include "blur/imaging/box_filter.h"
#include "blur/imaging/depth_map.h"
#include "blur/imaging/morphology.h"
#include "blur/imaging/primitives.h"
#include "blur/imaging/resample.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

constexpr int kSofteningRadius = 1;

RoiRect grown_head_box(RoiRect head, ConstPlane plane) {
    constexpr int kMargin = 10;
    if (head.top == -1) {
        return head;
    }
    return clip_to_plane({.top = head.top - kMargin,
                          .bottom = head.bottom + kMargin,
                          .left = head.left - kMargin,
                          .right = head.right + kMargin},
                         plane);
}

void soften_mask(const FrameContext& context, Plane mask, int outer_radius, RoiRect box) {
    for (int pass = 0; pass < 2; ++pass) {
        depth_filter(mask, mask, context.param.depth_filter_size, outer_radius, box, context.mempool.scratch);
    }
}

void depth_from_ir(const FrameContext& context) {
    constexpr int kGainDivisor = 150;
    constexpr int kGuidedRadius = 4;
    constexpr double kGuidedEpsilon = 0.5;
    Mempool& mempool = context.mempool;
    const Plane depth = mempool.depth_half;

    copy_plane(mempool.ir_mask, mempool.ir_mask_work);
    soften_mask(context, mempool.ir_mask_work, context.param.HEAD_FG_RADIUS,
                grown_head_box(context.param.head_box, depth));
    copy_plane(mempool.ir_diff, depth);
    depth_gain_auto(depth, mempool.ir_mask_work, kGainDivisor);
    max_planes(depth, mempool.fg_mask_half);
    guided_filter(depth, kGuidedRadius, kGuidedEpsilon, mempool.scratch);
    window_filter(depth, depth, 1, mempool.scratch);
}

void apply_privacy(const BgBlurParam& param, Plane mask) {
    if (param.PRIVATE_MODE == kPrivacyHidePerson) {
        mask_gain(mask, 0);
    } else if (param.PRIVATE_MODE == kPrivacyFollowHead && param.head_cnt < kHeadConfirmed) {
        mask_gain(mask, param.head_cnt);
    }
}

void trace_segmentation_time(const FrameContext& context) {
    if (IsTraceEnabled()) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - context.start).count();
        DbgPrint("<TIME> IR Merge Edge (time,fps) =(%lf, %lf)\n", seconds, seconds > 0 ? 1 / seconds : 0.0);
    }
}

}  // namespace

void depth_create(FrameContext& context) {
    const BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    if (param.DEPTH_EN == 1) {
        depth_from_ir(context);
    } else {
        copy_plane(mempool.fg_mask_half, mempool.depth_half);
    }
    apply_privacy(param, mempool.depth_half);
    if (param.EROSION_EN == 1) {
        grow_region(mempool.fg_mask_half, mempool.depth_half, mempool.scratch);
    }
    upsample2(mempool.depth_half, mempool.depth_full);
}

void finish_masks(FrameContext& context) {
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    soften_mask(context, mempool.fg_mask_half, 0, param.head_box);
    box_blur_plane(mempool.depth_half, mempool.depth_half, kSofteningRadius, mempool.scratch);
    box_blur_plane(mempool.depth_half, mempool.depth_half, kSofteningRadius, mempool.scratch);
    upsample2(mempool.fg_mask_half, mempool.fg_mask_full);

    apply_privacy(param, mempool.fg_mask_half);
    apply_privacy(param, mempool.fg_mask_full);
    if (param.PRIVATE_MODE == kPrivacyFollowHead && param.DEPTH_EN == 0) {
        copy_plane(mempool.fg_mask_full, mempool.depth_full);
    }
    if (param.DEPTH_BG == 1) {
        max_planes(mempool.fg_mask_full, mempool.depth_full);
    }
    box_blur_plane(mempool.fg_mask_full, mempool.fg_mask_full, kSofteningRadius, mempool.scratch);
    box_blur_plane(mempool.depth_full, mempool.depth_full, kSofteningRadius, mempool.scratch);

    trace_segmentation_time(context);
    param.rgb_since_ir = true;
}

}  // namespace cvdmft::blur
