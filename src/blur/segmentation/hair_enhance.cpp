/*
 * Adds hair to a head mask in three separate ways and provides the measurements behind them. One
 * scores unset pixels in the head's disc by infrared darkness, colour, brightness and distance;
 * one fills face columns down from the first hair pixel; one searches each row outwards from the
 * centre for the hair's two boundaries. A box with a negative top, the sign for no box, makes them
 * return without touching the mask. The score takes its brightness range from the mask before new
 * pixels are marked, so marking does not shift it.
 */
#include "blur/segmentation/hair_enhance.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "blur/imaging/colour_sum.h"
#include "blur/imaging/row_span.h"
#include "blur/segmentation/head_colours.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

constexpr int kMaxDistanceWeight = 16;
constexpr int kScoreScale = 5 << 16;
constexpr int kMaxHairChroma = 8;

// Finds where the hair ends on either side of the head's centre column.
struct BoundarySearch {
    static constexpr int kMinHits = 8;
    static constexpr int kMaxMisses = 4;

    ConstYuvPlanes picture;
    ConstPlane edges;
    int centre = 0;
    int dark_level = 0;

    // Skin counts in the centre column, where the hair may be parted.
    bool is_hit(int x, int y) const {
        const Yuv colour = colour_at(picture, x, y);
        return is_dark_grey(colour.y, colour.u, colour.v, dark_level) ||
               (x == centre && is_reddish_skin(colour.y, colour.u, colour.v));
    }

    int hits_in(RoiRect window) const {
        return count_in_window(edges, window, [this](int x, int y) { return is_hit(x, y); });
    }

    std::optional<int> find(int y, int last_x, int direction) const {
        std::optional<int> boundary;
        int level = kHairBoundaryLevel;
        int misses = 0;
        for (int x = centre; (last_x - x) * direction >= 0; x += direction) {
            // Misses add up over the whole way and a hit does not reset them: the fifth ends the
            // search, and the boundary found so far stands.
            misses += !is_hit(x, y);
            if (misses > kMaxMisses) {
                break;
            }
            if (edges.at(x, y) > level && hits_in(boundary_window(x, y, direction)) >= kMinHits) {
                // Raising the bar means that a later column must have a stronger edge. The result
                // is the strongest edge with enough hair beside it, and among equals the one
                // nearest the centre.
                level = edges.at(x, y);
                boundary = x;
            }
        }
        return boundary;
    }
};

}  // namespace

int mean_brightness(ConstPlane plane, RoiRect box, RoiRect inner) {
    if (box.top < 0 || inner.top < 0) {
        return -1;
    }
    return Vectorized([=] {
        int sum = 0;
        int count = 0;
        for_each_in_box(plane, box, [&](int x, int y) {
            // Computed as 0 or 1 with `|` rather than `||`, so the sums need no branch in the
            // loop.
            const int outside = (x < inner.left) | (x > inner.right) | (y < inner.top) | (y > inner.bottom);
            sum += outside * plane.at(x, y);
            count += outside;
        });
        return count > 0 ? sum / count : -1;
    });
}

// Leaves out the lowest quarter: rows 40 to 200 become 40 to 160.
RoiRect upper_head(RoiRect head) {
    head.bottom = (head.top + 3 * head.bottom) / 4;
    return head;
}

int brightest_unset(ConstPlane luma, ConstPlane mask, RoiRect head) {
    const HeadDisc circle(head);
    return Vectorized([=] {
        int brightest = 0;
        for_each_in_box(luma, head, [&](int x, int y) {
            const int inside = circle.contains(x, y);
            const int unset = mask.at(x, y) == kBackground;
            // Negating 1 gives all ones, which keeps the luma; 0 clears it. Without an unset pixel
            // in the disc the result is 0.
            brightest = std::max(brightest, luma.at(x, y) & -(inside & unset));
        });
        return brightest;
    });
}

int distance_weight(HeadDisc circle, int x, int y) {
    // At least 1, because the score divides by it.
    return std::max(circle.relative_distance(x, y, kMaxDistanceWeight), 1);
}

// Runs from 16 for an infrared value of 0 down to 1 for 255.
int ir_darkness(int ir) {
    return static_cast<int>(std::sqrt(static_cast<float>(256 - ir)));
}

