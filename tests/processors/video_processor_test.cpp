// What the frame road never asks of a processor, or the simulated camera cannot send.
#include "imaging/convert.h"
#include "processors/library/buffer_dump.h"
#include "processors/library/face_painter.h"
#include "processors/library/sample_rows.h"
#include "processors/vp_auto_flicker.h"
#include "processors/vp_blur.h"
#include "processors/vp_denoise.h"
#include "processors/vp_face_roi.h"
#include "processors/vp_face_tracking.h"
#include "processors/vp_flip_mirror.h"
#include "processors/vp_privacy.h"
#include "processors/vp_ptz.h"
#include "processors/vp_rotate.h"
#include "processors/vp_skin_bt.h"
#include "support/fake_stream_services.h"
#include "support/painted_frame.h"
#include "support/temporary_folder.h"
#include "support/unit_test.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft::test {
namespace {

constexpr VideoType kType = Yuy2(424, 240);

class VideoProcessorTest : public UnitTest {
protected:
    static void Notify(CBaseVideoProcessor& processor, Control control, int64_t value) {
        processor.OnPropertyChange({control.set, control.id, value, {}, std::make_shared<SharedDenoiseParams>()});
    }

    HRESULT Apply(CBaseVideoProcessor& processor, ComPtr<IMFSample>& sample, const VideoType& outputType = kType) {
        const ComPtr<IMFMediaType> type = MakeMediaType(outputType);
        processor.ChangeMediaType(type.Get());
        CSampleManager manager(sample.Get(), type.Get());
        const HRESULT hr = processor.ProcessManagedSample(&manager);
        sample = manager.ExportSample();
        return hr;
    }

    // m_frame as a JPEG at the start of a buffer of the same size.
    Frame JpegFrame() const {
        Frame jpeg{Mjpg(kType.size.width, kType.size.height), ByteString(kType.size.Yuy2Length())};
        EXPECT_TRUE(YUY2ToMJPG(m_frame.bytes, kType.size, jpeg.bytes, {ConvertOptions::kNoRestartMarkers, 0}));
        return jpeg;
    }

    // `frame` in a buffer with gaps between its rows.
    ComPtr<IMFSample> PitchedSample(const Frame& frame) {
        ComPtr<IMFMediaBuffer> buffer;
        MFCreate2DMediaBuffer(kType.size.width, kType.size.height, MFVideoFormat_YUY2.Data1, FALSE, buffer.Put());
        buffer->SetCurrentLength(kType.size.Yuy2Length());
        const Buffer2DLock rows(buffer.Get());
        const int rowLength = kType.size.width * 2;
        EXPECT_GT(rows.Pitch(), rowLength);
        MFCopyImage(rows.FirstRow(), rows.Pitch(), frame.bytes.data(), rowLength, rowLength, kType.size.height);
        ComPtr<IMFSample> sample = MakeSample(frame);
        ReplaceBuffers(*sample, buffer.Get());
        return sample;
    }

