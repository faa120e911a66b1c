#include "blur/imaging/morphology.h"

#include <algorithm>
#include <span>

#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {
namespace {

constexpr uint8_t kNearLimit = 20;
constexpr uint8_t kRegionThreshold = 200;
constexpr int kCoreRadius = 3;

constexpr auto kSmaller = [](uint8_t a, uint8_t b) { return std::min(a, b); };
constexpr auto kLarger = [](uint8_t a, uint8_t b) { return std::max(a, b); };

// Lets each of `count` samples meet those that lie `distance` before and after it.
template <typename Pick>
void meet_at_distance(const uint8_t* source, uint8_t* result, size_t count, size_t distance, Pick pick) {
    for_each_index(count - distance, [=](size_t i) { result[i] = pick(result[i], source[i + distance]); });
    for_each_index(count - distance, [=](size_t i) { result[i + distance] = pick(result[i + distance], source[i]); });
}

// The rows run as one long loop, with a gap of `neutral` between them so that no window reaches the next row.
template <typename Pick>
void pick_along_rows(ConstPlane source, Plane destination, int radius, uint8_t neutral, Pick pick, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane spaced = scope.filled_plane(source.width + radius, source.height, neutral);
    for (int y = 0; y < source.height; ++y) {
        std::copy_n(source.row(y), source.width, spaced.row(y));
    }
    const Plane picked = scope.copy_of(spaced);
    for (int distance = 1; distance <= radius; ++distance) {
        meet_at_distance(spaced.data, picked.data, spaced.size(), distance, pick);
    }
    for (int y = 0; y < source.height; ++y) {
        std::copy_n(picked.row(y), source.width, destination.row(y));
    }
}

template <typename Pick>
void pick_in_window(ConstPlane source, Plane destination, int radius, uint8_t neutral, Pick pick, Scratch& scratch) {
    if (source.empty()) {
        return;
    }
    pick_along_rows(source, destination, std::clamp(radius, 0, source.width - 1), neutral, pick, scratch);

    ScratchScope scope(scratch);
    const Plane rows = scope.copy_of(destination);
    for (int distance = 1; distance <= std::min(radius, source.height - 1); ++distance) {
        meet_at_distance(rows.data, destination.data, rows.size(), static_cast<size_t>(distance) * rows.width, pick);
    }
}

// Takes the 4-connected regions of a mask apart, a run of pixels at a time.
class RegionWalker {
public:
    struct Run {
        int x;
        int y;
        int length;
    };

    RegionWalker(ConstPlane mask, ScratchScope& scope)
        : m_open(scope.plane(mask.width, mask.height)),
          m_pending(scope.array<Run>(static_cast<size_t>(mask.width / 2 + 1) * mask.height)) {
        const auto in_region = [](uint8_t level) { return level > kRegionThreshold; };
        map_pixels(m_open, in_region, mask);
    }

    // Whether the pixel belongs to a region that has not been walked.
    bool is_open(int x, int y) const { return m_open.at(x, y) != 0; }

    // Calls `visit(run)` for every run of the region around an open pixel.
    template <typename Visit>
    void walk(int x, int y, Visit visit) {
        take_run(x, y);
        while (m_pending_count > 0) {
            const Run run = m_pending[--m_pending_count];
            visit(run);
            take_runs_touching(run, run.y - 1);
            take_runs_touching(run, run.y + 1);
        }
    }

private:
    void take_run(int x, int y) {
        const Plane row = row_of(m_open, y);
        while (x > 0 && row[x - 1] != 0) {
            --x;
        }
        uint8_t* const end = std::find(&row[x], row.end(), 0);
        std::fill(&row[x], end, 0);
        m_pending[m_pending_count++] = {x, y, static_cast<int>(end - &row[x])};
    }

    void take_runs_touching(Run run, int y) {
        if (y < 0 || y >= m_open.height) {
            return;
        }
        uint8_t* const end = &m_open.at(run.x, y) + run.length;
        for (uint8_t* at = &m_open.at(run.x, y); (at = std::find(at, end, 1)) != end;) {
            take_run(static_cast<int>(at - m_open.row(y)), y);
        }
    }

    Plane m_open;
    std::span<Run> m_pending;
    size_t m_pending_count = 0;
};

}  // namespace

void erode3x3(Plane plane, Scratch& scratch) {
    window_filter(plane, plane, 1, scratch);
}

void dilate3x3(Plane plane, Scratch& scratch) {
    dilate(plane, 1, scratch);
}

void dilate(Plane plane, int radius, Scratch& scratch) {
    pick_in_window(plane, plane, radius, 0, kLarger, scratch);
}

void dilate3x3_near(Plane plane, Scratch& scratch) {
    ScratchScope scope(scratch);
    for_each_neighbourhood(scope.copy_of(plane), [=](size_t i, Neighbourhood n) {
        const uint8_t ceiling = kSmaller(n.centre, 255 - kNearLimit) + kNearLimit;
        const auto if_near = [=](uint8_t value) -> uint8_t { return value & (value <= ceiling ? 255 : 0); };
        const auto highest = [=](uint8_t a, uint8_t b, uint8_t c) {
            return kLarger(kLarger(if_near(a), if_near(b)), if_near(c));
        };
        plane[i] = highest(highest(n.up_left, n.up, n.up_right), highest(n.left, n.centre, n.right),
                           highest(n.down_left, n.down, n.down_right));
    });
}

void window_filter(ConstPlane source, Plane destination, int radius, Scratch& scratch) {
    pick_in_window(source, destination, radius, 255, kSmaller, scratch);
}

void grow_region(Plane mask, Plane depth, Scratch& scratch) {
    ScratchScope scope(scratch);
    const ConstPlane whole_mask = scope.copy_of(mask);
    const ConstPlane whole_depth = scope.copy_of(depth);
    RegionWalker regions(whole_mask, scope);
    // Three 3x3 erosions are one of radius 3: a pixel takes the minimum over the places that it reaches in three steps
    // of one pixel, and on a rectangle those are all the places within 3 of it that lie on the plane.
    window_filter(mask, mask, kCoreRadius, scratch);
    window_filter(depth, depth, kCoreRadius, scratch);

    // The whole region takes the mask value of its seed, but for the seed itself, which stays eroded. A flood pixel by
    // pixel would also mark the pixels around a region, but those are 200 or below and so never seeds after the
    // erosion: the regions are the 4-connected sets of input pixels above 200, each seeded by the first of its pixels
    // in raster order that is still above 200 after the erosion.
    const auto grow_from = [&](int x, int y) {
        const uint8_t seed_mask = mask.at(x, y);
        const uint8_t seed_depth = depth.at(x, y);
        regions.walk(x, y, [&](RegionWalker::Run run) {
            std::fill_n(&mask.at(run.x, run.y), run.length, whole_mask.at(x, y));
            std::copy_n(&whole_depth.at(run.x, run.y), run.length, &depth.at(run.x, run.y));
        });
        mask.at(x, y) = seed_mask;
        depth.at(x, y) = seed_depth;
    };
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (regions.is_open(x, y) && mask.at(x, y) > kRegionThreshold) {
                grow_from(x, y);
            }
        }
    }
}

}  // namespace cvdmft::blur
