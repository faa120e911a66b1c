#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace cvdmft {

struct PairedRecord {
    uint32_t kind = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    std::array<uint32_t, 3> other{};  // Copied, but not compared.
    uint64_t third = 0;

    bool operator==(const PairedRecord&) const = default;
};
static_assert(sizeof(PairedRecord) == 32);

// Copies, as far as whole pairs fit, each pair of records that begins with one of this kind and whose two records
// differ. Unless `first` and `second` are both 0, the pair's later record must hold them. Gives the number of
// records copied.
size_t SelectChangedRecordPairs(std::span<const PairedRecord> records, std::span<PairedRecord> selected, uint32_t kind,
                                uint32_t first, uint32_t second);

}  // namespace cvdmft