    FakeStreamServices m_transform;
    Frame m_frame = PaintedFrame(kType, Landscape);
};

// Each has first worked on whole frames, so its work buffer holds a stale picture.
TEST_F(VideoProcessorTest, AShortFrameIsLeftAlone) {
    const FaceBox face{100, 50, 160, 110};
    m_transform.state.face.faces = {face};
    m_transform.state.face.frameSize = kType.size;
    m_transform.state.m_bBgBlurProperty_Ctrl = 1;
    VP_PTZ zoom({}, 0);
    VP_Rotate rotate({}, 0);
    VP_FlipMirror mirror({}, 0);
    VP_Denoise denoise({}, 0);
    VP_FaceROI outline({}, 0, m_transform);
    VP_FaceTracking framing({}, 0, m_transform);
    VP_Blur blur({}, 0, m_transform);
    Notify(zoom, kZoom, 200);
    Notify(rotate, kRoll, 1);
    Notify(mirror, kVideoMode, 3);
    Notify(denoise, kDenoise, 1);
    outline.UpdateROICoordinate(&face);

    Frame shortFrame = PaintedFrame(kType, [](int x, int y) { return Landscape(x, y) + 2; });
    shortFrame.bytes.pop_back();
    CBaseVideoProcessor* const processors[] = {&zoom, &rotate, &mirror, &denoise, &outline, &framing, &blur};
    for (CBaseVideoProcessor* processor : processors) {
        ComPtr<IMFSample> sample;
        for (int frame = 0; frame < 20; ++frame) {
            Apply(*processor, sample = MakeSample(m_frame));
        }
        Apply(*processor, sample = MakeSample(shortFrame));
        EXPECT_TRUE(ReadSample(*sample, kType).bytes == shortFrame.bytes) << processor->Name();
        EXPECT_EQ(processor->ProcessManagedSample(nullptr), S_FALSE);
    }
}

TEST_F(VideoProcessorTest, TheManagerLocksOnceForProcessorsThatFollowEachOther) {
    VP_FlipMirror mirror({}, 0);
    VP_Rotate rotate({}, 0);
    Notify(mirror, kCustomMirror, 1);
    CSampleManager manager(PitchedSample(m_frame).Get(), MakeMediaType(kType).Get());
    mirror.ProcessManagedSample(&manager);
    Notify(mirror, kCustomFlip, 2);
    mirror.ProcessManagedSample(&manager);
    rotate.FixRotation(2);
    rotate.ProcessManagedSample(&manager);

    EXPECT_TRUE(ReadSample(*manager.ExportSample(), kType).bytes == m_frame.bytes);
    EXPECT_EQ(trace.Count("convert sample to buffer"), 1);
    EXPECT_EQ(trace.Count("convert buffer to sample"), 1);
}

// The frame has gaps that a lock hides, too little room for RGB24, and far too much for a JPEG.
TEST_F(VideoProcessorTest, PrivacyGivesTheSameBytesInEveryMode) {
    VP_Privacy privacy({}, 0, m_transform);
    for (const VideoType& type : {kType, Rgb24(424, 240), Mjpg(424, 240)}) {
        const Frame input = type.format == FormatCode::MJPG ? JpegFrame() : m_frame;
        ByteString picture;
        for (const auto mode : {VP_Privacy::Mode::NewBuffer, VP_Privacy::Mode::NewSample, VP_Privacy::Mode::InPlace}) {
            for (ComPtr<IMFSample> sample : {MakeSample(input), PitchedSample(input)}) {
                privacy.SetMode(mode, 0);
                ASSERT_EQ(Apply(privacy, sample, type), S_OK);
                const BufferLock output(FirstBufferOf(*sample).Get());
                if (picture.empty()) {
                    picture.assign(output.Data().begin(), output.Data().end());
                }
                EXPECT_TRUE(std::ranges::equal(output.Data(), picture)) << type;
                EXPECT_TRUE(std::ranges::none_of(output.Room().subspan(output.Data().size()), std::identity{}));
                EXPECT_FALSE(Query<IMF2DBuffer>(output.Buffer()));
            }
        }
    }
}

TEST_F(VideoProcessorTest, PrivacyDropsWhatItCannotReplace) {
    VP_Privacy privacy({}, 0, m_transform);
    ComPtr<IMFSample> sample;
    ASSERT_EQ(Apply(privacy, sample = MakeSample(m_frame)), S_OK);
    for (const VideoType& type :
         {VideoType{FormatCode::H264}, VideoType{FormatCode::Unknown}, Yuy2(0, 0), Nv12(424, 241)}) {
        EXPECT_EQ(Apply(privacy, sample = MakeSample(m_frame), type), DMFT_E_FRAME_DROPPED) << type;
    }
    EXPECT_EQ(privacy.ProcessManagedSample(nullptr), DMFT_E_FRAME_DROPPED);
}

// A decoded frame is raw whatever the output. A camera's frame of a JPEG type that is not a JPEG is dropped, or it
// would teach the camera's markers for the rest of the stream.
TEST_F(VideoProcessorTest, PrivacyDoesNotTakePixelsForARestartMarker) {
    VP_Privacy privacy({}, 0, m_transform);
    std::ranges::copy(ByteString{0xFF, 0xDD, 0, 4, 0x12, 0x34}, m_frame.bytes.begin() + 2);
    ComPtr<IMFSample> sample = MakeSample(m_frame);
    EXPECT_EQ(Apply(privacy, sample, Mjpg(424, 240)), DMFT_E_FRAME_DROPPED);
    EXPECT_EQ(m_transform.state.jpegMarker.m_JpegMarkerFlag, JpegMarkerState::kNotLearnt);

    privacy.SetMode(VP_Privacy::Mode::InPlace, 0);
    ASSERT_EQ(Apply(privacy, sample = MakeSample(m_frame), Mjpg(424, 240)), S_OK);
    EXPECT_EQ(m_transform.state.jpegMarker.restartInterval, 0u);
}

TEST_F(VideoProcessorTest, BlurRunsFromThirtyFramesASecondOn) {
    const struct {
        uint64_t numerator;
        uint32_t denominator;
        bool runs;
    } cases[] = {{30, 1, true}, {30000, 1001, true}, {15000, 1001, false}, {29, 1, false}, {30, 0, false}};
    m_transform.state.m_bBgBlurProperty_Ctrl = 1;
    VP_Blur blur({}, 0, m_transform);
    const ComPtr<IMFMediaType> type = MakeMediaType(kType);
    for (const auto& [numerator, denominator, runs] : cases) {
        type->SetUINT64(MF_MT_FRAME_RATE, numerator << 32 | denominator);
        trace.Clear();
        blur.ChangeMediaType(type.Get());
        EXPECT_EQ(blur.GetEnableProcess(), runs) << numerator << '/' << denominator;
        EXPECT_TRUE(trace.Has(runs ? "FW BGBlur on" : "FW BGBlur off"));
    }
}

// The frame road cannot raise the refresh on its own: the power-line control takes it as it asks. The first frame of
// a detection always asks for a switch. Catches a refresh that is missed, and a detection that starts afresh
// whenever the request comes back.
TEST_F(VideoProcessorTest, TheDeflickerStartsAfreshOnARefreshOnly) {
    struct Flags : FakeStreamServices {
        bool TakeFlickerFlags(bool, bool* taken) override {
            *taken = std::exchange(refresh, false);
            return requested;
        }
        bool requested = true;
        bool refresh = false;
    } transform;
    VP_AutoFlicker flicker({}, 0, transform);
    Notify(flicker, kPowerLine, 1);
    const auto film = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            EXPECT_TRUE(flicker.GetEnableProcess());
            ComPtr<IMFSample> sample = MakeSample(m_frame);
            Apply(flicker, sample);
        }
        return trace.Count("Flicker Detected");
    };
    EXPECT_EQ(film(3), 1);
    transform.requested = false;
    EXPECT_FALSE(flicker.GetEnableProcess());
    transform.requested = true;
    EXPECT_EQ(film(3), 1) << "the request came back";
    transform.refresh = true;
    EXPECT_EQ(film(1), 2) << "refreshed";
    EXPECT_EQ(trace.Count("Refresh Auto-flicker context."), 1);
}

