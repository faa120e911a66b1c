#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <vector>

#include "blur/engine/binarization.h"
#include "blur/engine/ir_correction.h"
#include "blur/engine/library/ir_variants.h"
#include "support/blur_rig.h"
#include "support/planes.h"

namespace cvdmft::blur {
namespace {

using test::Image;
using testing::ElementsAre;

TEST(IrCorrection, EmitterPatternIsOneSmoothHill) {
    const ConstPlane pattern = emitter_pattern();
    const auto samples = [&](int y) {
        std::vector<int> row;
        for (int x = 0; x <= 320; x += 40) {
            row.push_back(pattern.at(std::min(x, 319), y));
        }
        return row;
    };
    EXPECT_THAT(samples(45), ElementsAre(20, 20, 45, 91, 104, 78, 33, 20, 20));
    EXPECT_THAT(samples(90), ElementsAre(20, 25, 88, 165, 198, 143, 67, 20, 20));
    EXPECT_EQ(pattern.at(155, 98), 203);
    EXPECT_EQ(std::ranges::count_if(pattern, [](int value) { return value >= 203; }), 1);
    EXPECT_NEAR(std::accumulate(pattern.begin(), pattern.end(), 0.0) / (320 * 180), 60.4, 0.05);
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int value = pattern.at(x, y);
            const int nearer_the_peak = pattern.at(x + (x < 155) - (x > 155), y + (y < 98) - (y > 98));
            ASSERT_TRUE(nearer_the_peak >= value && nearer_the_peak <= value + 7) << x << ',' << y;
            ASSERT_TRUE((x % 319 != 0 && y % 179 != 0) || value == 20) << x << ',' << y;
        }
    }
}

TEST(IrCorrection, EmitterIsScaledByTheDarkestBorderPixel) {
    Image ir(320, 180, 100);
    ir.at(0, 120) = 38;
    ir.at(319, 120) = 5;
    subtract_emitter(ir, 20);
    EXPECT_EQ(ir.at(155, 98), 18);  // 100 - 203 * 2 * 0.2
    EXPECT_EQ(ir.at(319, 120), 0);
}

// Catches a table that is transposed or off by half a cell, and a quotient rounded down instead of towards zero.
TEST(IrCorrection, LensShadingInterpolatesBetweenCellCentres) {
    Scratch scratch;
    const auto gain = [&](int x, int y, int rate) {
        Image ir(320, 180, 128);
        ir_transfer_plane(ir, rate, scratch);
        return ir.at(x, y);
    };
    EXPECT_EQ(gain(150, 110, 32), 128);
    EXPECT_EQ(gain(70, 50, 32), 240);
    EXPECT_EQ(gain(77, 50, 32), 225);  // 240 - 45 * 7 / 20
    EXPECT_EQ(gain(77, 53, 32), 220);  // 225 - (225 - 191) * 3 / 20
    EXPECT_EQ(gain(150, 3, 32), 250);
    EXPECT_EQ(gain(319, 179, 10), 168);
    EXPECT_EQ(gain(0, 0, kTuningLimit), 255);
    EXPECT_EQ(gain(0, 0, -kTuningLimit), 0);

    Image ir(320, 180, 100);
    ir_transfer_plane_fixed(ir, scratch);
    EXPECT_EQ(ir.at(0, 0), 150);
}

TEST(IrCorrection, BottomCornersDarkenEachByItsOwnRadius) {
    Image ir(320, 180, 160);
    darken_corners(ir, 40000, 80000);
    EXPECT_EQ(ir.at(0, 179), 10);
    EXPECT_EQ(ir.at(30, 160), 90);   // 1300 / 156 + 1 sixteenths
    EXPECT_EQ(ir.at(290, 160), 50);  // 1300 / 312 + 1
    EXPECT_EQ(ir.at(40, 150), 160);
    EXPECT_EQ(ir.at(0, 0), 160);
}

// Catches a threshold that jumps, which makes the mask flicker, or that sinks into the noise of an empty room.
TEST(Binarization, ThresholdCreepsTowardsOtsus) {
    Image source(20, 20, 60);
    test::FillRectangle(source, 0, 0, 20, 5, 70);
    test::FillRectangle(source, 0, 10, 20, 10, 201);
    Image mask(20, 20, 1);
    const auto run = [&](int threshold, int offset) {
        const int mean = binarization(source, mask, offset, threshold);
        return std::tuple(threshold, mean, std::ranges::count(mask.view(), 255));
    };
    EXPECT_EQ(run(0, 0), std::tuple(40, 133, 400));
    EXPECT_EQ(run(68, 0), std::tuple(70, 157, 300));
    EXPECT_EQ(run(68, 30), std::tuple(73, 201, 200));
    EXPECT_EQ(run(300, 0), std::tuple(295, 0, 0));
    test::FillRectangle(source, 0, 10, 20, 5, 60);
    EXPECT_EQ(run(100, 0), std::tuple(95, 0, 100));

    binarization_simple(source, mask, 1);
    EXPECT_EQ(std::ranges::count(mask.view(), 255), 100);
}

// A flat IR picture after a flat colour picture, read in the middle, where the lens needs no correction.
TEST(IrRoad, ExposesAndSubtractsTheColourPicture) {
    const struct {
        const char* what;
        int auto_ae;
        uint8_t ir;
        uint8_t luma;
        uint8_t skin_probability;
        int exposed;
        int difference;
    } cases[] = {
        {"nothing lit", 1, 59, 0, 0, 59, 59},       {"dim", 1, 80, 128, 128, 128, 123},
        {"at most doubled", 1, 60, 0, 0, 120, 120}, {"never darkened", 1, 200, 0, 0, 200, 200},
        {"fixed gain", 0, 50, 0, 0, 85, 85},        {"highlight", 1, 200, 245, 0, 200, 64},
        {"skin", 1, 51, 128, 129, 51, 92},
    };
    for (const auto& c : cases) {
        test::BlurRig rig(320, 180, {{L"AUTO_AE", c.auto_ae}, {L"IR_DECREASE_GAIN", 0}, {L"RGB_BG_FACTOR", 200}});
        Mempool& mempool = rig.mempool();
        fill_plane(mempool.rgb_y_ref, c.luma);
        fill_plane(mempool.y_half, c.luma);
        fill_plane(mempool.u_half, 110);
        fill_plane(mempool.v_half, 160);
        fill_plane(mempool.skin_prob_half, c.skin_probability);
        Image frame(2 * 320, 180, c.ir);
        EXPECT_TRUE(rig.Run(frame.view(), kIrFrame));
        EXPECT_EQ(mempool.ir_half.at(160, 110), c.exposed) << c.what;
        EXPECT_EQ(mempool.ir_diff.at(160, 110), c.difference) << c.what;
    }
}

}  // namespace
}  // namespace cvdmft::blur
