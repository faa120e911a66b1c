// The converters, the geometry and the effects with arbitrary sizes, lengths and settings.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <functional>

#include "imaging/convert_special.h"
#include "imaging/convert_table.h"
#include "imaging/geometry.h"
#include "imaging/library/bayer.h"
#include "imaging/library/effects.h"
#include "imaging/library/strided_rgb24.h"
#include "imaging/resize.h"

using namespace cvdmft;

namespace {

// Runs one imaging routine per input on buffers whose sizes and lengths the input picks. Arguments
// turns the raw bytes into numbers, sizes, formats and buffers, mostly plausible ones with some
// odd ones between. The entry point draws the sizes, gives up on big ones, fills the buffers and
// calls one lambda, which draws its remaining arguments itself. Conversions abort if they report
// more bytes than the target holds; the other routines can fail only by crashing.
class Arguments {
public:
    Arguments(const uint8_t* data, size_t length) : m_input(data, length) {}

    int Between(int low, int high) { return m_input.ConsumeIntegralInRange(low, high); }
    // Mostly small enough to be accepted.
    int Number() { return Between(0, 7) == 7 ? m_input.ConsumeIntegral<int>() : Between(-2, 70); }
    FrameSize Size() { return {Number(), Number()}; }
    FormatCode Format() { return static_cast<FormatCode>(Between(0, 15) == 15 ? Number() : Between(256, 267)); }
    ConvertOptions Options() { return {m_input.ConsumeIntegral<uint8_t>(), m_input.ConsumeIntegral<uint64_t>()}; }

    // Within a byte of what some format needs at this size.
    std::vector<uint8_t> Buffer(FrameSize size) {
        // An invalid or big size counts as no pixels, which leaves a buffer of one byte at most.
        const int pixels = size.IsValid() && size.Pixels() <= kMaxPixels ? static_cast<int>(size.Pixels()) : 0;
        // From 1 to 4 bytes a pixel in steps of a half: 798 pixels and a draw of 3 give 1197
        // bytes.
        const int length = pixels * Between(2, 8) / 2;
        return std::vector<uint8_t>(std::max(0, length + Between(-1, 1)), m_input.ConsumeIntegral<uint8_t>());
    }

    // Bounds the time and memory of one input: no buffer exceeds 400,001 bytes.
    static constexpr size_t kMaxPixels = 100'000;

private:
    FuzzedDataProvider m_input;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    Arguments any(data, length);
    const FrameSize size = any.Size();
    const FrameSize otherSize = any.Between(0, 1) == 0 ? size : any.Size();
    for (const FrameSize side : {size, otherSize}) {
        // Only valid sizes can end the input here; invalid ones go on, to try the routines' own
        // checks.
        if (side.IsValid() && side.Pixels() > Arguments::kMaxPixels) {
            return 0;
        }
    }
    std::vector<uint8_t> frame = any.Buffer(size);
    std::vector<uint8_t> target = any.Buffer(otherSize);
    std::vector<uint8_t> work = any.Buffer(size);
    ResizeWork resizeWork;
    EffectWork effectWork;
    const auto check = [&](ConvertResult written) {
        if (written > target.size()) {
            std::abort();
        }
    };
    // Nothing runs while the table is built, so only the chosen routine uses up input.
    const std::function<void()> routines[] = {
        [&] {
            if (const ConvertFunction convert = FindConvertFunction(any.Format(), any.Format())) {
                check(convert(frame, size, target, any.Options()));
            }
        },
        [&] { check(YUY2ToRGB24Strided(frame, size, target, any.Options())); },
        [&] {
            check(ResizeImage(frame, {any.Format(), size}, target, {any.Format(), otherSize}, resizeWork));
        },
        [&] { check(BayerRaw10ToRGB24(frame, size, target, work)); },
        [&] { check(BayerToYUY2(frame, size, target, any.Options(), work)); },
        [&] {
            check(ScaleChromaByLuma(frame, size, target, {any.Number(), any.Number()}, {0, any.Number()}));
        },
        [&] { CropYUY2(frame, size, target, otherSize); },
        [&] { RotateYUY2(frame, work, size, any.Between(0, 1) == 0 ? any.Between(0, 3) * 90 : any.Number()); },
        [&] { MirrorYUY2(frame, size, any.Between(0, 4)); },
        [&] {
            // A plain Number would seldom give a zoom of 100 or more, so half of the choices ask
            // for one.
            const int percent = any.Between(0, 1) == 0 ? any.Between(100, 1000) : any.Number();
            ZoomYUY2(frame, work, size, {percent, {any.Number(), any.Number()}, {any.Number(), any.Number()}});
        },
        [&] {
            EnlargeRegionYUY2(frame, work, size, {any.Number(), any.Number(), any.Number(), any.Number()});
        },
        [&] { DesaturateYUY2(frame, any.Number(), size); },
        [&] { VignetteToneEffect(frame, size, effectWork); },
        [&] { EnhanceYUY2(frame, any.Number(), size, effectWork); },
    };
    // The number of routines sets the range of this draw, so adding one changes what stored inputs
    // select.
    routines[any.Between(0, std::size(routines) - 1)]();
    return 0;
}
