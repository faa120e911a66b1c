// The face thread and what follows its faces, through the DLL.
#include <cstring>

#include "device/roi_record.h"
#include "host/face_stand_ins.h"
#include "support/footprint.h"
#include "support/system_test.h"

namespace cvdmft {

// GoogleTest finds this through the namespace of the type it prints, so it has to stay in cvdmft
// and outside the test namespaces. Mismatched regions then appear as named edges in a failure
// message.
void PrintTo(const RoiRecord& region, std::ostream* stream) {
    *stream << "top " << region.top << " left " << region.left << " bottom " << region.bottom << " right "
            << region.right << " auto " << region.autoControls;
}

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A face lists left, top, right, bottom, while a region record lists top, left, bottom, right. The
// same square therefore reads 200, 100, 300, 200 here and 100, 200, 200, 300 below.
constexpr FaceBox kFace{200, 100, 300, 200};
constexpr RoiRecord kFaceRegion{100, 200, 200, 300, kRoiAutoExposure};
// The last row and column of 640 by 480 with three controls steered, which is what is sent when a
// face is let go.
constexpr RoiRecord kWholeFrame{0, 0, 479, 639, 0x0D};

// With this profile a face steers the exposure alone and the picture is not reframed, unlike the
// "tracking" camera of other tests.
CameraModel ExposureCamera() {
    return NamedCamera("plain").WithProfile(KESTRA_JAPAN_CLASS);
}

// Faces are handed in with each frame, and a thread of the transform searches them while the frame
// itself goes on. The tests therefore need to know when that thread is done: a trace line it
// writes is counted, and Pass waits for the count to rise. Search repeats Pass until a frame was
// really searched, since many are skipped.
class FaceTest : public SystemTest {
protected:
    FaceTest() {
        // The listener holds its own share of the counter, so a line that arrives late still finds
        // it alive. The counter is atomic because lines come from other threads.
        trace.Listen([passes = m_passes](const std::string& line) {
            *passes += line.find("pOutPin->m_bIsProcessed 0") != std::string::npos ? 1 : 0;
        });
    }

    void TearDown() override {
        SystemTest::TearDown();
        // Checked after the base class has shut everything down, when no runtime object may be
        // left.
        EXPECT_EQ(LiveRuntimeObjects(), 0);
    }

    void Begin(CameraModel model, const VideoType& type = Yuy2()) {
        Open(std::move(model));
        Start(type);
        frame = SceneFrame();
        // Drops the writes made by opening and starting, so tests see what faces cause.
        camera().ClearRecord();
    }

    // Sends a frame and lets a face thread finish with it.
    Frame Pass(std::vector<FaceBox> faces, DWORD stream = 0) {
        frame.faces = std::move(faces);
        // Read before the frame is sent. A quick thread could otherwise finish first, and the wait
        // would look for a pass that had already been counted.
        const int passes = *m_passes;
        Frame output = Process(frame, stream);
        EXPECT_TRUE(Eventually([&] { return *m_passes > passes; }));
        return output;
    }

    // Sends the same faces until the asked number of searches has begun. The limit of 20 frames
    // for each search ends the loop if the thread stops searching.
    void Search(const std::vector<FaceBox>& faces, int searches = 1) {
        const int target = FaceSearches() + searches;
        for (int passes = 0; FaceSearches() < target; ++passes) {
            ASSERT_LT(passes, 20 * searches);
            Pass(faces);
        }
    }

    // Since the last call.
    std::vector<RoiRecord> RegionsSent() {
        std::vector<RoiRecord> regions;
        for (const ByteString& bytes : camera().DataSet(UnitControl(CRV_EXT_ROI_CTL))) {
            // The bytes sent have the layout of the record, so they are copied straight into a new
            // one.
            std::memcpy(static_cast<void*>(&regions.emplace_back()), bytes.data(), sizeof(RoiRecord));
        }
        // This empties the whole record, so tests that also look at ValuesSet must do so before
        // calling RegionsSent.
        camera().ClearRecord();
        return regions;
    }

