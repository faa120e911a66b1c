// Shapes the head mask, carries it from frame to frame, and adds it to the IR foreground.
#include <algorithm>
#include <initializer_list>

#include "blur/engine/stages.h"
#include "blur/imaging/primitives.h"
#include "blur/imaging/sobel.h"
#include "blur/segmentation/active_contour.h"
#include "blur/segmentation/curve_drawing.h"
#include "blur/segmentation/curve_extraction.h"
#include "blur/segmentation/head_curve_fit.h"
#include "blur/segmentation/head_ellipse.h"
#include "blur/segmentation/head_skin_fill.h"
#include "blur/segmentation/marker_segment.h"
#include "blur/segmentation/mask_shaping.h"
#include "blur/segmentation/mask_update.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// The half axes of an ellipse, in half widths and half heights of the face.
struct EllipseScale {
    float x;
    float y;
};

constexpr EllipseScale kMovingHead{1.5f, 2.2f};
constexpr EllipseScale kStillHead{1.3f, 2.0f};
constexpr EllipseScale kFace{1.0f, 1.3f};
constexpr EllipseScale kFaceWithHair{1.2f, 2.2f};
constexpr float kTrimTolerance = 3.0f;

constexpr int kContourIterations = 10;
constexpr int kMovingHold = 4;

// The mask that this frame shapes, and the other one, which holds the last frame's result.
struct HeadMasks {
    Plane working;
    Plane previous;
};

void count_down(int& hold, int frames) {
    hold = std::max(hold - frames, 0);
}

void count_still_frame(Mempool& mempool) {
    count_down(mempool.hold_1, 1);
    count_down(mempool.hold_3, 2);
}

void count_redrawn_frame(const FrameContext& context) {
    count_down(context.mempool.hold_2, 1);
    count_down(context.mempool.hold_4, 2);
    context.param.ellipse_done = false;
}

bool is_at_rest(const Mempool& mempool) {
    return mempool.hold_1 == 0 && mempool.hold_2 == 0;
}

// Extends a mask that ends above the chin straight down.
void fill_body(Plane mask, MaskBox face) {
    constexpr double kLengthPerWidth = 1.2;
    const MaskBox bounds = mask_bbox(mask);
    if (face.bottom <= bounds.bottom || bounds.left >= bounds.right) {
        return;
    }
    const int end =
        std::min(mask.height, static_cast<int>((bounds.right - bounds.left) * kLengthPerWidth + bounds.bottom));
    for (int y = bounds.bottom; y < end; ++y) {
        std::fill(mask.row(y) + bounds.left, mask.row(y) + bounds.right, kForeground);
    }
}

// The Sobel magnitudes of Y, U and V together.
struct ColourEdges {
    Plane horizontal;
    Plane vertical;
};

ColourEdges colour_edges(ConstYuvPlanes picture, ScratchScope& scope) {
    const auto plane = [&] { return scope.plane(picture.y.width, picture.y.height); };
    const ColourEdges edges{plane(), plane()};
    const ColourEdges chroma{plane(), plane()};
    const Plane unused_sum = plane();
    sobel_gradients(picture.y, edges.horizontal, edges.vertical, unused_sum);
    for (const ConstPlane channel : {picture.u, picture.v}) {
        sobel_gradients_2(channel, chroma.horizontal, chroma.vertical, unused_sum);
        add_sat(edges.horizontal, chroma.horizontal);
        add_sat(edges.vertical, chroma.vertical);
    }
    return edges;
}

void draw_outline(const FrameContext& context, const point_list& outline, Plane mask) {
    draw_curve(outline, mask, context.param.HEAD_CURVE_STRETCH, context.mempool.scratch);
}

void extract_outline(const FrameContext& context, point_list& outline, Plane mask) {
    extract_curve_points_2(outline, mask, context.param.roi_box, context.mempool.scratch);
}

void cut_along_picture(const FrameContext& context, Plane mask) {
    Mempool& mempool = context.mempool;
    marker_segment(mask, mempool.hair_prob_half, mempool.interleaved, kNoMarkerDump, mempool.scratch);
    head_ellipse_mask(mask, context.track.box, kTrimTolerance, kMovingHead.x, kMovingHead.y);
}

void smooth_sides(const FrameContext& context, Plane mask) {
    fit_head_curve(mask, context.track.box, context.mempool.scratch);
    head_width_profile(mask, context.mempool.scratch);
}

