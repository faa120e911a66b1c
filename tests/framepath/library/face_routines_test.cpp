// The face and privacy routines that the frame road does not use.
#include "framepath/library/face_handlers.h"
#include "framepath/library/gray_frames.h"
#include "framepath/library/inline_face_search.h"
#include "framepath/library/privacy_poll.h"
#include "framepath/library/record_pairs.h"
#include "host/face_stand_ins.h"
#include "support/fake_stream_services.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr VideoType kType = Yuy2(64, 48);
constexpr FaceBox kFace{10, 8, 30, 28};

class RecordingServices : public FakeStreamServices {
public:
    void ROIControl(RoiRequest, RoiRecord& region, bool&) override { regions.push_back(region); }

    // Answers every request with 1, which the privacy poll reads as its control being on.
    HRESULT ControllerProperty(const KsRequest& request) override {
        request.ClassicValueAndFlags()->Value = 1;
        return S_OK;
    }

    std::vector<RoiRecord> regions;
};

class FaceRoutinesTest : public UnitTest {
protected:
    // The view holds a face of 4 by 4 and then one of 20 by 20. The tests expect both to be found
    // but kFace to be the region.
    FaceRoutinesTest() { SetView({kType.size, {{0, 0, 4, 4}, kFace}}); }

    RecordingServices services;
    const Frame frame{kType, ByteString(FrameLength(kType), 128)};
};

// Both overloads of DetectFaceWithUWP count on one frame counter, which is why the loop alternates
// between them: of the neighbouring frames 71 and 72 one comes as a sample and the other as bytes.
TEST_F(FaceRoutinesTest, InlineSearchLooksAtTwoFramesOf74AndDrawsWhatItSent) {
    const ProcessorChain chain;
    const Event stop(Event::Kind::ManualReset);
    InlineFaceSearch search(services, chain, stop.Get());
    const ComPtr<IMFSample> sample = MakeSample(frame);
    const ComPtr<IMFMediaType> type = MakeMediaType(kType);

    std::vector<int> searched;
    for (int number = 0; number < 3 * 74; ++number) {
        // The third round of 74 frames must bring no search at all while this flag is set.
        services.state.m_bIsMetroAP = number >= 2 * 74;
        const int searches = FaceSearches();
        if (number % 2 == 0) {
            search.DetectFaceWithUWP(frame.bytes, kType.size);
        } else {
            EXPECT_EQ(search.DetectFaceWithUWP(*sample, type.Get()), S_OK);
        }
        if (FaceSearches() > searches) {
            searched.push_back(number);
        }
    }
    // The pair comes again 74 frames later: 71 + 74 = 145 and 72 + 74 = 146. Frames 219 and 220
    // are missing because of the flag.
    EXPECT_THAT(searched, ElementsAre(71, 72, 145, 146));
    // Four searches of an unchanged view send one region. RoiRecord lists top and left first, so
    // the box 10, 8, 30, 28 becomes 8, 10, 28, 30.
    EXPECT_THAT(services.regions, ElementsAre(RoiRecord{8, 10, 28, 30, kRoiAutoExposure}));

    EXPECT_EQ(search.DoDrawRedROI(*sample, type.Get()), S_OK);
    const ByteString luma = Convert(ReadSample(*sample, kType), FormatCode::L8).bytes;
    // Row 8 is the top edge of the box, and 76 is the luma of pure red, 0.299 * 255. Row 10 lies
    // inside and keeps its grey of 128; with the axes swapped it would be the edge.
    EXPECT_EQ(luma[8 * 64 + 20], 76);
    EXPECT_EQ(luma[10 * 64 + 20], 128);

    ByteString untouched = frame.bytes;
    // A box that begins left of the frame is not drawn at all, rather than cut to fit.
    DrawROIRect(untouched, kType.size, {-2, 8, 30, 28});
    EXPECT_EQ(untouched, frame.bytes);
}

// Also catches a handler that refuses its own interface id, or is not let go of.
TEST_F(FaceRoutinesTest, HandlersHandOverTheResultAndSignalAlsoAfterAFailure) {
    const auto search = std::make_shared<AsyncFaceSearch>();
    ComPtr<IAsyncOperation<IFaceDetector>> creation;
    ASSERT_EQ(BeginCreateDetector(creation), S_OK);
    ASSERT_EQ(creation->put_Completed(MakeCreationHandler(search).Get()), S_OK);
    // A wait of 0 ms passes only if the handler has already signalled by the time put_Completed
    // returns.
    ASSERT_TRUE(search->done.Wait(0));
    ComPtr<ISoftwareBitmap> bitmap;
    ASSERT_EQ(MakeGrayBitmap(frame.bytes, kType.size, bitmap), S_OK);

    // The failing round comes second on purpose: it must empty the list of faces but leave the
    // region found by the working one.
    for (const DetectorMode mode : {DetectorMode::Working, DetectorMode::Failing}) {
        SetDetectorMode(mode);
        ComPtr<IAsyncOperation<IDetectedFaces>> detection;
        ASSERT_EQ(search->detector->DetectFacesAsync(bitmap.Get(), detection.Put()), S_OK);
        ASSERT_EQ(detection->put_Completed(MakeDetectionHandler(search, kType.size).Get()), S_OK);
        ASSERT_TRUE(search->done.Wait(0));
        EXPECT_EQ(search->faces.size(), mode == DetectorMode::Working ? 2u : 0u);
        EXPECT_EQ(search->region, kFace);
    }
    // The creation operation is still alive here, so it too must have let go of its handler, which
    // held a share in the search.
    EXPECT_EQ(search.use_count(), 1);
}

