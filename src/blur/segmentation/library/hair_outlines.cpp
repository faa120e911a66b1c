/*
 * Finds the borders of hair in an edge plane and fills or draws the mask from them. `WideSearch`
 * looks in each half of a row for the strongest edge with enough hair or skin beside it, and the
 * fill joins the two columns. The smoothed variant first collects the columns of all its rows,
 * repairs each outline from the row nearest to the face, and then fills. `roi_hair_columns` does a
 * similar search down each column, and the last three functions run `HairLine` with fixed levels.
 */
#include "blur/segmentation/library/hair_outlines.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

#include "blur/imaging/row_span.h"
#include "blur/segmentation/hair_edge_map.h"
#include "blur/segmentation/hair_enhance.h"
#include "blur/segmentation/head_colours.h"

namespace cvdmft::blur {
namespace {

constexpr int kDarkLevel = 120;
constexpr int kEdgeLevel = 15;
constexpr int kNoBoundary = -1;

bool is_hair(ConstYuvPlanes picture, int x, int y) {
    return is_dark_grey(picture.y.at(x, y), picture.u.at(x, y), picture.v.at(x, y), kDarkLevel);
}

struct WideSearch {
    static constexpr int kMinHits = 24;

    ConstYuvPlanes picture;
    ConstPlane edges;
    RoiRect head;
    RoiRect face;

    int centre() const { return (head.left + head.right) / 2; }

    // The width is the face's, but it is centred on the head box. A face from column 40 to 60 has
    // 21 columns, so skin counts up to 10 columns from the head's centre, while hair counts
    // anywhere.
    bool is_hit(int x, int y) const {
        const bool in_face = std::abs(x - centre()) <= (face.right - face.left + 1) / 2;
        return is_hair(picture, x, y) ||
               (in_face && is_reddish_skin(picture.y.at(x, y), picture.u.at(x, y), picture.v.at(x, y)));
    }

