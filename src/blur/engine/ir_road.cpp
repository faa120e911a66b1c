// Turns an IR frame into the evidence for the colour frames after it. Near things reflect far more of the emitter's
// light than distant ones, which makes the IR picture a coarse depth map.
#include <algorithm>
#include <cstdint>

#include "blur/engine/binarization.h"
#include "blur/engine/ir_correction.h"
#include "blur/engine/stages.h"
#include "blur/imaging/box_filter.h"
#include "blur/imaging/colour.h"
#include "blur/imaging/lut.h"
#include "blur/imaging/morphology.h"
#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/resample.h"
#include "blur/segmentation/body_contour.h"
#include "blur/segmentation/head_edges.h"
#include "blur/segmentation/head_foreground.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// Gains in the tuning file are in tenths.
constexpr int kGainUnit = 10;

// Each dilation costs a pass over the plane; more than these would hold up the stream.
constexpr int kMaxDilations = 64;

uint8_t saturate(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

void reload_ir_keys(const FrameContext& context) {
    Tuning& tuning = context.param;
    tuning.RGB_BG_FACTOR = context.read_key(kPinnedSection, L"RGB_BG_FACTOR", 10);
    tuning.IR_LSC_EN = context.read_key(kPinnedSection, L"IR_LSC_EN", 1);
    tuning.IR_LSC_RATE = context.read_key(kPinnedSection, L"IR_LSC_RATE", 10);
    tuning.IR_GAIN = context.read_key(kPinnedSection, L"IR_GAIN", 17);
    tuning.IR_SKIN_GAIN = context.read_key(kPinnedSection, L"IR_SKIN_GAIN", 10);
    tuning.SKIN_THRE = context.read_key(kPinnedSection, L"SKIN_THRE", 128);
}

// The mean of the lit pixels in the middle of the picture; 0 if there are none.
int exposure_mean(ConstPlane ir) {
    constexpr RoiRect kWindow{.top = 72, .bottom = 108, .left = 128, .right = 192};
    constexpr int kLit = 60;
    int sum = 0;
    int count = 0;
    for_each_in_box(ir, kWindow, [&](int x, int y) {
        if (ir.at(x, y) >= kLit) {
            sum += ir.at(x, y);
            ++count;
        }
    });
    return sum / std::max(count, 1);
}

float exposure_gain(const FrameContext& context) {
    constexpr float kMaxGain = 2.0f;
    if (context.read_key(kAlgorithmSection, L"AUTO_AE", 1) != 1) {
        return static_cast<float>(context.param.IR_GAIN) / kGainUnit;
    }
    const int target = context.read_key(kPinnedSection, L"AUTO_AE_TARGET", 128);
    const int mean = exposure_mean(context.mempool.ir_half);
    return mean == 0 || target < mean ? 1.0f
                                      : std::min(kMaxGain, static_cast<float>(target) / static_cast<float>(mean));
}

// Turns the skin probability of the last colour frame into a mask.
void mark_skin(ConstYuvPlanes picture, Plane skin, int threshold) {
    for (size_t i = 0; i < skin.size(); ++i) {
        skin[i] =
            skin[i] > threshold && is_skin_colour(picture.y[i], picture.u[i], picture.v[i]) ? kForeground : kBackground;
    }
}

void expose(Plane ir, ConstPlane skin, float gain, float skin_gain) {
    Lut plain{};
    Lut on_skin{};
    for (size_t level = 0; level < plain.size(); ++level) {
        const auto exposed = static_cast<float>(static_cast<int>(static_cast<float>(level) * gain));
        plain[level] = saturate(exposed);
        on_skin[level] = saturate(exposed * skin_gain);
    }
    for (size_t i = 0; i < ir.size(); ++i) {
        ir[i] = (skin[i] ? on_skin : plain)[ir[i]];
    }
}

// Lamps and windows shine in IR too, so the brightest colour pixels take away much more than their share.
void subtract_ambient(ConstPlane ir, ConstPlane luma, int factor, Plane difference) {
    constexpr int kHighlight = 235;
    const auto subtract = [factor](uint8_t lit, uint8_t ambient) {
        const int highlight = std::max(ambient - kHighlight, 0) * 255 / (255 - kHighlight);
        return clamp_to_byte(lit - highlight - factor * ambient / 256);
    };
    map_pixels(difference, subtract, ir, luma);
}

void boost_skin(const FrameContext& context) {
    const int whole_skin_gain = context.read_key(kPinnedSection, L"IRDIFF_SKIN_GAIN", 10) / kGainUnit;
    const auto skin_gain = static_cast<float>(whole_skin_gain);
    const int lit_gain = context.read_key(kPinnedSection, L"IRDIFF_ON_GAIN", 10);
    const ConstPlane skin = context.mempool.skin_prob_half;
    const ConstPlane ir = context.mempool.ir_half;
    const Plane difference = context.mempool.ir_diff;
    for (size_t i = 0; i < skin.size(); ++i) {
        if (skin[i]) {
            difference[i] = saturate(difference[i] * skin_gain * (ir[i] * lit_gain / 255.0));
        }
    }
}

void close_gaps(const FrameContext& context) {
    if (context.read_key(kPinnedSection, L"TEST_DILATION", 1) == 0) {
        return;
    }
    Mempool& mempool = context.mempool;
    erode3x3(mempool.ir_diff, mempool.scratch);
    dilate3x3(mempool.ir_diff, mempool.scratch);
    const int dilations = std::min(context.read_key(kAlgorithmSection, L"DILATION_CNT", 3), kMaxDilations);
    for (int pass = 0; pass < dilations; ++pass) {
        dilate3x3_near(mempool.ir_diff, mempool.scratch);
    }
}

void trace_head_boxes(const BgBlurParam& param) {
    const RoiRect head = param.head_box;
    const RoiRect previous = param.prev_head_box;
    DbgPrint("[DMFT Head] top  %d, bottom %d, left %d,right %d\n", head.top, head.bottom, head.left, head.right);
    DbgPrint("[DMFT prevHead] top  %d, bottom %d, left %d,right %d\n", previous.top, previous.bottom, previous.left,
             previous.right);
}

}  // namespace

