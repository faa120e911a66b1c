/*
 * Paints a known landscape, sends it through the transform with the geometry controls set, and
 * compares the output with a picture computed by formula. Zoomed and Turned turn an output pixel
 * into the source position it should show, so the expected pictures need no reference files.
 * Controls are set after Start, and a Stop separates the runs of tests that change format or size.
 */
#include "support/painted_frame.h"
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

constexpr LONG kMirrorBit = KS_VideoControlFlag_FlipHorizontal;
constexpr LONG kFlipBit = KS_VideoControlFlag_FlipVertical;

// The camera's 640x480 picture from (left, top) on, magnified.
auto Zoomed(int left, int top, double factor) {
    // Scales about pixel centres: with left 160 and factor 2, output x 0 reads source x 159.75.
    // Without the half pixels the expected picture would be shifted.
    return
        [=](double x, double y) { return Landscape(left + (x + 0.5) / factor - 0.5, top + (y + 0.5) / factor - 0.5); };
}

// On its side the picture is 360 wide, between black bars.
auto Turned(bool clockwise) {
    return [=](double x, double y) {
        // 480 source rows shrink by 3/4 to 360 columns, which leaves (640 - 360) / 2 = 140 black
        // on either side.
        const double across = (x - 140 + 0.5) * 4 / 3 - 0.5;
        const double down = (y + 0.5) * 4 / 3 - 0.5;
        if (x < 140 || x >= 500) {
            return 16.0;
        }
        // Clockwise, the top left of the turned picture shows the bottom left of the source.
        return clockwise ? Landscape(down, 479 - across) : Landscape(639 - down, across);
    };
}

struct Case {
    const char* name;
    std::vector<std::pair<Control, LONG>> settings;
    std::function<double(double, double)> expected;
};

// At zoom 200 the view is 320x240, so its left edge can go from 0 to 320: pan 0 gives 160, -16
// gives 0. For "mirror, then pan", the left half of the mirrored picture is the right half of the
// source, hence 320; panning first would give 0.
const Case kCases[] = {
    {"pan without zoom", {{kPan, 16}, {kTilt, -16}}, Landscape},
    {"zoom", {{kZoom, 200}}, Zoomed(160, 120, 2)},
    {"upper left", {{kZoom, 200}, {kPan, -16}, {kTilt, -16}}, Zoomed(0, 0, 2)},
    {"lower right", {{kZoom, 400}, {kPan, 16}, {kTilt, 16}}, Zoomed(480, 360, 4)},
    {"odd offsets", {{kZoom, 130}, {kPan, 5}, {kTilt, -3}}, Zoomed(96, 44, 1.3)},
    {"roll 90", {{kRoll, 1}}, Turned(true)},
    {"roll 180", {{kRoll, 2}}, [](double x, double y) { return Landscape(639 - x, 479 - y); }},
    {"roll 270", {{kRoll, 3}}, Turned(false)},
    {"mirror", {{kVideoMode, kMirrorBit}}, [](double x, double y) { return Landscape(639 - x, y); }},
    {"flip", {{kVideoMode, kFlipBit}}, [](double x, double y) { return Landscape(x, 479 - y); }},
    {"mirror, then pan",
     {{kVideoMode, kMirrorBit}, {kZoom, 200}, {kPan, -16}},
     [](double x, double y) { return Zoomed(320, 120, 2)(639 - x, y); }},
    {"all back to the defaults", {}, Landscape},
};

using GeometryTest = SystemTest;

// Catches swapped axes, a reversed direction, a wrong order in the chain and a setting that sticks.
TEST_F(GeometryTest, EachControlMovesThePictureInEveryFormat) {
    Open("ptz");
    for (const VideoType& type : {Yuy2(), Rgb24(), Mjpg()}) {
        Start(type);
        const Frame input = PaintedFrame(server().InputType(), Landscape);
        for (const auto& [name, settings, expected] : kCases) {
            // Each case starts from neutral settings, so the last one, which sets nothing, shows
            // that mirror, zoom and pan are undone.
            for (const Control control : {kPan, kTilt, kRoll, kVideoMode, kZoom}) {
                ASSERT_EQ(Set(control, control == kZoom ? 100 : 0), S_OK);
            }
            for (const auto& [control, value] : settings) {
                ASSERT_EQ(Set(control, value), S_OK);
            }
            EXPECT_LT(LumaDifference(Process(input), PaintedFrame(Yuy2(), expected)), 1.0) << name << " in " << type;
        }
        Stop();
    }
}

TEST_F(GeometryTest, AModuleThatIsMountedTurnedIsTurnedBackFromTheFirstFrame) {
    Open(NamedCamera("plain").ListedIn("always_rotated"));
    Start();
    EXPECT_LT(LumaDifference(Process(PaintedFrame(Yuy2(), Landscape)), PaintedFrame(Yuy2(), Turned(false))), 1.0);
}

// Catches a second turn: the fixed one goes to the rotation that the module's roll control already steers.
TEST_F(GeometryTest, TheRollControlOfAMountedModuleSteersItsOnlyTurn) {
    Open(NamedCamera("plain").ListedIn("ptz_and_roll").ListedIn("always_rotated"));
    Start();
    const Frame input = PaintedFrame(Yuy2(), Landscape);
    // Roll 1 must replace this turn: added to it, 270 + 90 degrees would leave the picture
    // upright.
    EXPECT_LT(LumaDifference(Process(input), PaintedFrame(Yuy2(), Turned(false))), 1.0);
    ASSERT_EQ(Set(kRoll, 1), S_OK);
    EXPECT_LT(LumaDifference(Process(input), PaintedFrame(Yuy2(), Turned(true))), 1.0);
}

// Catches a work buffer that keeps its first size, or is made anew for every size.
TEST_F(GeometryTest, TheZoomFollowsTheFrameSize) {
    Open("ptz");
    for (const VideoType& type : {Yuy2(), Yuy2(1920, 1080), Yuy2()}) {
        Start(type);
        ASSERT_EQ(Set(kZoom, 200), S_OK);
        const Frame expected = PaintedFrame(type, Zoomed(type.size.width / 4, type.size.height / 4, 2));
        EXPECT_LT(LumaDifference(Process(PaintedFrame(type, Landscape)), expected), 1.0) << type;
        Stop();
    }
    // Counted over all three runs: the larger size allocates again, and the return to 640x480
    // reuses that buffer.
    EXPECT_EQ(trace.Count("allocate buffer width"), 2);
}

}  // namespace
}  // namespace cvdmft::test
