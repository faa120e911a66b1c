/*
 * Spreads labels or values outward from a seed pixel by handing flood routines a test that decides
 * whether a neighbour is claimed. A claim needs both a passing value and a pixel without a label,
 * so the label plane ends each flood and also keeps later floods out of what earlier ones took.
 * The routines differ in their tests and in what they write at a claimed pixel; some only wrap
 * others to supply a queue or a last row.
 */
#include "blur/segmentation/library/region_floods.h"

#include <cstdlib>
#include <vector>

#include "blur/segmentation/largest_blobs.h"

namespace cvdmft::blur {
namespace {

constexpr uint8_t kMinLabelled = 175;
constexpr uint8_t kMinMapValue = 13;
constexpr int kFloorSlack = 10;
constexpr uint32_t kVisited = 1;

bool is_similar(ConstPlane plane, Position position, Position seed, int tolerance) {
    // The comparison is with the seed, not with the neighbour the flood came from, so a gentle
    // gradient cannot carry it away: from a seed of 100 with a tolerance of 5, it stops beyond
    // 105.
    return std::abs(plane.at(position.x, position.y) - plane.at(seed.x, seed.y)) <= tolerance;
}

// destination = value(position) at the pixels that pass and are joined to the seed.
template <typename Test, typename Value>
void grow(Plane destination, Position seed, Labels visited, FloodQueue queue, Test passes, Value value) {
    // The seed is labelled without being tested. Unlabelled, it could be claimed again from one of
    // its neighbours.
    visited.at(seed.x, seed.y) = kVisited;
    flood_8(destination, seed, queue, [=](Position to) {
        // The value is tested before the label is set, so a pixel that fails stays unlabelled and
        // open to another seed's flood.
        const bool claimed = passes(to) && claim_label(visited, to, kVisited);
        if (claimed) {
            destination.at(to.x, to.y) = value(to);
        }
        return claimed;
    });
}

template <typename Test>
void spread_seed(Plane destination, Position seed, Labels visited, FloodQueue queue, Test passes) {
    // The seed's value is read once, before the flood starts writing to `destination`.
    grow(destination, seed, visited, queue, passes,
         [value = destination.at(seed.x, seed.y)](Position) { return value; });
}

}  // namespace

void label_largest_blobs_alloc(Plane mask, int left, int right, int last_row) {
    Scratch scratch;
    label_largest_blobs(mask, left, right, last_row, scratch);
}

int flood_blob_left_alloc(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle, int last_row) {
    // One place per pixel, enough for a flood that takes the whole mask.
    std::vector<Position> queue(mask.size());
    return flood_blob_left(mask, labels, queue, label, seed, middle, last_row);
}

int flood_blob_right_alloc(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle, int last_row) {
    std::vector<Position> queue(mask.size());
    return flood_blob_right(mask, labels, queue, label, seed, middle, last_row);
}

int flood_blob_left_nolimit(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle) {
    return flood_blob_left_alloc(mask, labels, label, seed, middle, mask.height - 1);
}

int flood_blob_right_nolimit(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle) {
    return flood_blob_right_alloc(mask, labels, label, seed, middle, mask.height - 1);
}

int flood_label_8(ConstPlane mask, Labels labels, FloodQueue queue, uint32_t label, Position seed) {
    labels.at(seed.x, seed.y) = label;
    return flood_8(mask, seed, queue,
                   [=](Position to) { return mask.at(to.x, to.y) >= kMinLabelled && claim_label(labels, to, label); });
}

void flood_map_region(ConstPlane map, Labels labels, uint32_t label, Position seed, Scratch& scratch) {
    ScratchScope scope(scratch);
    // The seed gets its label whatever its map value; only the pixels reached from it must pass
    // the threshold.
    labels.at(seed.x, seed.y) = label;
    flood_4_inner(map, seed, scope.array<Position>(map.size()),
                  [=](Position to) { return map.at(to.x, to.y) >= kMinMapValue && claim_label(labels, to, label); });
}

void grow_mask_in_box(Plane mask, ConstPlane map, RoiRect box, int flag, Scratch& scratch) {
    // A negative left side, like a negative flag, leaves the mask as it is.
    if (box.left < 0 || flag < 0) {
        return;
    }
    ScratchScope scope(scratch);
    // Shared by all the floods below, so a seed that an earlier flood has reached starts none of
    // its own. Floods run on the map and label this plane, so the map must have the mask's size.
    const Labels reached = scope.filled_plane<uint32_t>(mask.width, mask.height);
    for_each_in_box(mask, box, [&](int x, int y) {
        if (mask.at(x, y) == kForeground && reached.at(x, y) == 0) {
            flood_map_region(map, reached, kVisited, {x, y}, scratch);
        }
    });
    // Floods may leave the box and come back into it, but only pixels inside it are written. Those
    // not reached keep their value.
    for_each_in_box(mask, box,
                    [=](int x, int y) { mask.at(x, y) = reached.at(x, y) != 0 ? kForeground : mask.at(x, y); });
}

void grow_similar_region(ConstPlane source, Plane destination, Position seed, Labels visited, FloodQueue queue,
                         int tolerance) {
    const auto value = [=](Position at) { return source.at(at.x, at.y); };
    const auto passes = [=](Position at) { return value(at) > 0 && is_similar(source, at, seed, tolerance); };
    grow(destination, seed, visited, queue, passes, value);
}

void grow_similar_floor(ConstPlane source, Plane destination, Position seed, Labels visited, FloodQueue queue,
                        int tolerance, int level) {
    spread_seed(destination, seed, visited, queue, [=](Position at) {
        // With a level of 50, a source value of 40 still passes and 39 does not.
        return is_similar(source, at, seed, tolerance) && source.at(at.x, at.y) + kFloorSlack >= level;
    });
}

void grow_similar_yuv(ConstYuvPlanes picture, Plane destination, Position seed, Labels visited, FloodQueue queue,
                      int tolerance) {
    spread_seed(destination, seed, visited, queue, [=](Position at) {
        // Each channel is held to the tolerance on its own: with 5, differences of 5, 5, 5 pass
        // and 6, 0, 0 fail.
        return is_similar(picture.y, at, seed, tolerance) && is_similar(picture.u, at, seed, tolerance) &&
               is_similar(picture.v, at, seed, tolerance);
    });
}

}  // namespace cvdmft::blur
