// Compilers do not find the byte shuffle by themselves. Highway compiles this file once for each instruction set.
#include "imaging/blend_windows.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/blend_windows.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace cvdmft::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
size_t BlendEach(const uint8_t*, std::span<const BlendWindow>, uint8_t*) {
    return 0;
}
#else
size_t BlendEach(const uint8_t* row, std::span<const BlendWindow> windows, uint8_t* out) {
    using namespace hwy::HWY_NAMESPACE;
    const Full128<uint8_t> bytes;
    const Full128<uint16_t> words;
    const Full64<uint8_t> target;
    for (const BlendWindow& window : windows) {
        const auto source = LoadU(bytes, row + window.start);
        const auto both = BitCast(words, TableLookupBytes(source, LoadU(bytes, &window.samples[0][0])));
        const auto first = And(both, Set(words, 0xFF));
        // A negative step wraps round, and the sum wraps back.
        const auto step = Mul(Sub(ShiftRight<8>(both), first), LoadU(words, window.weights));
        const auto blend = ShiftRight<8>(Add(Add(ShiftLeft<8>(first), step), Set(words, 128)));
        StoreU(DemoteTo(target, BitCast(Full128<int16_t>(), blend)), target, out);
        out += BlendWindow::kTargetBytes;
    }
    return windows.size() * BlendWindow::kTargetBytes;
}
#endif

}  // namespace cvdmft::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace cvdmft {

HWY_EXPORT(BlendEach);

size_t BlendWindows(const uint8_t* row, std::span<const BlendWindow> windows, uint8_t* out) {
    return HWY_DYNAMIC_DISPATCH(BlendEach)(row, windows, out);
}

}  // namespace cvdmft
#endif
