#include "support/painted_frame.h"
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

constexpr VideoType kType = Yuy2(1280, 720);

class FacePictureTest : public SystemTest {
protected:
    void ShowFaces(std::vector<FaceBox> faces) { m_input.faces = std::move(faces); }

    // The detector has a thread of its own, so this sends frames until one differs from `before`.
    Frame NextChange(const Frame& before) {
        Frame output;
        EXPECT_TRUE(Eventually([&] { return (output = Process(m_input)).bytes != before.bytes; }));
        return output;
    }

    // Sends the rest of a glide, all of whose frames must differ, and gives where it has come to rest.
    Frame Glide(Frame view, int steps) {
        view = NextChange(view);
        for (int step = 2; step <= steps; ++step) {
            Frame next = Process(m_input);
            EXPECT_TRUE(next.bytes != view.bytes) << "step " << step;
            view = std::move(next);
        }
        EXPECT_TRUE(Process(m_input).bytes == view.bytes);
        return view;
    }

    static Frame Crop(int left, int top, int width, int height) {
        return PaintedFrame(kType, [=](int x, int y) {
            return Landscape(left + (x + 0.5) * width / 1280 - 0.5, top + (y + 0.5) * height / 720 - 0.5);
        });
    }

    Frame m_input = PaintedFrame(kType, Landscape);
};

// The second face is in the corner, where the view would reach out of the frame.
TEST_F(FacePictureTest, ThePictureGlidesToAFaceAndBack) {
    Open("tracking");
    Start(kType);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(Process(m_input).bytes == m_input.bytes) << "before the first face";
    }

    // With room around it (17, 0) to (279, 344); widened to 16:9, 613 across.
    ShowFaces({{96, 96, 200, 200}});
    Frame view = Glide(m_input, 10);
    EXPECT_LT(LumaDifference(view, Crop(0, 0, 614, 344)), 1.0);

    ShowFaces({{1160, 600, 1280, 720}});
    view = Glide(view, 10);
    EXPECT_LT(LumaDifference(view, Crop(772, 434, 508, 286)), 1.0);

    ShowFaces({});
    EXPECT_TRUE(Glide(view, 5).bytes == m_input.bytes);
    EXPECT_FALSE(trace.Has("resize error"));
}

TEST_F(FacePictureTest, TheRegistrySwitchesARedOutlineAroundTheFace) {
    Open("plain");
    StoreDword(L"EnableFaceAE", 1);
    StoreDword(L"ShowFaceROI", 1);
    Start(kType);
    ShowFaces({{400, 200, 600, 440}});

    Frame expected = m_input;
    for (int y = 200; y < 440; ++y) {
        for (int x = 400; x < 600; ++x) {
            const bool onEdge = x < 402 || x >= 598 || y < 202 || y >= 438;
            if (onEdge && !(x == 599 && y == 439)) {
                expected.bytes[(y * 1280 + x) * 2] = 76;
                expected.bytes[(y * 1280 + x) * 2 + 1] = x % 2 == 0 ? 84 : 255;
            }
        }
    }
    EXPECT_TRUE(NextChange(m_input).bytes == expected.bytes) << trace.LinesWith("ROI (").back();

    StoreDword(L"ShowFaceROI", 0);
    EXPECT_TRUE(Process(m_input).bytes == m_input.bytes);
}

}  // namespace
}  // namespace cvdmft::test
