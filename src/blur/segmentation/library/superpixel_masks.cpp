// From labels and records to merged labels, masks and pictures.
#include <cmath>
#include <numeric>

#include "blur/imaging/library/pixels.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/primitives.h"
#include "blur/segmentation/library/region_finder.h"
#include "blur/segmentation/library/superpixels.h"

namespace cvdmft::blur {
namespace {

// A little more than the superpixel's mean difference from its neighbours.
Yuv merge_limits(std::span<const SuperpixelRec> records, const SuperpixelRec& record) {
    ColourSum differences;
    for (const int32_t neighbour : record.neighbour_list()) {
        differences.add(abs_difference(record.mean, records[neighbour].mean));
    }
    const Yuv mean = differences.mean();
    return {mean.y + 5, mean.u + 2, mean.v + 2};
}

// Weighs foreground against background for one pixel. A voter's `counter` over its pixel count is
// its background share, so `superpixel_vote_mask` must have finished counting before this runs.
bool wins_vote(std::span<const SuperpixelRec> records, const SuperpixelRec& own, Yuv colour) {
    double background = 0;
    double foreground = 0;
    const auto vote = [&](const SuperpixelRec& voter) {
        const Yuv change = abs_difference(voter.mean, colour);
        // A difference of 10 in y, or of 4 in u or v, divides the weight by e. A change of 20, 4
        // and 0 gives exp(-3), about 0.05.
        const double weight = std::exp(-(change.y / 10 + change.u / 4 + change.v / 4));
        // The lower bound of 1 keeps the division defined for a record without pixels.
        const double share = static_cast<double>(voter.counter) / std::max(voter.pixel_count, 1);
        background += share * weight;
        foreground += (1 - share) * weight;
    };
    vote(own);
    for (const int32_t neighbour : own.neighbour_list()) {
        vote(records[neighbour]);
    }
    // The first test turns down a colour that resembles no foreground voter, and also keeps 0 / 0
    // out of the second. The limit of 129 in 256 makes a tie background: a share of 0.5 gives 128
    // and loses, 0.6 gives 153.6 and wins.
    return foreground >= 0.005 && 256 * (foreground / (foreground + background)) >= 129;
}

// Counts label changes along the ring of neighbours; the pixel's own label is not read. The first
// labelled neighbour already counts as one change from `kNoSuperpixel`, so a ring of only 7s
// scores 1 and a ring of 7s followed by 8s scores 2.
bool is_on_boundary(PlaneView<const int32_t> labels, int x, int y) {
    int changes = 0;
    int32_t previous = kNoSuperpixel;
    for (const Position step : kRingSteps) {
        if (labels.contains(x + step.x, y + step.y)) {
            const int32_t label = labels.at(x + step.x, y + step.y);
            changes += std::exchange(previous, label) != label ? 1 : 0;
        }
    }
    return changes >= 2;
}

}  // namespace

void superpixel_merge(Superpixels superpixels, Scratch& scratch) {
    ScratchScope scope(scratch);
    const std::span<int32_t> merged = scope.array<int32_t>(superpixels.records.size());
    // Starting from the identity lets a superpixel that no walk reaches keep its own label.
    std::iota(merged.begin(), merged.end(), 0);
    NeighbourWalk walk(superpixels.records, scope);
    // The limits come from `from`, so similarity can hold in one direction only. Each link is
    // compared with its predecessor, not with the seed, so the two ends of a chain may differ by
    // more than the limits.
    const auto is_similar = [&](const SuperpixelRec& from, const SuperpixelRec& to) {
        return differs_less(from.mean, to.mean, merge_limits(superpixels.records, from));
    };
    for (int32_t first = 0; first < std::ssize(merged); ++first) {
        // A label that has already joined a group must not seed another, because `from` returns
        // its seed even when it was visited before, and the earlier merge would be overwritten.
        if (superpixels.records[first].pixel_count != 0 && walk.visit(first)) {
            std::ranges::for_each(walk.from(first, is_similar), [&](int32_t member) { merged[member] = first; });
        }
    }
    for (int32_t& label : superpixels.labels) {
        // The unlabelled value is -1 and must not be used as an index.
        label = label == kNoSuperpixel ? label : merged[label];
    }
}

void superpixel_grow(Plane mask, ConstYuvPlanes picture, ConstPlane cost, std::span<const SuperpixelRec> records,
                     Scratch& scratch) {
    ScratchScope scope(scratch);
    // One finder serves all the seeds, so `taken` gathers their regions before they go into the
    // mask together.
    RegionFinder finder(mask.width, mask.height, scope);
    for (const SuperpixelRec& record : records) {
        if (record.selected && mask.contains(record.centre.x, record.centre.y)) {
            finder.grow(record.centre, Connectivity::kFour, [&](int x, int y) {
                // Colour distance and cost share one budget: a distance of 30 passes with a cost
                // of 15 but stops at a cost of 20.
                return colour_distance(colour_at(picture, x, y), record.mean, 8) + cost.at(x, y) < 50;
            });
        }
    }
    max_planes(mask, finder.taken());
}

void superpixel_vote_mask(Superpixels superpixels, ConstYuvPlanes picture, ConstPlane mask, Plane output) {
    for (SuperpixelRec& record : superpixels.records) {
        record.counter = 0;
    }
    // The counts must be complete before the next pass, as each vote also reads the counters of
    // neighbours. `mask` is not read after this pass, so writing `output` cannot disturb the
    // counts.
    for_each_labelled(superpixels,
                      [&](int x, int y, SuperpixelRec& record) { record.counter += mask.at(x, y) < 200 ? 1 : 0; });
    for_each_labelled(superpixels, [&](int x, int y, const SuperpixelRec& record) {
        output.at(x, y) = wins_vote(superpixels.records, record, colour_at(picture, x, y)) ? kForeground : kBackground;
    });
}

void superpixel_flag_mask(Plane mask, Superpixels superpixels) {
    for_each_labelled(superpixels, [&](int x, int y, const SuperpixelRec& record) {
        if (record.selected) {
            mask.at(x, y) = kForeground;
        }
    });
}

void superpixel_boundary_map(Plane output, PlaneView<const int32_t> labels) {
    for_each_pixel(labels,
                   [&](int x, int y) { output.at(x, y) = is_on_boundary(labels, x, y) ? kForeground : kBackground; });
}

void superpixel_draw_boundaries(YuvPlanes picture, PlaneView<const int32_t> labels) {
    for_each_pixel(labels, [&](int x, int y) {
        if (is_on_boundary(labels, x, y)) {
            set_colour(picture, x, y, {0, kNeutralChroma, kNeutralChroma});
        }
    });
}

void superpixel_paint_means(YuvPlanes picture, Superpixels superpixels) {
    for_each_labelled(superpixels, [&](int x, int y, const SuperpixelRec& record) {
        // Doubles the distance from neutral: a mean 5 above neutral is painted 10 above it.
        set_colour(picture, x, y,
                   {record.mean.y, 2 * record.mean.u - kNeutralChroma, 2 * record.mean.v - kNeutralChroma});
    });
}

}  // namespace cvdmft::blur
