// What the DLL's own processors and the stand-in decoders cannot show of the road.
#include "framepath/frame_road.h"

#include <numeric>

#include "framepath/library/frame_routines.h"
#include "processors/vp_privacy.h"
#include "support/fake_stream_services.h"
#include "support/unit_test.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// Its rows are not a multiple of 64 bytes in any format, so its two-dimensional buffers have gaps.
constexpr FrameSize kSize{328, 240};

// Turns every byte of the frame over, and notes that it ran.
class Inverter : public CBaseVideoProcessor {
public:
    // The list is borrowed and must outlive the processor. The given result is returned by both
    // Process overloads, so a test can have a processor fail or drop the frame.
    Inverter(std::string_view name, int priority, std::vector<std::string_view>& runs, HRESULT result)
        : CBaseVideoProcessor({}, 0, {name, priority}), m_runs(runs), m_result(result) {
        SetEnableProcess(true);
    }

    HRESULT Process(BufferLock& frame, FrameSize size) override {
        // The bytes must arrive without the gaps between rows: a processor sees exactly the YUY2
        // length, even if the decoder's buffer was longer.
        EXPECT_EQ(frame.Data().size(), size.Yuy2Length());
        std::ranges::transform(frame.Data(), frame.Data().begin(), std::bit_not<uint8_t>());
        m_runs.push_back(Name());
        return m_result;
    }

    // Leaves the bytes alone, so a test may pass empty buffers and look only at the order and the
    // result.
    HRESULT Process(Bytes, FrameSize, Bytes) override {
        m_runs.push_back(Name());
        return m_result;
    }

private:
    std::vector<std::string_view>& m_runs;
    HRESULT m_result;
};

struct RecordingServices : FakeStreamServices {
    HRESULT ControllerProperty(const KsRequest& sent) override {
        const auto* words = static_cast<const int32_t*>(sent.data);
        // Copies the request as 32-bit words, since the test looks at it after the call has
        // returned. A later request replaces an earlier one.
        request.assign(words, words + sent.dataLength / 4);
        return S_OK;
    }

    std::vector<int32_t> request;
};

Frame Inverted(Frame frame) {
    std::ranges::transform(frame.bytes, frame.bytes.begin(), std::bit_not<uint8_t>());
    return frame;
}

// Two-dimensional buffers run downward, and Frame expects RGB24 to run upward.
Frame ReadUpright(IMFSample& sample, const VideoType& type) {
    Frame frame = ReadSample(sample, type);
    if (type.format == FormatCode::RGB24) {
        const Buffer2DLock rows(FirstBufferOf(sample).Get());
        const int rowLength = type.size.width * 3;
        // Starts at the last row of the frame and steps backward, so the buffer's top row lands at
        // the end. With 240 rows of 984 bytes the first copy goes to offset 235176.
        MFCopyImage(&frame.bytes.back() + 1 - rowLength, -rowLength, rows.FirstRow(), rows.Pitch(), rowLength,
                    type.size.height);
    }
    return frame;
}

// Holds a road and its chain, and the input picture the tests compare with. A test adds
// processors, calls SetTypes and then has the road carry a sample; SetTypes must come first
// because the road, the chain and ReadUpright all depend on the types.
class RoadTest : public UnitTest {
protected:
    // No frame is late at this rate.
    void SetTypes(FormatCode input, FormatCode output, FrameSize outputSize = kSize) {
        outputType = {output, outputSize, 1};
        const ComPtr<IMFMediaType> type = MakeMediaType(outputType);
        // The input keeps kSize whatever the output size is, so a smaller output makes the road
        // crop.
        road.SetTypes(MakeMediaType({input, kSize, 1}).Get(), type.Get(), false);
        chain.ChangeMediaType(type.Get());
    }

    void AddInverter(std::string_view name = "inverter", int priority = 3, HRESULT result = S_OK) {
        // The chain takes ownership. All inverters write to the same list, which thus shows the
        // order across the whole chain.
        chain.AddVideoProcessor(std::make_unique<Inverter>(name, priority, runs, result));
    }

