#include "blur/segmentation/library/person_superpixels.h"

#include <gmock/gmock.h>

#include "support/native_trace.h"
#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

constexpr RoiRect kFace{40, 89, 60, 109};
constexpr Yuv kSkin{150, 110, 150};

// A person of whole 10 x 10 cells before a blue wall, with one cell of skin colour apart from the face.
struct Scene {
    explicit Scene(Yuv cheek = kSkin) {
        picture.Fill(60, 20, 50, 20, {30, 126, 130});
        picture.Fill(60, 40, 50, 50, kSkin);
        picture.Fill(70, 50, 10, 10, {60, 128, 128});
        picture.Fill(60, 80, 10, 10, cheek);
        picture.Fill(40, 90, 90, 50, {90, 100, 100});
        picture.Fill(130, 50, 10, 10, kSkin);
        superpixel_cluster(picture, superpixels(), {160, 140, 16, 14}, scratch);
    }

    Superpixels superpixels() { return {labels, records}; }

    Image SelectedCells() {
        Image cells(16, 14);
        for_each_labelled(superpixels(), [&](int x, int y, const SuperpixelRec& record) {
            if (x % 10 == 5 && y % 10 == 5 && record.selected) {
                cells.at(x / 10, y / 10) = 255;
            }
        });
        return cells;
    }

    YuvPicture picture{160, 140, {200, 170, 110}};
    PlaneBuffer<int32_t> labels{160, 140};
    std::vector<SuperpixelRec> records{16 * 14};
    Scratch scratch;
};

TEST(PersonSuperpixels, SelectsSkinEyesHairAndBody) {
    Scene scene;
    scene.records[0].selected = true;
    const TraceCapture trace;
    person_superpixels(scene.picture, scene.superpixels(), kFace, scene.scratch);
    Image expected(16, 14);
    FillRectangle(expected, 6, 2, 5, 7, 255);
    FillRectangle(expected, 4, 9, 9, 5, 255);
    EXPECT_EQ(scene.SelectedCells(), expected);
    EXPECT_THAT(trace.lines, testing::ElementsAre("[Face] YUV : 150 110 150\n"));
}

TEST(PersonSuperpixels, ANarrowOrMissingFaceWritesNoFlagAndNoBoxOverruns) {
    Scene scene;
    scene.records[0].selected = true;
    person_superpixels(scene.picture, scene.superpixels(), {40, 89, 60, 79}, scene.scratch);
    person_superpixels(scene.picture, scene.superpixels(), {-1, 89, 60, 109}, scene.scratch);
    face_superpixels_tracked(scene.picture, scene.superpixels(), {}, {}, scene.scratch);
    EXPECT_EQ(std::ranges::count(scene.records, true, &SuperpixelRec::selected), 1);
    for (const RoiRect face : {RoiRect{0, 30, 0, 30}, {100, 300, -50, 400}, {10, 50, 200, 260}, {200, 0, 0, 50}}) {
        person_superpixels(scene.picture, scene.superpixels(), face, scene.scratch);
        face_superpixels_tracked(scene.picture, scene.superpixels(), scene.superpixels(), face, scene.scratch);
    }
}

// The cheek's colour drifts too far to be taken for skin, but not too far from what it was.
TEST(PersonSuperpixels, TrackingCarriesADriftingPatchAlong) {
    const RoiRect face{52, 89, 60, 109};
    Scene first({150, 106, 150});
    face_superpixels_tracked(first.picture, first.superpixels(), {}, face, first.scratch);
    Image expected(16, 14);
    FillRectangle(expected, 6, 4, 5, 5, 255);
    EXPECT_EQ(first.SelectedCells(), expected);
    EXPECT_EQ(first.picture.at(80, 60), (Yuv{255, 0, 0}));
    EXPECT_EQ(first.picture.at(45, 16), (Yuv{255, 255, 255}));
    EXPECT_EQ(first.picture.at(109, 40), (Yuv{255, 255, 128}));

    Scene untracked({150, 102, 150});
    face_superpixels_tracked(untracked.picture, untracked.superpixels(), {}, face, untracked.scratch);
    EXPECT_FALSE(untracked.superpixels().at(65, 85)->selected);

    Scene tracked({150, 102, 150});
    face_superpixels_tracked(tracked.picture, tracked.superpixels(), first.superpixels(), face, tracked.scratch);
    EXPECT_EQ(tracked.SelectedCells(), expected);
    EXPECT_EQ(tracked.superpixels().at(65, 85)->counter, 1);
}

}  // namespace
}  // namespace cvdmft::blur
