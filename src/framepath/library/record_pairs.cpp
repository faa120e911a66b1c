/*
 * Filters a flat list of records, read as before-and-after pairs, down to the pairs that show a
 * wanted change.
 */
#include "framepath/library/record_pairs.h"

namespace cvdmft {

size_t SelectChangedRecordPairs(std::span<const PairedRecord> records, std::span<PairedRecord> selected, uint32_t kind,
                                uint32_t first, uint32_t second) {
    size_t count = 0;
    // An odd record at the end is ignored, and a pair is never split: five free slots take two
    // pairs.
    for (size_t index = 0; index + 1 < records.size() && count + 1 < selected.size(); index += 2) {
        const PairedRecord& before = records[index];
        const PairedRecord& after = records[index + 1];
        const bool changed =
            before.first != after.first || before.second != after.second || before.third != after.third;
        // Only two zeros switch the filter off; with 0 and 7 the later record must hold exactly 0
        // and 7.
        const bool wanted = (first == 0 && second == 0) || (after.first == first && after.second == second);
        if (before.kind == kind && changed && wanted) {
            selected[count++] = before;
            selected[count++] = after;
        }
    }
    return count;
}

}  // namespace cvdmft
