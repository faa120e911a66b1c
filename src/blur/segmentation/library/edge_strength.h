#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Chroma edges are much weaker than luma edges, and count four times.
inline int colour_edge_strength(ConstYuvPlanes edges, int x, int y) {
    return edges.y.at(x, y) + 4 * (edges.u.at(x, y) + edges.v.at(x, y));
}

}  // namespace cvdmft::blur
