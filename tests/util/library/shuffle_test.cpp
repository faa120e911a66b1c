#include "util/library/shuffle.h"

#include <gmock/gmock.h>

namespace cvdmft::test {
namespace {

using testing::UnorderedElementsAreArray;

// Catches an entry that is lost, and an index of -1 for an empty list.
TEST(ShuffleEntries, KeepsEveryEntry) {
    for (const std::vector<int>& before : {std::vector<int>{}, {1}, {1, 2, 3, 4, 5}}) {
        std::vector<int> entries = before;
        ShuffleEntries(entries);
        EXPECT_THAT(entries, UnorderedElementsAreArray(before));
    }
}

}  // namespace
}  // namespace cvdmft::test
