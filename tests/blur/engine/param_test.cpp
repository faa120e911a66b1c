#include "blur/engine/param.h"

#include <gmock/gmock.h>

#include <array>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "blur/engine/bg_blur.h"
#include "support/native_trace.h"

namespace cvdmft::blur {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr wchar_t kDmftDefaults[] =
    L"BLUR_RADIUS=50 GRAY_MODE=0 UV_MODE=0 BLUR_MODE=1 OLD_MODE=0 DARK_MODE=0 FREEZE_MODE=0 PICTURE_MODE=0 "
    L"CASTING_MODE=0 COMIC_MODE=0 COMIC_TH=500 SKETCH_MODE=0 GREEN_MODE=0 CHANGE_SPEED=1 DEPTH_EN=1 DEPTH_GAIN=250 "
    L"DEPTH_MODE=0 EROSION_EN=1 DEPTH_BG=0 PRIVATE_MODE=2 ShowFrameMask=-1 SKIN_BEAUTY_EN=0 FACE_MIN_W_TH=10 "
    L"LOW_LIGHT_META=0 IR_GAIN=10 IR_SKIN_GAIN=10 SKIN_THRE=10 ";
constexpr wchar_t kAlgorithmDefaults[] =
    L"OTSU_OFFSET=0 ROI_ENHANCE_RATIO=40 BRIGHTNESS_ADAPTIVE_EN=1 HAIR_EDGE_EN=1 PREVIOUS_REF_EN=0 "
    L"HEAD_FG_RADIUS=3 IR_DIFF_LOW=20 IR_DIFF_HIGH=256 HEAD_DEPTH_RANGE=36 RGB_BG_FACTOR=13 IR_LSC_EN=1 "
    L"IR_LSC_RATE=16 CORNER_IR_DEC_EN=0 CORNER_LEFT_RAD=80000 CORNER_RIGHT_RAD=80000 BLUR_DOWNSAMPLE_EN=0 "
    L"SUBSAMPLE_EN=1 SUBSAMPLE_FRAME_BLUR=2 SUBSAMPLE_FRAME=2 SKIN_ENHANCE_EN=1 HEAD_RGB_FACTOR=0 "
    L"HEAD_ENHANCE_FACTOR=16 BLUR_SPECIAL_EN=1 Y_LOW_FREQ_MOTION_TH=6 Y_HIGH_FREQ_MOTION_TH=20 "
    L"U_LOW_FREQ_MOTION_TH=4 U_HIGH_FREQ_MOTION_TH=15 V_LOW_FREQ_MOTION_TH=4 V_HIGH_FREQ_MOTION_TH=15 "
    L"IR_DIFF_LOW_FREQ_MOTION_TH=10 IR_DIFF_HIGH_FREQ_MOTION_TH=10 HEAD_CURVE_STRETCH=-1 SKIN_BLUR_RADIUS=16 "
    L"SKIN_SKETCH_RADIUS=16 SKIN_BLUR_HIGH_V=200 SKIN_BLUR_LOW_V=40 SKIN_SKETCH_HIGH_V=255 SKIN_SKETCH_LOW_V=80 "
    L"HEAD_BODY_ENHANCE_EN=1 NO_HAIR_TH=35 ";

std::set<std::wstring> Words(const wchar_t* text) {
    std::wistringstream stream(text);
    return {std::istream_iterator<std::wstring, wchar_t>(stream), {}};
}

// Catches a key that tuning files in the field would set in vain: left out, misspelt or in the wrong section.
TEST(BlurParam, AsksForEveryKeyInItsSectionWithItsDefault) {
    std::map<std::wstring, std::set<std::wstring>> asked;
    BgBlurHandle handle([&](const wchar_t* section, const wchar_t* key, int fallback, const wchar_t* file) {
        EXPECT_STREQ(file, L"C:\\DMFT_config.ini");
        asked[section].insert(key + (L"=" + std::to_wstring(fallback)));
        return fallback;
    });
    BgBlur_StartStream(handle, 640, 360, {});

    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[L"DMFT"], Words(kDmftDefaults));
    EXPECT_EQ(asked[L"ALGORITHM"], Words(kAlgorithmDefaults));
}

// Catches a module with another's defaults, or with leftovers of the variant before.
TEST(BlurParam, EachModuleHasItsOwnDefaults) {
    BgBlurHandle handle;
    const auto differing = [&] {
        const Tuning& t = *handle.param;
        return std::array{t.RGB_BG_FACTOR, t.IR_LSC_EN, t.IR_LSC_RATE,  t.CORNER_LEFT_RAD, t.CORNER_RIGHT_RAD,
                          t.FACE_MIN_W_TH, t.IR_GAIN,   t.IR_SKIN_GAIN, t.SKIN_THRE};
    };
    const auto of_module = [&](ModuleVariant variant, const char* reader) {
        const test::TraceCapture trace;
        BgBlur_StartStream(handle, 640, 360, {0xF00D, 0x2A, variant});
        EXPECT_THAT(trace.lines, Contains("<DMFT> vid 0xf00d pid 0x2a .\n"));
        EXPECT_THAT(trace.lines, Contains(HasSubstr(reader)));
        return differing();
    };
    EXPECT_THAT(of_module(ModuleVariant::kGlass, "[->BgBlur_GetDefParam4_glass]"),
                ElementsAre(10, 1, 10, 80000, 80000, 5, 17, 30, 128));
    EXPECT_THAT(of_module(ModuleVariant::kVariant1, "[->BgBlur_GetDefParam1]"),
                ElementsAre(8, 0, 16, 40000, 40000, 10, 10, 10, 10));
    EXPECT_THAT(of_module(ModuleVariant::kStandard, "[->BgBlur_GetDefParam2]"),
                ElementsAre(13, 1, 16, 80000, 80000, 10, 10, 10, 10));
    EXPECT_THAT(of_module(ModuleVariant::kVariant3, "[->BgBlur_GetDefParam3]"),
                ElementsAre(13, 1, 16, 80000, 80000, 10, 10, 10, 10));
    BgBlur_GetDefParam4(handle);
    EXPECT_THAT(differing(), ElementsAre(13, 1, 40, 80000, 80000, 5, 10, 10, 10));
}

// Catches rounding by a shift, which differs below zero, and an overflow at the ends of the range.
TEST(BlurParam, FaceIsStoredInRoundedQuarters) {
    EXPECT_EQ(to_face_roi({.left = 40, .top = 100, .right = 200, .bottom = 300}), (FaceRoi{10, 25, 50, 75}));
    EXPECT_EQ(to_face_roi({1, 2, -3, -7}), (FaceRoi{0, 1, 0, -1}));
    EXPECT_EQ(to_face_roi({INT32_MAX, 0, 0, 0}).left, 1 << 29);
}

}  // namespace
}  // namespace cvdmft::blur