    // The two requests are told apart by the time between them: 100 ms apart they mean a photo,
    // 600 ms apart they end the photo mode.
    void AskForPhotoMode(bool on) {
        std::array<uint8_t, 40> payload{};
        Ask(ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_PHOTOTHUMBNAIL), KSPROPERTY_TYPE_GET, payload);
        clock.Advance(on ? 100ms : 600ms);
        Ask(ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_WARMSTART), KSPROPERTY_TYPE_GET, payload);
    }

    // The frame last sent, kept so that tests can compare the output with it.
    Frame frame;

private:
    std::shared_ptr<std::atomic<int>> m_passes = std::make_shared<std::atomic<int>>(0);
};

TEST_F(FaceTest, TheDetectorSeesAtMost800ColumnsAndItsBoxIsScaledBack) {
    Begin(ExposureCamera());
    Search({{10, 10, 50, 50}, kFace});
    EXPECT_EQ(LatestFaceSearch().size, (FrameSize{640, 480}));
    EXPECT_EQ(LatestFaceSearch().luma, Convert(frame, FormatCode::L8).bytes);
    EXPECT_THAT(RegionsSent(), ElementsAre(kFaceRegion)) << "for the exposure alone the last face counts";

    Begin(ExposureCamera(), Yuy2(1280, 720));
    // 1280 columns shrink to 800 by a factor of 1.6. The edges of this box divide evenly, 160 to
    // 100 and 288 to 180, so the way back is exact.
    Search({{160, 80, 288, 208}});
    const VideoType searched = L8(800, 450);
    ASSERT_EQ(LatestFaceSearch().size, searched.size);
    EXPECT_LT(LumaDifference({searched, LatestFaceSearch().luma}, ColourFrame(Scene(800, 450), 0, Yuy2(800, 450))), 3);
    EXPECT_THAT(RegionsSent(), ElementsAre(RoiRecord{80, 160, 208, 288, kRoiAutoExposure}));
}

TEST_F(FaceTest, TheExposureFollowsAFaceThatClearlyMovesAndLetsGoOfOneThatLeaves) {
    Begin(ExposureCamera());
    Search({kFace});
    EXPECT_THAT(camera().ValuesSet(UnitControl(CRV_EXT_ROI_MODE_CTL)), ElementsAre(1));
    EXPECT_THAT(RegionsSent(), ElementsAre(kFaceRegion));
    // Moved by 20 of 100 columns, the box still shares 80 percent with the old one. One more
    // column makes it 79 percent, and the region is sent again.
    Search({{220, 100, 320, 200}}, 7);
    EXPECT_THAT(RegionsSent(), IsEmpty()) << "an overlap of 80 percent is the same place";
    Search({{221, 100, 321, 200}});
    EXPECT_THAT(RegionsSent(), ElementsAre(RoiRecord{100, 221, 200, 321, kRoiAutoExposure}));
    Search({{500, 300, 600, 400}});
    EXPECT_THAT(RegionsSent(), ElementsAre(RoiRecord{300, 500, 400, 600, kRoiAutoExposure})) << "no overlap at all";

    // Four searches without a face change nothing; the fifth lets go, switching the region mode
    // off and sending the whole frame once.
    Search({}, 4);
    EXPECT_THAT(RegionsSent(), IsEmpty());
    Search({});
    EXPECT_THAT(camera().ValuesSet(UnitControl(CRV_EXT_ROI_MODE_CTL)), ElementsAre(0));
    EXPECT_THAT(RegionsSent(), ElementsAre(kWholeFrame));
    Search({}, 6);
    EXPECT_THAT(RegionsSent(), IsEmpty());

    // Stopping while a face is held also gives the exposure back to the whole frame.
    Search({kFace});
    Stop();
    EXPECT_THAT(RegionsSent(), ElementsAre(kFaceRegion, kWholeFrame));
}