TEST_F(VideoProcessorTest, SkinBeautifyingFollowsAndStoresItsSwitch) {
    m_transform.state.keys.own = machine.SettingsKey(NamedCamera("plain"));
    VP_SkinBT skin({}, 0, m_transform);
    EXPECT_FALSE(skin.GetEnableProcess());
    skin.ChangeSkinBTState(true);
    EXPECT_TRUE(skin.GetEnableProcess());
    EXPECT_EQ(ReadRegistryDWORD(m_transform.state.keys.own, L"OpenSkinBTForProperty"), 1u);
}

TEST_F(VideoProcessorTest, RowsArePackedAndSpreadAgainInPlace) {
    const ComPtr<IMFSample> sample = PitchedSample(m_frame);
    const ComPtr<IMFMediaType> type = MakeMediaType(kType);
    ASSERT_EQ(RemovePitchImageSample_Blur(*sample, type.Get()), S_OK);
    EXPECT_TRUE(std::ranges::equal(
        ConstBytes(Buffer2DLock(FirstBufferOf(*sample).Get()).FirstRow(), m_frame.bytes.size()), m_frame.bytes));
    ASSERT_EQ(RecoverPitchImageSample_Blur(*sample, type.Get()), S_OK);
    EXPECT_TRUE(ReadSample(*sample, kType).bytes == m_frame.bytes);
}

