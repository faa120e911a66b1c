#include "blur/imaging/scratch.h"

#include <gtest/gtest.h>

#include "support/planes.h"

namespace cvdmft::blur {
namespace {

// Catches a callee's temporary landing on its caller's, and a block that is not reused for the next frame.
TEST(Scratch, NestedScopesGetTheirOwnBlocksAndReuseThem) {
    Scratch scratch;
    ScratchScope outer(scratch);
    const Plane kept = outer.filled_plane(4, 4, 7);

    const uint8_t* first = ScratchScope(scratch).filled_plane(64, 64, 1).data;
    const uint8_t* second = ScratchScope(scratch).filled_plane(8, 8, 2).data;

    EXPECT_EQ(first, second);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), 7), 16);
}

}  // namespace
}  // namespace cvdmft::blur
