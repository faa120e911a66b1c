#include "blur/engine/bg_blur.h"

#include <new>
#include <utility>

#include "blur/engine/mempool.h"
#include "blur/engine/param.h"
#include "util/trace.h"

namespace cvdmft::blur {

BgBlurHandle::BgBlurHandle(TuningReader reader) : tuning_reader(std::move(reader)) {}

BgBlurHandle::~BgBlurHandle() = default;

bool BgBlur_Init(BgBlurHandle& handle) {
    const TraceScope trace("BgBlur_Init");
    if (handle.started() || !handle.alloc || !handle.free || handle.width > kMaxFrameSide ||
        handle.height > kMaxFrameSide) {
        return false;
    }
    try {
        auto mempool = std::make_unique<Mempool>(handle);
        handle.param = std::make_unique<BgBlurParam>();
        handle.mempool = std::move(mempool);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void BgBlur_Exit(BgBlurHandle& handle) {
    const TraceScope trace("BgBlur_Exit");
    handle.mempool.reset();
    handle.param.reset();
}

void BgBlur_StartStream(BgBlurHandle& handle, uint32_t width, uint32_t height, const CameraModule& camera) {
    const uint32_t allocated_width = std::exchange(handle.width, width);
    const uint32_t allocated_height = std::exchange(handle.height, height);
    if (width > allocated_width || height > allocated_height) {
        BgBlur_Exit(handle);
    }
    BgBlur_Init(handle);
    if (handle.started()) {
        handle.mempool->reset_stream(size_t{width} * height);
    }
    BgBlur_SelectDefParam(handle, camera);
}

BlurControlMode BgBlur_GetControlMode(const BgBlurHandle& handle) {
    const Tuning& tuning = *handle.param;
    if (tuning.SKETCH_MODE == 1) {
        return BlurControlMode::kSketch;
    }
    if (tuning.COMIC_MODE == 1) {
        return BlurControlMode::kComic;
    }
    return tuning.BLUR_MODE == 1 ? BlurControlMode::kBlur : BlurControlMode::kNone;
}

void BgBlur_SetControlMode(BgBlurHandle& handle, BlurControlMode mode) {
    if (mode >= BlurControlMode::kBlur && mode <= BlurControlMode::kSketch) {
        Tuning& tuning = *handle.param;
        tuning.BLUR_MODE = mode == BlurControlMode::kBlur;
        tuning.COMIC_MODE = mode == BlurControlMode::kComic;
        tuning.SKETCH_MODE = mode == BlurControlMode::kSketch;
    }
}

void BgBlur_SetFrameIndex(BgBlurHandle& handle, const BgBlurFrame& frame) {
    if (!handle.started()) {
        return;
    }
    DbgPrint("INDEX %d\n", frame.frame_index);
    BgBlurParam& param = *handle.param;
    param.b_IsRGBValid = frame.frame_index == kColourFrame || frame.frame_index == kAlternateColourFrame;
    param.b_IsIRFrame = frame.frame_index == kIrFrame;
    param.b_IsIndex1 = frame.frame_index == kPairedColourFrame;
    param.b_IsOtherFrame = !param.b_IsRGBValid && !param.b_IsIRFrame && !param.b_IsIndex1;
    param.b_DropFrame = false;
}

}  // namespace cvdmft::blur
