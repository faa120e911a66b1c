// The whole engine on the simulated camera's scene.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "blur/engine/stages.h"
#include "blur/imaging/morphology.h"
#include "host/scene.h"
#include "support/blur_rig.h"
#include "support/native_trace.h"
#include "support/planes.h"

// The weak attribute lets the program link without a sanitizer runtime. The symbol's address is
// then null, and the memory test skips itself on that before calling it.
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                       void (*)(const volatile void*));

namespace cvdmft::blur {
namespace {

using test::Image;
using test::TuningKeys;
using Bytes = std::vector<uint8_t>;

constexpr host::SceneOptions kStill{.sway = 0, .noise = 3};
constexpr host::SceneOptions kMovingSlowly{.sway = 0.05, .noise = 3};
constexpr host::SceneOptions kDarkHair{.sway = 0, .noise = 3, .irHair = 12};

// The frame from which the mask has settled.
constexpr int kSettled = 40;

// Pairs a simulated scene with an engine rig of the same size. `scene` can draw a given frame
// number again at any time, so a test can ask for the true mask or input of the frame just
// processed.
struct Stream {
    Stream(int width, int height, host::SceneOptions options, TuningKeys keys = {})
        : scene(width, height, options), rig(width, height, std::move(keys)) {}

    // Sends an IR frame and a colour frame, and gives what became of the second.
    Bytes Next() {
        // Counting up before drawing leaves `frame` naming the frame just processed when Next
        // returns. A test that wants frame n must therefore set `frame` to n - 1 first.
        ++frame;
        Bytes ir = test::IrFrameOf(scene.Infrared(frame));
        Bytes colour = scene.Yuy2(frame);
        // Run has to return true for the IR frame and false for the colour frame, so each step of
        // every stream also checks that return value. The face box goes along with the colour
        // frame alone.
        EXPECT_TRUE(rig.Run(ir, kIrFrame));
        EXPECT_FALSE(rig.Run(colour, kColourFrame, scene.Face(frame)));
        return colour;
    }

    // After(3) drops two results and returns the third. A count of 0 or less still runs one frame,
    // because the last Next lies outside the loop.
    Bytes After(int frames) {
        for (; frames > 1; --frames) {
            Next();
        }
        return Next();
    }

    // The pixels that lie `depth` or more inside the person, or inside the background.
    Image Inside(bool person, int depth) const {
        Image region = scene.Mask(frame);
        for (uint8_t& pixel : region.view()) {
            // Whichever side is asked for becomes 255 and the other 0, so one and the same filter
            // call can shrink either the person or the room away from their shared outline.
            pixel = (pixel != 0) == person ? 255 : 0;
        }
        Scratch scratch;
        window_filter(region, region, depth, scratch);
        return region;
    }

    host::Scene scene;
    test::BlurRig rig;
    // Starts at -1 so that the first Next draws frame 0.
    int frame = -1;
};

// Treats 128 and above as person in both masks. Two empty masks give 0 / 0, a NaN, and the
// EXPECT_GE checks then fail instead of passing by accident. `b` must be at least as long as `a`.
double IntersectionOverUnion(ConstPlane a, ConstPlane b) {
    double both = 0;
    double either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] >= 128 && b[i] >= 128;
        either += a[i] >= 128 || b[i] >= 128;
    }
    return both / either;
}

// Averages `measure(i)` over the non-zero pixels of the region. An empty region gives NaN, which
// fails the comparisons made with it, so a margin too deep for the person cannot pass unnoticed.
template <typename Measure>
double MeanOver(ConstPlane region, Measure measure) {
    double sum = 0;
    double count = 0;
    // The last two pixels are left out because Detail reads the lumas of pixels i + 1 and i + 2.
    // Adding on the left avoids the unsigned wrap that `size() - 2` would have on a tiny plane.
    for (size_t i = 0; i + 2 < region.size(); ++i) {
        if (region[i]) {
            sum += measure(i);
            ++count;
        }
    }
    return sum / count;
}

