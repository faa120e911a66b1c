#include "blur/imaging/library/row_spans.h"

#include <cstdlib>
#include <optional>

#include "blur/imaging/head_region.h"
#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/row_span.h"

namespace cvdmft::blur {
namespace {

constexpr int kSolidLevel = 200;
constexpr int kGapLevel = 100;
constexpr int kGapColourDistance = 100;

int middle_column(const HeadRegion& head) {
    return (head.box.left + 1 + head.box.right) / 2;
}

template <typename IsGap>
std::optional<int> farthest_solid(const uint8_t* row, const HeadRegion& head, int step, IsGap is_gap) {
    const int middle = middle_column(head);
    std::optional<int> farthest;
    int gap = 0;
    for (int x = middle; x >= head.box.left && x <= head.box.right && gap <= head.half_width / 2; x += step) {
        if (row[x] >= kSolidLevel && gap < std::abs(x - middle) / 4) {
            farthest = x;
            gap = 0;
        } else if (row[x] < kGapLevel && is_gap(x)) {
            ++gap;
        }
    }
    return farthest;
}

template <typename IsGap>
RowSpan solid_span(const uint8_t* row, const HeadRegion& head, IsGap is_gap) {
    const std::optional<int> left = farthest_solid(row, head, -1, is_gap);
    const std::optional<int> right = farthest_solid(row, head, 1, is_gap);
    return left && right ? RowSpan{*left, *right} : RowSpan{};
}

}  // namespace

void fill_row_spans(ConstPlane source, Plane destination) {
    for (int y = 0; y < source.height; ++y) {
        fill_span(destination, y, foreground_span(source.row(y), {0, source.width - 1}), kForeground);
    }
}

void face_box_span(RoiRect face, Plane mask, Plane source) {
    if (head_region(face, mask).box.top < mask.height) {
        face_box_mask(face, mask, source);
    }
}

void head_row_extend(RoiRect face, Plane mask, Plane source, ConstPlane gate) {
    const HeadRegion head = head_region(face, mask);
    clear_if_face_is_small(source, head);
    for (int y = head.box.top; y <= std::min(face.bottom + head.half_width / 4, head.box.bottom); ++y) {
        const auto is_gap = [=](int x) { return gate.at(x, y) < kGapLevel; };
        fill_span(mask, y, solid_span(mask.row(y), head, is_gap), kForeground);
    }
}

void head_row_extend_colour(RoiRect face, Plane mask, Plane source, ConstPlane gate, ConstYuvPlanes picture) {
    const HeadRegion head = head_region(face, mask);
    clear_if_face_is_small(source, head);
    for (int y = head.box.top; y <= std::min(face.bottom + head.margin, head.box.bottom); ++y) {
        const auto is_gap = [&](int x) {
            const auto step = [&](ConstPlane plane) {
                return abs_difference(plane.at(x, y), plane.at(middle_column(head), y));
            };
            return gate.at(x, y) < kGapLevel &&
                   step(picture.y) + 4 * (step(picture.u) + step(picture.v)) >= kGapColourDistance;
        };
        keep_only_span(mask, y, solid_span(mask.row(y), head, is_gap));
    }
}

}  // namespace cvdmft::blur
