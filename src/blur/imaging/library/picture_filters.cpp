/*
 * Turns pictures into edge sketches, stretched, median-filtered or posterized versions, and draws
 * box outlines. Most filters work in place; those that need neighbours read from a copy or a
 * separate source, since overwritten pixels would distort later windows.
 */
#include "blur/imaging/library/picture_filters.h"

#include <array>

#include "blur/imaging/library/pixels.h"
#include "blur/imaging/packed_image.h"

namespace cvdmft::blur {
namespace {

// Takes the stronger of two Sobel gradients and multiplies it by 128 over the window's sum, held
// to 16..128, so the gain runs from 1 to 8. A gradient of 30 with a sum of 64 gives 60.
uint8_t sketch_value(ConstPlane luma, int x, int y) {
    constexpr int kDarkSum = 128;
    constexpr int kLeastSum = 16;
    int across = 0;
    int down = 0;
    int sum = 0;
    for_each_in_box(luma, box_around(x, y), [&](int column, int row) {
        const int value = luma.at(column, row);
        across += (column - x) * (row == y ? 2 : 1) * value;
        down += (row - y) * (column == x ? 2 : 1) * value;
        sum += value;
    });
    return clamp_to_byte(std::max(std::abs(across), std::abs(down)) * kDarkSum / std::clamp(sum, kLeastSum, kDarkSum));
}

void median3x3(ConstPlane source, Plane output) {
    for_each_pixel(source, [&](int x, int y) {
        std::array<uint8_t, 9> values{};
        auto end = values.begin();
        for_each_in_box(source, box_around(x, y), [&](int column, int row) { *end++ = source.at(column, row); });
        // Only the values up to `end` are filled: a corner window holds 4, and the one at index 2
        // is taken.
        const auto middle = values.begin() + (end - values.begin()) / 2;
        std::nth_element(values.begin(), middle, end);
        output.at(x, y) = *middle;
    });
}

// An offset of 16 rounds to the nearest step: luma 47 becomes 32 and 48 becomes 64.
void posterize(Plane plane, int gain, int offset) {
    for (uint8_t& value : plane) {
        value = clamp_to_byte((gain * value + offset) / 32 * 32);
    }
}

}  // namespace

void edge_sketch(YuvPlanes picture, Scratch& scratch) {
    ScratchScope scope(scratch);
    const ConstPlane luma = scope.copy_of(picture.y);
    for_each_pixel(luma, [&](int x, int y) { picture.y.at(x, y) = sketch_value(luma, x, y); });
    fill_plane(picture.u, kNeutralChroma);
    fill_plane(picture.v, kNeutralChroma);
}

void contrast_stretch(Plane plane) {
    if (plane.empty()) {
        return;
    }
    // The extremes are copies, so they stay valid while the loop rewrites the plane.
    const auto [lowest, highest] = std::ranges::minmax(plane);
    if (lowest == highest) {
        return;
    }
    for (uint8_t& value : plane) {
        value = static_cast<uint8_t>((value - lowest) * 255 / (highest - lowest));
    }
}

void median3x3_yuv(ConstYuvPlanes picture, YuvPlanes output) {
    median3x3(picture.y, output.y);
    median3x3(picture.u, output.u);
    median3x3(picture.v, output.v);
}

void posterize_yuv(YuvPlanes picture) {
    // For chroma, 4 * 128 - 368 = 144 rounds down to 128, so neutral stays neutral; 136 gives 176
    // and ends at 160.
    posterize(picture.y, 1, 16);
    posterize(picture.u, 4, -368);
    posterize(picture.v, 4, -368);
}

void draw_box(RoiRect box, YuvPlanes picture, Yuv colour) {
    if (box.top == -1) {
        return;
    }
    const auto [top, bottom, left, right] = box;
    for (const RoiRect side : {RoiRect{top, bottom, left, left}, RoiRect{top, bottom, right, right},
                               RoiRect{top, top, left, right}, RoiRect{bottom, bottom, left, right}}) {
        for_each_in_box(picture.y, side, [&](int x, int y) { set_colour(picture, x, y, colour); });
    }
}

// The absent box must be caught before scaling, because -1 would become -4 and `draw_box` would no
// longer recognise it. The limits keep a far side visible: row 120 on a height of 480 lands on
// 479.
void draw_box_x4(RoiRect box, YuvPlanes picture, Yuv colour) {
    if (box.top == -1) {
        return;
    }
    const auto row = [&](int y) { return std::min(4 * y, picture.y.height - 1); };
    const auto column = [&](int x) { return std::min(4 * x, picture.y.width - 1); };
    draw_box({row(box.top), row(box.bottom), column(box.left), column(box.right)}, picture, colour);
}

}  // namespace cvdmft::blur
