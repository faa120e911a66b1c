// Breadth-first floods. `claim(position)` decides whether the flood goes on to a neighbour, and must mark it so
// that it is never claimed twice; the caller marks the seed. The floods return their size, the seed included.
#pragma once

#include <cstdint>
#include <span>

#include "blur/imaging/types.h"
#include "blur/segmentation/box_walk.h"

namespace cvdmft::blur {

// 0 is no label.
using Labels = PlaneView<uint32_t>;

// Has room for every pixel of the plane.
using FloodQueue = std::span<Position>;

// `neighbours(position, offer)` calls offer(x, y) for each neighbour.
template <typename Neighbours, typename Claim>
int flood(Position seed, FloodQueue queue, Neighbours neighbours, Claim claim) {
    size_t size = 0;
    queue[size++] = seed;
    for (size_t next = 0; next < size; ++next) {
        neighbours(queue[next], [&](int x, int y) {
            if (claim(Position{x, y})) {
                queue[size++] = {x, y};
            }
        });
    }
    return static_cast<int>(size);
}

// Never steps up into row 0 or left into column 0.
template <typename Claim>
int flood_4_inner(ConstPlane plane, Position seed, FloodQueue queue, Claim claim) {
    const auto neighbours = [plane](Position at, auto offer) {
        if (at.y > 1) {
            offer(at.x, at.y - 1);
        }
        if (at.y < plane.height - 1) {
            offer(at.x, at.y + 1);
        }
        if (at.x > 1) {
            offer(at.x - 1, at.y);
        }
        if (at.x < plane.width - 1) {
            offer(at.x + 1, at.y);
        }
    };
    return flood(seed, queue, neighbours, claim);
}

template <typename Claim>
int flood_8(ConstPlane plane, Position seed, FloodQueue queue, Claim claim) {
    const auto neighbours = [plane](Position at, auto offer) { for_each_in_box(plane, box_around(at.x, at.y), offer); };
    return flood(seed, queue, neighbours, claim);
}

// Gives an unlabelled pixel the label; false if it had one.
inline bool claim_label(Labels labels, Position position, uint32_t label) {
    uint32_t& current = labels.at(position.x, position.y);
    if (current != 0) {
        return false;
    }
    current = label;
    return true;
}

}  // namespace cvdmft::blur
