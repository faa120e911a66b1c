// Pictures, masks and outlines for the tests of the head stages.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "blur/imaging/packed_image.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"
#include "support/planes.h"

namespace cvdmft::blur {

// Builds the pictures, masks and point lists that the head tests feed to the routines, and reads
// results back in a form that is easy to compare. Boxes are given as top, bottom, left, right with
// both ends included. The printer for points stands outside head_test because googletest finds it
// by argument-dependent lookup, and without it a failed comparison would be harder to read.
inline void PrintTo(Position point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}

namespace head_test {

using test::FillRectangle;
using test::Image;
using test::ImageOf;
using test::MaskOf;
using test::RandomImage;
using Points = std::vector<Position>;

struct Picture {
    Image y;
    Image u;
    Image v;

    // Not const, so a const Picture cannot be passed on this way; Interleaved takes its picture by
    // value and can call it on the copy.
    YuvPlanes planes() { return {y, u, v}; }
};

inline Picture FlatPicture(int width, int height, uint8_t y, uint8_t u, uint8_t v) {
    return {Image(width, height, y), Image(width, height, u), Image(width, height, v)};
}

// Folds random bytes into lowest..highest, both included: for 0..20 a byte of 50 becomes 50 % 21 =
// 8. `highest` must not be below `lowest`, or the divisor could become 0.
inline Image RandomImageIn(int width, int height, int lowest, int highest, unsigned seed) {
    Image image = RandomImage(width, height, seed);
    for (uint8_t& pixel : image.view()) {
        pixel = static_cast<uint8_t>(lowest + pixel % (highest - lowest + 1));
    }
    return image;
}

inline PlaneBuffer<Triplet> Interleaved(Picture picture) {
    PlaneBuffer<Triplet> image(picture.y.view().width, picture.y.view().height);
    planes_to_triplets(picture.planes(), image);
    return image;
}

// Values up to `highest`; a small one makes ties frequent.
inline PlaneBuffer<Triplet> RandomTriplets(int width, int height, int highest, unsigned seed) {
    // Three image seeds per seed keep the channels apart: seed 4 uses 12 to 14, seed 5 starts at
    // 15.
    const auto channel = [&](unsigned index) { return RandomImageIn(width, height, 0, highest, 3 * seed + index); };
    return Interleaved({channel(0), channel(1), channel(2)});
}

// Boxes are drawn in order, so a later one overwrites an earlier one where they overlap.
inline Image BoxMask(int width, int height, std::initializer_list<RoiRect> boxes, uint8_t value = 255) {
    Image mask(width, height);
    for (const RoiRect box : boxes) {
        FillRectangle(mask, box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1, value);
    }
    return mask;
}

// A few overlapping rectangles.
inline Image RandomBlobs(int width, int height, std::mt19937& random) {
    const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    Image mask(width, height);
    for (int count = 1 + below(4); count > 0; --count) {
        const int left = below(width);
        const int top = below(height);
        // The size is drawn from what is left beyond the corner, so a rectangle has at least one
        // pixel and stays on the mask.
        FillRectangle(mask, left, top, 1 + below(width - left), 1 + below(height - top), 255);
    }
    return mask;
}

// The first and the last set column; {-1, -1} for an empty row.
inline std::pair<int, int> Extent(const Image& mask, int y) {
    // Holes do not show: a row with only columns 2 and 4 set gives {2, 4}.
    std::pair extent{-1, -1};
    for (int x = 0; x < mask.view().width; ++x) {
        if (mask.at(x, y) != 0) {
            extent = {extent.first < 0 ? x : extent.first, x};
        }
    }
    return extent;
}

// `n` always covers all points, while the side counts are taken as given and not checked against
// it.
inline point_list ListOf(const Points& points, int n_left = 0, int n_top = 0) {
    return {
        .points = points, .n = static_cast<int>(points.size()), .n_left = n_left, .n_top = n_top, .n_right = n_left};
}

inline Points PointsOf(const point_list& list) {
    return {list.curve().begin(), list.curve().end()};
}

}  // namespace head_test
}  // namespace cvdmft::blur
