/*
 * Exercises input and output pins without a real device, using media types built in memory and a
 * fake of the services that an output pin calls. An input pin is tested for the handshake in which
 * one thread waits for a stream state that another reports. An output pin goes through its life:
 * it is given types and a queue, opened by a media type change, and then asked for samples,
 * buffers, privacy state and offered formats.
 */
#include <future>

#include "pins/in_pin.h"
#include "support/fake_stream_services.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

class PinTest : public UnitTest {
protected:
    static ComPtr<CInPin> MakeInputPin() { return MakeCom<CInPin>(*MakeMediaType(Yuy2()), 0); }

    // The wait runs on its own thread because it blocks. The pin is captured by reference and must
    // outlive the future.
    static std::future<HRESULT> WaitOn(CInPin& pin) {
        return std::async(std::launch::async, [&pin] { return pin.WaitForSetInputPinMediaChange(); });
    }

    // The native type and its mapping to itself are added before BuildFormatMap. The pin is still
    // closed when it is returned; ChangeMediaTypeFromInpin opens it.
    ComPtr<COutPin> MakeOutputPin(const VideoType& type) {
        const auto pin = MakeCom<COutPin>(0, services, nullptr);
        const ComPtr<IMFMediaType> native = MakeMediaType(type);
        pin->AddMediaType(native.Get());
        pin->AddFormatMapEntry(native.Get(), native.Get());
        pin->BuildFormatMap();
        pin->AddSampleQueue(0);
        return pin;
    }

    FakeStreamServices services;
};

// Catches a wait that an earlier answer, or the answer to another pin, brings to an end.
TEST_F(PinTest, AnInputPinWaitsForItsOwnAnswer) {
    const auto pin = MakeInputPin();
    pin->SetInputStreamState(nullptr, DeviceStreamState_Stop, 0);
    pin->SetPreferredState(DeviceStreamState_Run);
    auto wait = WaitOn(*pin);
    MakeInputPin()->SetInputStreamState(nullptr, DeviceStreamState_Run, 0);
    // A timeout is the wanted result: neither the Stop reported before the wait nor the Run
    // reported to another pin may end it.
    EXPECT_EQ(wait.wait_for(50ms), std::future_status::timeout);
    pin->SetInputStreamState(nullptr, DeviceStreamState_Run, 0);
    EXPECT_EQ(wait.get(), S_OK);

    // The Run that ended the first wait must not satisfy this one. The cancellation may come
    // before the new thread starts waiting, but the result is the same, because a cancelled pin
    // refuses later waits too.
    wait = WaitOn(*pin);
    pin->CancelWait();
    EXPECT_EQ(wait.get(), MF_E_SHUTDOWN);
    pin->SetPreferredState(DeviceStreamState_Run);
    EXPECT_EQ(pin->WaitForSetInputPinMediaChange(), MF_E_SHUTDOWN);
}

TEST_F(PinTest, AnOutputPinIsOpenOnlyWhileItRunsWithSoundTypes) {
    const auto input = MakeInputPin();
    const auto pin = MakeOutputPin(Yuy2());
    const ComPtr<IMFMediaType> type = MakeMediaType(Yuy2());
    MFT_OUTPUT_DATA_BUFFER output{};
    EXPECT_EQ(pin->ProcessOutput(output), DMFT_E_PIN_CLOSED);
    ASSERT_EQ(pin->ChangeMediaTypeFromInpin(*input, type.Get(), type.Get(), DeviceStreamState_Run), S_OK);
    EXPECT_EQ(pin->ProcessOutput(output), S_OK);
    EXPECT_EQ(pin->SetState(DeviceStreamState_Pause), DeviceStreamState_Run);
    EXPECT_EQ(pin->SetState(static_cast<DeviceStreamState>(77)), DeviceStreamState_Stop);

    EXPECT_EQ(pin->ChangeMediaTypeFromInpin(*input, nullptr, type.Get(), DeviceStreamState_Run), E_INVALIDARG);
    // The sample has the full length of its type, so the closed pin is the reason for the refusal,
    // not the size.
    EXPECT_EQ(pin->AddSample(*MakeSample({Yuy2(), ByteString(FrameLength(Yuy2()))}), *input), DMFT_E_PIN_CLOSED);
    EXPECT_EQ(pin->GetOutputFrameWidth(), 640);
}

