// The two passes of every separable box filter. Windows are clipped at the plane's edges, and the cost does
// not depend on the radius.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/recip_table.h"
#include "blur/imaging/scratch.h"
#include "imaging/window.h"

namespace cvdmft::blur {

template <typename T>
using SumOf = std::conditional_t<std::is_floating_point_v<T>, double, uint32_t>;

// No radius beyond this changes a result, and a window of it still lies in `recip_table`.
template <typename T>
int bounded_radius(int radius, PlaneView<T> plane) {
    return std::clamp(radius, 0, std::min<int>(std::max(plane.width, plane.height), kMaxRecipCount / 2 - 1));
}

// A running sum that drops a sample before it adds one: for doubles that order decides the rounding.
template <typename T>
void sum_along_row(PlaneView<T> row, int radius, PlaneView<SumOf<T>> sums) {
    const int width = row.width;
    if (std::is_integral_v<T> && radius == 1 && width > 1) {
        sums[0] = row[0] + row[1];
        for_each_index(width - 2, [=](size_t x) { sums[x + 1] = row[x] + row[x + 1] + row[x + 2]; });
        sums[width - 1] = row[width - 2] + row[width - 1];
        return;
    }
    SumOf<T> sum = 0;
    for (int x = 0; x < std::min(radius, width); ++x) {
        sum += row[x];
    }
    int x = 0;
    for (; x < std::min(radius + 1, width); ++x) {
        sums[x] = sum += x + radius < width ? row[x + radius] : 0;
    }
    for (; x < width - radius; ++x) {
        sums[x] = sum = sum - row[x - radius - 1] + row[x + radius];
    }
    for (; x < width; ++x) {
        sums[x] = sum -= row[x - radius - 1];
    }
}

// Calls `take_row(y, sums)` for each row with the sums of the vertical windows around it.
template <typename T, typename TakeRow>
void sum_down_columns(PlaneView<T> source, int radius, Scratch& scratch, TakeRow take_row) {
    using Sum = SumOf<T>;
    ScratchScope scope(scratch);
    const PlaneView<Sum> sums = scope.filled_plane<Sum>(source.width, 1);
    const PlaneView<T> zeros = scope.filled_plane<std::remove_const_t<T>>(source.width, 1);
    const auto row_at = [=](int y) { return y >= 0 && y < source.height ? row_of(source, y) : zeros; };
    const auto slide = [](Sum sum, Sum leaving, Sum entering) { return sum - leaving + entering; };
    for (int y = -radius; y < source.height; ++y) {
        map_pixels(sums, slide, sums, row_at(y - radius - 1), row_at(y + radius));
        if (y >= 0) {
            take_row(y, sums);
        }
    }
}

// A `Mean` is made from a window's pixel count, and turns the window's sum and centre pixel into the result.
struct TableMean {
    explicit TableMean(int count) : reciprocal(recip_table[count]) {}
    uint32_t operator()(uint32_t sum, uint32_t) const { return reciprocal.divide(sum); }

    Reciprocal reciprocal;
};

// The truncated quotient of a sum below 2^31. Half a unit more keeps a whole quotient from rounding down.
struct ExactMean {
    explicit ExactMean(int count) : reciprocal(1.0 / count) {}
    int operator()(uint32_t sum, uint32_t) const {
        return static_cast<int>((static_cast<int>(sum) + 0.5) * reciprocal);
    }

    double reciprocal;
};

template <typename Mean, typename In, typename Out>
void mean_along_rows(PlaneView<In> source, PlaneView<Out> destination, int radius, Scratch& scratch) {
    ScratchScope scope(scratch);
    const int width = source.width;
    const auto sums = scope.plane<SumOf<In>>(width, 1);
    const int edge = std::min(radius, width);
    for (int y = 0; y < source.height; ++y) {
        const PlaneView<In> from = row_of(source, y);
        const PlaneView<Out> to = row_of(destination, y);
        sum_along_row(from, radius, sums);
        map_pixels(to, Mean(2 * radius + 1), sums, from);
        for (int inset = 0; inset < edge; ++inset) {
            const Mean clipped(WindowInside(inset, radius, width));
            for (const int x : {inset, width - 1 - inset}) {
                to[x] = static_cast<Out>(clipped(sums[x], from[x]));
            }
        }
    }
}

// The destination may be the source.
template <typename Mean, typename In, typename Out>
void separable_mean(PlaneView<In> source, PlaneView<Out> destination, int radius, Scratch& scratch) {
    if (source.empty()) {
        return;
    }
    radius = bounded_radius(radius, source);
    ScratchScope scope(scratch);
    const auto row_means = scope.plane<std::remove_const_t<In>>(source.width, source.height);
    mean_along_rows<Mean>(source, row_means, radius, scratch);
    sum_down_columns(row_means, radius, scratch, [=](int y, auto sums) {
        map_pixels(row_of(destination, y), Mean(WindowInside(y, radius, source.height)), sums, row_of(row_means, y));
    });
}

}  // namespace cvdmft::blur