    // As from a decoder whose buffer counts the gaps in its length.
    ComPtr<IMFSample> Decoded() const {
        ComPtr<IMFMediaBuffer> buffer;
        MFCreate2DMediaBuffer(kSize.width, kSize.height, MFVideoFormat_YUY2.Data1, FALSE, buffer.Put());
        const Buffer2DLock rows(buffer.Get());
        // Without gaps in this buffer the pitch tests would pass without proving anything.
        EXPECT_GT(rows.Pitch(), kSize.width * 2);
        MFCopyImage(rows.FirstRow(), rows.Pitch(), picture.bytes.data(), kSize.width * 2, kSize.width * 2,
                    kSize.height);
        // The length now covers the gaps too, so it is more than the 656 * 240 bytes of the
        // picture and cannot be taken for the length of the frame.
        buffer->SetCurrentLength(rows.Pitch() * kSize.height);
        const ComPtr<IMFSample> sample = MakeSample(picture);
        ReplaceBuffers(*sample, buffer.Get());
        // A recognisable time, which must still be on the output even if the road has put another
        // sample in place of this one.
        sample->SetSampleTime(42);
        return sample;
    }

    // The decoder's sample must keep its buffer, for it goes back to an allocator.
    Frame CarryDecoded() {
        const ComPtr<IMFSample> decoded = Decoded();
        const ComPtr<IMFMediaBuffer> buffer = FirstBufferOf(*decoded);
        // Carry may exchange the sample behind this pointer. The second reference in decoded lets
        // the test look at the original afterwards.
        ComPtr<IMFSample> sample = decoded;
        EXPECT_EQ(road.Carry(sample, 0, FrameSource::Decoder), S_OK);
        EXPECT_EQ(FirstBufferOf(*decoded), buffer);
        return ReadUpright(*sample, outputType);
    }

    const Frame picture = ColourFrame(Scene(kSize.width, kSize.height), 0, {FormatCode::YUY2, kSize});
    VideoType outputType;
    // Members are destroyed in reverse order, so the road goes before the chain, and the chain's
    // processors before the list and the services they refer to.
    std::vector<std::string_view> runs;
    RecordingServices services;
    ProcessorChain chain;
    FrameRoad road{services, chain};
};

constexpr FormatCode kDecodedOutputs[] = {FormatCode::YUY2, FormatCode::RGB24, FormatCode::MJPG, FormatCode::NV12};

// Catches rows that are sheared by a pitch on either side, and YUY2 that leaves under another type.
TEST_F(RoadTest, APitchedFrameLeavesStraightInEveryFormat) {
    // The chain is kept between the passes: empty in the first, with one inverter in the second.
    // That covers both a frame that goes straight through and one that is unpacked for a
    // processor.
    for (const bool processed : {false, true}) {
        if (processed) {
            AddInverter();
        }
        for (const FormatCode format : kDecodedOutputs) {
            SetTypes(FormatCode::MJPG, format);
            const Frame output = CarryDecoded();
            // A small mean difference is allowed because JPEG and the colour conversions lose a
            // little. A sheared picture would differ far more.
            EXPECT_LT(LumaDifference(output, processed ? Inverted(picture) : picture), 2.5) << outputType << processed;
            EXPECT_EQ(output.time, 42);
        }
    }
}

// Catches pitch recovery by the input's size on a sample that has been replaced.
TEST_F(RoadTest, APitchedFrameCanBeCropped) {
    AddInverter();
    SetTypes(FormatCode::MJPG, FormatCode::YUY2, {kSize.width, 180});
    const ByteString whole = Inverted(picture).bytes;
    // The crop is centred: (240 - 180) / 2 = 30 rows of 656 bytes, 19680 bytes, go at the top and
    // as many at the bottom. The format stays YUY2, so the rest must match byte for byte.
    const size_t margin = 30 * kSize.width * 2;
    EXPECT_EQ(CarryDecoded().bytes, ByteString(whole.begin() + margin, whole.end() - margin));
}

