#pragma once

#include <optional>

#include "blur/imaging/types.h"
#include "blur/segmentation/box_walk.h"

namespace cvdmft::blur {

// Turns the edge blobs in `mask` into the hair line: drops the pixels without dark surroundings, then joins the
// topmost pixel on the left to that on the right along `edges` above `edge_level`. Clears the mask if a side has
// no such pixel. Dark is a luma below `dark_level`.
void hair_edge_map(Plane mask, ConstPlane edges, ConstPlane luma, RoiRect head, RoiRect face, int dark_level,
                   int edge_level);

// The steps of `hair_edge_map`. A `direction` is that of the walk: rightwards on the left side of the head.
struct HairLine {
    Plane mask;
    ConstPlane edges;
    ConstPlane luma;
    int dark_level = 0;
    int edge_level = 0;

    // Whether the 4x4 pixels below and ahead of `position` are at least half dark.
    bool is_on_hair(Position position, int direction) const;

    // Clears the 255s of `box` that are not on hair, and returns the first of the topmost that are.
    std::optional<Position> find_start(RoiRect box, int direction) const;

    // Draws the line from `start` for as long as there is an edge on hair, up to the column `last_x`. Returns the
    // column where it ended.
    int walk(Position start, int direction, int last_x) const;

    // Draws from both sides; false if one of them has no start. Does nothing without both boxes.
    bool draw(RoiRect head, RoiRect face) const;
};

}  // namespace cvdmft::blur
