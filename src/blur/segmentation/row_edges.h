// The steps of `fg_mask_update`.
#pragma once

#include <cstdint>

#include "blur/imaging/row_span.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/box_walk.h"

namespace cvdmft::blur {

// The classes of a probability, besides 0 for none.
inline constexpr uint8_t kWeakClass = 128;
inline constexpr uint8_t kLikelyClass = 160;
inline constexpr uint8_t kStrongClass = 255;

// The lowest probability of each class.
struct ClassLimits {
    uint8_t weak = 0;
    uint8_t likely = 0;
    uint8_t strong = 0;

    constexpr uint8_t classify(uint8_t probability) const {
        return probability >= strong   ? kStrongClass
               : probability >= likely ? kLikelyClass
               : probability >= weak   ? kWeakClass
                                       : 0;
    }
};

inline constexpr ClassLimits kClassLimits{.weak = 41, .likely = 129, .strong = 160};

// The part of `plane` around the face where edges are looked for; empty without a face.
RoiRect edge_search_window(RoiRect roi, int side, ConstPlane plane);

// Lets the strong class spread three pixels into the other non-zero ones.
void spread_strong_class(Plane classes, Scratch& scratch);

// The class of the larger probability at every pixel, after `spread_strong_class`.
void build_class_map(ConstPlane skin, ConstPlane hair, ClassLimits limits, Plane classes, Scratch& scratch);

// The outermost end of a strong run on each side of `centre` with at most two zeros before it; empty if a side has
// none.
RowSpan find_row_edges(const uint8_t* classes, RoiRect window, int centre);

// Sets what has a class between the edges and clears what is weak in the rest of the window.
void apply_row_edges(uint8_t* mask, const uint8_t* classes, RoiRect window, RowSpan edges);

}  // namespace cvdmft::blur
