// Division by a pixel count as a multiplication and a shift. The quotient is exact only for powers of two;
// the tuning of the stages has grown around that rounding.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace cvdmft::blur {

struct Reciprocal {
    uint32_t multiplier = 0;
    uint32_t shift = 0;

    constexpr uint32_t divide(uint32_t sum) const { return (sum * multiplier) >> shift; }
};

inline constexpr uint32_t kMaxRecipCount = 5000;
using RecipTable = std::array<Reciprocal, kMaxRecipCount + 1>;

constexpr RecipTable init_recip_table() {
    RecipTable table{};
    for (uint32_t count = 1; count <= kMaxRecipCount; ++count) {
        table[count] = std::has_single_bit(count) ? Reciprocal{1, static_cast<uint32_t>(std::countr_zero(count))}
                                                  : Reciprocal{32768 / count + 1, 15};
    }
    return table;
}

extern const RecipTable recip_table;

}  // namespace cvdmft::blur
