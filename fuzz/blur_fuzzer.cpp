// Drives the blur engine with streams of any size, frame order, face box and tuning. The pictures show a figure
// that the input places, colours and lights, since noise alone would never reach the head stages.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "blur/imaging/colour.h"
#include "tests/support/blur_rig.h"
#include "tests/support/native_trace.h"

namespace cvdmft::blur {
namespace {

// Turns the fuzzer's bytes into a stream of frames for the blur engine. Stream picks a size and a
// tuning, then calls Step at most 24 times while input remains. A step may restart the rig, push
// its state ahead or alter the frame type; it then changes the figure, draws it and runs the
// engine on the picture. Figure and rig carry over from step to step, so early bytes shape the
// later frames. Step aborts if the engine alters a frame that it drops, or keeps an infrared one.
constexpr int kMaxSteps = 24;

// Position and size are percentages, so the figure keeps its place when a step starts a stream of
// another size.
struct Figure {
    int x = 50;  // of the face's centre, in percent of the frame
    int y = 40;
    int radius = 12;  // in percent of the frame's height
    Yuv skin{150, 110, 150};
    Yuv hair{40, 128, 128};
    Yuv wall{180, 135, 120};
    // The luma of face and body in infrared frames, where all the rest is 12.
    int lit = 150;
    // A mask of the luma bits that Draw may flip: 7 moves a luma by at most 7, and 0 leaves the
    // picture flat.
    int noise = 0;
};

Yuv AnyColour(FuzzedDataProvider& input) {
    return {input.ConsumeIntegral<uint8_t>(), input.ConsumeIntegral<uint8_t>(), input.ConsumeIntegral<uint8_t>()};
}

// Small numbers, moderate ones and extremes each get a case of their own, as a plain draw from all
// integers would hardly ever hit them.
int AnyValue(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return input.ConsumeIntegralInRange(0, 2);
    case 1:
        return input.ConsumeIntegralInRange(-40, 400);
    case 2:
        return input.PickValueInArray({INT32_MIN, INT32_MAX, 1 << 16, -(1 << 16)});
    default:
        return input.ConsumeIntegral<int>();
    }
}

// The selectors 0, 6 and 7 fall to 320x180. So does an exhausted input, which yields the low end
// of a range.
std::pair<int, int> AnySize(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 1:
        return {1280, 720};
    case 2:
        return {input.ConsumeIntegralInRange(641, 700), input.ConsumeIntegralInRange(361, 400)};
    case 3:
        // Zero is possible on either side, here and in the next case, and gives an empty frame.
        return {input.ConsumeIntegralInRange(0, 4000), input.ConsumeIntegralInRange(0, 9)};
    case 4:
    case 5:
        return {input.ConsumeIntegralInRange(0, 400), input.ConsumeIntegralInRange(0, 400)};
    default:
        return {320, 180};
    }
}

// The selectors 0, 6 and 7 leave the figure as it is, so that the engine also sees a still
// picture. Sideways steps add up and may carry the figure out of the frame.
void Change(Figure& figure, FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 1:
    case 2:
        figure.x += input.ConsumeIntegralInRange(-8, 8);
        break;
    case 3:
        figure.x = input.ConsumeIntegralInRange(-10, 110);
        figure.y = input.ConsumeIntegralInRange(-10, 110);
        figure.radius = input.ConsumeIntegralInRange(0, 80);
        break;
    case 4:
        *input.PickValueInArray({&figure.skin, &figure.hair, &figure.wall}) = AnyColour(input);
        break;
    case 5:
        figure.lit = input.ConsumeIntegral<uint8_t>();
        figure.noise = input.PickValueInArray({0, 7, 63, 255});
        break;
    }
}

// The default figure at 320x180 has its centre at 160, 72 and a radius of 12 * 180 / 100 = 21,
// hence the box 139, 51, 181, 93. Nothing is clipped, so a box may lie partly or wholly outside
// the frame.
FaceBox FaceOf(const Figure& figure, int width, int height) {
    const int x = figure.x * width / 100;
    const int y = figure.y * height / 100;
    const int radius = figure.radius * height / 100;
    return {x - radius, y - radius, x + radius, y + radius};
}

