// The parameter block of one engine: its tuning, and the small state that lives from frame to frame.
#pragma once

#include <cstdint>

#include "blur/imaging/types.h"
#include "util/face_box.h"

namespace cvdmft::blur {

// Values of PRIVATE_MODE.
inline constexpr int kPrivacyOff = 0;
inline constexpr int kPrivacyHidePerson = 1;
inline constexpr int kPrivacyFollowHead = 2;

// Below this `head_cnt` the person fades into the background.
inline constexpr int kHeadConfirmed = 32;

// Upper-case fields are keys of the tuning file. The values are the defaults of a camera without a variant.
struct Tuning {
    // What becomes of the background. Each is on at 1, and several may be on at once.
    int BLUR_MODE = 1;
    int GRAY_MODE = 0;
    int UV_MODE = 0;
    int OLD_MODE = 0;
    int DARK_MODE = 0;
    int FREEZE_MODE = 0;
    int PICTURE_MODE = 0;
    int CASTING_MODE = 0;
    int COMIC_MODE = 0;
    int SKETCH_MODE = 0;
    int GREEN_MODE = 0;

    // The output.
    int COMIC_TH = 500;
    int CHANGE_SPEED = 1;
    int BLUR_SPECIAL_EN = 1;
    int SKIN_BEAUTY_EN = 0;
    int DEPTH_MODE = 0;  // shows the mask in place of the picture

    // When the person is shown at all.
    int PRIVATE_MODE = kPrivacyFollowHead;
    int IR_DIFF_LOW = 20;
    int FACE_MIN_W_TH = 10;
    int LOW_LIGHT_META = 0;

    // The IR picture. Every IR frame replaces the first six.
    int RGB_BG_FACTOR = 13;
    int IR_LSC_EN = 1;
    int IR_LSC_RATE = 16;
    int IR_GAIN = 10;
    int IR_SKIN_GAIN = 10;
    int SKIN_THRE = 10;
    int CORNER_IR_DEC_EN = 0;
    int CORNER_LEFT_RAD = 80000;
    int CORNER_RIGHT_RAD = 80000;
    int OTSU_OFFSET = 0;
    int HEAD_BODY_ENHANCE_EN = 1;

    // The head.
    int ROI_ENHANCE_RATIO = 40;
    int BRIGHTNESS_ADAPTIVE_EN = 1;
    int HAIR_EDGE_EN = 1;
    int HEAD_CURVE_STRETCH = -1;
    int NO_HAIR_TH = 35;
    int SKIN_ENHANCE_EN = 1;
    int SKIN_BLUR_RADIUS = 16;
    int SKIN_BLUR_HIGH_V = 200;
    int SKIN_BLUR_LOW_V = 40;
    int SKIN_SKETCH_RADIUS = 16;
    int SKIN_SKETCH_HIGH_V = 255;
    int SKIN_SKETCH_LOW_V = 80;

    // The depth map.
    int DEPTH_EN = 1;
    int DEPTH_BG = 0;  // every frame derives it from the effects
    int EROSION_EN = 1;
    int HEAD_FG_RADIUS = 3;

    // Radii that no file changes.
    int depth_filter_size = 1;
    int subsample_step = 1;

    // Accepted, but no stage acts on them.
    int BLUR_RADIUS = 50;
    int DEPTH_GAIN = 250;
    int ShowFrameMask = -1;
    int PREVIOUS_REF_EN = 0;
    int IR_DIFF_HIGH = 256;
    int HEAD_DEPTH_RANGE = 36;
    int BLUR_DOWNSAMPLE_EN = 0;
    int SUBSAMPLE_EN = 1;
    int SUBSAMPLE_FRAME_BLUR = 2;
    int SUBSAMPLE_FRAME = 2;
    int HEAD_RGB_FACTOR = 0;
    int HEAD_ENHANCE_FACTOR = 16;
    int Y_LOW_FREQ_MOTION_TH = 6;
    int Y_HIGH_FREQ_MOTION_TH = 20;
    int U_LOW_FREQ_MOTION_TH = 4;
    int U_HIGH_FREQ_MOTION_TH = 15;
    int V_LOW_FREQ_MOTION_TH = 4;
    int V_HIGH_FREQ_MOTION_TH = 15;
    int IR_DIFF_LOW_FREQ_MOTION_TH = 10;
    int IR_DIFF_HIGH_FREQ_MOTION_TH = 10;
    int mask_invert_en = 0;
    int gamma_lut_en = 0;
    int temporal_smooth_en = 0;
    int output_smooth_en = 0;

    bool operator==(const Tuning&) const = default;
};

// A face rectangle in quarters of the frame's pixels. A `top` of -1 means that there is none.
struct FaceRoi {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const FaceRoi&) const = default;
};

inline constexpr FaceRoi kNoFaceRoi{-1, -1, -1, -1};

constexpr FaceRoi to_face_roi(FaceBox face) {
    const auto quarter = [](int64_t pixels) { return static_cast<int>((pixels + 2) / 4); };
    return {quarter(face.left), quarter(face.top), quarter(face.right), quarter(face.bottom)};
}

// Every stream starts from the values given here. Boxes lie on the 320x180 grid.
struct BgBlurParam : Tuning {
    // The frame at hand; exactly one of the four types is set.
    bool b_IsRGBValid = false;
    bool b_IsIRFrame = false;
    bool b_IsIndex1 = false;
    bool b_IsOtherFrame = false;
    bool b_DropFrame = false;
    bool y_blur_en = true;
    bool uv_full_blur_en = true;

    // What the last IR frame left.
    int index_1_cnt = 1;  // frames until the engine stops for lack of IR frames
    bool rgb_since_ir = false;
    int ir_diff_mean = 150;
    int bin_th = 0;
    RoiRect head_box;                     // the tracked face, grown to take in the hair
    RoiRect prev_head_box{.right = 255};  // the tracked face itself

    // The face. `face_roi` is a mailbox: the caller fills it and the next colour frame empties it.
    FaceRoi face_roi;
    int face_flag = 0;
    RoiRect face_box{0, 0, 0, 0};
    RoiRect prev_face_box{0, 0, 0, 0};
    RoiRect roi_box{0, 0, 0, 0};  // followed from frame to frame, also while the detector is silent
    int template_hold = 0;        // frames without a motion outline after the tracking was lost
    bool tall_head = false;
    bool ellipse_done = false;

    // How firmly the IR picture confirms a head.
    int head_cnt = 0;
    int head_cnt_ceiling = 60;
    int head_lock = 255;  // 1 while the counter has bottomed out, 0 once a head is confirmed
    int private_diff = 0;
    bool first_flag = false;

    int blend_ramp = 0;  // fades an effect in
};

}  // namespace cvdmft::blur