void shape_from_hair(const FrameContext& context) {
    Mempool& mempool = context.mempool;
    const Plane mask = mempool.head_mask;
    point_list& outline = mempool.head_curve;

    ScratchScope scope(mempool.scratch);
    const bool follow_edges = mempool.hold_1 > 0;
    const ColourEdges edges = follow_edges ? colour_edges(mempool.smooth(), scope) : ColourEdges{};
    const auto pull_onto_edges = [&] {
        if (follow_edges) {
            smooth_curve(edges.horizontal, edges.vertical, outline, kContourIterations, mempool.scratch);
        }
    };

    if (mempool.hold_2 > 0 || outline.n == 0) {
        fg_mask_update(mask, mempool.skin_prob_half, mempool.hair_prob_half, context.param.roi_box, context.track.side,
                       mempool.scratch);
        fill_body(mask, context.track.box);
        extract_outline(context, outline, mask);
        pull_onto_edges();
        draw_outline(context, outline, mask);
        cut_along_picture(context, mask);
        extract_outline(context, outline, mask);
        count_redrawn_frame(context);
    }
    pull_onto_edges();
    if (outline.n > 0) {
        draw_outline(context, outline, mask);
    }
    smooth_sides(context, mask);
}

void hold_hair_outline(const FrameContext& context) {
    Mempool& mempool = context.mempool;
    if (context.track.still) {
        count_still_frame(mempool);
    } else {
        mempool.hold_1 = std::max(mempool.hold_1, kMovingHold);
        mempool.hold_3 = std::max(mempool.hold_3, kMovingHold);
    }
}

void hold_motion_outline(const FrameContext& context) {
    constexpr int kNewCurveHold = 8;
    constexpr int kNewCurveRedraws = 2;
    Mempool& mempool = context.mempool;
    DbgPrint("[BLUR] first motion False");
    mempool.head_curve.n = 0;
    if (context.track.new_curve) {
        extract_curve_points(mempool.L_curve, mempool.motion_half, context.param.roi_box, mempool.scratch);
        mempool.hold_1 = mempool.hold_3 = kNewCurveHold;
        mempool.hold_2 = mempool.hold_4 = kNewCurveRedraws;
    } else if (context.track.still) {
        count_still_frame(mempool);
    } else {
        mempool.hold_1 = mempool.hold_3 = kMovingHold;
    }
}

void shape_from_motion(const FrameContext& context) {
    Mempool& mempool = context.mempool;
    const Plane mask = mempool.ref_head_mask;
    point_list& outline = mempool.L_curve;
    draw_outline(context, outline, mask);
    fg_mask_update_prev(mask, mempool.skin_prob_half, mempool.hair_prob_half, context.param.roi_box, context.track.side,
                        mempool.scratch);
    fill_body(mask, context.track.box);
    extract_outline(context, outline, mask);
    draw_outline(context, outline, mask);
    cut_along_picture(context, mask);
    smooth_sides(context, mask);
    extract_outline(context, outline, mask);
    count_redrawn_frame(context);
}

// An ellipse with a half axis of 0 holds no pixel, so that its coverage cannot be measured.
bool has_pixels(HeadEllipse ellipse) {
    return ellipse.half_width > 0 && ellipse.half_height > 0;
}

// Makes sure that a mask that is about to be frozen holds the whole face.
void refit_ellipse(const FrameContext& context, Plane mask) {
    constexpr double kSmallGaps = 0.95;
    constexpr double kLargeGaps = 0.85;
    const MaskBox box = context.track.box;
    head_ellipse_mask(mask, box, kTrimTolerance, kStillHead.x, kStillHead.y);
    const float coverage = ellipse_coverage(mask, box, kFace.x, kFace.y);
    if (coverage != 0 && coverage < kSmallGaps) {
        fill_ellipse(mask, box, kFace.x, kFace.y);
    }
    if (coverage != 0 && coverage < kLargeGaps) {
        fill_ellipse(mask, box, kFaceWithHair.x, kFaceWithHair.y);
    }
    // In the motion's branch the rows stay as they are only when a measurable face is wholly uncovered.
    if (coverage != 0 || !has_pixels(ellipse_in_box(box, kFace.x, kFace.y)) || !context.mempool.curve_valid) {
        head_width_profile(mask, context.mempool.scratch);
    }
}

// A still person keeps the last mask, and gives the template by which the face is found once it moves again.
void freeze_mask(const FrameContext& context, HeadMasks masks) {
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    if (param.face_box.top > 0) {
        mempool.head_template.box = param.face_box;
        template_store(mempool.head_template, mempool.interleaved);
        DbgPrint("[TEMPLATE] SET\n");
    }
    copy_plane(masks.previous, masks.working);
    if (!param.ellipse_done) {
        refit_ellipse(context, masks.working);
        param.ellipse_done = true;
    }
}

