/*
 * Tests the marker segmentation from its parts upwards. The distance transform and the watershed
 * are compared with slow, plain versions on many random planes, the marker building with depths
 * worked out by hand, and the whole chain with a box that a rough mask has to move onto. The last
 * test covers the text files that a run can leave behind for debugging.
 */
#include <cstdlib>
#include <map>
#include <set>

#include "blur/segmentation/distance_transform.h"
#include "blur/segmentation/head_fixtures.h"
#include "blur/segmentation/library/csv_dumps.h"
#include "blur/segmentation/library/guided_markers.h"
#include "blur/segmentation/marker_segment.h"
#include "blur/segmentation/watershed.h"
#include "support/temporary_folder.h"

namespace cvdmft::blur::head_test {
namespace {

using Labels = PlaneBuffer<int32_t>;

// The shortest way of straight and diagonal steps to any zero pixel.
float PlainDistance(ConstPlane mask, int x, int y) {
    // The start value exceeds any real way on these planes and stays if the mask has no zero
    // pixel. The result is then 8192, which the transform has to match as well.
    int shortest = 0x1FFFFFFF;
    for (int i = 0; i < mask.width * mask.height; ++i) {
        const int dx = std::abs(i % mask.width - x);
        const int dy = std::abs(i / mask.width - y);
        if (mask.data[i] == 0) {
            // The lengths are in units of 1/65536, about 1.369 for a diagonal step and 0.955 for a
            // straight one. For dx = 3 and dy = 1 that is one diagonal and two straight steps,
            // 89738 + 2 * 62587 = 214912, or about 3.28.
            shortest = std::min(shortest, 89738 * std::min(dx, dy) + 62587 * std::abs(dx - dy));
        }
    }
    return static_cast<float>(shortest) / 65536;
}

TEST(DistanceTransform, AgreesWithASearchOfAllZeroPixels) {
    std::mt19937 random(1);
    Scratch scratch;
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + round * 7 % 45;
        const int height = 1 + round % 17;
        // Round 5 is the mask without any zero pixel.
        const Image mask = round == 5 ? Image(width, height, 1) : RandomBlobs(width, height, random);
        PlaneBuffer<float> distance(width, height, -1);
        distance_transform(mask, distance, scratch);
        for (int i = 0; i < width * height; ++i) {
            ASSERT_EQ(distance.view().data[i], PlainDistance(mask, i % width, i / width)) << round << ", " << i;
        }
        EXPECT_EQ(plane_max_f32(distance.samples()), std::ranges::max(distance.samples()));
    }
    EXPECT_EQ(plane_max_f32({}), -9999);
    EXPECT_EQ(plane_max_u8({}), -9999);
}

// A multimap keeps equal keys in the order of their insertion.
Labels PlainWatershed(ConstTripletPlane image, Labels result) {
    // A view of the by-value argument: writing through it changes the result that is returned, not
    // the caller's labels.
    const MarkerMap labels = result;
    const int width = labels.width;
    const int count = width * labels.height;
    const auto difference = [&](int a, int b) {
        const Triplet p = image.data[a];
        const Triplet q = image.data[b];
        return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
    };
    for (int i = 0; i < count; ++i) {
        const bool in_frame = i < width || i >= count - width || i % width == 0 || i % width == width - 1;
        // The frame of -1 also keeps the neighbour indices inside the plane, since only pixels at
        // 0 are looked at further and queued. Negative markers in the interior count as
        // unlabelled.
        labels.data[i] = in_frame ? -1 : std::max(labels.data[i], 0);
    }
    std::multimap<int, int> queue;
    const auto push = [&](int priority, int pixel) {
        queue.emplace(priority, pixel);
        // The mark -2 keeps a pixel from being queued twice. It is neither 0 nor positive, so a
        // waiting pixel does not count as a region for its neighbours either.
        labels.data[pixel] = -2;
    };
    for (int i = 0; i < count; ++i) {
        // One more than the greatest possible difference, so it stands for having no labelled
        // neighbour.
        int priority = 256;
        for (const int j : {i - 1, i + 1, i - width, i + width}) {
            priority = labels.data[i] == 0 && labels.data[j] > 0 ? std::min(priority, difference(i, j)) : priority;
        }
        if (priority < 256) {
            push(priority, i);
        }
    }
    while (!queue.empty()) {
        // The first entry has the smallest difference and, among equals, has waited longest.
        const int i = queue.extract(queue.begin()).mapped();
        std::set<int> regions;
        for (const int j : {i - 1, i + 1, i - width, i + width}) {
            regions.insert(std::max(labels.data[j], 0));
        }
        regions.erase(0);
        // Zero, frame, ridge and waiting neighbours were all folded into 0 and erased. One
        // remaining region passes its label on; two or more meet here and leave a ridge of -1,
        // which does not spread.
        labels.data[i] = regions.size() == 1 ? *regions.begin() : -1;
        for (const int j : {i - 1, i + 1, i - width, i + width}) {
            if (labels.data[i] > 0 && labels.data[j] == 0) {
                push(difference(i, j), j);
            }
        }
    }
    return result;
}

// Few colours make many equal priorities, where only the order of service decides.
TEST(Watershed, AgreesWithAPlainFlood) {
    std::mt19937 random(2);
    Scratch scratch;
    for (unsigned round = 0; round < 100; ++round) {
        const int width = 1 + static_cast<int>(round * 7 % 30);
        const int height = 1 + static_cast<int>(round % 23);
        const auto image = RandomTriplets(width, height, round % 2 == 0 ? 2 : 255, round);
        Labels labels(width, height);
        for (int32_t& label : labels.view()) {
            // About one pixel in twelve gets a value from -2 to 3, so the input contains negative
            // markers too.
            label = random() % 12 == 0 ? static_cast<int>(random() % 6) - 2 : 0;
        }
        const Labels expected = PlainWatershed(image, labels);
        marker_watershed(image, labels, scratch);
        ASSERT_EQ(labels, expected) << round;
    }
}

// The depths are 1 to 5 and back to 1 steps of 0.955, so half the greatest is 2.39.
TEST(BuildMarkers, ProbabilityLiftsShallowPixels) {
    const Image mask = MaskOf({".#########."});
    // The shallowest pixels need 60 % of a peak of weight 0.5, or 20 % and all of one of weight 0.3.
    const Image strong = ImageOf({{100, 62, 21, 0, 0, 0, 0, 0, 19, 58, 0}});
    const Image weak = ImageOf({{50, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0}});
    const Image zeros(11, 1);
    Image sure(11, 1, 7);
    PlaneBuffer<float> distance(11, 1);
    Scratch scratch;

    build_markers(mask, {}, sure, distance, 0.5f, scratch);
    EXPECT_EQ(sure, MaskOf({"...#####..."}));
    build_markers(mask, zeros, sure, distance, 0.5f, scratch);
    // A map of zeros is not the same as no map: the whole mask becomes sure, where the call
    // without a map kept only columns 3 to 7.
    EXPECT_EQ(sure, mask);
    build_markers(mask, strong, sure, distance, 0.5f, scratch);
    // The lift is weight * greatest depth * share of the peak, 2.5 steps at most. Column 1 reaches
    // 0.955 * (1 + 0.62 * 2.5) = 2.44 and passes 2.39, while column 9 with 0.58 gets 2.34 and
    // fails.
    EXPECT_EQ(sure, MaskOf({".#######..."}));
    EXPECT_EQ(distance.at(0, 0), 0);
    EXPECT_NEAR(distance.at(1, 0), 0.955 * (1 + 0.62 * 2.5), 1e-3);

    // With one of its two maps missing, the dual form ignores the other one too.
    build_markers_dual(mask, {}, strong, sure, distance, 0.5f, scratch);
    EXPECT_EQ(sure, MaskOf({"...#####..."}));
    build_markers_dual(mask, weak, strong, sure, distance, 0.5f, scratch);
    // The weak map adds 0.08 * 1.5 steps at column 9, which brings it to 2.45 and over the limit.
    EXPECT_EQ(sure, MaskOf({".#######.#."}));
    EXPECT_NEAR(distance.at(9, 0), 0.955 * (1 + 0.58 * 2.5 + 0.08 * 1.5), 1e-3);

    // The box covers columns 4 to 6 and starts above the plane. Inside it pixels stay with a
    // probability of 0; outside, columns 3 and 7 are deep enough but drop out, while 1 and 2 have
    // a probability and stay.
    build_markers_boxed(mask, strong, {-1, 1, 4, 6}, sure, distance, 0.5f, scratch);
    EXPECT_EQ(sure, MaskOf({".##.###...."}));
}

TEST(MarkerSegment, MovesTheMaskOntoTheObjectButAtMostTenPixels) {
    const Image object = BoxMask(90, 70, {{20, 49, 30, 85}});
    const auto image = Interleaved({Image(90, 70), Image(90, 70), object});
    const Image rough = BoxMask(90, 70, {{16, 45, 25, 60}});
    Scratch scratch;
    Image mask = rough;
    marker_segment(mask, {}, image, kNoMarkerDump, scratch);
    // The boundary takes a pixel from one side or the other.
    EXPECT_NEAR(Extent(mask, 35).first, 30, 1);
    // The object goes on to column 85, but the rough mask ends at 60 and may move by ten at most.
    // Its other three edges are only 4 or 5 pixels off and can be reached.
    EXPECT_THAT(Extent(mask, 35).second, testing::AllOf(testing::Ge(52), testing::Le(70)));
    EXPECT_EQ(std::tuple(mask.at(42, 18), mask.at(42, 21), mask.at(42, 48), mask.at(42, 51)),
              std::tuple(0, 255, 255, 0));

    Image dual = rough;
    Image boxed = rough;
    // Neither call gets all the maps it can take, so both should give what the plain form gives.
    marker_segment_dual(dual, object, {}, image, kNoMarkerDump, scratch);
    marker_segment_boxed(boxed, {}, {}, image, kNoMarkerDump, scratch);
    EXPECT_EQ(dual, mask);
    EXPECT_EQ(boxed, mask);
}

TEST(MarkerSegment, KeepsEmptyAndFullMasksButForTheFrame) {
    Scratch scratch;
    for (const uint8_t value : {kBackground, kForeground}) {
        Image mask(9, 6, value);
        marker_segment(mask, RandomImage(9, 6, 1), RandomTriplets(9, 6, 255, 1), kNoMarkerDump, scratch);
        // Only the outermost ring of pixels is lost, whatever the probability map and the image
        // contain.
        EXPECT_EQ(mask, BoxMask(9, 6, {{1, 4, 1, 7}}, value));
    }
}

TEST(DebugDumps, HaveTheirFormats) {
    const test::TemporaryFolder folder;
    Scratch scratch;
    for (const int index : {0, 12}) {
        // On the second pass this shows that index 0 has written no file.
        EXPECT_TRUE(folder.IsEmpty());
        Image mask = MaskOf({"#............"});
        marker_segment(mask, {}, RandomTriplets(13, 1, 255, 1), index, scratch);
    }
    EXPECT_EQ(folder.Read("D:\\MarkerOri_12.csv"), "2,0,0,0,0,0,0,0,0,0,0,1,1\n");

    const Image bytes = ImageOf({{0, 255}, {7, 8}});
    const float floats[] = {-1.005f, 1e11f, 2e11f};
    write_u8_csv("bytes", bytes);
    write_rgb_csv("triplets", Interleaved({bytes, Image(2, 2, 1), Image(2, 2, 2)}));
    write_float_csv("floats", {floats, 3, 1});
    write_box_csv("box", {1, 2, -3, 4});
    // The folder does not exist; the call just has to return.
    write_box_csv("missing/box", {});
    EXPECT_EQ(folder.Read("bytes"), "0,255\n7,8\n");
    EXPECT_EQ(folder.Read("triplets"), "0,1,2,255,1,2\n7,1,2,8,1,2\n");
    // The float nearest to -1.005 lies slightly closer to zero, hence -1.00. The 1e11 is printed
    // as the float that stores it, and 2e11 comes out as 0.00.
    EXPECT_EQ(folder.Read("floats"), "-1.00,99999997952.00,0.00\n");
    EXPECT_EQ(folder.Read("box"), "Top,Bottom,Left,Right\n1,2,-3,4");
}

}  // namespace
}  // namespace cvdmft::blur::head_test
