/*
 * Clusters small pictures, mostly rows of flat 5 x 5 tiles in which each tile should become one
 * superpixel, and checks the later stages on the result. The Clustering fixture owns the label
 * plane, the grid and the records, and lends them to each call, so a stage sees what the stages
 * before it wrote. The cluster pass has to come first, as it fills the labels and records that
 * connecting, merging, masking and painting read.
 */
#include "blur/segmentation/library/superpixels.h"

#include <gmock/gmock.h>

#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

using testing::ElementsAre;

// Runs the clustering as it is constructed. The order of the fields matters: the grid is built
// from the size of the labels and the records from the grid's cell count, and members are
// initialised in the order of their declaration.
struct Clustering {
    Clustering(const YuvPicture& picture, int across, int down)
        : labels(picture.y.view().width, picture.y.view().height),
          grid(labels.view().width, labels.view().height, across, down),
          records(grid.cell_count()) {
        superpixel_cluster(picture, *this, grid, scratch);
    }

    // Lets the fixture be passed wherever the functions expect Superpixels. Changes that they
    // make, such as merged labels, show up in this object's own members, so it has to outlive the
    // call.
    operator Superpixels() { return {labels, records}; }

    std::vector<int32_t> Neighbours(int label) const {
        const std::span list = records[label].neighbour_list();
        return {list.begin(), list.end()};
    }

    Scratch scratch;
    PlaneBuffer<int32_t> labels;
    SuperpixelGrid grid;
    std::vector<SuperpixelRec> records;
};

// A grey picture of one row of 5 x 5 tiles.
YuvPicture Tiles(std::initializer_list<int> lumas) {
    YuvPicture picture(5 * static_cast<int>(lumas.size()), 5);
    int left = 0;
    for (const int luma : lumas) {
        // The exchange hands over the old left edge and moves it on by one tile.
        picture.Fill(std::exchange(left, left + 5), 0, 5, 5, {luma, 128, 128});
    }
    return picture;
}

TEST(Superpixels, FollowAColourEdgeAndAbsorbIslands) {
    YuvPicture picture = Tiles({20, 200, 100});
    picture.Fill(5, 0, 1, 5, {20, 128, 128});
    picture.y.at(1, 2) = 200;
    Clustering clustering(picture, 3, 1);
    EXPECT_EQ(clustering.labels.at(1, 2), 0);
    const SuperpixelRec& first = clustering.records[0];
    EXPECT_EQ(first.box, (RoiRect{0, 4, 0, 5}));
    EXPECT_EQ(first.pixel_count, 30);
    // The tile is 25 pixels, and the recoloured column 5 adds 5. With the absorbed island of 200
    // the mean is (29 * 20 + 200) / 30 = 26, and the centre's x of 2.5 is cut to 2.
    EXPECT_EQ(first.mean, (Yuv{26, 128, 128}));
    EXPECT_EQ(std::pair(first.centre.x, first.centre.y), std::pair(2, 2));
    EXPECT_THAT(clustering.Neighbours(1), ElementsAre(0, 2));
    EXPECT_EQ(superpixel_connect(clustering, picture, clustering.scratch), 3);
}

// Ten columns in six cells of one column leave three columns that no cell covers.
TEST(Superpixels, PixelsWithoutACellStillCountAsASegment) {
    const YuvPicture picture(10, 5, {90, 128, 128});
    Clustering clustering(picture, 6, 1);
    EXPECT_EQ(clustering.labels.at(6, 4), 6);
    EXPECT_EQ(clustering.labels.at(7, 0), kNoSuperpixel);
    // Seven labels, 0 to 6, and the unlabelled columns 7 to 9 as one more segment make 8.
    EXPECT_EQ(superpixel_connect(clustering, picture, clustering.scratch), 8);
}

TEST(Superpixels, AFragmentJoinsTheNeighbourOfItsColour) {
    YuvPicture picture = Tiles({20, 100, 200});
    Clustering clustering(picture, 3, 1);
    // Both fragments are planted after the clustering and touch superpixels of luma 20 and 100,
    // whose midpoint is 60. The 59 is 39 from 20 and 41 from 100, so it joins label 0, although it
    // lies in the tile of label 1; the 61 goes the other way.
    clustering.labels.at(5, 2) = 2;
    picture.y.at(5, 2) = 59;
    clustering.labels.at(4, 4) = 2;
    picture.y.at(4, 4) = 61;
    superpixel_connect(clustering, picture, clustering.scratch);
    EXPECT_EQ(clustering.labels.at(5, 2), 0);
    EXPECT_EQ(clustering.labels.at(4, 4), 1);
}

TEST(Superpixels, TheEdgeAwareListHoldsTheSideNeighboursAndTheirCosts) {
    const YuvPicture picture(15, 15, {90, 128, 128});
    YuvPicture edges(15, 15, {1, 2, 3});
    edges.y.at(10, 7) = 50;
    Clustering clustering(picture, 3, 3);
    superpixel_cluster_edges(picture, edges, clustering, clustering.grid, clustering.scratch);
    // The order is above, below, left, right, with missing sides left out and diagonal neighbours
    // not listed. The costs use the same positions, so index 2 belongs to label 3 and index 3 to
    // label 5.
    EXPECT_THAT(clustering.Neighbours(4), ElementsAre(1, 7, 3, 5));
    EXPECT_THAT(clustering.Neighbours(0), ElementsAre(3, 1));
    EXPECT_EQ(clustering.records[4].edge_costs[2], 21);
    // The raised pixel lies in the first column of tile 5, right at the border with tile 4. Going
    // from 1 to 50 it adds 49 to the 21 that the undisturbed border costs.
    EXPECT_EQ(clustering.records[4].edge_costs[3], 70);
}

