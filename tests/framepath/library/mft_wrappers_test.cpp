/*
 * Drives the two wrappers around the system's colour converter and video processor, and checks
 * their output against a conversion made by the test support. Both follow one order: MftInit
 * creates the transform and sets its types, and only then do frames, rotation and zoom work. The
 * recorded system calls and the reference counts show what a wrapper creates, repeats and lets go
 * of.
 */
#include "framepath/library/mft_wrappers.h"

#include "host/converter_stand_ins.h"
#include "host/system_calls.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using testing::Each;

constexpr FrameSize kSize{64, 48};

class MftWrapperTest : public UnitTest {
protected:
    const Frame frame = ColourFrame(Scene(kSize.width, kSize.height), 0, {FormatCode::YUY2, kSize});
    const ByteString nv12 = Convert(frame, FormatCode::NV12).bytes;
    MftColorConvert converter;
    MftVideoProcess processor;
};

TEST_F(MftWrapperTest, ConvertsIntoTheCallersBytesOnlyWhatFits) {
    ASSERT_EQ(converter.MftInit(MFVideoFormat_YUY2, MFVideoFormat_NV12, kSize), S_OK);
    // A second MftInit succeeds without creating a converter or changing the formats: the output
    // below is still NV12.
    EXPECT_EQ(converter.MftInit(MFVideoFormat_YUY2, MFVideoFormat_RGB24, kSize), S_OK);
    EXPECT_EQ(g_systemCalls.Count("CoCreateInstance colour converter"), 1);

    // The filler shows any byte that the conversion leaves unwritten.
    ByteString output(nv12.size(), 0xEE);
    EXPECT_EQ(converter.ProcessBuffer(frame.bytes, output, 0), S_OK);
    EXPECT_EQ(output, nv12);

    // The frame needs 64 * 48 * 3 / 2 = 4608 bytes. With room for 100 these are zeroed, and the
    // bytes behind them keep the result of the call before.
    EXPECT_EQ(converter.ProcessBuffer(frame.bytes, Bytes(output).first(100), 0), E_UNEXPECTED);
    EXPECT_THAT(ByteString(output.begin(), output.begin() + 100), Each(0));
    EXPECT_TRUE(std::equal(output.begin() + 100, output.end(), nv12.begin() + 100));

    ComPtr<IMFSample> made;
    ASSERT_EQ(converter.ProcessSample(MakeSample(frame).Get(), made), S_OK);
    EXPECT_EQ(ReadSample(*made, Nv12(64, 48)).bytes, nv12);
}

// A wrapper that kept its transform after a failure would claim to be initialised at the next try.
TEST_F(MftWrapperTest, StartsAfreshAfterAFailedInitialisation) {
    ByteString bytes = frame.bytes;
    EXPECT_EQ(processor.MftInit(MFVideoFormat_YUY2, MFVideoFormat_H264, kSize), MF_E_NO_MORE_TYPES);
    // The transform is made first and given its types afterwards, so each failure leaves a
    // different amount to undo.
    for (const char* call : {"CoCreateInstance", "SetInputType", "SetOutputType"}) {
        g_systemCalls.Fail(call);
        EXPECT_EQ(processor.MftInit(MFVideoFormat_YUY2, MFVideoFormat_NV12, kSize), E_FAIL) << call;
        EXPECT_EQ(processor.ProcessBuffer(bytes, 0), MF_E_NOT_INITIALIZED);
        EXPECT_EQ(processor.SetRotation(90), MF_E_NOT_INITIALIZED);
        EXPECT_EQ(processor.SetZoom(0, 0, 2), MF_E_NOT_INITIALIZED);
    }
    ASSERT_EQ(processor.MftInit(MFVideoFormat_YUY2, MFVideoFormat_NV12, kSize), S_OK);
    ASSERT_EQ(processor.ProcessBuffer(bytes, 0), S_OK);
    // The video processor converts in place. NV12 is shorter than YUY2, so only the front of the
    // buffer is compared.
    EXPECT_TRUE(std::equal(nv12.begin(), nv12.end(), bytes.begin()));
}

// Catches a wrapper that keeps the system's transform alive after its release, through either of its interfaces.
TEST_F(MftWrapperTest, ReleasesEveryReferenceItTook) {
    ComPtr<IMFTransform> system;
    {
        MftVideoProcess wrapper;
        // The first round ends with MftUninit, the second with the destructor. The second MftInit
        // also shows that a wrapper can be used again after MftUninit.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(wrapper.MftInit(MFVideoFormat_YUY2, MFVideoFormat_NV12, kSize), S_OK);
            system = &LastConverter();
            EXPECT_GT(ReferenceCount(system.Get()), 2u);
            if (round == 0) {
                EXPECT_EQ(wrapper.MftUninit(), S_OK);
                EXPECT_EQ(ReferenceCount(system.Get()), 2u) << "the host's and ours";
            }
        }
    }
    EXPECT_EQ(ReferenceCount(system.Get()), 2u);
    EXPECT_EQ(g_systemCalls.Count("CoCreateInstance video processor"), 2);
}

// Catches a pointer left set, which a second call would release again.
TEST_F(MftWrapperTest, SafeReleaseReleasesOnce) {
    ComPtr<IMFMediaType> owner;
    ASSERT_EQ(MFCreateMediaType(owner.Put()), S_OK);
    // Takes a second reference and hands it to a plain pointer, so that owner can still count
    // after the release.
    IMFMediaType* borrowed = ComPtr(owner).Detach();
    ASSERT_EQ(ReferenceCount(owner.Get()), 2u);
    SafeRelease(borrowed);
    EXPECT_EQ(borrowed, nullptr);
    SafeRelease(borrowed);
    EXPECT_EQ(ReferenceCount(owner.Get()), 1u);
}

TEST_F(MftWrapperTest, RotatesAndZoomsWithinTheFrame) {
    ASSERT_EQ(processor.MftInit(MFVideoFormat_YUY2, MFVideoFormat_YUY2, {1280, 720}), S_OK);
    ASSERT_EQ(processor.SetRotation(180), S_OK);
    ComPtr<IMFMediaType> type;
    LastConverter().GetInputCurrentType(0, type.Put());
    EXPECT_EQ(MFGetAttributeUINT32(type.Get(), MF_MT_VIDEO_ROTATION, 0), 180u);

    g_systemCalls.Reset();
    // At factor 2 the visible part is 640 by 360, and a position too far out is pulled back to
    // 640,360. At factor 3 it is 1280 / 3 = 426 by 240, with -5 raised to 0. The factors 0 and 0.5
    // add one call between them, for the whole frame.
    processor.SetZoom(10000, 10000, 2);
    processor.SetZoom(-5, 30, 3);
    processor.SetZoom(10, 10, 0);
    processor.SetZoom(10, 10, 0.5f);
    EXPECT_THAT(g_systemCalls.All(),
                testing::ElementsAre("SetSourceRectangle 640,360,1280,720", "SetSourceRectangle 0,30,426,270",
                                     "SetSourceRectangle 0,0,1280,720"));
}

}  // namespace
}  // namespace cvdmft::test