TEST_F(VideoProcessorTest, CopiedBuffersReplaceASamplesOwnInTheirOrder) {
    const ComPtr<IMFSample> from = MakeSample({kType, {1, 2}});
    from->AddBuffer(FirstBufferOf(*MakeSample({kType, {3}})).Get());
    const ComPtr<IMFSample> to = MakeSample(m_frame);
    ASSERT_EQ(CopySampleBuffers(*to, *from), S_OK);
    EXPECT_EQ(ReadSample(*to, kType).bytes, ByteString({1, 2, 3}));
    EXPECT_EQ(FrameLengthOf(*from), 3u);
}

// Unlike the outline of the exposure's face, these boxes include their right column.
TEST_F(VideoProcessorTest, FaceBoxesArePaintedUpToTheirRightColumn) {
    const auto pairAt = [&](int x, int y) {
        const auto first = m_frame.bytes.begin() + (y * kType.size.width + x) * 2;
        return ByteString(first, first + 4);
    };
    const ByteString untouched = m_frame.bytes;
    EXPECT_FALSE(DrawFaceROI(m_frame.bytes, kType.size, {}));
    DrawRect(m_frame.bytes, kType.size, {400, 10, kType.size.width, 30}, 0);
    EXPECT_TRUE(m_frame.bytes == untouched);

    const FaceBox faces[] = {{10, 10, 30, 30}, {50, 10, 70, 30}};
    EXPECT_TRUE(DrawFaceROI(m_frame.bytes, kType.size, faces));
    for (const int x : {10, 30, 50, 70}) {
        EXPECT_EQ(pairAt(x, 20), ByteString({200, 150, 200, 255})) << x;
    }
    const std::array<uint8_t, 3> colours[] = {{1, 96, 200}, {0, 76, 84}, {2, 128, 50}, {4, 76, 84}};
    for (const auto [colour, y, u] : colours) {
        DrawRect(m_frame.bytes, kType.size, faces[0], colour);
        EXPECT_EQ(pairAt(20, 10), ByteString({y, u, y, 255})) << int{colour};
    }
}

// The bytes include those that a file opened for text would change.
TEST_F(VideoProcessorTest, ABufferIsDumpedAsItIsAndAsSource) {
    const TemporaryFolder folder;
    ByteString bytes(17, '\n');
    bytes.back() = 0xF1;
    ASSERT_TRUE(DumpBufferToFile(L"raw", bytes));
    EXPECT_EQ(folder.Read("raw"), std::string(bytes.begin(), bytes.end()));
    EXPECT_FALSE(DumpBufferToFile(L"missing\\raw", bytes));

    ASSERT_TRUE(DumpBufferAsSource(L".", {4, 2}, bytes));
    const std::string source = folder.Read("privacy_4x2.c");
    EXPECT_THAT(source, testing::HasSubstr("privacy_4x2_size = 17;"));
    EXPECT_THAT(source, testing::EndsWith(" 0x0a, 0x0a,\n    0xf1,\n};\n"));
}

}  // namespace
}  // namespace cvdmft::test