HairScore::HairScore(ConstPlane ir, ConstYuvPlanes picture, ConstPlane mask, RoiRect head)
    : m_ir(ir), m_picture(picture), m_circle(head) {
    // The 1 added keeps the division below from having a zero divisor.
    const int range = brightest_unset(picture.y, mask, head) + 1;
    for (int luma = 0; luma < 256; ++luma) {
        // With a brightest unset luma of 127 the range is 128, and a luma of 64 gives a share of
        // 129, squared 16641. Set pixels may be brighter than the range: at range 1 a luma of 255
        // gives 65281, whose square does not fit a 32-bit int.
        const int64_t share = luma * 256 / range + 1;
        m_brightness[luma] = share * share;
    }
}

bool HairScore::exceeds(int x, int y, int gain) const {
    const int colourfulness = chroma_offset(m_picture.u.at(x, y)) + chroma_offset(m_picture.v.at(x, y)) + 1;
    const int64_t divisor = colourfulness * m_brightness[m_picture.y.at(x, y)] * distance_weight(m_circle, x, y);
    // For infrared 0, neutral colour, a squared share of 16641 and a distance weight of 4, this is
    // 16 * 327680 / 66564 = 78. A gain of 77 is exceeded, one of 78 is not.
    return ir_darkness(m_ir.at(x, y)) * kScoreScale / divisor > gain;
}

void roi_enhance_head(ConstPlane ir, ConstYuvPlanes picture, Plane mask, RoiRect head, int gain) {
    if (head.top == -1) {
        return;
    }
    const HairScore score(ir, picture, mask, head);
    // The disc is that of the whole head; only the rows are cut to the upper part.
    for_each_in_disc(mask, upper_head(head), HeadDisc(head), [&](int x, int y) {
        if (mask.at(x, y) == kBackground && chroma_offset(picture.u.at(x, y)) <= kMaxHairChroma &&
            chroma_offset(picture.v.at(x, y)) <= kMaxHairChroma && score.exceeds(x, y, gain)) {
            mask.at(x, y) = kLikelyHair;
        }
    });
}

void roi_hair_edge(Plane mask, ConstPlane hair, RoiRect head, RoiRect face) {
    if (head.top < 0 || face.top < 0) {
        return;
    }
    const RoiRect band =
        clip_to_plane({.top = head.top, .bottom = face.top, .left = face.left, .right = face.right}, mask);
    for (int x = band.left; x <= band.right; ++x) {
        int y = band.top;
        while (y <= band.bottom && hair.at(x, y) != kForeground) {
            ++y;
        }
        // A column without hair leaves `y` one past the band, which makes the box empty.
        fill_box(mask, {.top = y, .bottom = band.bottom, .left = x, .right = x});
    }
}

RoiRect boundary_window(int x, int y, int direction) {
    // Reaches back towards the centre, where the hair should be: at column 50 the window covers 45
    // to 50 rightwards and 50 to 55 leftwards, 30 pixels in all.
    const int inner = x - 5 * direction;
    return {.top = y - 2, .bottom = y + 2, .left = std::min(x, inner), .right = std::max(x, inner)};
}

void roi_enhance_hair(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, int centre_lo, int centre_hi,
                      int dark_level) {
    const BoundarySearch search{picture, edges, (centre_lo + centre_hi) / 2, dark_level};
    // The search reads the centre column first in each row, so that column has to lie on the
    // plane.
    if (head.top < 0 || centre_lo < 0 || !mask.contains(search.centre, 0)) {
        return;
    }
    // The plane's own border is an edge, and never the hair's.
    const int first_x = std::max(head.left, 3);
    const int last_x = std::min(head.right, mask.width - 3);
    for (int y = head.top; y <= std::min(head.bottom, mask.height - 1); ++y) {
        const std::optional<int> left = search.find(y, first_x, kLeftwards);
        const std::optional<int> right = left ? search.find(y, last_x, kRightwards) : std::nullopt;
        // One boundary alone does not say how far to fill, so such a row stays as it was.
        if (left && right) {
            fill_span(mask, y, {*left, *right}, kForeground);
        }
    }
}

}  // namespace cvdmft::blur
