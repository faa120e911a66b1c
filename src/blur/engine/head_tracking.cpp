// The first stretch of a colour frame: where the head is, and what moves around it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "blur/engine/stages.h"
#include "blur/imaging/box_filter.h"
#include "blur/imaging/head_region.h"
#include "blur/imaging/morphology.h"
#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/primitives.h"
#include "blur/segmentation/curve_drawing.h"
#include "blur/segmentation/face_regions.h"
#include "blur/segmentation/motion.h"
#include "blur/segmentation/roi_search.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

constexpr int kSmoothRadius = 2;
constexpr MotionThresholds kMotionThresholds{.y = 25, .u = 10, .v = 10};
constexpr int kTemplateHoldFrames = 8;

// Works on a copy of the IR mask, since the erosion runs in place and `ir_mask` itself must stay
// whole for other readers.
void start_foreground(Mempool& mempool) {
    copy_plane(mempool.y_half, mempool.rgb_y_ref);
    copy_plane(mempool.ir_mask, mempool.fg_mask_half);
    erode3x3(mempool.fg_mask_half, mempool.scratch);
}

// Not clipped; a coordinate beyond the grid ends just outside it.
RoiRect to_half_grid(FaceRoi face, Yuy2Frame frame) {
    // Face coordinates count in units of four frame pixels. On a grid of 320 for a frame 1280
    // wide, 100 gives 100 * 4 * 320 / 1280 = 100. The clamp comes before the cast to int, so a
    // huge coordinate cannot wrap.
    const auto scale = [](int64_t quarters, int grid, int size) {
        return static_cast<int>(std::clamp<int64_t>(quarters * 4 * grid / size, -1, grid));
    };
    return {.top = scale(face.top, kHalfHeight, frame.height),
            .bottom = scale(face.bottom, kHalfHeight, frame.height),
            .left = scale(face.left, kHalfWidth, frame.width),
            .right = scale(face.right, kHalfWidth, frame.width)};
}

void take_face(const FrameContext& context) {
    BgBlurParam& param = context.param;
    // Takes the face out of `param`, so that each reported face serves one frame; the next frame
    // finds `kNoFaceRoi` unless a new one has been stored.
    const FaceRoi face = std::exchange(param.face_roi, kNoFaceRoi);
    const RoiRect box = clip_to_plane(to_half_grid(face, context.frame), context.mempool.y_half);
    const bool found = face.top != kNoFaceRoi.top && box.left < box.right && box.top < box.bottom;
    param.face_flag = found;
    // A face whose top is negative but not the "no face" mark can still set `face_flag`, yet its
    // box is left at the default.
    param.face_box = found && face.top >= 0 ? box : RoiRect{};
}

void search_roi(BgBlurParam& param, Mempool& mempool) {
    // Both maps must be filled before `roi_search` reads them. The skin map made here serves this
    // search only: `map_colours` passes the same plane to `skin_prob` later in the frame.
    motion_mask(mempool.smooth(), {mempool.motion_y, mempool.motion_u, mempool.motion_v}, mempool.motion_map,
                kMotionThresholds);
    skin_colour_mask(mempool.smooth(), mempool.skin_prob_half);
    const RoiRect face = param.face_box;
    DbgPrint("<ROI START>  : %d", param.prev_head_box.right);
    DbgPrint("<ROI>  : %d %d %d %d %d", face.top, face.bottom, face.left, face.right, param.face_flag);
    roi_search(face, param.prev_face_box, param.roi_box, mempool.motion_map, mempool.skin_prob_half);
    DbgPrint("<ROI END  : %d", param.prev_head_box.right);
}

bool clear_of_border(RoiRect box) {
    constexpr int kMargin = 10;
    return box.left > kMargin && box.right < kHalfWidth - kMargin && box.top > kMargin &&
           box.bottom < kHalfHeight - kMargin;
}

RoiRect resize_about_centre(RoiRect box, int width, int height) {
    // Half of the surplus comes off each side: a box from 100 to 140 resized to 30 gives 105 to
    // 135. A negative surplus widens the box, and an odd one leaves it a pixel off the wanted
    // size.
    const int dx = (box.right - box.left - width) / 2;
    const int dy = (box.bottom - box.top - height) / 2;
    return {.top = box.top + dy, .bottom = box.bottom - dy, .left = box.left + dx, .right = box.right - dx};
}

