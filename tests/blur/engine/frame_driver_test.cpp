#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "blur/engine/stages.h"
#include "support/blur_rig.h"
#include "support/native_trace.h"
#include "support/planes.h"

namespace cvdmft::blur {
namespace {

// What became of each frame: 'b' blurred, 'p' passed untouched, 'd' dropped. An 'L' is a colour frame in low light.
std::string Fates(test::BlurRig& rig, std::string_view indices) {
    const test::Image picture = test::RandomImage(2 * 64, 36, 1);
    std::string fates;
    for (const char index : indices) {
        test::Image frame = picture;
        const bool dropped = rig.Run(frame.view(), index == 'L' ? 0 : index - '0', {}, index == 'L');
        fates += dropped ? 'd' : frame == picture ? 'p' : 'b';
    }
    return fates;
}

// Catches an IR frame that reaches the client, and a mask that is used long after the IR frames have stopped.
TEST(BlurDriver, FrameTypeAndIrPairingChooseTheRoad) {
    const struct {
        int low_light_meta;
        const char* indices;
        const char* fates;
    } cases[] = {
        {0, "000", "bpp"},
        {0, "20000003002L", "dbbbbbbbppdb"},
        {0, "0010", "bpbb"},
        {0, "24567/44010", "ddddddddpbb"},
        {1, "000000000L20", "bbbbbbbbbpdb"},
    };
    for (const auto& [low_light_meta, indices, fates] : cases) {
        test::BlurRig rig(64, 36, {{L"LOW_LIGHT_META", low_light_meta}});
        EXPECT_EQ(Fates(rig, indices), fates) << indices;
    }
}

TEST(BlurDriver, ExpiredPairingForgetsTheIrPicture) {
    test::BlurRig rig(320, 180);
    test::Image frame(2 * 320, 180, 200);
    rig.Run(frame.view(), kIrFrame);
    ASSERT_EQ(rig.mempool().ir_frame[320 * 180 - 1], 200);
    rig.param().index_1_cnt = 0;
    rig.Run(frame.view(), kColourFrame);
    EXPECT_EQ(rig.mempool().ir_frame[320 * 180 - 1], 0);
    EXPECT_THAT(std::span(rig.mempool().ir_half), testing::Each(0));
}

// Catches a box that takes the head stages off their planes, and a face that is used a second time.
TEST(BlurDriver, FaceIsMappedOntoTheGridAndConsumed) {
    const struct {
        FaceRoi face;
        RoiRect box;
        int flag;
    } cases[] = {
        {{40, 20, 60, 50}, {40, 100, 80, 120}, 1},
        {{-9, 70, 20, 120}, {140, 179, 0, 40}, 1},
        {{140, 0, 1 << 29, 1 << 29}, {0, 179, 280, 319}, 1},
        {{40, -5, 60, 50}, {}, 1},
        {{40, -1, 60, 50}, {}, 0},
        {{60, 20, 40, 50}, {}, 0},
        {{40, 20, 60, 20}, {}, 0},
        {{170, 20, 200, 50}, {}, 0},
    };
    test::BlurRig rig(640, 360);
    for (const auto& [face, box, flag] : cases) {
        test::Image frame = test::RandomImage(2 * 640, 360, 1);
        rig.param().face_roi = face;
        rig.Run(frame.view(), kIrFrame);
        rig.Run(frame.view(), kColourFrame);
        EXPECT_EQ(std::tie(rig.param().face_box, rig.param().face_flag), std::tie(box, flag))
            << face.left << ' ' << face.top;
        EXPECT_EQ(rig.param().face_roi, kNoFaceRoi);
    }
}

// Catches a person who is shown without confirmation, or who fades at the wrong pace.
TEST(BlurDriver, HeadCounterFollowsTheIrEvidence) {
    const struct {
        const char* what;
        int count;
        int lit_percent;
        int face_width;
        int ir_diff_mean;
        int expected;
    } cases[] = {
        {"confirmed", 8, 61, 20, 20, 12},
        {"at the ceiling", 90, 61, 20, 150, 92},
        {"too little cover", 12, 60, 20, 150, 7},
        {"a known head needs less", 13, 51, 20, 150, 17},
        {"narrow face", 40, 100, 19, 150, 39},
        {"narrow face and no better reflection than before", 40, 100, 19, 109, 38},
        {"weak reflection", 40, 100, 20, 19, 36},
        {"nobody", 5, 0, 20, 0, 0},
    };
    test::BlurRig rig(1280, 720);
    FrameContext context(rig.handle, {.width = 1280, .height = 720});
    BgBlurParam& param = rig.param();
    for (const auto& c : cases) {
        param = {};
        param.roi_box = {.top = 80, .bottom = 100, .left = 50, .right = 89};
        param.face_box = {.left = 50, .right = 50 + c.face_width};
        param.face_flag = 1;
        param.head_cnt = c.count;
        param.head_lock = 0;
        param.private_diff = 100;
        param.ir_diff_mean = c.ir_diff_mean;
        fill_plane(rig.mempool().ir_mask, 0);
        test::FillRectangle(rig.mempool().ir_mask, 50, 180 - c.lit_percent, 40, c.lit_percent, 255);

        head_presence(context);
        EXPECT_EQ(param.head_cnt, c.expected) << c.what;
        EXPECT_EQ(param.head_lock, c.expected == 0) << c.what;
        EXPECT_EQ(param.private_diff, c.expected == 0 ? 0 : c.expected == 92 ? 255 : 100) << c.what;
    }
}

// A still person under a motion outline: the last mask is taken over, trimmed to the head and evened out row by row
// unless the face box shows no face in it. Two bars with a gap between them show which it was.
TEST(BlurDriver, FrozenOutlineIsEvenedOutUnlessItMissesTheFace) {
    const struct {
        const char* what;
        MaskBox box;
        bool evened;
    } cases[] = {
        {"face without pixels", {.top = 50, .bottom = 120, .left = 100, .right = 101}, true},
        {"face beside the mask", {.top = 50, .bottom = 120, .left = 100, .right = 140}, false},
    };
    for (const auto& c : cases) {
        test::BlurRig rig(320, 180);
        Mempool& mempool = rig.mempool();
        mempool.curve_valid = true;
        mempool.hold_1 = mempool.hold_2 = mempool.hold_3 = mempool.hold_4 = 0;
        fill_plane(mempool.skin_prob_half, 255);
        fill_plane(mempool.head_mask, 0);
        test::FillRectangle(mempool.head_mask, 145, 60, 3, 41, 255);
        test::FillRectangle(mempool.head_mask, 153, 60, 3, 41, 255);
        FrameContext context(rig.handle, {.width = 320, .height = 180});
        context.track.box = c.box;
        context.track.still = true;

        fg_process(context);
        EXPECT_EQ(mempool.ref_head_mask.at(150, 70), c.evened ? 255 : 0) << c.what;
        EXPECT_EQ(mempool.ref_head_mask.at(146, 70), 255) << c.what;
    }
}

// Catches a checkpoint that is lost or out of order.
TEST(BlurDriver, TracesItsCheckpoints) {
    const std::vector<std::string> expected = {"INDEX 2\n",
                                               "A Frame start\n",
                                               "[INDEX] illuminationEnabled: 2 b_IsRGBValid: 0 index_1_cnt: 7\n",
                                               "size of im 57600",
                                               "<BINARIZATION> TH : ",
                                               "[DMFT Head] top  0, bottom 0, left 0,right 0\n",
                                               "[DMFT prevHead] top  -1, bottom -1, left -1,right 255\n",
                                               "A Frame end\n",
                                               "INDEX 0\n",
                                               "[INDEX] no_flag: 1 b_IsRGBValid: 1 index_1_cnt: 6\n",
                                               "[IR DIFF] ir diff =",
                                               "<FIRST> : 0",
                                               "<HEAD CNT> CNT : 0",
                                               "<SUBSAMPLE EN>  : 0",
                                               "<BEFORE START>",
                                               "<ROI START>",
                                               "<ROI>  : 60 120 140 180 1",
                                               "<ROI END  :",
                                               "<Y1  : 0",
                                               "<Y2  : ",
                                               "<MOTION PREPROCESS>",
                                               "<CURVE FLAG>",
                                               "<PROB FLAG>",
                                               "[Hair Prob]",
                                               "[Skin Prob]",
                                               "<ROI CHECK>",
                                               "[BLUR] mempool->L_curve.n 0",
                                               "<BEFORE PROCESS>",
                                               "FG Number ",
                                               "<Gradual> idx: 0",
                                               "[TEXPTS]",
                                               "[Hair] ",
                                               "[Skin] ",
                                               "DEPTH GAIN : ",
                                               "<TIME> IR Merge Edge",
                                               "A Frame end\n"};
    test::BlurRig rig(320, 180);
    std::vector<uint8_t> skin(2 * 320 * 180, 150);
    for (size_t u = 1; u < skin.size(); u += 4) {
        skin[u] = 110;
    }
    const test::TraceCapture trace;
    rig.Run(skin, kIrFrame);
    rig.Run(skin, kColourFrame, FaceBox{140, 60, 180, 120});

    auto line = trace.lines.begin();
    for (const std::string& start : expected) {
        line = std::find_if(line, trace.lines.end(), [&](const std::string& text) { return text.starts_with(start); });
        ASSERT_NE(line++, trace.lines.end()) << start << " in " << testing::PrintToString(trace.lines);
    }
}

}  // namespace
}  // namespace cvdmft::blur