    // The boundary that lies in `direction` from the centre.
    int find(int row, int direction) const {
        const RoiRect side{.top = row,
                           .bottom = row,
                           .left = direction == kLeftwards ? head.left : centre(),
                           .right = direction == kLeftwards ? centre() : head.right};
        const auto hit = [this](int x, int y) { return is_hit(x, y); };
        int boundary = kNoBoundary;
        // The bar rises to each accepted edge, so a later one has to be strictly stronger and the
        // first of equals stays. The edge test comes first and spares weaker pixels the window
        // count.
        int level = kHairBoundaryLevel;
        for_each_in_box(edges, side, [&](int x, int y) {
            if (edges.at(x, y) > level && count_in_window(edges, boundary_window(x, y, direction), hit) >= kMinHits) {
                level = edges.at(x, y);
                boundary = x;
            }
        });
        return boundary;
    }
};

// Walks from `anchor` by `step` rows. A row without a boundary is filled in, or else ends the walk.
void remove_jumps(std::span<int> outline, int anchor, int step, bool fills_gaps) {
    constexpr int kJump = 5;
    for (int y = anchor + step; y >= 0 && y < std::ssize(outline); y += step) {
        // Column 0 counts as missing just as `kNoBoundary` does.
        const bool missing = outline[y] <= 0;
        if (missing && !fills_gaps) {
            return;
        }
        // The row is compared with its neighbour after that one was repaired, so a whole run of
        // outliers is pulled back to the last good column. After 100, a 104 stays and a 105
        // becomes 100.
        if (missing || std::abs(outline[y] - outline[y - step]) >= kJump) {
            outline[y] = outline[y - step];
        }
    }
}

// The left outline is continued upwards and the right one downwards.
void smooth_outline(std::span<int> outline, int face_x, int direction) {
    std::optional<int> anchor;
    for (int y = 0; y < std::ssize(outline); ++y) {
        // The anchor is the found row closest to the face's side; of equals the topmost stays, as
        // the comparison is strict. With no row found, the outline is left as it is.
        if (outline[y] > 0 && (!anchor || std::abs(outline[y] - face_x) < std::abs(outline[*anchor] - face_x))) {
            anchor = y;
        }
    }
    if (anchor) {
        remove_jumps(outline, *anchor, -1, direction == kLeftwards);
        remove_jumps(outline, *anchor, 1, direction == kRightwards);
    }
}

}  // namespace

void roi_enhance_hair_120(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, int centre_lo,
                          int centre_hi) {
    roi_enhance_hair(picture, mask, edges, head, centre_lo, centre_hi, kDarkLevel);
}

void roi_enhance_hair_wide(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, RoiRect face) {
    const WideSearch search{picture, edges, head, face};
    for (int y = head.top; y >= 0 && y <= head.bottom; ++y) {
        const RowSpan hair{search.find(y, kLeftwards), search.find(y, kRightwards)};
        if (hair.first != kNoBoundary && hair.last != kNoBoundary) {
            fill_span(mask, y, hair, kForeground);
        }
    }
}

void roi_enhance_hair_smoothed(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, RoiRect face,
                               Scratch& scratch) {
    // Element 0 of an outline stands for row `head.top`, and the count stops at the mask's last
    // row.
    const int rows = std::min(head.bottom, mask.height - 1) - head.top + 1;
    if (head.top < 0 || rows <= 0) {
        return;
    }
    ScratchScope scope(scratch);
    const WideSearch search{picture, edges, head, face};
    const auto outline = [&](int face_x, int direction) {
        // The arrays belong to `scope`, which outlives the lambda, so the returned spans stay
        // valid until the function ends.
        const std::span<int> columns = scope.array<int>(rows);
        for (int row = 0; row < rows; ++row) {
            columns[row] = search.find(head.top + row, direction);
        }
        smooth_outline(columns, face_x, direction);
        return columns;
    };
    const std::span<int> lefts = outline(face.left, kLeftwards);
    const std::span<int> rights = outline(face.right, kRightwards);
    for (int row = 0; row < rows; ++row) {
        if (lefts[row] > 0) {
            fill_span(mask, head.top + row, {lefts[row], rights[row]}, kForeground);
        }
    }
}

void roi_hair_columns(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect band) {
    constexpr int kMinHits = 8;
    if (band.top < 0) {
        return;
    }
    band = clip_to_plane(band, mask);
    const auto hit = [picture](int x, int y) { return is_hair(picture, x, y); };
    for (int x = band.left; x <= band.right; ++x) {
        int level = kHairBoundaryLevel;
        // Starting below the band leaves a box without rows, so a column with no fitting edge is
        // not filled.
        int first_row = band.bottom + 1;
        for (int y = band.top; y <= band.bottom; ++y) {
            // Row 0 is judged by row 1, but a fill from it still starts at row 0.
            const int row = std::max(y, 1);
            // Six rows of five columns make 30 pixels, of which 8 have to be hair.
            const RoiRect below{.top = row, .bottom = row + 5, .left = x - 2, .right = x + 2};
            if (edges.at(x, row) > level && count_in_window(edges, below, hit) >= kMinHits) {
                level = edges.at(x, row);
                first_row = y;
            }
        }
        fill_box(mask, {.top = first_row, .bottom = band.bottom, .left = x, .right = x});
    }
}

void hair_edge_map_140(Plane mask, ConstPlane edges, ConstPlane luma, RoiRect head, RoiRect face) {
    HairLine{mask, edges, luma, 140, kEdgeLevel}.draw(head, face);
}

void hair_edge_map_120(Plane mask, ConstPlane edges, ConstPlane luma, RoiRect head, RoiRect face) {
    HairLine{mask, edges, luma, kDarkLevel, kEdgeLevel}.draw(head, face);
}

void hair_edge_trace(Plane mask, ConstPlane edges, RoiRect head, RoiRect face) {
    if (head.left < 0 || face.left < 0) {
        return;
    }
    // Every pixel is below this dark level, so any plane serves as the luma.
    const HairLine line{.mask = mask, .edges = edges, .luma = edges, .dark_level = 256, .edge_level = kEdgeLevel};
    const int middle = (face.left + face.right) / 2;
    if (const auto start = line.find_start({head.top, head.bottom, head.left, middle}, kRightwards)) {
        // The limit lies at least one column beyond the start, even when the start is in the
        // middle column itself.
        line.walk(*start, kRightwards, std::max(middle, start->x + 1));
    }
    if (const auto start = line.find_start({head.top, head.bottom, middle + 3, head.right}, kLeftwards)) {
        line.walk(*start, kLeftwards, middle - 1);
    }
}

}  // namespace cvdmft::blur