TEST_F(RoadTest, PrivacyLeavesNothingOfADecodedFrame) {
    AddInverter();
    chain.AddVideoProcessor(std::make_unique<VP_Privacy>(GUID{}, 0, services));
    chain.Find<VP_Privacy>()->SetEnableProcess(true);
    for (const FormatCode format : kDecodedOutputs) {
        SetTypes(FormatCode::MJPG, format);
        ComPtr<IMFSample> sample = Decoded();
        ASSERT_EQ(road.Carry(sample, 0, FrameSource::Decoder), S_OK) << outputType;
        EXPECT_GT(LumaDifference(ReadSample(*sample, outputType), picture), 15) << outputType;
        const BufferLock frame(FirstBufferOf(*sample).Get());
        // The part of the buffer beyond the frame must be zero as well, for a client can read it
        // and it could still hold rows of the camera's picture.
        EXPECT_THAT(frame.Room().subspan(frame.Data().size()), testing::Each(0)) << outputType;
    }
    // With privacy on, the inverter must not have been given the picture in any of the four
    // formats.
    EXPECT_THAT(runs, testing::IsEmpty());
}

// A client learns from the buffer which way RGB24 rows run. The symbol's stroke begins at the upper left.
TEST_F(RoadTest, ThePrivacyPictureStandsUprightAmongDecodedFrames) {
    chain.AddVideoProcessor(std::make_unique<VP_Privacy>(GUID{}, 0, services));
    chain.Find<VP_Privacy>()->SetEnableProcess(true);
    SetTypes(FormatCode::MJPG, FormatCode::RGB24);
    ComPtr<IMFSample> sample = Decoded();
    ASSERT_EQ(road.Carry(sample, 0, FrameSource::Decoder), S_OK);
    // The length is that of tightly packed rows, 328 * 3 * 240 bytes, although the buffer has a
    // larger pitch.
    EXPECT_EQ(FrameLengthOf(*sample), kSize.Rgb24Length());

    const Buffer2DLock rows(FirstBufferOf(*sample).Get());
    ASSERT_GT(rows.Pitch(), kSize.width * 3);
    const ConstBytes bytes(rows.FirstRow(), rows.Pitch() * kSize.height);
    // The offset of the first bright byte, counted from the top row. Divided by the pitch it gives
    // the row, and the remainder divided by 3 gives the column; a picture upside down would put it
    // in the lower half.
    const auto firstBright = std::ranges::find_if(bytes, [](uint8_t value) { return value > 180; }) - bytes.begin();
    EXPECT_LT(firstBright / rows.Pitch(), kSize.height / 2);
    EXPECT_LT(firstBright % rows.Pitch() / 3, kSize.width / 2);
    // The gap behind the last row, which a copy row by row does not reach.
    EXPECT_THAT(bytes.last(rows.Pitch() - kSize.width * 3), testing::Each(0));
}

TEST_F(RoadTest, ProcessorsRunByPriorityUntilOneDropsTheFrame) {
    AddInverter("last", 3);
    AddInverter("failing", 1, E_FAIL);
    AddInverter("second", 1);
    SetTypes(FormatCode::YUY2, FormatCode::YUY2);
    ComPtr<IMFSample> sample = MakeSample(picture);
    EXPECT_EQ(road.Carry(sample, 0, FrameSource::Camera), S_OK);
    // The lower number runs first, and equal ones in the order they were added. E_FAIL from one
    // processor neither stops the others nor becomes the road's result.
    EXPECT_THAT(runs, ElementsAre("failing", "second", "last"));

    runs.clear();
    AddInverter("dropping", 2, DMFT_E_FRAME_DROPPED);
    EXPECT_EQ(road.Carry(sample, 0, FrameSource::Camera), DMFT_E_FRAME_DROPPED);
    // Priority 2 puts the new one before "last", which does not run because DMFT_E_FRAME_DROPPED
    // ends the chain and is handed to the caller.
    EXPECT_THAT(runs, ElementsAre("failing", "second", "dropping"));
}

