#include "pins/library/wrapping_tees.h"

#include "host/converter_stand_ins.h"
#include "host/direct3d_stand_ins.h"
#include "host/system_calls.h"
#include "platform/guids.h"
#include "support/texture_sample.h"
#include "support/unit_test.h"
#include "util/media_types.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

constexpr VideoType kInput = Yuy2(64, 48);
constexpr VideoType kOutput = Nv12(64, 48);

class XvpTeeTest : public UnitTest {
protected:
    HRESULT SetTypes() { return tee.SetMediaType(MakeMediaType(kInput).Get(), MakeMediaType(kOutput).Get()); }

    Frame frame = ColourFrame(Scene(64, 48), 0, kInput);
    CXvptee tee{std::make_unique<CNullTee>()};
    SampleQueue queue{0};
};

TEST_F(XvpTeeTest, QueuesTheConvertedSampleWithItsTimeAndAttributes) {
    frame.time = 1234;
    const ComPtr<IMFSample> sample = MakeSample(frame);
    sample->SetUINT32(MFSampleExtension_Discontinuity, TRUE);
    // Without media types the sample is refused, and the call list below shows that it never
    // reached the processor.
    EXPECT_EQ(tee.PassThrough(sample.Get(), queue), MF_E_NOT_INITIALIZED);

    tee.SetD3DManager(MakeDeviceManager().Get());
    ASSERT_EQ(SetTypes(), S_OK);
    ASSERT_EQ(tee.PassThrough(sample.Get(), queue), S_OK);
    // The match is exact, so an extra, absent or reordered call fails. The flush and the end of
    // streaming must follow the output even though only one sample was sent.
    EXPECT_THAT(g_systemCalls.All(),
                ElementsAre("CoCreateInstance video processor", "SET_D3D_MANAGER none", "SetInputType", "SetOutputType",
                            "SET_D3D_MANAGER", "BEGIN_STREAMING", "START_OF_STREAM", "ProcessInput", "ProcessOutput",
                            "COMMAND_FLUSH", "END_OF_STREAM", "END_STREAMING"));
    const ComPtr<IMFSample> queued = queue.Remove();
    ASSERT_TRUE(queued);
    const Frame output = ReadSample(*queued, kOutput);
    EXPECT_EQ(output.bytes, Convert(frame, FormatCode::NV12).bytes);
    EXPECT_EQ(output.time, 1234);
    EXPECT_TRUE(output.discontinuity);
}

// An output buffer that was never written must not reach the client, nor the frame stay in the processor.
TEST_F(XvpTeeTest, QueuesNothingWhenTheProcessorFails) {
    tee.SetD3DManager(MakeDeviceManager().Get());
    ASSERT_EQ(SetTypes(), S_OK);
    g_systemCalls.Fail("ProcessOutput", E_ABORT);
    EXPECT_EQ(tee.PassThrough(MakeSample(frame).Get(), queue), E_ABORT);
    // The flush has to happen on the error path as well, since it drops the input that the
    // processor still holds.
    EXPECT_EQ(g_systemCalls.Count("COMMAND_FLUSH"), 1);
    // For a texture the tee offers no buffer, and the stand-in has none of its own.
    EXPECT_EQ(tee.PassThrough(MakeTextureSample().Get(), queue), MF_E_BUFFERTOOSMALL);
    EXPECT_FALSE(queue.Remove());
}

TEST_F(XvpTeeTest, AsksForWhatAnImageEncoderTakes) {
    const struct {
        GUID input;
        GUID subtype;
        UINT32 stride;
        UINT32 range;
    } cases[] = {
        {MFVideoFormat_NV12, MFVideoFormat_NV12, 32, MFNominalRange_0_255},
        {MFVideoFormat_YUY2, MFVideoFormat_RGB32, 128, 0},
        {MFVideoFormat_ARGB32, MFVideoFormat_ARGB32, 128, 0},
    };
    // The target is described as a JPEG image, which is no video format, so the tee has to derive
    // a video type for the processor's output from the input's subtype.
    const ComPtr<IMFMediaType> image = MakeMediaType(Mjpg(32, 24));
    image->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Image);
    image->SetGUID(MF_MT_SUBTYPE, MFImageFormat_JPEG);
    for (const auto& [input, subtype, stride, range] : cases) {
        ComPtr<IMFMediaType> type;
        CopyWithSubtype(MakeMediaType(kInput).Get(), input, type);
        ASSERT_EQ(tee.SetMediaType(type.Get(), image.Get()), S_OK);
        LastConverter().GetOutputCurrentType(0, type.Put());
        GUID majorType{};
        type->GetMajorType(&majorType);
        EXPECT_EQ(majorType, MFMediaType_Video);
        EXPECT_EQ(SubtypeOf(type.Get()), subtype);
        // Strides are for the image's width of 32, not the input's 64: one byte per pixel in the
        // luma rows of NV12 gives 32, four bytes give 128.
        EXPECT_EQ(MFGetAttributeUINT32(type.Get(), MF_MT_DEFAULT_STRIDE, 0), stride);
        // The default is 0, so an expected 0 also holds when the type has no such attribute.
        EXPECT_EQ(MFGetAttributeUINT32(type.Get(), MF_MT_VIDEO_NOMINAL_RANGE, 0), range);
    }
}

}  // namespace
}  // namespace cvdmft::test
