// Chooses the road of a frame.
#include <algorithm>
#include <span>

#include "blur/engine/bg_blur.h"
#include "blur/engine/stages.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// How many frames an IR frame serves. With low-light metadata the count starts anew on every frame.
constexpr int kPairedFrames = 7;
constexpr int kLowLightPairedFrames = 32;

constexpr int kWideFrame = 1200;

bool can_take(const BgBlurHandle& handle, const BgBlurFrame& frame) {
    const size_t pixels = size_t{frame.width} * frame.height;
    return handle.started() && frame.frame && pixels > 0 && pixels <= handle.mempool->store.frame_capacity() &&
           std::max(frame.width, frame.height) <= kMaxFrameSide;
}

bool any_effect(const Tuning& tuning) {
    const auto modes = {tuning.GRAY_MODE,    tuning.OLD_MODE,     tuning.DARK_MODE,  tuning.FREEZE_MODE,
                        tuning.PICTURE_MODE, tuning.CASTING_MODE, tuning.COMIC_MODE, tuning.SKETCH_MODE};
    // Only a setting of exactly 1 counts as on; any other value leaves that effect out.
    return std::ranges::count(modes, 1) > 0;
}

void forget_ir_evidence(const FrameContext& context) {
    const Mempool& mempool = context.mempool;
    for (const Plane plane :
         {mempool.ir_half, mempool.rgb_y_ref, context.frame_plane(mempool.ir_frame), mempool.fg_mask_half}) {
        // The smaller of the two sizes ends the fill, so it never runs past a plane that holds
        // fewer pixels than the frame.
        std::fill_n(plane.data, std::min(plane.size(), context.frame.pixel_count()), 0);
    }
}

// Gives whether an IR frame came recently enough.
bool count_ir_pairing(const FrameContext& context, int frame_index) {
    BgBlurParam& param = context.param;
    // An IR or index 1 frame sets the count to 7 and each other frame takes one off. Without
    // low-light metadata the next seven frames reach 6 down to 0 and are paired; the eighth
    // reaches -1 and is not.
    param.index_1_cnt = param.b_IsIRFrame || param.b_IsIndex1 ? kPairedFrames : param.index_1_cnt - 1;
    DbgPrint("[INDEX] illuminationEnabled: %d b_IsRGBValid: %d index_1_cnt: %d\n", frame_index, param.b_IsRGBValid,
             param.index_1_cnt);
    const bool paired = param.index_1_cnt >= 0;
    if (!paired) {
        // From 0 the next frame without IR lands on -1 again, so it too is unpaired and clears the
        // planes, unless the low-light branch below raises the count first.
        param.index_1_cnt = 0;
        forget_ir_evidence(context);
    }
    if (param.LOW_LIGHT_META == 1) {
        // Set after `paired` is settled, so the longer count matters from the next frame on.
        param.index_1_cnt = kLowLightPairedFrames;
    }
    DbgPrint("[INDEX] no_flag: %d b_IsRGBValid: %d index_1_cnt: %d\n", paired, param.b_IsRGBValid, param.index_1_cnt);
    return paired;
}

void run_road(std::span<const Stage> road, FrameContext& context) {
    for (const Stage& stage : road) {
        stage.run(context);
    }
}

// Gives whether the caller must drop the frame.
bool drive_frame(BgBlurHandle& handle, const BgBlurFrame& frame) {
    FrameContext context(handle, frame);
    BgBlurParam& param = context.param;
    param.y_blur_en = true;
    param.uv_full_blur_en = context.frame.width < kWideFrame;
    param.DEPTH_BG = any_effect(param);
    // Counted ahead of the returns below, so that frames which run no road also use up the count.
    const bool paired = count_ir_pairing(context, frame.frame_index);

    if (param.b_IsOtherFrame) {
        return true;
    }
    if (param.b_IsIRFrame) {
        run_road(kIrRoad, context);
        return true;
    }
    const bool low_light = param.LOW_LIGHT_META == 1 && frame.illumination == 1;
    // Colour frames that fail this test skip the road but are not dropped for it; `b_DropFrame`
    // alone decides that.
    if (paired && !low_light && !param.b_DropFrame && (param.b_IsRGBValid || param.b_IsIndex1)) {
        if (param.GREEN_MODE == 1) {
            param.BLUR_MODE = 0;
        }
        run_road(kRgbRoad, context);
    }
    return param.b_DropFrame;
}

}  // namespace

void BgBlur_Run(BgBlurHandle& handle, BgBlurFrame& frame) {
    const TraceScope trace("BgBlur_Run");
    DbgPrint("A Frame start\n");
    // A frame that `can_take` refuses gives false, so the caller keeps it, and the pairing count
    // stays as it was.
    frame.result = can_take(handle, frame) && drive_frame(handle, frame);
    DbgPrint("A Frame end\n");
}

}  // namespace cvdmft::blur
