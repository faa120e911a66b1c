// Runs of columns within one row of a mask.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// From the first to the last non-zero pixel among `columns` of row `y`.
inline RowSpan nonzero_span(ConstPlane mask, int y, RowSpan columns) {
    constexpr int kWord = sizeof(uint64_t);
    const uint8_t* const row = mask.row(y);
    const auto word_is_zero = [row](int x) {
        uint64_t word = 0;
        std::memcpy(&word, row + x, kWord);
        return word == 0;
    };

    RowSpan span = columns.within(0, mask.width - 1);
    while (!span.empty() && row[span.first] == 0) {
        span.first += span.length() >= kWord && word_is_zero(span.first) ? kWord : 1;
    }
    while (!span.empty() && row[span.last] == 0) {
        span.last -= span.length() >= kWord && word_is_zero(span.last - kWord + 1) ? kWord : 1;
    }
    return span.empty() ? RowSpan{} : span;
}

inline RowSpan nonzero_span(ConstPlane mask, int y) {
    return nonzero_span(mask, y, {0, mask.width - 1});
}

// Fills the part of `span` that lies on the plane.
inline void fill_span(Plane plane, int y, RowSpan span, uint8_t value) {
    const RowSpan visible = span.within(0, plane.width - 1);
    if (!visible.empty()) {
        std::fill_n(plane.row(y) + visible.first, visible.length(), value);
    }
}

}  // namespace cvdmft::blur
