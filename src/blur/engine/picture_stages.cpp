// The picture's own way: onto the work planes, through the blur and the effects, and back into the frame.
#include <algorithm>

#include "blur/engine/stages.h"
#include "blur/imaging/background_blur.h"
#include "blur/imaging/blend.h"
#include "blur/imaging/effects.h"
#include "blur/imaging/resample.h"
#include "blur/imaging/skin_beauty.h"

namespace cvdmft::blur {
namespace {

constexpr double kBlurRadius = 50.0;

template <typename Transfer>
void for_each_channel(ConstYuvPlanes source, YuvPlanes destination, Transfer transfer) {
    transfer(source.y, destination.y);
    transfer(source.u, destination.u);
    transfer(source.v, destination.v);
}

YuvPlanes output_planes(const FrameContext& context) {
    const Mempool& mempool = context.mempool;
    return {context.frame_plane(mempool.y_out), context.frame_plane(mempool.u_out), context.frame_plane(mempool.v_out)};
}

// DEPTH_EN goes first: with both switches set, the luma is blurred at full size and
// BLUR_SPECIAL_EN has no say.
LumaBlur luma_blur(const Tuning& tuning) {
    if (tuning.DEPTH_EN != 0) {
        return LumaBlur::kDepthWeighted;
    }
    return tuning.BLUR_SPECIAL_EN == 1 ? LumaBlur::kHalfSize : LumaBlur::kPlain;
}

// At half size, which makes its lines bold.
void draw_comic(Mempool& mempool, int threshold) {
    // This overwrites the half planes, so it has to run after the blur, which reads them.
    for_each_channel(mempool.full(), mempool.half(), downsample2);
    comic_effect(mempool.half(), threshold, mempool.scratch);
    for_each_channel(mempool.half(), mempool.full(), upsample2);
}

// The count becomes the end of the blend ramp. Blender takes 16 and 64 as ramp lengths and
// measures any other end against 32, so a new value here needs a change there too.
int speed_frames(const Tuning& tuning) {
    switch (tuning.CHANGE_SPEED) {
    case 1:
        return 16;
    case 3:
        return 64;
    default:
        return 32;
    }
}

void blend_work_planes(BgBlurParam& param, const Mempool& mempool) {
    const BlendRamp ramp{.start = 0, .end = speed_frames(param)};
    // Counts one step per frame in either mode and stops at 32. Outside BLUR_MODE 1 this fades the
    // processed picture in: at a count of 8, the background takes about 8/32 of it.
    param.blend_ramp = std::min(param.blend_ramp + 1, kFullFade);
    if (param.BLUR_MODE == 1) {
        blend_fg_bg(mempool.full(), mempool.full_orig(), mempool.fg_mask_full, mempool.full(), ramp);
    } else {
        blend_fg_bg_2(mempool.full(), mempool.full_orig(), mempool.fg_mask_full, mempool.full(), ramp,
                      param.blend_ramp);
    }
}

bool is_twice_the_size(ConstPlane plane, ConstPlane other) {
    return plane.width == 2 * other.width && plane.height == 2 * other.height;
}

void scale_mask(ConstPlane mask, Plane scaled, Scratch& scratch) {
    if (is_twice_the_size(scaled, mask)) {
        upsample2(mask, scaled);
    } else {
        resize_plane(mask, scaled, scratch);
    }
}

void scale_luma(ConstPlane luma, Plane scaled, Scratch& scratch) {
    // Only an enlargement on both axes by something other than exactly two goes to
    // scale_to_output. For a 640x360 plane, 1920x1080 takes that way, 1280x720 goes to upsample2
    // and 320x180 to resize_plane.
    if (scaled.width > luma.width && scaled.height > luma.height && !is_twice_the_size(scaled, luma)) {
        scale_to_output(luma, scaled, scratch);
    } else {
        scale_mask(luma, scaled, scratch);
    }
}

// The composite looks up one alpha per frame pixel, so the depth map is first scaled from the work
// size into a scratch plane. Where depth is 0, the pixel turns fully into the key colour.
void draw_green_screen(const FrameContext& context) {
    Mempool& mempool = context.mempool;
    ScratchScope scope(mempool.scratch);
    const Plane depth = scope.plane(context.frame.width, context.frame.height);
    scale_mask(mempool.depth_full, depth, mempool.scratch);
    green_key_composite(context.frame, depth);
}

}  // namespace

// `full_orig` and `half` are taken from the resized picture before the blur and the effects alter
// `full`. `full_orig` then serves as the sharp picture at the work size, and `y_in` as the sharp
// luma at the frame's size.
void rgb_transfer(FrameContext& context) {
    Mempool& mempool = context.mempool;
    const YuvPlanes input{context.frame_plane(mempool.y_in), context.frame_plane(mempool.u_in),
                          context.frame_plane(mempool.v_in)};
    split_yuy2(context.frame, input);
    for_each_channel(input, mempool.full(),
                     [&](ConstPlane from, Plane to) { resize_plane(from, to, mempool.scratch); });
    for_each_channel(mempool.full(), mempool.full_orig(), copy_plane);
    for_each_channel(mempool.full(), mempool.half(), downsample2);
}

void blur_background(FrameContext& context) {
    const Tuning& tuning = context.param;
    Mempool& mempool = context.mempool;
    if (tuning.BLUR_MODE != 1) {
        return;
    }
    const BlurSettings settings{.luma = luma_blur(tuning),
                                .recolour_background = tuning.UV_MODE == 1 && tuning.GRAY_MODE == 0,
                                .radius = kBlurRadius};
    const BlurPlanes planes{.full = mempool.full(),
                            .half = mempool.half(),
                            .depth_full = mempool.depth_full,
                            .depth_half = mempool.depth_half,
                            .fg_mask_half = mempool.fg_mask_half};
    BG_Blur(settings, planes, mempool.scratch);
}

// The switches are independent and stack, so their order shapes the result. The effects cover the
// whole picture; blending later lays `full_orig` over them where the mask marks the person.
void special_process(FrameContext& context) {
    const Tuning& tuning = context.param;
    Mempool& mempool = context.mempool;
    // Sketch draws from the sharp luma and writes the processed one, so a later place could undo
    // what other effects did to `y_full`.
    if (tuning.SKETCH_MODE == 1) {
        sketch_effect(mempool.y_full_orig, mempool.y_full);
    }
    if (tuning.OLD_MODE == 1) {
        old_effect(mempool.full());
    }
    if (tuning.FREEZE_MODE == 1) {
        freeze_effect(mempool.full());
    }
    if (tuning.PICTURE_MODE == 1) {
        picture_effect(mempool.full());
    }
    if (tuning.DARK_MODE == 1) {
        dark_effect(mempool.full());
    }
    if (tuning.COMIC_MODE == 1) {
        draw_comic(mempool, tuning.COMIC_TH);
    }
    if (tuning.CASTING_MODE == 1) {
        casting_effect(mempool.full());
    }
    // Comes last, so that no effect can bring colour back once the chroma is neutral.
    if (tuning.GRAY_MODE == 1) {
        fill_plane(mempool.u_full, kNeutralChroma);
        fill_plane(mempool.v_full, kNeutralChroma);
    }
}

void blending(FrameContext& context) {
    BgBlurParam& param = context.param;
    Mempool& mempool = context.mempool;
    blend_work_planes(param, mempool);
    param.prev_face_box = param.face_box;

    const YuvPlanes output = output_planes(context);
    scale_luma(mempool.y_full, output.y, mempool.scratch);
    resize_plane(mempool.u_full, output.u, mempool.scratch);
    resize_plane(mempool.v_full, output.v, mempool.scratch);

    const Plane mask = context.frame_plane(mempool.fg_mask_out);
    // The quarter mask borrows the buffer of `fg_mask_half`, which the blur has finished with by
    // now. A 1280x720 frame gives 320x180 blocks; up to three leftover columns or rows belong to
    // no block, and their luma is not restored.
    const Plane quarter_mask{mempool.fg_mask_half.data, mask.width / 4, mask.height / 4};
    scale_mask(mempool.fg_mask_full, mask, mempool.scratch);
    // The next IR frame reads all of `fg_mask_half`, also the part that a small frame's samples do not reach.
    std::copy_n(mempool.fg_mask_full.data, mempool.fg_mask_half.size(), mempool.fg_mask_half.data);
    // Has to follow the scaling of `mask`, its source, and the copy above, which would otherwise
    // overwrite the blocks.
    downsample4(mask, quarter_mask);
    blend_to_output(output, context.frame_plane(mempool.y_in), mask, quarter_mask, output);
}

// The frame is packed first, because the later steps work on the packed picture. They build on
// each other in this order, and the green screen comes last, so it tints whatever the frame then
// holds.
void write_back(FrameContext& context) {
    const Tuning& tuning = context.param;
    Mempool& mempool = context.mempool;
    pack_yuy2(output_planes(context), context.frame);
    if (tuning.SKIN_BEAUTY_EN == 1) {
        skin_beauty(context.frame, mempool.scratch);
    }
    if (tuning.DEPTH_MODE == 1) {
        y_to_gray_yuy2(context.frame_plane(mempool.fg_mask_out), context.frame);
    }
    if (context.read_key(kAlgorithmSection, L"IR_DEBUG", 0) != 0) {
        y_to_gray_yuy2(context.frame_plane(mempool.ir_frame), context.frame);
    }
    if (tuning.GREEN_MODE == 1) {
        draw_green_screen(context);
    }
}

}  // namespace cvdmft::blur
