/*
 * Runs the colour conversions, the fourfold upsampling and the lookup maps on inputs whose results
 * can be worked by hand. In the colour test one call's output is the next one's input, so the
 * order of the calls matters.
 */
#include <gtest/gtest.h>

#include "blur/imaging/library/colour_conversion.h"
#include "blur/imaging/library/lookup_maps.h"
#include "blur/imaging/library/upsample4.h"
#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// This is a view and not a copy: the image must outlive it, and its width must be a multiple of 3.
TripletPlane AsTriplets(Image& bytes) {
    return {reinterpret_cast<Triplet*>(bytes.view().data), bytes.view().width / 3, bytes.view().height};
}

// Red beside blue: catches a swapped byte order, and chroma that is averaged or taken from the wrong pixel.
TEST(ColourConversion, KeepsTheByteOrders) {
    Image bgr = ImageOf({{0, 0, 255, 255, 0, 0}}), yuv(6, 1), yuy2(4, 1);
    // The last argument acts as a shift, 8 for full values and 9 for half. The pair takes u from
    // red, 90, and v from blue, 110.
    bgr24_to_yuy2(AsTriplets(bgr), AsYuy2(yuy2), 8);
    EXPECT_EQ(yuy2, ImageOf({{81, 90, 40, 110}}));
    bgr24_to_yuv444(AsTriplets(bgr), AsTriplets(yuv), 8);
    EXPECT_EQ(yuv, ImageOf({{81, 90, 239, 40, 239, 110}}));
    yuv444_to_yuy2(AsTriplets(yuv), AsYuy2(yuy2), 9);
    EXPECT_EQ(yuy2, ImageOf({{40, 45, 20, 55}}));

    yuv444_to_bgr24(AsTriplets(yuv), AsTriplets(bgr));
    EXPECT_EQ(bgr, ImageOf({{0, 0, 253, 252, 0, 0}}));
    yuy2_to_bgr24(AsYuy2(yuy2 = ImageOf({{81, 90, 16, 240}})), AsTriplets(bgr));
    EXPECT_EQ(bgr, ImageOf({{0, 0, 255, 0, 0, 179}}));
}

TEST(Upsample4, HalvesTwiceAndBlendsTheTail) {
    // The rise goes in quarters; beyond the last sample the values dip to 87 before they return to
    // 100.
    const std::vector<uint8_t> expected{0, 25, 50, 75, 100, 87, 93, 100};
    Image wide(8, 4), tall(4, 8);
    upsample4(ImageOf({{0, 100}}), wide);
    EXPECT_EQ(Window(wide, 0, 0, 7, 0), expected);
    upsample4(ImageOf({{0}, {100}}), tall);
    EXPECT_EQ(Window(tall, 2, 0, 0, 7), expected);
    upsample4_mask(ImageOf({{0, 200}}), wide);
    EXPECT_EQ(Window(wide, 0, 0, 7, 0), MaskOf({"....#..#"}).samples());
}

TEST(LookupMaps, CurvesReachBothEndsOfTheirTables) {
    std::array<uint8_t, 257> centred{};
    // The index is twice the distance from 128, and half the entry is applied: 0 reads entry 256
    // and gives 128 - 100 = 28, while 255 reads entry 254 and gives 128 + 50 = 178.
    centred[256] = 200;
    centred[254] = 100;
    Image plane = ImageOf({{0, 1, 128, 255}});
    apply_lut_centered(plane, centred);
    EXPECT_EQ(plane, ImageOf({{28, 78, 128, 178}}));

    apply_lut_rgb(AsTriplets(plane = Image(6, 2, 128)), skin_gamma_lut());
    EXPECT_EQ(plane, Image(6, 2, 157));

    RecipTable table;
    EXPECT_EQ(init_recip_table_2(table), 6u);
}

TEST(LookupMaps, MeasureFromTheCornerAndTheCentre) {
    PlaneBuffer<double> map(640, 360);
    sq_distance_map(map);
    EXPECT_EQ(map.at(3, 4), 25);
    radial_weight_map(map, 2.5, 1.0);
    // Halfway to the corner a quarter of the drop of 1.5 is gone: 2.5 - 0.375 = 2.125.
    EXPECT_EQ((std::vector{map.at(320, 180), map.at(160, 90), map.at(0, 0)}), (std::vector{2.5, 2.125, 1.0}));
    radial_weight_map(map, 2.5, 2.0);
    EXPECT_EQ(map.at(160, 90), 2.5);
}

}  // namespace
}  // namespace cvdmft::blur
