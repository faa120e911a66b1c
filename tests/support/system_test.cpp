#include "support/system_test.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace cvdmft::test {
namespace {

constexpr size_t kTraceTail = 60;

void Require(HRESULT hr, const std::string& what) {
    if (hr != S_OK) {
        throw std::runtime_error((testing::Message() << what << " gave 0x" << std::hex << hr).GetString());
    }
}

template <typename T>
T& Existing(const std::unique_ptr<T>& object, const char* complaint) {
    if (!object) {
        throw std::logic_error(complaint);
    }
    return *object;
}

}  // namespace

double LumaDifference(const Frame& first, const Frame& second) {
    const ByteString a = Convert(first, FormatCode::L8).bytes;
    const ByteString b = Convert(second, FormatCode::L8).bytes;
    if (a.empty() || a.size() != b.size()) {
        throw std::runtime_error("frames of " + ToText(first.type) + " and " + ToText(second.type) +
                                 " are broken or differ in size");
    }
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return sum / static_cast<double>(a.size());
}

void SavePicture(const Frame& frame, const std::string& name) {
    const auto folder = BuiltDllPath().parent_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    const ByteString jpeg = Convert(frame, FormatCode::MJPG).bytes;
    std::ofstream(folder / (name + ".jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Sleep(2);
    }
    return true;
}

SystemTest::SystemTest() {
    trace.Enable();
    machine.Dll();
    clock.Freeze();
}

// A work queue may still be letting go of its last callback, so the checks allow for that.
void SystemTest::TearDown() {
    trace.Listen({});
    if (HasFailure()) {
        const auto lines = trace.Lines();
        std::cout << "The end of the trace:\n";
        for (size_t i = lines.size() - std::min(lines.size(), kTraceTail); i < lines.size(); ++i) {
            std::cout << "    " << lines[i].substr(0, lines[i].find_last_not_of("\r\n ") + 1) << '\n';
        }
    }
    if (m_camera) {
        m_camera->Mend();
    }
    Close();
    const auto references = [this] { return m_camera ? m_camera->References() : 0; };
    Eventually([&] { return machine.CanUnload() && LiveSamples() == 0 && references() == 0; });
    EXPECT_TRUE(machine.CanUnload()) << "an object of the DLL is left";
    EXPECT_EQ(LiveSamples(), 0) << "a sample is left";
    EXPECT_EQ(references(), 0) << "a reference to the camera is left";
}

Camera& SystemTest::Plug(CameraModel model) {
    Close();
    if (m_camera) {
        EXPECT_EQ(m_camera->References(), 0) << "a reference to " << m_camera->Model().name << " is left";
    }
    m_camera = std::make_unique<Camera>(std::move(model));
    return *m_camera;
}

HRESULT SystemTest::TryOpen() {
    Close();
    m_server = std::make_unique<FrameServer>(machine, camera());
    return m_server->Initialize();
}

void SystemTest::Open() {
    Require(TryOpen(), "InitializeTransform");
}

void SystemTest::Open(CameraModel model) {
    Plug(std::move(model));
    Open();
}

void SystemTest::Close() {
    m_server.reset();
}

void SystemTest::Start(const VideoType& type, DWORD stream) {
    Require(server().Start(type, stream), "starting " + ToText(type));
}

void SystemTest::Stop(DWORD stream) {
    Require(server().Stop(stream), "stopping");
}

Frame SystemTest::SceneFrame(int number, DWORD stream) {
    const VideoType type = server().InputType(stream);
    return ColourFrame(SceneOf(type.size), number, type);
}

Frame SystemTest::SceneIrFrame(int number, DWORD stream) {
    const VideoType type = server().InputType(stream);
    return InfraredFrame(SceneOf(type.size).Infrared(number).samples(), type);
}

Frame SystemTest::Process(const Frame& frame, DWORD stream) {
    auto output = Send(frame, stream);
    if (!output) {
        throw std::runtime_error("the frame was dropped");
    }
    return std::move(*output);
}

HRESULT SystemTest::Set(Control control, LONG value, ULONG flags) {
    return SetValue(controls(), control, value, flags);
}

LONG SystemTest::Get(Control control) {
    const ControlValue answer = GetValue(controls(), control);
    Require(answer.hr, "reading control " + std::to_string(control.id));
    return answer.value;
}

Camera& SystemTest::camera() {
    return Existing(m_camera, "no camera is plugged in");
}

FrameServer& SystemTest::server() {
    return Existing(m_server, "the camera is not open");
}

const Scene& SystemTest::SceneOf(FrameSize size) {
    return m_scenes.try_emplace({size.width, size.height}, size.width, size.height, sceneOptions).first->second;
}

}  // namespace cvdmft::test