TEST_F(FaceTest, ThreeFramesInARowAreSearchedAndMoreOftenForTracking) {
    // Each x is a frame that was searched. Both cameras search three in a row, but the tracking
    // one then skips just a single frame.
    const std::pair<CameraModel, std::string> cases[] = {
        {ExposureCamera(), "xxx.............xxx."},
        {NamedCamera("tracking"), "xxx.xxx.xxx.xxx.xxx."},
    };
    for (const auto& [model, expected] : cases) {
        Begin(model, Yuy2(320, 240));
        std::string pattern;
        while (pattern.size() < expected.size()) {
            const int searches = FaceSearches();
            Pass({});
            pattern += FaceSearches() > searches ? 'x' : '.';
        }
        EXPECT_EQ(pattern, expected);
    }
}

TEST_F(FaceTest, ThePictureGlidesToTheFaceAndBack) {
    Begin(NamedCamera("tracking"));
    const FaceBox face = Scene(640, 480).Face(0);
    const FaceBox small{face.left + 30, face.top + 40, face.left + 90, face.top + 100};
    std::vector<ByteString> views;
    for (int number = 0; number < 15; ++number) {
        const Frame output = Pass({small});
        // Records a view only when it differs from the one before, so the number of views is the
        // number of steps the picture took.
        if (views.empty() || output.bytes != views.back()) {
            views.push_back(output.bytes);
        }
    }
    EXPECT_EQ(views.size(), 11u) << "the whole frame and ten steps";
    SavePicture({frame.type, views.back()}, "face_tracking");
    EXPECT_GT(LumaDifference({frame.type, views.back()}, frame), 15);

    // Twenty frames without a face leave the view where it is. After thirty more it has glided
    // back, and the output matches the input byte for byte.
    for (int number = 0; number < 20; ++number) {
        EXPECT_EQ(Pass({}).bytes, views.back()) << "a face may be lost for a moment";
    }
    for (int number = 0; number < 30; ++number) {
        Pass({});
    }
    EXPECT_EQ(Pass({}).bytes, frame.bytes);
}

// Also catches a skip that keeps the frame locked or the hand-off taken.
TEST_F(FaceTest, AnIrFrameIsNotSearched) {
    Begin(NamedCamera("tracking"));
    frame.illumination = kIrFrameFlags;
    // Pass still returns, because the thread takes the frame and finishes with it without
    // searching. The visible frame that follows must then get through.
    Pass({kFace});
    EXPECT_EQ(FaceSearches(), 0);
    frame.illumination = 0;
    Search({kFace, {10, 10, 50, 50}});
    EXPECT_THAT(RegionsSent(), ElementsAre(kFaceRegion)) << "of a list the first face counts";
}

TEST_F(FaceTest, TheGpioSwitchesTracking) {
    Begin(NamedCamera("tracking").ListedIn("face_tracking_gpio"));
    // Off, on and off again, so that switching back is tested too.
    for (const bool high : {false, true, false}) {
        camera().Edit([high](CameraState& state) { state.chip.memory[0xC10C] = high; });
        const int searches = FaceSearches();
        // Four frames in a row include a searched one, as tracking skips one in four.
        for (int number = 0; number < 4; ++number) {
            Pass({kFace});
        }
        EXPECT_EQ(FaceSearches() > searches, high);
        EXPECT_EQ(Pass({kFace}).bytes != frame.bytes, high);
    }
}

TEST_F(FaceTest, TheRectangleIsDrawnWhereTheExposureLooks) {
    Plug(ExposureCamera());
    // Stored before Begin opens the transform, so that the setting is there when it starts.
    StoreDword(L"ShowFaceROI", 1);
    Begin(ExposureCamera());
    Search({kFace});
    const Frame output = Pass({kFace});
    SavePicture(output, "face_rectangle");
    // In YUY2 two neighbouring pixels share four bytes, Y U Y V, so x has to be even.
    const auto pair = [&](int x, int y) { return std::span(output.bytes).subspan((y * 640 + x) * 2, 4); };
    // One point on each edge: rows 100 and 199, and columns 200 and 298, the last being the pair
    // that ends at 299. The expected bytes are red.
    for (const auto& [x, y] : {std::pair{250, 100}, {250, 199}, {200, 150}, {298, 150}}) {
        EXPECT_EQ(ByteString(pair(x, y).begin(), pair(x, y).end()), (ByteString{76, 84, 76, 255})) << x << ',' << y;
    }
}