double LumaChange(const Bytes& a, const Bytes& b, ConstPlane region) {
    // YUY2 keeps the luma of pixel i in byte 2 * i and chroma in the byte after it.
    return MeanOver(region, [&](size_t i) { return std::abs(a[2 * i] - b[2 * i]); });
}

// Uses the second difference of three neighbouring lumas, which ignores flat areas and even slopes
// but reacts to texture: 10, 20, 30 gives 0, while 10, 30, 10 gives 40. Blurring lowers it, so the
// tests compare output with input by ratio.
double Detail(const Bytes& frame, ConstPlane region) {
    return MeanOver(region, [&](size_t i) { return std::abs(frame[2 * i] - 2 * frame[2 * i + 2] + frame[2 * i + 4]); });
}

TEST(BlurStream, MaskOfAStillPersonIsTrueAndSteady) {
    Stream stream(640, 360, kStill);
    // Runs frames 0 to 38, so the first mask checked in the loop belongs to frame 39, the
    // fortieth.
    stream.After(kSettled - 1);
    for (int i = 0; i < 10; ++i) {
        Image last(640, 360);
        // The previous mask is copied out before Next runs, since the second comparison needs it
        // after the engine has worked on a new frame.
        copy_plane(stream.rig.Mask(), last);
        stream.Next();
        EXPECT_GE(IntersectionOverUnion(stream.rig.Mask(), stream.scene.Mask(stream.frame)), 0.90) << stream.frame;
        EXPECT_GE(IntersectionOverUnion(stream.rig.Mask(), last), 0.98) << stream.frame;
    }
}

TEST(BlurStream, MaskFollowsASlowlyMovingPerson) {
    Stream stream(640, 360, kMovingSlowly);
    stream.After(kSettled - 1);
    for (int i = 0; i < 50; ++i) {
        stream.Next();
        // The limit is looser than for a still person, and successive masks are not compared,
        // because here they are meant to change.
        EXPECT_GE(IntersectionOverUnion(stream.rig.Mask(), stream.scene.Mask(stream.frame)), 0.85) << stream.frame;
    }
}

// Catches head stages that add nothing, which no other picture would show.
TEST(BlurStream, HeadStagesRecoverHairThatIsDarkInIr) {
    Stream stream(640, 360, kDarkHair);
    stream.After(kSettled);
    const Image hair = stream.scene.HairMask(stream.frame);
    const ConstPlane mask = stream.rig.Mask();
    const ConstPlane ir_mask = stream.rig.mempool().ir_mask;
    // The IR mask has half the width and height, so a full-size index is split into x and y and
    // both are halved: i = 1285 is x 5, y 2, and reads ir_mask at (2, 1).
    const double by_ir = MeanOver(hair, [&](size_t i) { return ir_mask.at(i % 640 / 2, i / 640 / 2) >= 128; });
    // The final mask must cover at least 30 percentage points more of the hair than the IR mask
    // does by itself.
    EXPECT_GT(MeanOver(hair, [&](size_t i) { return mask[i] >= 128; }), by_ir + 0.3);
}

