#include "util/frame_metadata.h"

#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using FrameMetadataTest = UnitTest;

// Catches an endless walk over an item of size 0 and a read behind the buffer; and an IR frame taken for a colour
// one because its item's size overstates what is left, or leaves out the flags that the buffer still holds.
TEST_F(FrameMetadataTest, TrustsNoSize) {
    constexpr FrameIllumination kFound{2, 9};
    constexpr FrameIllumination kFlagsOnly{2, 0};
    const struct {
        const char* name;
        std::vector<uint32_t> words;
        size_t bytesCut;
        std::optional<FrameIllumination> expected;
    } cases[] = {
        {"alone", {6, 16, 2, 9}, 0, kFound},
        {"after others", {1, 8, 3, 12, 0, 6, 16, 2, 9}, 0, kFound},
        {"the first of two", {6, 16, 2, 9, 6, 16, 1, 0}, 0, kFound},
        {"a longer item", {6, 20, 2, 9, 7}, 0, kFound},
        {"nothing", {}, 0, {}},
        {"half a header", {6}, 0, {}},
        {"no such item", {1, 8, 3, 8}, 0, {}},
        {"behind an item of size 0", {1, 8, 3, 0, 6, 16, 2, 9}, 0, {}},
        {"behind an item smaller than its header", {1, 4, 6, 16, 2, 9}, 0, {}},
        {"behind a size that wraps around", {1, 0xFFFFFFF8, 6, 16, 2, 9}, 0, {}},
        {"without its reserved word", {6, 12, 2, 9}, 0, kFlagsOnly},
        {"of size 0 at the start", {6, 0, 2, 9}, 0, {}},
        {"of size 0 after others", {1, 8, 6, 0, 2, 9}, 0, kFlagsOnly},
        {"a size that leaves out its flags", {6, 8, 2, 9}, 0, kFlagsOnly},
        {"a size smaller than its header", {6, 4, 2, 9}, 0, kFlagsOnly},
        {"a size overstated", {6, 0xFFFFFFFF, 2, 9}, 0, kFound},
        {"a size overstated after others", {1, 8, 6, 64, 2, 9}, 0, kFound},
        {"cut short in its reserved word", {1, 8, 6, 16, 2, 9}, 1, kFlagsOnly},
        {"cut short behind its flags", {1, 8, 6, 16, 2}, 0, kFlagsOnly},
        {"cut short in its flags", {1, 8, 6, 16, 2}, 1, {}},
        {"cut short in its header", {1, 8, 6, 16}, 1, {}},
    };
    for (const auto& [name, words, bytesCut, expected] : cases) {
        const std::span bytes(reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4 - bytesCut);
        EXPECT_EQ(FindIlluminationItem(bytes, MetadataTrace::EveryItem), expected) << name;
    }
}

// Catches a flag that is left over from the frame before.
TEST_F(FrameMetadataTest, ASampleWithoutMetadataIsUnlit) {
    uint32_t flags = 0;
    EXPECT_EQ(GetFrameIlluminationFromSample(*MakeSample({.bytes = {0}, .illumination = 2}), flags), S_OK);
    EXPECT_EQ(flags, 2u);
    EXPECT_EQ(GetFrameIlluminationFromSample(*MakeSample({.bytes = {0}, .illumination = std::nullopt}), flags),
              MF_E_ATTRIBUTENOTFOUND);
    EXPECT_EQ(flags, 0u);
}

}  // namespace
}  // namespace cvdmft::test