TEST_F(PinTest, AllocatesItsWorkBuffersOnceAndOnlyForAType) {
    const auto pin = MakeOutputPin(Yuy2());
    EXPECT_FALSE(pin->AllocBuffer());
    const ComPtr<IMFMediaType> type = MakeMediaType(Yuy2());
    ASSERT_EQ(pin->ChangeMediaTypeFromInpin(*MakeInputPin(), type.Get(), type.Get(), DeviceStreamState_Run), S_OK);
    EXPECT_TRUE(pin->AllocBuffer());
    // A second call reports false while the buffers exist; only after ReleaseBuffer can they be
    // allocated again.
    EXPECT_FALSE(pin->AllocBuffer());
    EXPECT_EQ(pin->ReleaseBuffer(), S_OK);
    EXPECT_TRUE(pin->AllocBuffer());
}

TEST_F(PinTest, AsksTheControllerWhetherPrivacyIsOn) {
    struct Controller : FakeStreamServices {
        HRESULT ControllerProperty(const KsRequest& request) override {
            EXPECT_THAT(*request.property,
                        testing::AllOf(testing::Field(&KSPROPERTY::Id, 8u), testing::Field(&KSPROPERTY::Flags, 1u)));
            static_cast<KSPROPERTY_CAMERACONTROL_S*>(request.data)->Value = value;
            return S_OK;
        }

        LONG value = 0;
    } controller;
    const auto pin = MakeCom<COutPin>(0, controller, nullptr);
    // Only 1 counts as on, so 2 tells a test for equality from a test for any nonzero value. The
    // same pin sees all three values and so must ask anew each time.
    for (const LONG value : {0, 1, 2}) {
        controller.value = value;
        EXPECT_EQ(pin->IsPrivacyOn(), value == 1);
    }
}

// No customization asks for these two.
TEST_F(PinTest, DerivesNv12AndARemappedRate) {
    // The configuration is filled in before MakeOutputPin, which builds the format map.
    DeviceConfig& config = services.state.m_deviceConfig;
    config.RGB24Output = false;
    config.NV12Output = true;
    config.ResMap = {{{FormatCode::YUY2, {1280, 720}, 30, 1}, {FormatCode::YUY2, {640, 480}, 15, 1}}};
    const auto pin = MakeOutputPin(Yuy2());

    std::vector<VideoType> offered;
    // The count so far is the next index, and the first index past the end stops the loop. Derived
    // types must lead back to the native type as well.
    for (ComPtr<IMFMediaType> type; SUCCEEDED(pin->GetMediaType(static_cast<DWORD>(offered.size()), type.Put()));) {
        offered.push_back(Describe(type.Get()));
        ComPtr<IMFMediaType> source;
        EXPECT_EQ(pin->FindInputTypeForOutputType(type.Get(), source), S_OK);
        EXPECT_EQ(Describe(source.Get()), Yuy2());
    }
    EXPECT_THAT(offered, testing::ElementsAre(Yuy2(), Yuy2(640, 480, 15), Nv12()));

    ComPtr<IMFMediaType> none;
    // S_FALSE is a success code, so callers that test only with SUCCEEDED would miss that nothing
    // was found.
    EXPECT_EQ(pin->FindInputTypeForOutputType(MakeMediaType(Mjpg()).Get(), none), S_FALSE);
    EXPECT_FALSE(pin->IsMediaTypeSupported(MakeMediaType(Yuy2(320, 240)).Get()));
}

}  // namespace
}  // namespace cvdmft::test