// The later stages reshape the mask so much that these keys barely show in the picture.
TEST(BlurStream, HairKeysReachTheHairStages) {
    // Runs the two head stages directly on an engine that has seen two frames, then counts the
    // values 254 and 255 in the head mask. Reading that plane here shows an effect before later
    // stages can cover it.
    const auto marks = [](const TuningKeys& keys) {
        Stream stream(640, 360, kDarkHair, keys);
        stream.After(2);
        FrameContext context(stream.rig.handle, {});
        // Clears whatever the two streamed frames left in this flag, so the stages start from the
        // same value for every set of keys.
        context.mempool.curve_valid = false;
        skin_enhance(context);
        roi_hair_enhance(context);
        const ConstPlane mask = context.mempool.head_mask;
        return std::pair(std::ranges::count(mask, 254), std::ranges::count(mask, 255));
    };
    using testing::Gt;
    using testing::Pair;
    const auto dark_pixels = marks({{L"HAIR_EDGE_EN", 0}});
    EXPECT_THAT(dark_pixels, Pair(Gt(500), 0));
    EXPECT_THAT(marks({{L"ROI_ENHANCE_RATIO", 100000}}), Pair(0, Gt(500)));
    // Equal counts show that the adaptive run behaves like a fixed ratio of 30. The next check
    // switches adaptation off without naming a ratio and expects fewer pixels marked 254, so the
    // lowering must have had an effect.
    EXPECT_THAT(marks({{L"HAIR_EDGE_EN", 0}, {L"BRIGHTNESS_ADAPTIVE_EN", 0}, {L"ROI_ENHANCE_RATIO", 30}}), dark_pixels)
        << "a bright room lowers the ratio by 10";
    EXPECT_LT(marks({{L"HAIR_EDGE_EN", 0}, {L"BRIGHTNESS_ADAPTIVE_EN", 0}}).first, dark_pixels.first);
}

struct Size {
    int width;
    int height;
};

class BlurStreamSize : public testing::TestWithParam<Size> {};

// Each size takes its own way from the work planes back to the frame.
TEST_P(BlurStreamSize, PersonKeepsTheCamerasLumaAndTheRoomIsBlurred) {
    const auto [width, height] = GetParam();
    Stream stream(width, height, kStill);
    const Bytes first = stream.Next();
    // The margins grow with the picture: at 640 pixels wide they are 16 inside the person and 64
    // inside the room. Both regions are taken at frame 0 and stay valid for later frames because
    // the person does not sway.
    const Image person = stream.Inside(true, width / 40);
    const Image room = stream.Inside(false, width / 10);
    EXPECT_LT(Detail(first, person), Detail(stream.scene.Yuy2(0), person) / 4) << "shown before a head is confirmed";

    const Bytes output = stream.After(10);
    const Bytes input = stream.scene.Yuy2(stream.frame);
    // Exact equality works because the scene draws the same frame, noise included, when asked for
    // it again. It also rules out even a rounding step on the person's luma.
    EXPECT_EQ(LumaChange(output, input, person), 0);
    EXPECT_LT(Detail(output, room), Detail(input, room) / 4);
    // The differences keep their sign here, so blur errors cancel out and what remains is an
    // overall brightening or darkening of the room.
    EXPECT_NEAR(MeanOver(room, [&](size_t i) { return output[2 * i] - input[2 * i]; }), 0, 4);
    // Odd bytes hold U and V in turn, so this average takes in both chroma planes. Unlike luma,
    // chroma is allowed a small deviation.
    EXPECT_NEAR(MeanOver(person, [&](size_t i) { return std::abs(output[2 * i + 1] - input[2 * i + 1]); }), 0, 2);
}

INSTANTIATE_TEST_SUITE_P(, BlurStreamSize,
                         testing::Values(Size{640, 360}, Size{640, 480}, Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.height) + "Rows"; });

// Catches an effect that is skipped, that takes another's place or that spills over the person.
TEST(BlurStream, EachEffectRestylesOnlyTheRoom) {
    std::set<Bytes> pictures;
    for (const wchar_t* key : {L"NO_EFFECT", L"BLUR_MODE", L"GRAY_MODE", L"OLD_MODE", L"DARK_MODE", L"FREEZE_MODE",
                               L"PICTURE_MODE", L"CASTING_MODE", L"COMIC_MODE", L"SKETCH_MODE"}) {
        TuningKeys keys{{L"BLUR_MODE", 0}, {L"PRIVATE_MODE", kPrivacyOff}};
        // Set after BLUR_MODE was put to 0, so one effect is on at a time; for BLUR_MODE itself
        // this overwrites the 0.
        keys[key] = 1;
        Stream stream(320, 180, kStill, keys);
        const Bytes output = stream.After(3);
        // The insertion fails when an earlier key gave the very same bytes, which is how a skipped
        // or mixed-up effect shows itself.
        EXPECT_TRUE(pictures.insert(output).second) << key;
        EXPECT_EQ(LumaChange(output, stream.scene.Yuy2(stream.frame), stream.Inside(true, 10)), 0) << key;
    }
}

