/*
 * Checks the plane and YUY2 conversions on frames small enough to work out by hand. Chroma goes
 * out of a frame and back in, and colours go to RGB and back. Dumps go through a temporary file
 * that is read back byte by byte.
 */
#include "blur/imaging/library/plane_formats.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

using testing::ElementsAre;

TEST(PlaneFormats, ChromaTransfersTouchOnlyTheirOwnBytes) {
    uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Yuy2Frame frame{bytes, 4, 1};
    Image chroma(4, 1);
    yuy2_get_u(frame, chroma);
    EXPECT_EQ(chroma, ImageOf({{2, 2, 6, 6}}));
    yuy2_get_v(frame, chroma);
    EXPECT_EQ(chroma, ImageOf({{4, 4, 8, 8}}));
    // Two pixels share one U and one V: U is taken from the even pixel of a pair (10, 12), V from
    // the odd one (21, 23).
    yuy2_put_u(ImageOf({{10, 11, 12, 13}}), frame);
    yuy2_put_v(ImageOf({{20, 21, 22, 23}}), frame);
    EXPECT_THAT(bytes, ElementsAre(1, 10, 3, 21, 5, 12, 7, 23));
}

TEST(PlaneFormats, ColoursConvertBothWays) {
    YuvPicture picture = RowOf({{16, 128, 128}, {235, 128, 128}, {81, 90, 240}});
    Image red(3, 1), green(3, 1), blue(3, 1);
    yuv_to_rgb_planes(picture, red, green, blue);
    EXPECT_EQ(red, ImageOf({{0, 255, 255}}));
    EXPECT_EQ(green, ImageOf({{0, 255, 0}}));
    EXPECT_EQ(blue, green);
    rgb_to_yuv_planes(picture, red, green, blue);
    // The trip through 8-bit RGB costs one step of V, from 240 to 239.
    EXPECT_EQ(picture.at(2, 0), (Yuv{81, 90, 239}));
}

TEST(PlaneFormats, ADumpIsAHeaderAndAYuy2Frame) {
    const std::string path = testing::TempDir() + "plane_dump_" + std::to_string(getpid());
    const auto take_file = [&] {
        std::ifstream file(path, std::ios::binary);
        std::remove(path.c_str());
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    };
    // Numbers are little-endian: 0x40, 1 is the width 320, and 0, 0xC2, 1, 0 is the payload, 320 *
    // 180 * 2 = 115200 bytes.
    std::vector<uint8_t> expected = {'Y', 'U', 'Y', '2', 0x40, 1, 0, 0, 180, 0, 0, 0, 0, 0xC2, 1, 0, 1, 0, 0, 0, 128};
    expected.resize(128);
    expected.resize(128 + 115200, 128);
    dump_y_as_yuy2(path.c_str(), Image(320, 180, 128));
    EXPECT_TRUE(take_file() == expected);

    dump_yuv_as_yuy2(path.c_str(), RowOf({{1, 2, 3}, {4, 5, 6}}));
    const std::vector<uint8_t> colour = take_file();
    ASSERT_EQ(colour.size(), 132);
    EXPECT_THAT(std::vector(colour.begin() + 128, colour.end()), ElementsAre(1, 2, 4, 6));

    // take_file has removed `path`, so there is no such folder and the dump cannot open its file.
    dump_y_as_yuy2((path + "/no/folder").c_str(), Image(2, 1));
    EXPECT_TRUE(take_file().empty());
}

}  // namespace
}  // namespace cvdmft::blur
