// What the DLL allocates once a stream has settled.
#include <cstdlib>

#include "host/patch.h"
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

constexpr VideoType kYuy2 = Yuy2(1280, 720);
constexpr VideoType kMjpg = Mjpg(1280, 720);
constexpr VideoType kRgb24 = Rgb24(1280, 720);

// Less than one chroma plane, and more than the JPEG library takes for the rows that it works on.
const size_t kLargeBlock = kYuy2.size.Pixels() / 8;

Journal<size_t> g_largeBlocks;

void Note(size_t size) {
    if (size >= kLargeBlock) {
        g_largeBlocks.Add(size);
    }
}

void* Allocate(size_t size) {
    Note(size);
    return malloc(size);
}

void* AllocateZeroed(size_t count, size_t size) {
    Note(count * size);
    return calloc(count, size);
}

void* Reallocate(void* block, size_t size) {
    Note(size);
    return realloc(block, size);
}

HRESULT WINAPI CreateMemoryBuffer(DWORD size, IMFMediaBuffer** buffer) {
    Note(size);
    return MFCreateMemoryBuffer(size, buffer);
}

HRESULT WINAPI Create2DBuffer(DWORD width, DWORD height, DWORD fourcc, BOOL bottomUp, IMFMediaBuffer** buffer) {
    Note(width * height);
    return MFCreate2DMediaBuffer(width, height, fourcc, bottomUp, buffer);
}

class SteadyStateTest : public SystemTest {
protected:
    using Settings = std::vector<std::pair<Control, LONG>>;

    SteadyStateTest() {
        REPLACE_IMPORT(machine.Dll(), malloc, Allocate);
        REPLACE_IMPORT(machine.Dll(), calloc, AllocateZeroed);
        REPLACE_IMPORT(machine.Dll(), realloc, Reallocate);
        REPLACE_IMPORT(machine.Dll(), MFCreateMemoryBuffer, CreateMemoryBuffer);
        REPLACE_IMPORT(machine.Dll(), MFCreate2DMediaBuffer, Create2DBuffer);
    }

    // The stream has settled once `landmark` has been traced. That it allocates until then shows that the watch works.
    void ExpectNoLargeBlocks(const CameraModel& model, const VideoType& type, const Settings& settings,
                             std::string_view landmark = "") {
        SCOPED_TRACE(model.name + ' ' + ToText(type));
        Open(model);
        g_largeBlocks.Clear();
        Start(type);
        for (const auto& [control, value] : settings) {
            ASSERT_EQ(Set(control, value), S_OK);
        }
        const bool withIr = model.name.starts_with("blur");
        const Frame colour = SceneFrame();
        const Frame infrared = withIr ? SceneIrFrame() : Frame{};
        const auto film = [&](int frames) {
            for (int number = 0; number < frames; ++number) {
                EXPECT_FALSE(withIr && Send(infrared));
                Process(colour);
            }
        };
        trace.Clear();
        ASSERT_TRUE(Eventually([&] { return film(1), trace.Has(landmark); }));
        film(6);
        EXPECT_THAT(g_largeBlocks.All(), testing::Not(testing::IsEmpty()));

        g_largeBlocks.Clear();
        film(8);
        EXPECT_THAT(g_largeBlocks.All(), testing::IsEmpty());
    }
};

TEST_F(SteadyStateTest, ConversionsAndGeometryAllocateNoFrame) {
    const CameraModel full = NamedCamera("plain").WithProfile(PERIOT_CLASS).WithTypes({kYuy2, kMjpg});
    ExpectNoLargeBlocks(NamedCamera("yuv").WithTypes({kMjpg}), kYuy2, {});
    ExpectNoLargeBlocks(NamedCamera("ptz").WithTypes({kMjpg}).ListedIn("mjpeg_rgb24"), kRgb24, {});
    ExpectNoLargeBlocks(NamedCamera("plain").WithProfile(PERIOT_CLASS, SUB_Resize).WithTypes({kMjpg}), kMjpg, {});
    ExpectNoLargeBlocks(full, kMjpg, {{kZoom, 200}});
    ExpectNoLargeBlocks(full, kRgb24, {{kRoll, 1}, {kVideoMode, KS_VideoControlFlag_FlipHorizontal}});
    ExpectNoLargeBlocks(full, kYuy2, {{kPrivacy, 1}});
}

TEST_F(SteadyStateTest, TheDecoderRoadAllocatesNoFrame) {
    const CameraModel model = NamedCamera("blur-mjpeg").WithTypes({kMjpg});
    ExpectNoLargeBlocks(model, kYuy2, {{kZoom, 200}});
    ExpectNoLargeBlocks(model, kYuy2, {{kPrivacy, 1}});
}

TEST_F(SteadyStateTest, TheEffectsAllocateNoFrame) {
    const auto camera = [](std::string_view name) { return NamedCamera(name).WithTypes({kYuy2}); };
    ExpectNoLargeBlocks(camera("denoise"), kYuy2, {{kDenoise, 1}});
    ExpectNoLargeBlocks(camera("tracking"), kYuy2, {}, "m_bRoiValid set TRUE");
    for (const LONG mode : {1, 2, 3}) {
        ExpectNoLargeBlocks(camera("blur"), kYuy2, {{kBlur, 1}, {kBlurMode, mode}}, "m_bRoiValid = 1 before");
    }
}

}  // namespace
}  // namespace cvdmft::test
