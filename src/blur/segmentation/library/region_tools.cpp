/*
 * Scans a plane row by row, grows a region from each suitable pixel that is still free, and hands
 * the finished region to a callback that clears it, copies into it or spreads its seed's value.
 * One finder serves a whole scan, so regions never overlap and the scan order decides which seed
 * wins a contested pixel. The head routine is the exception: it grows a single region from a box's
 * centre and replaces the plane with it.
 */
#include "blur/segmentation/library/region_tools.h"

#include "blur/imaging/library/pixels.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/library/region_finder.h"

namespace cvdmft::blur {
namespace {

using Region = std::span<const Position>;

// Calls `use(region)` for the region of each free pixel that passes `is_seed(x, y)`; `joins(seed, x, y)` bounds it.
template <typename IsSeed, typename Joins, typename Use>
void for_each_region(ConstPlane plane, Connectivity connectivity, Scratch& scratch, IsSeed is_seed, Joins joins,
                     Use use) {
    ScratchScope scope(scratch);
    RegionFinder finder(plane.width, plane.height, scope);
    for_each_pixel(plane, [&](int x, int y) {
        if (finder.is_free(x, y) && is_seed(x, y)) {
            // The region lives in the finder's queue, which the next `grow` reuses, so `use` must
            // be done with it when it returns.
            use(finder.grow({x, y}, connectivity, [&](int column, int row) {
                return joins(Position{x, y}, column, row);
            }));
        }
    });
}

auto reaches(ConstPlane plane, int level) {
    return [=](int x, int y) { return plane.at(x, y) >= level; };
}

template <typename IsSeed, typename Clear>
void clear_regions_below(int64_t least_size, ConstPlane plane, int level, Connectivity connectivity, Scratch& scratch,
                         IsSeed may_seed, Clear clear) {
    const auto is_set = reaches(plane, level);
    for_each_region(
        plane, connectivity, scratch, [&](int x, int y) { return is_set(x, y) && may_seed(x, y); },
        [&](Position, int x, int y) { return is_set(x, y); },
        [&](Region region) {
            if (std::ssize(region) < least_size) {
                std::ranges::for_each(region, clear);
            }
        });
}

auto is_like_seed(ConstPlane source, int level, int tolerance) {
    return [=](Position seed, int x, int y) {
        return source.at(x, y) >= level && std::abs(source.at(x, y) - source.at(seed.x, seed.y)) <= tolerance;
    };
}

auto spread_seed_value(Plane target) {
    return [=](Region region) {
        for (const auto [x, y] : region) {
            // The front of a region is its seed. Other marked pixels in the region lose their own
            // value to it.
            target.at(x, y) = target.at(region.front().x, region.front().y);
        }
    };
}

}  // namespace

void remove_small_regions(Plane plane, ConstPlane gate, Scratch& scratch) {
    // On a 640 x 360 plane the least size is 5760, so a region of 5759 pixels is cleared and one
    // of 5760 stays. The gate is read per pixel: a small region keeps those of its pixels where
    // the gate is below 175.
    clear_regions_below(std::ssize(plane) / 40, plane, 40, Connectivity::kFour, scratch, any_pixel, [=](Position at) {
        if (gate.at(at.x, at.y) >= 175) {
            plane.at(at.x, at.y) = 0;
        }
    });
}

void remove_small_bright_blobs(Plane plane, Plane companion, RoiRect spared, int percent, Scratch& scratch) {
    // A blob that is partly outside `spared` is seeded there and cleared as a whole, including its
    // part inside.
    const auto may_seed = [=](int x, int y) { return !box_contains(spared, x, y); };
    const auto clear = [=](Position at) { plane.at(at.x, at.y) = companion.at(at.x, at.y) = 0; };
    clear_regions_below(std::ssize(plane) * percent / 100, plane, 175, Connectivity::kEight, scratch, may_seed, clear);
}

void grow_from_seeds(ConstPlane source, Plane target, int tolerance, Scratch& scratch) {
    const auto copy_source = [=](Region region) {
        // The seed is skipped, so it keeps its target value even where the source is zero.
        for (const auto [x, y] : region.subspan(1)) {
            target.at(x, y) = source.at(x, y);
        }
    };
    for_each_region(target, Connectivity::kEight, scratch, reaches(target, 20), is_like_seed(source, 1, tolerance),
                    copy_source);
}

void grow_from_seeds_t(ConstPlane source, Plane target, int tolerance, int threshold, Scratch& scratch) {
    // A threshold of 50 gives a level of 40. At 10 or less the level is 0 or below, which every
    // byte reaches, so zero target pixels become seeds too and only the tolerance bounds a region.
    const int level = std::max(threshold, 0) - 10;
    for_each_region(target, Connectivity::kEight, scratch, reaches(target, level),
                    is_like_seed(source, level, tolerance), spread_seed_value(target));
}

void grow_similar_yuv_seeded(ConstYuvPlanes picture, Plane mask, int tolerance, Scratch& scratch) {
    const auto has_seed_colour = [=](Position seed, int x, int y) {
        const Yuv change = abs_difference(colour_at(picture, x, y), colour_at(picture, seed.x, seed.y));
        return std::max({change.y, change.u, change.v}) <= tolerance;
    };
    for_each_region(mask, Connectivity::kEight, scratch, reaches(mask, 40), has_seed_colour, spread_seed_value(mask));
}

void head_region_grow(Plane plane, RoiRect box, Scratch& scratch) {
    const RoiRect area = clip_to_plane(box, plane);
    // The mark for a missing box is tested on `box` itself, since clipping can change its top.
    if (box.top == -1 || is_empty(area)) {
        return;
    }
    const int limit = mean_in_box(plane, area) + 15;
    ScratchScope scope(scratch);
    RegionFinder finder(plane.width, plane.height, scope);
    // The centre rounds up, so columns 10 to 13 give 12. It is taken whatever its value, and the
    // region may grow beyond the box.
    finder.grow({(area.left + 1 + area.right) / 2, (area.top + 1 + area.bottom) / 2}, Connectivity::kFour,
                [=](int x, int y) { return plane.at(x, y) < limit; });
    // Copied only after growing, because the test reads `plane` until then.
    copy_plane(finder.taken(), plane);
}

}  // namespace cvdmft::blur