TEST_F(FaceRoutinesTest, EveryFifteenthPrivacyCallRecordsAClosingEvenWithTheControlOn) {
    Camera camera(NamedCamera("privacy"));
    camera.SetShutterClosed(true);
    const auto unit = CrvExtUnit::Open(camera.KsControl(), kExtendedUnit);
    services.state.camera.extUnit = unit.get();
    services.state.keys.own = machine.SettingsKey(camera.Model());
    const HKEY key = services.state.keys.own;
    WriterRegistryDWORD(key, L"PrivacyStatus", 1);
    WriterRegistryDWORD(key, L"PrivacyMode", 2);
    // Forgets the requests made while opening the unit, so that the count below comes from polling
    // alone.
    camera.ClearRecord();

    PrivacyPoll poll(services);
    for (size_t calls = 1; calls <= 30; ++calls) {
        poll.PollPrivacyState();
        // The division is whole: no request up to call 14, one from call 15 and two at call 30.
        ASSERT_EQ(camera.Requests(Gets(UnitControl(CRV_EXT_COVER_MODE_CTL))).size(), calls / 15);
    }
    EXPECT_EQ(ReadRegistryDWORD(key, L"PrivacyState"), 1u);
    EXPECT_TRUE(ReadRegistrySZ(key, L"Shutter On"));
}

TEST(GrayFramesTest, LumaIsCopiedUpsideDown) {
    // A 2 by 2 frame takes 8 bytes; the two extra ones serve the second case.
    const ByteString frame{1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    EXPECT_THAT(YUV2Gray(frame, {2, 2}, false).samples(), ElementsAre(3, 4, 1, 2));
    // With the flag set the lower row is read one pixel later, at byte 6 instead of 4, which gives
    // 4 and 5. A height of 3 would need 12 bytes and yields no samples.
    EXPECT_THAT(YUV2Gray(frame, {2, 2}, true).samples(), ElementsAre(4, 5, 1, 2));
    EXPECT_THAT(YUV2Gray(frame, {2, 3}, false).samples(), IsEmpty());
}

TEST(GrayFramesTest, OnlyEveryEighthRowMustBeColourlessAndBrightEnough) {
    // Rows are 4 bytes long. Rows 0 and 8 get luma 40 and chroma 120 and 135, just within the
    // limits, and the others stay zero, which would fail if they were read.
    const auto isGrayWith = [](size_t index, uint8_t value) {
        ByteString frame(4 * 9);
        for (const int row : {0, 8}) {
            std::ranges::copy(ByteString{40, 120, 40, 135}, frame.begin() + row * 4);
        }
        frame[index] = value;
        return IsGrayFrame(frame, {2, 9});
    };
    EXPECT_TRUE(isGrayWith(5, 255));
    // Index 1 is chroma of row 0, index 35 chroma of row 8 and index 34 luma of row 8; each value
    // lies one step outside its limit. Index 5 above belongs to row 1, which is skipped.
    EXPECT_FALSE(isGrayWith(1, 119));
    EXPECT_FALSE(isGrayWith(35, 136));
    EXPECT_FALSE(isGrayWith(34, 39));
}

TEST(RecordPairsTest, SelectsWholeChangedPairsOfOneKind) {
    const std::vector<PairedRecord> records{
        {1, 5, 6},        {9, 7, 6},         // The first field changes.
        {1, 5, 6},        {1, 5, 6, {1}},    // Only what is not compared does.
        {2, 5, 6},        {1, 7, 6},         // Another kind.
        {1, 0, 3, {}, 1}, {1, 0, 3, {}, 2},  // The last field changes.
        {1, 7, 6},                           // Half a pair.
    };
    std::vector<PairedRecord> selected(5);
    // The kind is taken from the first record of a pair, so records 0 and 1 count although the
    // second is of kind 9. The fifth slot stays untouched.
    ASSERT_EQ(SelectChangedRecordPairs(records, selected, 1, 0, 0), 4u);
    EXPECT_THAT(selected, ElementsAre(records[0], records[1], records[6], records[7], PairedRecord{}));
    // Room for three holds one whole pair; a pair is not split.
    EXPECT_EQ(SelectChangedRecordPairs(records, std::span(selected).first(3), 1, 0, 0), 2u);
    // With 0 and 3 only the pair whose second and third fields have these values is left.
    ASSERT_EQ(SelectChangedRecordPairs(records, selected, 1, 0, 3), 2u);
    EXPECT_EQ(selected[1], records[7]);
}

}  // namespace
}  // namespace cvdmft::test