void fade_unsupported_edge(Mempool& mempool, Plane mask) {
    constexpr int kRampLength = 15;
    constexpr int kSkinSupport = 30;
    constexpr int kHairSupport = 10;
    fade_mask_edge(mask, mempool.skin_prob_half, mempool.hair_prob_half, kRampLength, kSkinSupport, kHairSupport,
                   mempool.scratch);
}

// A head that has not moved away cannot shrink at once, so the last mask fills in for what was lost.
void recover_lost_area(const FrameContext& context, HeadMasks masks) {
    constexpr double kLeastShare = 0.85;
    Mempool& mempool = context.mempool;
    const MaskBox box = context.track.box;
    const MaskBox last_box = mempool.last_track_box;
    const int area = count_mask_above(masks.working, box);
    const int last_area = count_mask_above(masks.previous, last_box);
    DbgPrint("FG Number %d, Prev FG Number %d", area, last_area);
    if (context.track.stable && area < last_area * kLeastShare) {
        ScratchScope scope(mempool.scratch);
        const Plane shifted = scope.plane(kHalfWidth, kHalfHeight);
        shift_mask_copy(masks.previous, shifted, box.left - last_box.left, box.top - last_box.top);
        merge_masks(shifted, mempool.skin_prob_half, mempool.hair_prob_half, masks.working);
    }
    mempool.last_track_box = box;
}

// Stores the frame's head mask, and gives the one to show.
ConstPlane record_head_mask(Mempool& mempool, HeadMasks masks) {
    copy_plane(masks.working, masks.previous);
    gradual_push(mempool.gradual_ring, masks.working);
    if (mempool.hold_3 > 0 || mempool.hold_4 > 0) {
        copy_plane(masks.working, mempool.head_mask_prev);
        return gradual_max(mempool.gradual_ring);
    }
    return is_at_rest(mempool) ? mempool.ref_head_mask : mempool.head_mask_prev;
}

void fill_bald_head(const BgBlurParam& param, const Mempool& mempool) {
    constexpr int kUnscaled = 64;
    const SkinRamp ramp = param.SKETCH_MODE == 1
                              ? SkinRamp{param.SKIN_SKETCH_RADIUS, param.SKIN_SKETCH_HIGH_V, param.SKIN_SKETCH_LOW_V}
                              : SkinRamp{param.SKIN_BLUR_RADIUS, param.SKIN_BLUR_HIGH_V, param.SKIN_BLUR_LOW_V};
    head_skin_fill(mempool.fg_mask_half, mempool.half(), param.head_box, kUnscaled, param.prev_head_box, ramp);
}

void learn_colours(Mempool& mempool, RoiRect roi) {
    update_skin_mean(mempool.half(), mempool.skin_mean, mempool.fg_mask_half, roi);
    update_hair_mean(mempool.half(), mempool.hair_mean, mempool.fg_mask_half, roi);
    DbgPrint("[Hair] %d %d %d\n", mempool.hair_mean.y, mempool.hair_mean.u, mempool.hair_mean.v);
    DbgPrint("[Skin] %d %d %d\n", mempool.skin_mean.y, mempool.skin_mean.u, mempool.skin_mean.v);
}

HeadMasks shape_head_mask(const FrameContext& context) {
    const Mempool& mempool = context.mempool;
    if (!mempool.curve_valid) {
        shape_from_hair(context);
        hold_hair_outline(context);
        return {.working = mempool.head_mask, .previous = mempool.ref_head_mask};
    }
    hold_motion_outline(context);
    if (!is_at_rest(mempool)) {
        shape_from_motion(context);
    }
    return {.working = mempool.ref_head_mask, .previous = mempool.head_mask};
}

}  // namespace

void fg_process(FrameContext& context) {
    const BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    const HeadMasks masks = shape_head_mask(context);
    if (is_at_rest(mempool)) {
        freeze_mask(context, masks);
    }
    fade_unsupported_edge(mempool, masks.working);
    recover_lost_area(context, masks);
    add_sat(mempool.fg_mask_half, record_head_mask(mempool, masks));

    if (IsTraceEnabled()) {
        texture_points_test(mempool.y_half, mempool.y_smooth, param.roi_box);
    }
    if (param.SKIN_ENHANCE_EN == 1 && context.track.no_hair) {
        fill_bald_head(param, mempool);
    }
    learn_colours(mempool, param.roi_box);
}

}  // namespace cvdmft::blur
