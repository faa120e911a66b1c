/*
 * Runs label_largest_blobs on small drawn masks and compares the whole mask afterwards, since the
 * routine edits it in place. The cases cover ties, the cut at the middle, the limits on columns
 * and rows, and limits that lie off the plane.
 */
#include "blur/segmentation/largest_blobs.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(LargestBlobs, KeepsOneBlobOnEachSideOfTheMiddle) {
    struct Case {
        const char* what;
        Image mask;
        int left, right, last_row;
        Image expected;
    };
    const Case cases[] = {
        {"the first of equals, and no diagonal joins", MaskOf({"........", ".#.#.#..", "......##", "........"}), 0, 7,
         3, MaskOf({"........", ".#......", "......##", "........"})},
        {"a blob is cut at the middle", MaskOf({"........", "...#####", "##......", "##......"}), 0, 7, 3,
         MaskOf({"........", "....####", "##......", "##......"})},
        {"the right flood may take the middle", MaskOf({"##....", "...#..", "..##..", "......"}), 0, 5, 3,
         MaskOf({"##....", "...#..", "..##..", "......"})},
        {"floods pass the columns and reach the last row, seeds do not",
         MaskOf({"........", "###.....", "..#.####", "..#....."}), 2, 5, 2,
         MaskOf({"........", ".##.....", "..#.....", "........"})},
        {"no last row", MaskOf({"#.#.#."}), 0, 5, -1, MaskOf({"#.#.#."})},
        {"no seed rows", MaskOf({"#.#.#."}), 0, 5, 0, MaskOf({"......"})},
        {"254 is no blob", ImageOf({{254, 254, 255, 0}}), 0, 9, 5, MaskOf({"..#."})},
    };
    Scratch scratch;
    // The case is copied because the call overwrites its mask. In the fourth case the run of four
    // in row 2 vanishes, as the last row gives no seeds, while the left blob still grows down into
    // that row.
    for (Case c : cases) {
        label_largest_blobs(c.mask, c.left, c.right, c.last_row, scratch);
        EXPECT_EQ(c.mask, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace cvdmft::blur