// Moves the box to where the stored face is found, within one box of its place.
void follow_template(RoiRect& roi, Mempool& mempool) {
    constexpr int kSearchStep = 5;
    // A box within 10 pixels of the grid's border gives up the template. Later calls then end here
    // until a new template has been stored.
    if (mempool.head_template.empty() || !clear_of_border(roi)) {
        mempool.head_template.clear();
        return;
    }
    const int width = roi.right - roi.left;
    const int height = roi.bottom - roi.top;
    // One box of room on each side makes the window three boxes wide and high: a box 40 wide is
    // sought across 120 columns. The window is not clipped here.
    const MaskBox window{
        .top = roi.top - height, .bottom = roi.bottom + height, .left = roi.left - width, .right = roi.right + width};
    const auto match = template_match(mempool.head_template, mempool.interleaved, kSearchStep, window, mempool.scratch);
    DbgPrint("<Template Matching ROI> ");
    // A search that finds no block leaves the box where the ROI search put it.
    if (match) {
        // The match is brought back to the size the ROI had, so that the box moves without growing
        // or shrinking. Without a width there is no size to keep, and the match is taken as it is.
        roi = clip_to_plane(width > 0 ? resize_about_centre(*match, width, height) : *match, mempool.y_half);
    }
}

// Against the frame before the last, which lets slow motion show.
void difference_frames(Mempool& mempool) {
    DbgPrint("<Y1  : %d", mean_pixels(mempool.y_prev2));
    DbgPrint("<Y2  : %d", mean_pixels(mempool.y_smooth));
    abs_diff_x8_norm(mempool.y_prev2, mempool.y_smooth, mempool.motion_half);
    abs_diff_x8(mempool.u_prev2, mempool.u_smooth, mempool.diff_u);
    abs_diff_x8(mempool.v_prev2, mempool.v_smooth, mempool.diff_v);
    max_planes(mempool.motion_half, mempool.diff_u);
    max_planes(mempool.motion_half, mempool.diff_v);

    // The swap turns the last frame into the one before it without copying pixels, and the copy
    // then overwrites the oldest buffer. This has to follow the differences above, which still
    // need the old `prev2` planes. The planes are taken by reference because the pool's own views
    // change places.
    const auto age = [](ConstPlane current, Plane& previous, Plane& before_previous) {
        std::swap(previous, before_previous);
        copy_plane(current, previous);
    };
    age(mempool.y_smooth, mempool.y_prev, mempool.y_prev2);
    age(mempool.u_smooth, mempool.u_prev, mempool.u_prev2);
    age(mempool.v_smooth, mempool.v_prev, mempool.v_prev2);
}

bool is_scene_cut(ConstPlane motion) {
    constexpr uint8_t kStrong = 200;
    // More than half of the plane must have changed strongly: 51 pixels of 100 make a cut, 50 do
    // not.
    return sum_pixels([](uint8_t value) { return value >= kStrong; }, motion) > motion.size() / 2;
}

// Leaves the moving head in `motion_half`. Gives false if the motion cannot be that of a head.
bool measure_motion(FrameContext& context, int roi_width) {
    constexpr int kMovingDifference = 40;
    constexpr int kMinCurveWidth = 20;
    const BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;

    difference_frames(mempool);
    DbgPrint("<MOTION PREPROCESS>  : %d", param.prev_head_box.right);
    const int moving = motion_preprocess(mempool.motion_half, mempool.motion_half, kMovingDifference, param.roi_box);
    // Judged before the two erosions below, which would shrink the bright areas and could hide a
    // cut.
    const bool scene_cut = is_scene_cut(mempool.motion_half);

    DbgPrint("<CURVE FLAG>  : %d", param.prev_head_box.right);
    const bool head_shaped = face_box_mask(param.roi_box, mempool.motion_half, mempool.fg_mask_half);
    erode3x3(mempool.motion_half, mempool.scratch);
    erode3x3(mempool.motion_half, mempool.scratch);

    // The square of the ROI width stands for the face's area. At a width of 40 that is 1600: fewer
    // than 400 moving pixels mean still, more than 3200 allow a new curve, and anything between is
    // neither.
    const int face_area = roi_width * roi_width;
    context.track.still = moving < face_area / 4;
    context.track.new_curve = moving > 2 * face_area && roi_width >= kMinCurveWidth && has_face(param.roi_box);
    // Motion can only switch the curve on here. It goes off in `drop_motion_curve` or
    // `check_motion_curve`, which run later in the same frame and may undo this.
    mempool.curve_valid |= context.track.new_curve;
    return head_shaped && !scene_cut;
}

