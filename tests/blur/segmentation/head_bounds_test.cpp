/*
 * Chains the head segmentation routines over shared masks, feeding them random boxes and extreme
 * tuning values. Each call may change the planes that later calls read, so the routines also meet
 * masks in unusual states. Apart from two bounds on returned values, the results are not compared
 * with anything.
 */
#include <gtest/gtest.h>

#include <limits>

#include "blur/segmentation/body_contour.h"
#include "blur/segmentation/hair_edge_map.h"
#include "blur/segmentation/hair_enhance.h"
#include "blur/segmentation/head_edges.h"
#include "blur/segmentation/head_foreground.h"
#include "blur/segmentation/head_scene.h"
#include "blur/segmentation/head_skin_fill.h"
#include "blur/segmentation/largest_blobs.h"
#include "blur/segmentation/mask_shaping.h"
#include "blur/segmentation/mask_update.h"
#include "support/native_trace.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// The sanitizers catch a box or a tuning value that takes a routine off its planes or out of range.
TEST(HeadBounds, AnyBoxAndTuningValueIsSafe) {
    // One Scratch serves all 300 scenes, so a routine cannot count on finding it fresh.
    Scratch scratch;
    const TraceCapture trace;
    for (unsigned seed = 0; seed < 300; ++seed) {
        HeadScene scene(seed);
        const YuvImage picture{scene.Patches(0, 140), scene.Patches(120, 132), scene.Patches(124, 140)};
        const Image map = scene.Patches(0, 255);
        RoiRect head = scene.WildBox(), face = scene.WildBox();
        // Odd seeds use the largest int and even seeds the smallest, to expose overflow in either
        // direction.
        const int tuning = seed % 2 != 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        Image mask = scene.Mask(50), other = mask;
        int flag = 0;

        hair_edge_map(mask, map, picture.y, head, face, 120, 10);
        label_largest_blobs(other, head.left, head.right, face.top, scratch);
        roi_enhance_head(map, picture, mask, head, tuning);
        roi_hair_edge(mask, other, head, face);
        roi_enhance_hair(picture, mask, map, head, face.left, face.right, 120);
        fg_mask_update(mask, map, picture.y, head, scene.Between(-1, 1), scratch);
        // -1 - tuning turns either limit into the other, whereas -tuning would overflow for the
        // smallest int.
        head_skin_fill(mask, picture, head, 64, face, {tuning, -1 - tuning, tuning});
        fill_ellipse(mask, head, 1.2f, 2.2f);
        rgb_sobel_y(picture, other, widen_head_box(head, face, scene.width), scratch);
        find_head_contour(map, picture.y, map, other, tuning, tuning, face, scratch);
        EXPECT_LE(ellipse_coverage(mask, face, 1.0f, 1.3f), 1.0f);
        // Luma is requested up to 140, so no mean may exceed it; the -1 for an empty area passes
        // too.
        EXPECT_LE(mean_brightness(picture.y, head, face), 140);
        find_head_fg(mask, other, head, face, flag, scratch);
    }
}

}  // namespace
}  // namespace cvdmft::blur
