#include "blur/engine/param.h"

#include <span>

#include "blur/engine/bg_blur.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

struct Key {
    const wchar_t* name;
    int Tuning::*field;
};

// clang-format off
#define KEY(name) {L"" #name, &Tuning::name}
// clang-format on

constexpr Key kDmftKeys[] = {
    KEY(BLUR_RADIUS),   KEY(GRAY_MODE),      KEY(UV_MODE),       KEY(BLUR_MODE),      KEY(OLD_MODE),
    KEY(DARK_MODE),     KEY(FREEZE_MODE),    KEY(PICTURE_MODE),  KEY(CASTING_MODE),   KEY(COMIC_MODE),
    KEY(COMIC_TH),      KEY(SKETCH_MODE),    KEY(GREEN_MODE),    KEY(CHANGE_SPEED),   KEY(DEPTH_EN),
    KEY(DEPTH_GAIN),    KEY(DEPTH_MODE),     KEY(EROSION_EN),    KEY(DEPTH_BG),       KEY(PRIVATE_MODE),
    KEY(ShowFrameMask), KEY(SKIN_BEAUTY_EN), KEY(FACE_MIN_W_TH), KEY(LOW_LIGHT_META), KEY(IR_GAIN),
    KEY(IR_SKIN_GAIN),  KEY(SKIN_THRE),
};

constexpr Key kAlgorithmKeys[] = {
    KEY(OTSU_OFFSET),
    KEY(ROI_ENHANCE_RATIO),
    KEY(BRIGHTNESS_ADAPTIVE_EN),
    KEY(HAIR_EDGE_EN),
    KEY(PREVIOUS_REF_EN),
    KEY(HEAD_FG_RADIUS),
    KEY(IR_DIFF_LOW),
    KEY(IR_DIFF_HIGH),
    KEY(HEAD_DEPTH_RANGE),
    KEY(RGB_BG_FACTOR),
    KEY(IR_LSC_EN),
    KEY(IR_LSC_RATE),
    KEY(CORNER_IR_DEC_EN),
    KEY(CORNER_LEFT_RAD),
    KEY(CORNER_RIGHT_RAD),
    KEY(BLUR_DOWNSAMPLE_EN),
    KEY(SUBSAMPLE_EN),
    KEY(SUBSAMPLE_FRAME_BLUR),
    KEY(SUBSAMPLE_FRAME),
    KEY(SKIN_ENHANCE_EN),
    KEY(HEAD_RGB_FACTOR),
    KEY(HEAD_ENHANCE_FACTOR),
    KEY(BLUR_SPECIAL_EN),
    KEY(Y_LOW_FREQ_MOTION_TH),
    KEY(Y_HIGH_FREQ_MOTION_TH),
    KEY(U_LOW_FREQ_MOTION_TH),
    KEY(U_HIGH_FREQ_MOTION_TH),
    KEY(V_LOW_FREQ_MOTION_TH),
    KEY(V_HIGH_FREQ_MOTION_TH),
    KEY(IR_DIFF_LOW_FREQ_MOTION_TH),
    KEY(IR_DIFF_HIGH_FREQ_MOTION_TH),
    KEY(HEAD_CURVE_STRETCH),
    KEY(SKIN_BLUR_RADIUS),
    KEY(SKIN_SKETCH_RADIUS),
    KEY(SKIN_BLUR_HIGH_V),
    KEY(SKIN_BLUR_LOW_V),
    KEY(SKIN_SKETCH_HIGH_V),
    KEY(SKIN_SKETCH_LOW_V),
    KEY(HEAD_BODY_ENHANCE_EN),
    KEY(NO_HAIR_TH),
};

#undef KEY

void read_keys(const TuningReader& reader, TuningSection section, std::span<const Key> keys, Tuning& tuning) {
    for (const Key& key : keys) {
        tuning.*key.field = read_tuning(reader, section, key.name, tuning.*key.field);
    }
}

void read_variant(BgBlurHandle& handle, const char* name, const Tuning& defaults) {
    const TraceScope trace(name);
    BgBlurParam& param = *handle.param;
    static_cast<Tuning&>(param) = defaults;
    read_keys(handle.tuning_reader, kDmftSection, kDmftKeys, param);
    read_keys(handle.tuning_reader, kAlgorithmSection, kAlgorithmKeys, param);
    param.b_DropFrame = false;
    param.template_hold = 0;
}

}  // namespace

void BgBlur_GetDefParam1(BgBlurHandle& handle) {
    read_variant(handle, "BgBlur_GetDefParam1",
                 {.RGB_BG_FACTOR = 8, .IR_LSC_EN = 0, .CORNER_LEFT_RAD = 40000, .CORNER_RIGHT_RAD = 40000});
}

void BgBlur_GetDefParam2(BgBlurHandle& handle) {
    read_variant(handle, "BgBlur_GetDefParam2", {});
}

void BgBlur_GetDefParam3(BgBlurHandle& handle) {
    read_variant(handle, "BgBlur_GetDefParam3", {});
}

void BgBlur_GetDefParam4(BgBlurHandle& handle) {
    read_variant(handle, "BgBlur_GetDefParam4", {.FACE_MIN_W_TH = 5, .IR_LSC_RATE = 40});
}

void BgBlur_GetDefParam4_glass(BgBlurHandle& handle) {
    read_variant(handle, "BgBlur_GetDefParam4_glass",
                 {.FACE_MIN_W_TH = 5,
                  .RGB_BG_FACTOR = 10,
                  .IR_LSC_RATE = 10,
                  .IR_GAIN = 17,
                  .IR_SKIN_GAIN = 30,
                  .SKIN_THRE = 128});
}

void BgBlur_SelectDefParam(BgBlurHandle& handle, const CameraModule& camera) {
    DbgPrint("<DMFT> vid 0x%x pid 0x%x .\n", camera.vid, camera.pid);
    if (!handle.started()) {
        return;
    }
    *handle.param = {};
    switch (camera.variant) {
    case ModuleVariant::kVariant1:
        return BgBlur_GetDefParam1(handle);
    case ModuleVariant::kStandard:
        return BgBlur_GetDefParam2(handle);
    case ModuleVariant::kVariant3:
        return BgBlur_GetDefParam3(handle);
    case ModuleVariant::kGlass:
        return BgBlur_GetDefParam4_glass(handle);
    }
}

}  // namespace cvdmft::blur