TEST(BlurStream, EffectFadesInOver32Frames) {
    Stream stream(320, 180, {.sway = 0}, {{L"BLUR_MODE", 0}, {L"SKETCH_MODE", 1}});
    const Bytes input = stream.scene.Yuy2(0);
    // Taken before the first Next, while `frame` is still -1. This relies on a sway of 0 to give
    // the same room as the frames that follow.
    const Image room = stream.Inside(false, 32);
    const double halfway = LumaChange(stream.After(16), input, room);
    // Continues the same stream, so these are frames 17 to 32 of the fade. The two extra frames
    // below must then change nothing more.
    const double full = LumaChange(stream.After(16), input, room);
    // Makes the halfway check meaningful: with hardly any effect, half of nothing would also lie
    // within 2.
    EXPECT_GT(full, 30);
    EXPECT_NEAR(halfway, full / 2, 2);
    EXPECT_NEAR(LumaChange(stream.After(2), input, room), full, 0.1);
}

// The green screen is tried at a size other than the depth map's own.
TEST(BlurStream, ViewsReplaceThePicture) {
    Stream stream(800, 600, {.sway = 0}, {{L"PRIVATE_MODE", kPrivacyOff}, {L"DEPTH_MODE", 1}});
    const Bytes mask_view = stream.After(2);
    EXPECT_TRUE(mask_view == test::IrFrameOf(stream.rig.Mask()));
    // Changed while the engine runs and without a restart, so the very next frame has to show the
    // IR picture even though DEPTH_MODE is still set.
    stream.rig.keys[L"IR_DEBUG"] = 1;
    EXPECT_TRUE(stream.Next() == test::IrFrameOf(stream.scene.Infrared(0)));

    stream.rig.keys = {{L"PRIVATE_MODE", kPrivacyOff}, {L"GREEN_MODE", 1}};
    // The new key set replaces the old one as a whole, and the rig is started again so that
    // nothing of the earlier views remains.
    stream.rig.Start(800, 600);
    const Bytes green = stream.After(2);
    const Image room = stream.Inside(false, 80);
    EXPECT_LT(LumaChange(green, stream.scene.Yuy2(0), stream.Inside(true, 30)), 3);
    EXPECT_NEAR(MeanOver(room, [&](size_t i) { return green[2 * i]; }), 190, 10);
    EXPECT_NEAR(MeanOver(room, [&](size_t i) { return green[2 * i + 1]; }), 86, 10);
}

