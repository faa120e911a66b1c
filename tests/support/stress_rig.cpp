#include "support/stress_rig.h"

#include "host/decoder_stand_ins.h"
#include "host/system_calls.h"
#include "support/control_client.h"

namespace cvdmft::test {
namespace {

struct Shot {
    Frame colour;
    Frame infrared;
};

std::map<std::string, std::vector<Shot>> g_footage;

// Each range reaches beyond what the control takes.
struct NumberRange {
    Control control;
    int least;
    int most;
};
constexpr NumberRange kNumbers[] = {
    {kPan, -20, 20},     {kTilt, -20, 20}, {kZoom, 90, 410},       {kRoll, 0, 4},         {kDenoise, 0, 3},
    {kVideoMode, 0, 4},  {kBlur, 0, 2},    {kBlurMode, 0, 4},      {kPowerLine, 0, 4},    {kColorEnable, 0, 2},
    {kExposure, -12, 0}, {kFocus, 0, 300}, {kBrightness, -70, 70}, {kSaturation, 0, 110},
};

constexpr Control kExtendedControls[] = {
    kSceneMode,    kTorchMode,
    kFlashMode,    kWhiteBalanceMode,
    kExposureMode, kFocusMode,
    kFocusState,   kRoiCaps,
    kRoiIsp,       ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_FACEAUTH_MODE),
};

void AskForANumber(IKsControl& target, Random& random) {
    const auto [control, least, most] = AnyOf(random, kNumbers);
    SetValue(target, control, Between(random, least, most), random() % 4 == 0 ? kAuto : kManual);
    GetValue(target, AnyOf(random, kNumbers).control);
}

// An application changes what it has read and sends it back.
void AskForAMode(IKsControl& target, Random& random) {
    const Control control = AnyOf(random, kExtendedControls);
    std::array<Extended, 3> payload{};
    Ask(target, control, kGet, payload);
    payload[0].flags = 1u << Between(random, 0, 3);
    Ask(target, control, kSet, payload);
}

void AskForARegion(IKsControl& target, Random& random) {
    Fractions corners{};
    std::ranges::generate(corners, [&] { return static_cast<uint32_t>(random() / 2); });
    Words payload = RoiPayload({corners});
    AskWords(target, kRoiIsp, kSet, payload);
}

}  // namespace

Repeater::Repeater(uint32_t seed, std::function<void(Random&)> step)
    : m_thread(std::async(std::launch::async, [this, seed, step = std::move(step)] {
          for (Random random(seed); m_running; Sleep(1)) {
              step(random);
          }
      })) {}

Repeater::~Repeater() {
    m_running = false;
    EXPECT_NO_THROW(m_thread.get());
}

void StressRig::SwitchEverythingOn() {
    const std::pair<Control, LONG> settings[] = {{kZoom, 200}, {kRoll, 1},     {kVideoMode, 3}, {kDenoise, 2},
                                                 {kBlur, 1},   {kBlurMode, 1}, {kPowerLine, 0}, {kPrivacy, 0}};
    for (const auto& [control, value] : settings) {
        SetValue(server.Controls(), control, value);
    }
}

void StressRig::MakeAnyRequest(Random& random) {
    constexpr std::array kRequests{AskForANumber, AskForANumber, AskForANumber, AskForAMode, AskForARegion};
    AnyOf(random, kRequests)(server.Controls(), random);
}

void StressRig::MakeAnyChange(Random& random, DWORD stream) {
    IMFDeviceTransform& transform = server.Transform();
    const std::function<HRESULT()> changes[] = {
        [&] { return StartAnyType(random, stream); },
        [&] { return StartAnyType(random, stream); },
        [&] { return transform.FlushOutputStream(stream, 0); },
        [&] { return transform.ProcessMessage(MFT_MESSAGE_COMMAND_FLUSH, 0); },
        [&] { return transform.SetOutputStreamState(stream, nullptr, DeviceStreamState_Pause, 0); },
        [&] { return server.Stop(stream); },
    };
    EXPECT_THAT(AnyOf(random, changes)(), testing::AnyOf(S_OK, MF_E_SHUTDOWN));
}

HRESULT StressRig::StartAnyType(Random& random, DWORD stream) {
    const std::vector<VideoType> types = server.OutputTypes(stream);
    return types.empty() ? MF_E_SHUTDOWN : server.Start(AnyOf(random, types), stream);
}

HRESULT StressRig::Feed(DWORD stream, int number) {
    const auto footage = g_footage.find(ToText(server.InputType(stream)));
    if (footage == g_footage.end()) {
        return S_FALSE;
    }
    const auto& [colour, infrared] = footage->second[number % footage->second.size()];
    if (m_camera.State().chip.segmentation.value_or(0) != 0) {
        server.Feed(MakeSample(infrared), stream);
        SettleDecoders();
    }
    if (!m_camera.Model().isSensorCamera) {
        SetView({colour.type.size, colour.faces});
    }
    const HRESULT hr = server.Feed(MakeSample(colour), stream);
    SettleDecoders();
    return hr;
}

std::vector<ComPtr<IMFSample>> StressRig::Collect(DWORD stream) {
    server.Settle();
    std::vector<ComPtr<IMFSample>> samples;
    while (auto delivery = server.Take(stream)) {
        samples.push_back(std::move(delivery->sample));
    }
    return samples;
}

void StressRig::ClearRecords() {
    server.ClearEvents();
    m_camera.ClearRecord();
    g_systemCalls.Reset();
}

void PrepareFootage(const CameraModel& model) {
    constexpr int kShots = 4;
    constexpr int kFramesBetweenShots = 20;
    for (const StreamModel& stream : model.streams) {
        for (const VideoType& type : stream.types) {
            std::vector<Shot>& shots = g_footage[ToText(type)];
            if (!shots.empty()) {
                continue;
            }
            const Scene scene(type.size.width, type.size.height, {.noise = 4});
            for (int number = 0; shots.size() < kShots; number += kFramesBetweenShots) {
                shots.push_back(
                    {ColourFrame(scene, number, type), InfraredFrame(scene.Infrared(number).samples(), type)});
            }
        }
    }
}

}  // namespace cvdmft::test