// Draws packed YUYV, two bytes a pixel: luma first, then U at even pixels and V at odd ones.
std::vector<uint8_t> Draw(const Figure& figure, int width, int height, bool ir) {
    const FaceBox face = FaceOf(figure, width, height);
    const int side = face.right - face.left;
    std::vector<uint8_t> frame(2 * static_cast<size_t>(width * height));
    uint32_t random = 1;
    for (int i = 0; i < width * height; ++i) {
        const int x = i % width;
        const int y = i / width;
        // The person is the face's width plus a margin: for a face 42 wide, 5 on each side down to
        // the chin and 42 on each side below it, as shoulders.
        const int reach = y > face.bottom ? side : side / 8;
        const bool person = y >= face.top - side / 2 && x >= face.left - reach && x < face.right + reach;
        const bool skin = y >= face.top && y <= face.bottom && x >= face.left && x < face.right;
        const Yuv colour = skin ? figure.skin : person ? figure.hair : figure.wall;
        const int luma = !ir ? colour.y : person && y >= face.top ? figure.lit : 12;
        // The seed is fixed, so the same input draws the same noise again. The top byte is used
        // because the low bits of such a generator repeat after few steps.
        random = random * 1664525 + 1013904223;
        frame[2 * i] = static_cast<uint8_t>(luma ^ (random >> 24 & figure.noise));
        frame[2 * i + 1] = static_cast<uint8_t>(i % 2 ? colour.v : colour.u);
    }
    return frame;
}

std::optional<FaceBox> AnyFace(const FaceBox& truth, FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 6:
        return std::nullopt;
    case 7:
        return FaceBox{AnyValue(input), AnyValue(input), AnyValue(input), AnyValue(input)};
    default:
        return truth;
    }
}

// Sets up to a dozen keys, which it knows by the order in which the engine first asks for them. Most streams go
// without the blur and the depth map, which are dear and do much the same for every picture.
class FuzzedTuning {
public:
    explicit FuzzedTuning(FuzzedDataProvider& input) : m_cheap(input.ConsumeIntegralInRange(0, 3) != 1) {
        for (int keys = input.ConsumeIntegralInRange(0, 12); keys > 0; --keys) {
            // A slot drawn twice keeps the later value.
            m_values[input.ConsumeIntegralInRange<size_t>(0, kSlots - 1)] = AnyValue(input);
        }
    }

    // A new key gets the next free slot, and a known one keeps its own. A fuzzed value wins even
    // for a dear key; without one, a cheap stream gets 0 there and other keys their fallback. An
    // 81st distinct key would make at() throw, so kSlots must cover all the keys asked for.
    int operator()(const wchar_t*, std::wstring_view key, int fallback, const wchar_t*) {
        const size_t slot = m_slots.try_emplace(key, m_slots.size()).first->second;
        const bool dear = key == L"BLUR_MODE" || key == L"DEPTH_EN" || key == L"EROSION_EN";
        return m_values.at(slot).value_or(m_cheap && dear ? 0 : fallback);
    }

private:
    static constexpr size_t kSlots = 80;

    bool m_cheap;
    std::map<std::wstring_view, size_t> m_slots;
    std::array<std::optional<int>, kSlots> m_values;
};

// Step draws from 0 to 15, so the eleven values below kLowLight mean an ordinary frame.
enum Action { kLowLight = 11, kAnyFrameType, kRest, kRedraw, kNewStream };

// Takes the engine to a state that would otherwise cost dozens of frames.
void SkipAhead(test::BlurRig& rig, int hold) {
    Mempool& mempool = rig.mempool();
    mempool.hold_1 = mempool.hold_2 = mempool.hold_3 = mempool.hold_4 = hold;
    rig.param().template_hold = 0;
    rig.param().head_cnt = kHeadConfirmed;
}

void Step(test::BlurRig& rig, Figure& figure, int32_t index, FuzzedDataProvider& input) {
    const int action = input.ConsumeIntegralInRange<int>(0, kNewStream);
    if (action == kNewStream) {
        const auto [width, height] = AnySize(input);
        rig.Start(width, height);
    } else if (action == kRest || action == kRedraw) {
        SkipAhead(rig, action == kRest ? 0 : 2);
    } else if (action == kAnyFrameType) {
        index = input.ConsumeIntegralInRange(-1, 6);
    }
    Change(figure, input);
    // Read after a possible restart, so that the picture has the size of the stream now running.
    const auto width = static_cast<int>(rig.handle.width);
    const auto height = static_cast<int>(rig.handle.height);
    std::vector<uint8_t> frame = Draw(figure, width, height, index == kIrFrame);
    const std::vector<uint8_t> before = frame;
    const bool dropped = rig.Run(frame, index, AnyFace(FaceOf(figure, width, height), input), action == kLowLight);
    // A dropped frame must come back unchanged, and an infrared frame must be dropped unless it is
    // empty.
    if (dropped ? frame != before : index == kIrFrame && !frame.empty()) {
        std::abort();
    }
}

void Stream(FuzzedDataProvider& input) {
    // Some routines run only for the trace.
    const test::TraceCapture trace;
    const auto [width, height] = AnySize(input);
    test::BlurRig rig(width, height);
    // Set before Start, so that keys read while the engine starts are fuzzed too.
    rig.handle.tuning_reader = FuzzedTuning(input);
    rig.Start(width, height);
    Figure figure;
    for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) {
        Step(rig, figure, step % 3 == 0 ? kIrFrame : kColourFrame, input);
    }
}

}  // namespace
}  // namespace cvdmft::blur

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    cvdmft::blur::Stream(input);
    return 0;
}