TEST_F(FaceTest, FramesFlowWithoutADetectorAndFacesAreFoundOnceItWorks) {
    for (const DetectorMode mode : {DetectorMode::Missing, DetectorMode::Failing}) {
        SetDetectorMode(mode);
        Begin(NamedCamera("tracking"));
        for (int number = 0; number < 5; ++number) {
            EXPECT_EQ(Pass({kFace}).bytes, frame.bytes);
        }
        EXPECT_THAT(RegionsSent(), IsEmpty());
        // The detector starts to work without a new Begin, so the running stream has to try it
        // again by itself.
        SetDetectorMode(DetectorMode::Working);
        Search({kFace});
        EXPECT_THAT(RegionsSent(), ElementsAre(kFaceRegion));
    }
}

TEST_F(FaceTest, ASlowDetectorHoldsUpNoFrame) {
    SetDetectorMode(DetectorMode::Busy);
    Begin(ExposureCamera());
    frame.faces = {kFace};
    Process(frame);
    // The detector is now stuck inside a search. The ten frames that follow must come out
    // unchanged, and none may be handed to the thread.
    ASSERT_TRUE(Eventually([] { return FaceSearches() == 1; }));
    for (int number = 0; number < 10; ++number) {
        EXPECT_EQ(Process(frame).bytes, frame.bytes);
    }
    EXPECT_EQ(trace.Count("New Sample reached"), 1);
    SetDetectorMode(DetectorMode::Working);
    // The first search ends late and its result still counts, although no further frame is sent.
    ASSERT_TRUE(camera().WaitFor(Sets(UnitControl(CRV_EXT_ROI_CTL))));
    EXPECT_THAT(RegionsSent(), ElementsAre(kFaceRegion));
}

// Catches a stop that empties the transform's faces, by which a stream that goes on is still framed. Every pin's thread
// stops with one stream, and the other's new thread has found nothing yet.
TEST_F(FaceTest, AStreamThatGoesOnKeepsItsFacesWhenAnotherStops) {
    Open(NamedCamera("tracking").WithStream(PINNAME_VIDEO_PREVIEW, {Yuy2()}));
    Start(Yuy2(), 0);
    Start(Yuy2(), 1);
    frame = SceneFrame();
    const FaceBox face = Scene(640, 480).Face(0);
    const FaceBox small{face.left + 30, face.top + 40, face.left + 90, face.top + 100};
    Frame view;
    for (int number = 0; number < 15; ++number) {
        Pass({small}, 0);
        view = Pass({small}, 1);
    }
    ASSERT_GT(LumaDifference(view, frame), 15) << "framed on the face";

    // Set before the stop, so a newly started thread cannot find the face again. What keeps the
    // view is the faces already held.
    SetDetectorMode(DetectorMode::Busy);
    Stop(0);
    // Longer than the time after which a lost face would let the picture glide back.
    for (int number = 0; number < 60; ++number) {
        ASSERT_TRUE(Process(frame, 1).bytes == view.bytes) << "frame " << number;
    }
}

// Catches faces found in a stream of one size that frame a stream of another, in the wrong pixels. The first stream
// stops and a smaller one starts with nobody in view: before its thread answers, or when it never does, the faces
// of the first are all there is.
TEST_F(FaceTest, AStreamRestartedAtAnotherSizeIsNotFramedOnTheOldFaces) {
    for (const DetectorMode mode : {DetectorMode::Working, DetectorMode::Busy}) {
        // Each round first needs a working detector to get the picture framed; the mode under test
        // is set between stop and start.
        SetDetectorMode(DetectorMode::Working);
        Begin(NamedCamera("tracking"));
        const FaceBox face = Scene(640, 480).Face(0);
        Frame view;
        for (int number = 0; number < 15; ++number) {
            view = Pass({{face.left + 30, face.top + 40, face.left + 90, face.top + 100}});
        }
        ASSERT_GT(LumaDifference(view, frame), 15) << "framed on the face";

        Stop();
        SetDetectorMode(mode);
        Start(Yuy2(320, 240));
        // Taken after the restart, so it has the new size. Any framing left from the old stream
        // would change its bytes.
        Frame smaller = SceneFrame();
        smaller.faces.clear();
        for (int number = 0; number < 60; ++number) {
            ASSERT_TRUE(Process(smaller).bytes == smaller.bytes) << "frame " << number << ", mode " << int(mode);
        }
    }
}

