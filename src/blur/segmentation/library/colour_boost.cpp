/*
 * Raises mask pixels whose chroma lies strictly inside a range; the three public functions share
 * one walk over the box and differ in the extra test they hand to it.
 */
#include "blur/segmentation/library/colour_boost.h"

#include "blur/imaging/library/pixels.h"
#include "blur/segmentation/box_walk.h"

namespace cvdmft::blur {
namespace {

// The bounds themselves do not match: 110 with a tolerance of 5 accepts 106 to 114, and a
// tolerance of 0 accepts nothing.
ChromaRange range_of(ChromaMatch match) {
    return {match.u - match.tolerance, match.u + match.tolerance, match.v - match.tolerance, match.v + match.tolerance};
}

template <typename Test>
void boost(Plane mask, ConstPlane u, ConstPlane v, ChromaRange range, int increment, RoiRect box, Test applies_at) {
    if (box.top == -1) {
        return;
    }
    for_each_in_box(mask, box, [&](int x, int y) {
        // The extra test comes last, so a costly one runs only on pixels whose chroma already
        // fits.
        if (u.at(x, y) > range.u_low && u.at(x, y) < range.u_high && v.at(x, y) > range.v_low &&
            v.at(x, y) < range.v_high && applies_at(x, y)) {
            mask.at(x, y) = clamp_to_byte(mask.at(x, y) + std::min(increment, 255));
        }
    });
}

}  // namespace

void boost_colour_in_box(Plane mask, ConstPlane u, ConstPlane v, ChromaMatch match, int increment, RoiRect box) {
    boost(mask, u, v, range_of(match), increment, box, any_pixel);
}

void boost_colour_in_circle(Plane mask, ConstPlane u, ConstPlane v, ChromaRange range, int increment, RoiRect box) {
    boost(mask, u, v, range, increment, box, [disc = HeadDisc(box)](int x, int y) { return disc.contains(x, y); });
}

void boost_colour_near_fg(Plane mask, ConstPlane u, ConstPlane v, ChromaMatch match, int increment, RoiRect box,
                          Scratch& scratch) {
    ScratchScope scope(scratch);
    // Without this copy a pixel just raised from 245 to 255 would count as foreground for its
    // neighbours, and the boost would creep along the scan.
    const ConstPlane before = scope.copy_of(mask);
    const auto is_foreground = [&](int x, int y) { return before.at(x, y) >= 251; };
    boost(mask, u, v, range_of(match), increment, box,
          [&](int x, int y) { return count_pixels(before, box_around(x, y, 3), is_foreground) > 0; });
}

}  // namespace cvdmft::blur