void map_colours(FrameContext& context) {
    const BgBlurParam& param = context.param;
    const Mempool& mempool = context.mempool;
    DbgPrint("<PROB FLAG>  : %d", param.prev_head_box.right);
    const int hair =
        hair_prob(mempool.smooth(), mempool.y_half, mempool.hair_mean, mempool.hair_prob_half, param.roi_box);
    const SkinBalance skin = skin_prob(mempool.smooth(), mempool.skin_mean, mempool.skin_prob_half, param.roi_box);
    context.track.side = skin.side;
    // Hair counts as missing when the band where it should lie scores at least `NO_HAIR_TH` above
    // the hair result, so `hair_prob` and `skin_prob` must both have run.
    context.track.no_hair = skin.hair_band_mean >= hair + param.NO_HAIR_TH;
}

void drop_motion_curve(FrameContext& context) {
    constexpr int kSettleFrames = 16;
    Mempool& mempool = context.mempool;
    mempool.L_curve.n = 0;
    // The settling time starts only when a valid curve is really lost. Repeated drops would
    // otherwise set the holds back to 16 on every frame.
    if (std::exchange(mempool.curve_valid, false)) {
        mempool.hold_1 = mempool.hold_3 = kSettleFrames;
    }
    context.track.new_curve = false;
}

void apply_template_hold(FrameContext& context, bool head_found) {
    constexpr int kRedrawFrames = 4;
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    // An earlier hold is counted down before a lost head may start a new one, so a head lost now
    // still gets the full 8 frames after this one. During a hold, a curve that `measure_motion`
    // has just allowed is dropped again.
    if (param.template_hold > 0) {
        drop_motion_curve(context);
        --param.template_hold;
        mempool.hold_2 = mempool.hold_4 = kRedrawFrames;
    }
    if (!head_found) {
        drop_motion_curve(context);
        param.template_hold = kTemplateHoldFrames;
        mempool.head_template.clear();
        DbgPrint("[TEMPLATE] RESET1!\n");
    }
}

void check_motion_curve(BgBlurParam& param, Mempool& mempool) {
    DbgPrint("<ROI CHECK>  : %d", param.prev_head_box.right);
    DbgPrint("[BLUR] mempool->L_curve.n %d", mempool.L_curve.n);
    // Having no curve is not a failure. Without this return, the test below would take every frame
    // without a curve for a rejected one and restart the hold for good.
    if (mempool.L_curve.n == 0) {
        return;
    }
    // The call may empty the curve, which is how it reports that the curve does not fit; hence the
    // second look at `n`.
    fill_curve_rows(param.roi_box, mempool.L_curve, kHalfWidth, kHalfHeight, mempool.scratch);
    if (mempool.L_curve.n == 0) {
        DbgPrint("[BLUR] mempool->L_curve.n");
        param.template_hold = kTemplateHoldFrames;
        mempool.curve_valid = false;
        mempool.head_template.clear();
        DbgPrint("[TEMPLATE] RESET!\n");
    }
}

}  // namespace

void head_tracking(FrameContext& context) {
    constexpr int kStableWidthChange = 2;
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;

    DbgPrint("<SUBSAMPLE EN>  : %d", param.prev_head_box.right);
    // The order matters from here on: the smoothed planes feed the motion differences, the ROI
    // search gives the box that the template then moves, and the curve is checked last, when the
    // holds have had their say.
    start_foreground(mempool);
    take_face(context);
    DbgPrint("<BEFORE START>  : %d", param.prev_head_box.right);
    box_blur_plane(mempool.y_half, mempool.y_smooth, kSmoothRadius, mempool.scratch);
    box_blur_plane(mempool.u_half, mempool.u_smooth, kSmoothRadius, mempool.scratch);
    box_blur_plane(mempool.v_half, mempool.v_smooth, kSmoothRadius, mempool.scratch);
    planes_to_triplets(mempool.half(), mempool.interleaved);

    search_roi(param, mempool);
    // Measured before `follow_template`, which may clip the box at the border and make it
    // narrower. The motion limits thus rest on the width that the search found.
    const int roi_width = face_width(param.roi_box);
    follow_template(param.roi_box, mempool);
    context.track.box = param.roi_box;
    // A left edge of -1 marks a missing box, which is never stable. Otherwise the width may differ
    // by up to 2 pixels from that of the last tracked box; its position plays no part.
    context.track.stable = param.roi_box.left != -1 && std::abs(face_width(mempool.last_track_box) -
                                                                face_width(param.roi_box)) <= kStableWidthChange;

    const bool head_found = measure_motion(context, roi_width);
    map_colours(context);
    apply_template_hold(context, head_found);
    check_motion_curve(param, mempool);
    DbgPrint("<BEFORE PROCESS>  : %d", param.prev_head_box.right);
}

}  // namespace cvdmft::blur
