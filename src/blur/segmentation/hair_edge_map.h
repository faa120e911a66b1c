#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Turns the edge blobs in `mask` into the hair line: drops the pixels without dark surroundings, then joins the
// topmost pixel on the left to that on the right along `edges` above `edge_level`. Clears the mask if a side has
// no such pixel. Dark is a luma below `dark_level`.
void hair_edge_map(Plane mask, ConstPlane edges, ConstPlane luma, RoiRect head, RoiRect face, int dark_level,
                   int edge_level);

}  // namespace cvdmft::blur