// Catches a key that is read but reaches no stage. Each is set on top of what it needs in order to matter.
TEST(BlurStream, TuningKeysChangeThePicture) {
    constexpr host::SceneOptions kUnlit{.irPerson = 12, .irHair = 12};
    const TuningKeys only_skin{
        {L"PRIVATE_MODE", kPrivacyOff}, {L"NO_HAIR_TH", -255}, {L"HEAD_CURVE_STRETCH", -320}, {L"HAIR_EDGE_EN", 0}};
    TuningKeys only_skin_sketched = only_skin;
    only_skin_sketched[L"SKETCH_MODE"] = 1;
    // Each entry of `changes` is tried alone on top of `base`. COMIC_TH, for instance, is compared
    // with a picture that already has COMIC_MODE on, as the threshold could not matter otherwise.
    const struct {
        TuningKeys base;
        TuningKeys changes;
        host::SceneOptions scene = kDarkHair;
    } groups[] = {
        {{}, {{L"IR_DIFF_LOW", 255}, {L"RATIO", 200}, {L"FACE_MIN_W_TH", 400}, {L"PRIVATE_MODE", kPrivacyHidePerson}}},
        {{{L"PRIVATE_MODE", kPrivacyOff}},
         {{L"UV_MODE", 1},
          {L"DEPTH_EN", 0},
          {L"EROSION_EN", 0},
          {L"SKIN_BEAUTY_EN", 1},
          {L"HEAD_FG_RADIUS", 9},
          {L"HEAD_CURVE_STRETCH", 8},
          {L"CORNER_IR_DEC_EN", 1},
          {L"AUTO_AE", 0},
          {L"DILATION_CNT", 0},
          {L"IR_DECREASE_GAIN", 100},
          {L"OTSU_OFFSET", -100},
          {L"HEAD_BODY_ENHANCE_EN", 0},
          {L"NO_HAIR_TH", -255}}},
        {{{L"DEPTH_EN", 0}}, {{L"BLUR_SPECIAL_EN", 0}}},
        {{{L"COMIC_MODE", 1}}, {{L"COMIC_TH", 10}}},
        {{{L"CORNER_IR_DEC_EN", 1}}, {{L"CORNER_LEFT_RAD", 400000}, {L"CORNER_RIGHT_RAD", 400000}}},
        {only_skin,
         {{L"SKIN_ENHANCE_EN", 0}, {L"SKIN_BLUR_RADIUS", 60}, {L"SKIN_BLUR_HIGH_V", 0}, {L"SKIN_BLUR_LOW_V", 255}},
         kUnlit},
        {only_skin_sketched,
         {{L"SKIN_SKETCH_RADIUS", 60}, {L"SKIN_SKETCH_HIGH_V", 0}, {L"SKIN_SKETCH_LOW_V", 255}},
         kUnlit},
    };
    for (const auto& [base, changes, scene] : groups) {
        const auto picture = [options = scene](const TuningKeys& keys) {
            // A fresh stream for each picture keeps state from leaking between keys. The check
            // depends on equal keys giving equal bytes, or a difference would prove nothing.
            return Stream(320, 180, options, keys).After(3);
        };
        const Bytes unchanged = picture(base);
        for (const auto& [key, value] : changes) {
            TuningKeys keys = base;
            keys[key] = value;
            EXPECT_FALSE(picture(keys) == unchanged) << key;
        }
    }
}

// The sanitizers are the judge: no value may overflow, leave a plane or stall the stream.
TEST(BlurStream, SurvivesExtremeTuning) {
    for (const int extreme : {INT32_MIN, INT32_MAX}) {
        Stream stream(320, 180, kDarkHair);
        stream.After(3);
        stream.rig.handle.tuning_reader = [=](const wchar_t*, std::wstring_view key, int fallback, const wchar_t*) {
            // Switches and modes keep their defaults, so the usual stages still run, while every
            // other number they read becomes the extreme value.
            return key.ends_with(L"_EN") || key.ends_with(L"_MODE") ? fallback : extreme;
        };
        BgBlur_GetDefParam2(stream.rig.handle);
        stream.After(3);
    }
}

// The scene's frame for a person who rests until the mask is frozen and the template stored, and then leaps about.
int RestThenLeap(int step) {
    // Steps 0 to 44 give frame 0, step 45 gives 7 and step 47 gives 21.
    return step < 44 ? 0 : (step - 44) * 7;
}