void ir_transfer(FrameContext& context) {
    const BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    const Plane ir = mempool.ir_half;
    yuy2_extract_y(context.frame, context.frame_plane(mempool.ir_frame));
    resize_plane(context.frame_plane(mempool.ir_frame), ir, mempool.scratch);
    if (param.CORNER_IR_DEC_EN != 0) {
        darken_corners(ir, param.CORNER_LEFT_RAD, param.CORNER_RIGHT_RAD);
    }

    reload_ir_keys(context);
    mark_skin(mempool.half(), mempool.skin_prob_half, param.SKIN_THRE);
    expose(ir, mempool.skin_prob_half, exposure_gain(context), static_cast<float>(param.IR_SKIN_GAIN) / kGainUnit);
    if (const int percent = context.read_key(kAlgorithmSection, L"IR_DECREASE_GAIN", 20); percent != 0) {
        subtract_emitter(ir, percent);
    }
    if (param.IR_LSC_EN == 1) {
        ir_transfer_plane(ir, param.IR_LSC_RATE, mempool.scratch);
    }
    box_blur_plane(ir, ir, param.subsample_step, mempool.scratch);
}

void ir_difference(FrameContext& context) {
    Mempool& mempool = context.mempool;
    subtract_ambient(mempool.ir_half, mempool.rgb_y_ref, context.param.RGB_BG_FACTOR, mempool.ir_diff);
    boost_skin(context);
    close_gaps(context);
    box_blur_plane(mempool.ir_diff, mempool.ir_diff, context.param.subsample_step, mempool.scratch);
}

void ir_binarization(FrameContext& context) {
    BgBlurParam& param = context.param;
    param.ir_diff_mean =
        binarization(context.mempool.ir_diff, context.mempool.ir_mask, param.OTSU_OFFSET, param.bin_th);
}

void find_head(FrameContext& context) {
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    param.head_box = param.roi_box;
    trace_head_boxes(param);
    find_head_fg(mempool.fg_mask_half, mempool.skin_prob_half, param.head_box, param.prev_head_box, param.face_flag,
                 mempool.scratch);
    if (param.HEAD_BODY_ENHANCE_EN == 1) {
        // The skin mask has served, and its plane is free for the gradient.
        const Plane gradient = mempool.skin_prob_half;
        horizontal_gradient_x8(mempool.ir_half, gradient);
        find_head_contour(mempool.ir_half, mempool.rgb_y_ref, gradient, mempool.ir_diff, param.bin_th,
                          param.RGB_BG_FACTOR, param.prev_head_box, mempool.scratch);
    }
    trace_head_boxes(param);
    param.rgb_since_ir = false;
}

}  // namespace cvdmft::blur
