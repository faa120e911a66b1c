#include "blur/engine/bg_blur.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "support/blur_rig.h"
#include "support/planes.h"

namespace cvdmft::blur {
namespace {

int g_blocks_left = 0;
int g_blocks_held = 0;

void* ScarceAlloc(size_t size) {
    if (g_blocks_left-- <= 0) {
        return nullptr;
    }
    ++g_blocks_held;
    return std::malloc(size);
}

void CountedFree(void* block) {
    --g_blocks_held;
    std::free(block);
}

// Catches a half-made engine, which could neither run nor be created again.
TEST(BlurEngine, InitIsAllOrNothing) {
    BgBlurHandle handle;
    handle.alloc = ScarceAlloc;
    handle.free = CountedFree;
    int budget = 0;
    for (g_blocks_left = 0; !BgBlur_Init(handle); g_blocks_left = ++budget) {
        ASSERT_TRUE(!handle.param && !handle.mempool && g_blocks_held == 0) << budget;
        ASSERT_LT(budget, 200);
    }
    EXPECT_GT(budget, 0);

    const Mempool* first = handle.mempool.get();
    g_blocks_left = budget;
    EXPECT_FALSE(BgBlur_Init(handle));
    EXPECT_EQ(handle.mempool.get(), first);

    BgBlur_Exit(handle);
    EXPECT_TRUE(!handle.param && !handle.mempool && g_blocks_held == 0);
    handle.alloc = nullptr;
    EXPECT_FALSE(BgBlur_Init(handle));
}

// Catches one stream's person, or an edited tuning file's old values, living on in the next stream.
TEST(BlurEngine, NewStreamResetsTheStateAndKeepsThePlanesUnlessItGrows) {
    test::BlurRig rig(1280, 720);
    Mempool& mempool = rig.mempool();
    mempool.ir_mask[0] = mempool.ir_frame[640 * 480 - 1] = 7;
    mempool.curve_valid = true;
    mempool.L_curve.n = mempool.head_curve.n = mempool.hold_1 = mempool.hold_2 = mempool.hold_3 = 3;
    mempool.hair_mean = mempool.skin_mean = {};
    rig.param().head_cnt = 90;
    rig.param().head_box = {1, 2, 3, 4};
    rig.keys[L"COMIC_TH"] = 77;

    rig.Start(640, 480);
    ASSERT_EQ(rig.mempool().ir_mask[0], 7);
    EXPECT_EQ(mempool.ir_frame[640 * 480 - 1], 0);
    EXPECT_EQ(std::tie(mempool.curve_valid, mempool.L_curve.n, mempool.head_curve.n), std::tuple(false, 0, 0));
    EXPECT_EQ(std::tie(mempool.hold_1, mempool.hold_2, mempool.hold_3), std::tuple(32, 24, 3));
    EXPECT_EQ(mempool.hair_mean, (ColourModel{60, 128, 128}));
    EXPECT_EQ(mempool.skin_mean, (ColourModel{128, 125, 140}));
    EXPECT_EQ(std::tie(rig.param().head_cnt, rig.param().head_box, rig.param().COMIC_TH), std::tuple(0, RoiRect{}, 77));

    rig.Start(1280, 720);
    EXPECT_EQ(rig.mempool().ir_mask[0], 0);
}

// Catches a write through a missing engine, or past its planes.
TEST(BlurEngine, LeavesAFrameAloneThatItCannotTake) {
    const test::Image before = test::RandomImage(2 * 1280, 720, 1);
    const auto passes = [&](BgBlurHandle& handle, uint32_t width, uint32_t height) {
        test::Image picture = before;
        BgBlurFrame frame{.frame = picture.view().data,
                          .width = width,
                          .height = height,
                          .frame_index = kPairedColourFrame,
                          .result = 1};
        BgBlur_SetFrameIndex(handle, frame);
        BgBlur_Run(handle, frame);
        return frame.result == 0 && picture == before;
    };
    BgBlurHandle handle;
    EXPECT_TRUE(passes(handle, 640, 360));
    BgBlur_StartStream(handle, 640, 480, {});
    EXPECT_TRUE(passes(handle, 1280, 720));
    EXPECT_TRUE(passes(handle, 0, 480));
    EXPECT_FALSE(passes(handle, 640, 480));
    BgBlur_StartStream(handle, 1 << 30, 1 << 30, {});
    EXPECT_TRUE(passes(handle, 640, 360));
}

// Catches two effects left on together, and a stored value without a meaning that switches the blur off.
TEST(BlurEngine, ControlModeChoosesOneEffect) {
    test::BlurRig rig(640, 360, {{L"COMIC_MODE", 1}, {L"SKETCH_MODE", 1}});
    const auto after = [&](uint32_t mode) {
        BgBlur_SetControlMode(rig.handle, BlurControlMode{mode});
        const Tuning& tuning = rig.param();
        return std::tuple(static_cast<int>(BgBlur_GetControlMode(rig.handle)), tuning.BLUR_MODE, tuning.COMIC_MODE,
                          tuning.SKETCH_MODE);
    };
    EXPECT_EQ(after(0), std::tuple(3, 1, 1, 1));
    EXPECT_EQ(after(2), std::tuple(2, 0, 1, 0));
    EXPECT_EQ(after(3), std::tuple(3, 0, 0, 1));
    EXPECT_EQ(after(1), std::tuple(1, 1, 0, 0));
    EXPECT_EQ(after(5), std::tuple(1, 1, 0, 0));
    rig.param().BLUR_MODE = 0;
    EXPECT_EQ(after(0), std::tuple(0, 0, 0, 0));
}

}  // namespace
}  // namespace cvdmft::blur
