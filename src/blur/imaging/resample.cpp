#include "blur/imaging/resample.h"

#include <algorithm>
#include <span>
#include <utility>

#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/sample_grid.h"

namespace cvdmft::blur {
namespace {

// Where a destination row or column falls in the source: between `before` and `after`.
struct Tap {
    int before;
    int after;
    double fraction;
};

Tap tap_at(int index, int source_size, int destination_size) {
    const double position = index * (static_cast<double>(source_size) / destination_size);
    const int before = std::min(static_cast<int>(position), source_size - 1);
    return {before, std::min(before + 1, source_size - 1), position - before};
}

std::span<const Tap> column_taps(int source_width, int destination_width, ScratchScope& scope) {
    const std::span<Tap> taps = scope.array<Tap>(destination_width);
    for (int x = 0; x < destination_width; ++x) {
        taps[x] = tap_at(x, source_width, destination_width);
    }
    return taps;
}

template <int kStep>
void pick_columns(ConstPlane source, Plane destination) {
    for_each_index(destination.size(), [=](size_t x) { destination[x] = source[kStep * x]; });
}

template <int kTimes>
void repeat_columns(ConstPlane source, Plane destination) {
    for_each_index(source.size(), [=](size_t x) {
        const uint8_t value = source[x];
        for (size_t copy = 0; copy < kTimes; ++copy) {
            destination[kTimes * x + copy] = value;
        }
    });
}

// The ratios between the common frame sizes and the work sizes, which need no table of columns.
struct WholeRatio {
    int source;
    int destination;
    void (*resize_row)(ConstPlane source, Plane destination);
};

constexpr WholeRatio kWholeRatios[] = {
    {1, 1, pick_columns<1>}, {2, 1, pick_columns<2>},   {3, 1, pick_columns<3>},
    {4, 1, pick_columns<4>}, {1, 2, repeat_columns<2>}, {1, 3, repeat_columns<3>},
};

template <typename ResizeRow>
void resize_rows(ConstPlane source, Plane destination, ResizeRow resize_row) {
    int previous = -1;
    for (int y = 0; y < destination.height; ++y) {
        const int source_y = tap_at(y, source.height, destination.height).before;
        if (source_y == previous) {
            std::copy_n(destination.row(y - 1), destination.width, destination.row(y));
        } else {
            resize_row(row_of(source, source_y), row_of(destination, y));
        }
        previous = source_y;
    }
}

void interpolate_columns(const uint8_t* source, std::span<const Tap> taps, PlaneView<double> destination) {
    for (size_t x = 0; x < taps.size(); ++x) {
        const int before = source[taps[x].before];
        destination[x] = (source[taps[x].after] - before) * taps[x].fraction + before;
    }
}

template <int kStep>
void decimate(ConstPlane source, Plane destination) {
    for (int y = 0; y < destination.height; ++y) {
        pick_columns<kStep>(row_of(source, kStep * y), row_of(destination, y));
    }
}

}  // namespace

void resize_plane(ConstPlane source, Plane destination, Scratch& scratch) {
    if (source.empty() || destination.empty()) {
        return;
    }
    for (const WholeRatio& ratio : kWholeRatios) {
        if (source.width * ratio.destination == destination.width * ratio.source) {
            resize_rows(source, destination, ratio.resize_row);
            return;
        }
    }
    ScratchScope scope(scratch);
    const std::span<const Tap> taps = column_taps(source.width, destination.width, scope);
    resize_rows(source, destination, [=](ConstPlane from, Plane to) {
        std::ranges::transform(taps, to.begin(), [=](const Tap& tap) { return from[tap.before]; });
    });
}

void scale_to_output(ConstPlane source, Plane destination, Scratch& scratch) {
    if (source.empty() || destination.empty()) {
        return;
    }
    ScratchScope scope(scratch);
    const std::span<const Tap> taps = column_taps(source.width, destination.width, scope);

    // A widened source row serves several destination rows: the last even and the last odd one are kept.
    const PlaneView<double> widened = scope.plane<double>(destination.width, 2);
    int kept[2] = {-1, -1};
    const auto widened_row = [&](int y) {
        if (std::exchange(kept[y % 2], y) != y) {
            interpolate_columns(source.row(y), taps, row_of(widened, y % 2));
        }
        return row_of(widened, y % 2);
    };

    for (int y = 0; y < destination.height; ++y) {
        const Tap tap = tap_at(y, source.height, destination.height);
        const auto between = [=](double top, double bottom) {
            return static_cast<int>((bottom - top) * tap.fraction + top);
        };
        map_pixels(row_of(destination, y), between, widened_row(tap.before), widened_row(tap.after));
    }
}

void downsample2(ConstPlane source, Plane destination) {
    decimate<2>(source, destination);
}

void downsample4(ConstPlane source, Plane destination) {
    decimate<4>(source, destination);
}

void upsample2(ConstPlane source, Plane destination) {
    if (source.empty()) {
        return;
    }
    const int last = source.width - 1;
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* from = source.row(y);
        uint8_t* to = destination.row(2 * y);
        for_each_index(last, [=](size_t x) {
            to[2 * x] = from[x];
            to[2 * x + 1] = midpoint_of(from[x], from[x + 1]);
        });
        to[2 * last] = to[2 * last + 1] = from[last];
    }
    fill_odd_rows(destination);
    repeat_last_row(destination);
}

}  // namespace cvdmft::blur
