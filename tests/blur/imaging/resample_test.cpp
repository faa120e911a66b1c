/*
 * Checks resizing against the position formulas, pixel by pixel. One test goes both ways between
 * the work size and a range of frame sizes, with nearest and with bilinear sampling. The other
 * halves, quarters and doubles small planes of awkward shape.
 */
#include "blur/imaging/resample.h"

#include <gtest/gtest.h>

#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

constexpr Size kWork{640, 6};

// Catches a whole-ratio shortcut that picks other columns than the general rule, and a stale repeated row.
TEST(Resample, ResizesBetweenTheWorkSizeAndEveryFrameWidth) {
    Scratch scratch;
    for (const Size frame : {Size{160, 2}, {320, 3}, {640, 8}, {848, 7}, {1280, 12}, {1920, 18}, {2560, 24}, {1, 1}}) {
        for (const auto& [from, to] : {std::pair(frame, kWork), std::pair(kWork, frame)}) {
            const Image source = Noise(from);
            const double step_x = static_cast<double>(from.width) / to.width;
            const double step_y = static_cast<double>(from.height) / to.height;
            Image resized = Noise(to, 9);
            resize_plane(source, resized, scratch);
            // Positions are cut, not rounded: from 848 to 640 columns the step is 1.325, so column
            // 3 falls on 3.975 and reads column 3.
            EXPECT_EQ(resized, Drawn(to, [&](int x, int y) { return source.at(x * step_x, y * step_y); }));

            const auto bilinear = [&](int x, int y) {
                const int x0 = static_cast<int>(x * step_x);
                const int y0 = static_cast<int>(y * step_y);
                const auto along = [&](int row) {
                    const int left = Replicated(source, x0, row);
                    // Past the last column or row the edge pixel stands in for the neighbour.
                    // Halfway between 10 and 21 gives 15.5, which Drawn stores as 15.
                    return (Replicated(source, x0 + 1, row) - left) * (x * step_x - x0) + left;
                };
                return (along(y0 + 1) - along(y0)) * (y * step_y - y0) + along(y0);
            };
            scale_to_output(source, resized, scratch);
            EXPECT_EQ(resized, Drawn(to, bilinear));
        }
    }
}

// Catches a source stride taken from the destination, which shears planes whose size does not divide.
TEST(Resample, DecimatesAndDoublesAnySize) {
    for (const Size size : kAwkwardSizes) {
        const Image source = Noise(size);
        // Sizes round down, so a plane one pixel wide gives an empty half, and 7 columns leave
        // columns 0, 2 and 4.
        Image half(size.width / 2, size.height / 2);
        downsample2(source, half);
        EXPECT_EQ(half, Drawn(SizeOf(half), [&](int x, int y) { return source.at(2 * x, 2 * y); }));

        Image quarter(size.width / 4, size.height / 4);
        downsample4(source, quarter);
        EXPECT_EQ(quarter, Drawn(SizeOf(quarter), [&](int x, int y) { return source.at(4 * x, 4 * y); }));

        Image doubled(2 * size.width, 2 * size.height);
        upsample2(source, doubled);
        // Source pixels land on the even positions and odd ones average their neighbours: a row of
        // 10, 21 becomes 10, 15, 21, 21, with the edge repeated at the end.
        const auto sample = [&](int x, int y) { return Replicated(source, x / 2, y / 2); };
        EXPECT_EQ(doubled, Drawn(SizeOf(doubled), [&](int x, int y) { return Interpolated(x, y, sample); }));
    }
}

}  // namespace
}  // namespace cvdmft::blur
