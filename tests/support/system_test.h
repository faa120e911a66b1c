// The fixture of the tests that drive the built DLL.
//
//     TEST_F(ZoomTest, IsStored) {
//         Open("ptz");
//         Start();
//         ASSERT_EQ(Set(kZoom, 200), S_OK);
//         EXPECT_NE(Process(SceneFrame()).bytes, SceneFrame().bytes);
//         EXPECT_EQ(Stored(L"CAMERA_ZOOM"), StoredControl(200, kManual));
//     }
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "host/frame_server.h"
#include "host/stand_ins.h"

namespace cvdmft::test {

using namespace host;
using namespace std::chrono_literals;

constexpr VideoType Yuy2(int width = 640, int height = 480, uint32_t rate = 30) {
    return {FormatCode::YUY2, {width, height}, rate};
}
constexpr VideoType Mjpg(int width = 640, int height = 480, uint32_t rate = 30) {
    return {FormatCode::MJPG, {width, height}, rate};
}
constexpr VideoType Rgb24(int width = 640, int height = 480, uint32_t rate = 30) {
    return {FormatCode::RGB24, {width, height}, rate};
}
constexpr VideoType Nv12(int width = 640, int height = 480, uint32_t rate = 30) {
    return {FormatCode::NV12, {width, height}, rate};
}
constexpr VideoType L8(int width, int height, uint32_t rate = 30) {
    return {FormatCode::L8, {width, height}, rate};
}

// A control's value and flags as the registry keeps them.
constexpr uint64_t StoredControl(LONG value, ULONG flags = kManual) {
    return uint64_t{flags} << 32 | static_cast<uint32_t>(value);
}

// The mean absolute difference of the luma of two frames of one size, whatever their formats.
double LumaDifference(const Frame& first, const Frame& second);
// Writes NAME.jpg into the folder `pictures` of the build, to be looked at.
void SavePicture(const Frame& frame, const std::string& name);
// For state that no journal announces: polls until the condition holds, or the time is over.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience);

// The DLL is loaded, its trace is recorded, and its clock moves only by the frames that are sent, so that a busy
// machine drops none. A step that cannot be done throws, which ends the test. Every test ends by checking that the
// DLL can unload and holds no sample and nothing of the camera; a failed one prints the end of the trace.
class SystemTest : public testing::Test {
protected:
    SystemTest();
    void TearDown() override;

    // Connects a camera, in place of the one before. Its failures and stored values can be set before Open.
    Camera& Plug(CameraModel model);
    Camera& Plug(std::string_view name) { return Plug(NamedCamera(name)); }
    // Creates and initialises a transform for the camera, after closing the one before.
    HRESULT TryOpen();
    void Open();
    void Open(CameraModel model);
    void Open(std::string_view name) { Open(NamedCamera(name)); }
    // Shuts the transform down and releases it. The camera and the registry stay as they are.
    void Close();

    void Start(const VideoType& type = Yuy2(), DWORD stream = 0);
    void Stop(DWORD stream = 0);

    // A frame of the built-in scene in the type that the camera has been asked for, and its IR frame.
    Frame SceneFrame(int number = 0, DWORD stream = 0);
    Frame SceneIrFrame(int number = 0, DWORD stream = 0);
    // Send gives nothing for a frame that is dropped; Process demands output.
    std::optional<Frame> Send(const Frame& frame, DWORD stream = 0) { return server().Send(frame, stream); }
    Frame Process(const Frame& frame, DWORD stream = 0);

    HRESULT Set(Control control, LONG value, ULONG flags = kManual);
    // Demands success; GetValue(controls(), control) gives the result and the flags too.
    LONG Get(Control control);
    template <typename Payload>
    Reply Ask(Control control, ULONG operation, Payload& payload) {
        return host::Ask(controls(), control, operation, payload);
    }

    // The camera's settings in the registry. A DWORD reads as a QWORD too.
    RegistryKey Settings() { return machine.SettingsKey(camera().Model()); }
    RegistryKey PartnerSettings() { return machine.SettingsKey(camera().Model(), true); }
    std::optional<uint64_t> Stored(const wchar_t* name) { return ReadRegistryQWord(Settings(), name); }
    void StoreQword(const wchar_t* name, uint64_t value) { WriterRegistryQWord(Settings(), name, value); }
    void StoreDword(const wchar_t* name, uint32_t value) { WriterRegistryDWORD(Settings(), name, value); }

    Camera& camera();
    FrameServer& server();
    IMFDeviceTransform& transform() { return server().Transform(); }
    IKsControl& controls() { return server().Controls(); }

    Machine machine;
    TraceLog& trace = machine.trace;
    Clock& clock = machine.clock;
    // Read at the first frame of each size.
    SceneOptions sceneOptions;

private:
    const Scene& SceneOf(FrameSize size);

    std::unique_ptr<Camera> m_camera;
    std::unique_ptr<FrameServer> m_server;
    std::map<std::pair<int, int>, Scene> m_scenes;
};

}  // namespace cvdmft::test