// Catches a mask that never comes to rest, or that stays frozen when the person moves on.
TEST(BlurStream, RestingPersonIsFrozenAndThenFoundByTheTemplate) {
    Stream stream(320, 180, {.sway = 0.2, .irHair = 12});
    const test::TraceCapture trace;
    // Looks for a whole line among those captured so far. A line once seen stays found, which is
    // why the checks below can compare with `step >= n`.
    const auto traced = [&](const char* line) { return std::ranges::count(trace.lines, line) > 0; };
    for (int step = 0; step < 48; ++step) {
        // One less than wanted, because Next counts up first. During the rest the very same frame
        // 0 is sent again, noise included.
        stream.frame = RestThenLeap(step) - 1;
        stream.Next();
        EXPECT_EQ(traced("[TEMPLATE] SET\n"), step >= 32) << step;
        EXPECT_EQ(traced("<Template Matching ROI> "), step >= 33) << step;
        EXPECT_EQ(traced("[BLUR] first motion False"), step >= 45) << step;
    }
    EXPECT_NEAR(stream.rig.param().roi_box.left, stream.scene.Face(stream.frame).left, 5);
    EXPECT_GE(IntersectionOverUnion(stream.rig.Mask(), stream.scene.Mask(stream.frame)), 0.85);

    // A flat picture with 20 in every luma and chroma byte, at two bytes per pixel. It is sent
    // without an IR frame before it and must make the engine drop its template and curve.
    Bytes other_room(2 * 320 * 180, 20);
    stream.rig.Run(other_room, kColourFrame, stream.scene.Face(stream.frame));
    EXPECT_TRUE(traced("[TEMPLATE] RESET1!\n"));
    EXPECT_TRUE(stream.rig.mempool().head_template.empty());
    EXPECT_FALSE(stream.rig.mempool().curve_valid);
}

// Catches state that engines share.
TEST(BlurStream, TwoEnginesOnTwoThreadsGiveWhatEachGivesAlone) {
    const auto film = [](double sway) {
        Stream stream(320, 180, {.sway = sway, .irHair = 12});
        std::vector<Bytes> frames;
        // 56 steps reach past the stored template and into the leaps, so the comparison covers the
        // state that the engine builds up over time.
        for (int step = 0; step < 56; ++step) {
            stream.frame = RestThenLeap(step) - 1;
            frames.push_back(stream.Next());
        }
        return frames;
    };
    // The async policy forces real threads, and the different sways make the two films differ, so
    // state leaking from one engine would alter the other's frames.
    auto first = std::async(std::launch::async, film, 0.2);
    auto second = std::async(std::launch::async, film, -0.15);
    EXPECT_TRUE(first.get() == film(0.2));
    EXPECT_TRUE(second.get() == film(-0.15));
}

// Global because a hook without captures has nowhere else to count, and per thread so that
// allocations made elsewhere stay out of the sum.
thread_local size_t g_allocated_bytes = 0;

TEST(BlurStream, StaysWithinItsMemoryAndStopsAllocating) {
    if (!__sanitizer_install_malloc_and_free_hooks) {
        GTEST_SKIP() << "needs AddressSanitizer";
    }
    // Adds up requested sizes and ignores frees, so `total` counts memory that was released again
    // as well.
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t size) { g_allocated_bytes += size; },
                                              [](const volatile void*) {});
    const host::Scene scene(1280, 720, {.sway = 0.2, .irHair = 12});
    g_allocated_bytes = 0;
    test::BlurRig rig(1280, 720);
    size_t total = g_allocated_bytes;
    for (int step = 0; step < 60; ++step) {
        const int frame = RestThenLeap(step);
        // Both input frames are built before the counter is reset, which keeps the scene's own
        // buffers out of the engine's count.
        Bytes ir = test::IrFrameOf(scene.Infrared(frame));
        Bytes colour = scene.Yuy2(frame);
        g_allocated_bytes = 0;
        rig.Run(ir, kIrFrame);
        rig.Run(colour, kColourFrame, scene.Face(frame));
        total += g_allocated_bytes;
        // The first step may still allocate; from the second on, a single byte fails the test,
        // also through the rest, the template and the leaps.
        EXPECT_TRUE(step < 1 || g_allocated_bytes == 0) << g_allocated_bytes << " bytes in frame " << step;
    }
    EXPECT_LT(total, 50'000'000u);
}

}  // namespace
}  // namespace cvdmft::blur