// Catches the faces of one stream that frame another of a different size streaming at the same time, while the
// stream that found them goes on being framed by them.
TEST_F(FaceTest, TwoStreamsOfDifferentSizesFollowOnlyTheirOwnFaces) {
    Open(NamedCamera("tracking").WithStream(PINNAME_VIDEO_PREVIEW, {Yuy2(320, 240)}));
    Start(Yuy2(), 0);
    frame = SceneFrame();
    const FaceBox face = Scene(640, 480).Face(0);
    Frame view;
    for (int number = 0; number < 15; ++number) {
        view = Pass({{face.left + 30, face.top + 40, face.left + 90, face.top + 100}});
    }
    ASSERT_GT(LumaDifference(view, frame), 15) << "framed on the face";

    // From here on no search finishes, so the second stream has no faces of its own and the first
    // keeps those it found.
    SetDetectorMode(DetectorMode::Busy);
    Start(Yuy2(320, 240), 1);
    Frame smaller = SceneFrame(0, 1);
    smaller.faces.clear();
    // Frames of both streams alternate, so each one is checked right after the other has run.
    for (int number = 0; number < 60; ++number) {
        ASSERT_TRUE(Process(smaller, 1).bytes == smaller.bytes) << "frame " << number;
        ASSERT_TRUE(Process(frame, 0).bytes == view.bytes) << "frame " << number;
    }
}

// Also catches a frame of the old stream that is left for the new thread.
TEST_F(FaceTest, StoppingGivesUpASearchThatNeverEnds) {
    SetDetectorMode(DetectorMode::Busy);
    Begin(ExposureCamera());
    Process(frame);
    // The search must have begun, or the stop would have nothing to cancel.
    ASSERT_TRUE(Eventually([] { return FaceSearches() == 1; }));
    Stop();
    EXPECT_EQ(CancelledFaceSearches(), 1);

    Start(Yuy2(320, 240));
    Process(SceneFrame());
    ASSERT_TRUE(Eventually([] { return FaceSearches() == 2; }));
    // A leftover frame of the old stream would have been searched first and would show as 640 by
    // 480.
    EXPECT_EQ(LatestFaceSearch().size, (FrameSize{320, 240}));
    Close();
    EXPECT_EQ(CancelledFaceSearches(), 2);
}

// Catches a thread that has left for a photo while no frame came, and is then never started again.
// Catches the handle of a thread that ended for photos and is forgotten unclosed. The system opens a handle of its
// own now and then, so a leak is what no round is free of.
TEST_F(FaceTest, TheThreadComesBackAfterPhotosAndLeavesNoHandle) {
    Begin(ExposureCamera());
    Search({kFace});
    std::vector<std::wstring> leaked;
    int round = 0;
    do {
        const auto before = OpenHandles();
        // An exit line from the previous round would otherwise satisfy the wait below at once.
        trace.Clear();
        AskForPhotoMode(true);
        // No frame is sent between the request and this wait, so the thread has to notice the
        // photo mode by itself.
        ASSERT_TRUE(trace.WaitFor("[<-COutPin::ThreadFaceDetectProc]"));
        AskForPhotoMode(false);
        const int searches = FaceSearches();
        // Frames are sent until a search begins, because it is a new frame that brings the thread
        // back.
        ASSERT_TRUE(Eventually([&] {
            Process(frame);
            return FaceSearches() > searches;
        }));
        leaked = HandlesOpenedSince(before);
    } while (!leaked.empty() && ++round < 8);
    EXPECT_THAT(leaked, IsEmpty());
}

}  // namespace
}  // namespace test
}  // namespace cvdmft