TEST_F(RoadTest, ABareFrameGoesToEveryProcessorInTheOrderOfTheChain) {
    // An empty chain is a success.
    EXPECT_EQ(chain.ProcessBuffer({}, kSize, {}), S_OK);
    AddInverter("dropping", 3, DMFT_E_FRAME_DROPPED);
    AddInverter("disabled", 1, S_FALSE);
    chain.GetVideoProcessor("disabled")->SetEnableProcess(false);
    // Unlike Carry, this goes by the order of adding, not by priority, runs disabled processors
    // too and does not stop at a dropped frame. The result is that of the last one, S_FALSE.
    EXPECT_EQ(chain.ProcessBuffer({}, kSize, {}), S_FALSE);
    EXPECT_THAT(runs, ElementsAre("dropping", "disabled"));
}

// The level is 8 frames a second, and the first frame is taken to come at the type's rate.
TEST_F(RoadTest, ASlowStreamSendsItsRatesAndTheSensorLevelsToTheDenoiser) {
    services.state.m_deviceConfig.TNREnable = true;
    services.state.denoiseSensorLevels = {11, 12, 13, 14, 15, 16, 17};
    AddInverter();
    SetTypes(FormatCode::YUY2, FormatCode::YUY2);
    ComPtr<IMFSample> sample = MakeSample(picture);
    ASSERT_EQ(road.Carry(sample, 0, FrameSource::Camera), S_OK);

    std::vector<int32_t> expected(28);
    // The indices are byte offsets divided by 4. The stream comes at 1 frame a second, well below
    // the level.
    expected[24 / 4] = expected[48 / 4] = expected[52 / 4] = 1;
    // Fills words 18 to 23 with 11 to 16, as the end is exclusive. The seventh level, 17, is not
    // part of the request.
    std::iota(&expected[72 / 4], &expected[96 / 4], 11);
    EXPECT_EQ(services.request, expected);
}

TEST_F(RoadTest, ResizeSampleShrinksInPlaceAndRefusesToOverflow) {
    const auto resize = [this](IMFSample& sample, int height) {
        return ResizeSample(sample, MakeMediaType(picture.type).Get(), MakeMediaType(Yuy2(kSize.width, height)).Get());
    };
    const ComPtr<IMFSample> sample = MakeSample(picture);
    // Two rows more than the buffer was made for. The refusal must leave the sample as it was,
    // since the next resize works on the same one.
    EXPECT_EQ(resize(*sample, 242), E_FAIL);
    EXPECT_EQ(resize(*sample, 2), S_OK);
    const size_t rowLength = kSize.width * 2;
    // The two middle rows are kept: (240 - 2) / 2 = 119 rows are skipped and rows 119 and 120 move
    // to the start of the buffer.
    EXPECT_TRUE(std::ranges::equal(ConstBytes(ReadSample(*sample, picture.type).bytes).first(2 * rowLength),
                                   ConstBytes(picture.bytes).subspan(119 * rowLength, 2 * rowLength)));
}

TEST_F(RoadTest, AutoDeflickerTriesTheOtherPowerLine) {
    Camera camera(NamedCamera("plain"));
    const auto procAmp = Query<IAMVideoProcAmp>(camera.Source());
    // Setting 2 changes to 1, and both 0 and 1 change to 2, so a camera whose setting was 0 gets
    // one as well.
    for (const auto& [before, after] : {std::pair(0, 2), {1, 2}, {2, 1}}) {
        camera.Edit([value = before](CameraState& state) { state.procAmpControls.at(kPowerLine.id).value = value; });
        EXPECT_EQ(AutoDeflicker(picture.bytes, kSize, procAmp.Get()), S_OK);
        EXPECT_EQ(camera.State().procAmpControls.at(kPowerLine.id).value, after);
    }
    // An empty frame is refused.
    EXPECT_EQ(AutoDeflicker({}, kSize, procAmp.Get()), E_FAIL);
}

}  // namespace
}  // namespace cvdmft::test