TEST(Superpixels, MergingFollowsChainsAndStopsAtAStrongStep) {
    Clustering clustering(Tiles({10, 20, 30, 200, 210}), 5, 1);
    superpixel_merge(clustering, clustering.scratch);
    for (int tile = 0; tile < 5; ++tile) {
        // Tile 2 ends up with label 0 though it is 20 away from tile 0, because each step on the
        // way is only 10. The step from 30 to 200 is not crossed, so tiles 3 and 4 form a group of
        // their own.
        EXPECT_EQ(clustering.labels.at(5 * tile + 2, 2), tile < 3 ? 0 : 3) << tile;
    }
}

TEST(Superpixels, MasksComeFromFlagsGrowthAndVotes) {
    const YuvPicture picture = Tiles({20, 60, 200});
    Clustering clustering(picture, 3, 1);
    const auto columns = [](int left, int width, uint8_t elsewhere) {
        Image mask(15, 5, elsewhere);
        FillRectangle(mask, left, 0, width, 5, 255);
        return mask;
    };
    clustering.records[0].selected = true;
    Image mask(15, 5, 7);
    superpixel_flag_mask(mask, clustering);
    // Only pixels of selected superpixels are written; the 7 elsewhere shows that the rest is left
    // alone.
    EXPECT_EQ(mask, columns(0, 5, 7));

    Image cost(15, 5, 9);
    FillRectangle(cost, 8, 0, 1, 5, 10);
    superpixel_grow(mask, picture, cost, clustering.records, clustering.scratch);
    // The growth passes a cost of 9 and stops at the 10 in column 8, in the middle of a tile, so
    // it works by pixels and not by whole superpixels.
    EXPECT_EQ(mask, columns(0, 8, 7));

    superpixel_vote_mask(clustering, picture, columns(3, 8, 199), mask);
    // Columns 3 to 10 vote, which is two of five columns in tile 0, all of tile 1 and one of tile
    // 2. Only tile 1 wins; 199 does not count as a vote, and the losers are set to 0.
    EXPECT_EQ(mask, columns(5, 5, 0));
}

TEST(Superpixels, Renderings) {
    YuvPicture picture(10, 3, {50, 120, 200});
    picture.Fill(5, 0, 5, 3, {150, 10, 130});
    Clustering clustering(picture, 2, 1);
    Image boundaries(10, 3, 7);
    superpixel_boundary_map(boundaries, clustering.labels);
    EXPECT_EQ(boundaries, MaskOf({"....##....", "....##....", "....##...."}));
    superpixel_paint_means(picture, clustering);
    superpixel_draw_boundaries(picture, clustering.labels);
    // The chroma's distance from 128 is doubled and the result clamped: 120 becomes 128 - 16 =
    // 112, and 200 would be 272 and becomes 255. Pixels on either side of a boundary are then
    // painted black.
    EXPECT_EQ(picture.at(3, 1), (Yuv{50, 112, 255}));
    EXPECT_EQ(picture.at(4, 1), (Yuv{0, 128, 128}));
    EXPECT_EQ(picture.at(6, 1), (Yuv{150, 0, 132}));
}

// Many of these grids leave pixels without a cell; the sanitizer catches a record looked up for them.
TEST(Superpixels, NoiseOnAnyGridKeepsTheRecordsConsistent) {
    int unlabelled = 0;
    for (int cells = 1; cells <= 23; ++cells) {
        YuvPicture picture(29, 23, {0, 128, 128});
        picture.y = RandomImage(29, 23, cells);
        Clustering clustering(picture, cells, cells);
        for (int label = 0; label < clustering.grid.cell_count(); ++label) {
            // This has to be compared before the merge below, which changes labels.
            ASSERT_EQ(clustering.records[label].pixel_count, std::ranges::count(clustering.labels.samples(), label));
        }
        unlabelled += std::ranges::count(clustering.labels.samples(), kNoSuperpixel);
        Image mask = picture.y;
        superpixel_vote_mask(clustering, picture, picture.y, mask);
        superpixel_flag_mask(mask, clustering);
        superpixel_merge(clustering, clustering.scratch);
        superpixel_cluster_edges(picture, picture, clustering, clustering.grid, clustering.scratch);
        superpixel_merge(clustering, clustering.scratch);
        superpixel_paint_means(picture, clustering);
    }
    // Guards the test itself: without unlabelled pixels the loop would not exercise the case it is
    // for.
    EXPECT_GT(unlabelled, 0);
    EXPECT_EQ(Clustering(YuvPicture(4, 4), 5, 0).grid.cell_count(), 0);
}

}  // namespace
}  // namespace cvdmft::blur
