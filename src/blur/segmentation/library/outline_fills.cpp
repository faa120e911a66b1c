#include "blur/segmentation/library/outline_fills.h"

#include <string>

#include "blur/segmentation/curve_drawing.h"
#include "blur/segmentation/debug_dump.h"

namespace cvdmft::blur {

void draw_curve_filled(const point_list& list, Plane mask, Scratch& scratch) {
    if (list.n > 0) {
        draw_curve(list, mask, 0, scratch);
    }
}

void fill_curve_into(const point_list& list, Plane mask, Scratch& scratch) {
    fill_curve_stretch_into(list, mask, 0, scratch);
}

void fill_curve_stretch_into(const point_list& list, Plane mask, int stretch, Scratch& scratch) {
    ScratchScope scope(scratch);
    fill_stretched_spans(curve_spans(list, mask.width, mask.height, scope), mask, stretch);
}

void stretch_mask_rows(Plane mask, int stretch, Scratch& scratch) {
    constexpr uint8_t kSolid = 200;
    ScratchScope scope(scratch);
    const std::span<RowSpan> spans = scope.array<RowSpan>(static_cast<size_t>(mask.height));
    for (int y = 0; y < mask.height; ++y) {
        RowSpan span;
        for (int x = 0; x < mask.width; ++x) {
            if (mask.at(x, y) > kSolid) {
                span.include(x);
            }
        }
        if (!span.empty()) {
            std::fill_n(mask.row(y), mask.width, kBackground);
        }
        spans[static_cast<size_t>(y)] = span;
    }
    fill_stretched_spans(spans, mask, stretch);
}

void dump_curve(const point_list& list, YuvPlanes picture) {
    if (list.n == 0) {
        return;
    }
    std::string text = std::to_string(list.n) + '\n';
    for (const Position point : list.curve()) {
        text += std::to_string(point.x) + ' ' + std::to_string(point.y) + '\n';
    }
    write_text_file("D:\\curve.txt", text);
    rasterise_curve(list, picture.y.width, picture.y.height, [picture](int x, int y) {
        picture.y.at(x, y) = 255;
        picture.u.at(x, y) = picture.v.at(x, y) = 0;
    });
}

}  // namespace cvdmft::blur
