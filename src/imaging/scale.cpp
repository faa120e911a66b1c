#include "imaging/scale.h"

#include <libyuv.h>

#include <array>
#include <optional>

#include "imaging/blend_windows.h"
#include "imaging/yuy2.h"

// libyuv scales neither packed frames nor by a free factor, and the way through planes would cost two more passes
// and a frame of memory. So rows are scaled here, and libyuv blends them.

namespace cvdmft {
namespace {

constexpr uint32_t kFullWeight = 256;

// A target is made in bands of this many pixel pairs, so that taps and rows have a fixed size.
constexpr int kBandPairs = 1024;

// A position between the samples `index` and `index + 1`; `weight` is the share of the second.
struct Tap {
    int index;
    uint32_t weight;
};

// Both samples exist wherever there are two.
Tap TapAt(double position, int count) {
    const double inside = std::clamp(position, 0.0, count - 1.0);
    const int index = std::min(static_cast<int>(inside), std::max(count - 2, 0));
    return {index, static_cast<uint32_t>((inside - index) * kFullWeight + 0.5)};
}

double SourcePosition(int targetPixel, double factor) {
    return (targetPixel + 0.5) / factor - 0.5;
}

// What one pair of target pixels is made of. Two neighbouring samples are loaded as the halves of one word, and
// their weights stand crosswise in the halves of another: the upper half of the product is then the blend.
struct PairTaps {
    uint64_t chromaWeights;
    uint32_t lumaWeights[2];
    uint16_t lumaOffset[2];
    uint16_t chromaOffset;
};

PairTaps TapsOfPair(int pair, double factor, int sourceWidth) {
    PairTaps taps;
    for (int i = 0; i < 2; ++i) {
        const Tap luma = TapAt(SourcePosition(pair * 2 + i, factor), sourceWidth);
        taps.lumaOffset[i] = static_cast<uint16_t>(luma.index * 2);
        taps.lumaWeights[i] = (kFullWeight - luma.weight) << 16 | luma.weight;
    }
    // Chroma lies on the first pixel of its pair.
    const Tap chroma = TapAt(SourcePosition(pair * 2, factor) / 2, sourceWidth / 2);
    taps.chromaOffset = static_cast<uint16_t>(chroma.index * 4);
    taps.chromaWeights = uint64_t{kFullWeight - chroma.weight} << 32 | chroma.weight;
    return taps;
}

// `row` has at least two pairs. With samples a and b in the halves of a word and the weights w of b and 256 - w of a
// crosswise, the product is a w + (a (256 - w) + b w) << 16 + b (256 - w) << 32. The last term falls off the word; the
// first, like the middle one with its rounding 128, is at most 255 x 256 + 128 < 2^16, so no half carries into the
// next and bits 24 to 31 hold (a (256 - w) + b w + 128) >> 8 exactly. Chroma is the same in 32-bit halves, each
// holding a U and a V lane of 16 bits, which stay apart for the same reason.
void ScaleRow(const uint8_t* row, std::span<const PairTaps> band, uint8_t* out) {
    for (const PairTaps& taps : band) {
        const auto luma = [&](int i) {
            return ((LoadWord<uint32_t>(row + taps.lumaOffset[i]) & 0x00FF00FF) * taps.lumaWeights[i] + 0x00800000) >>
                   24;
        };
        const uint64_t chromaSamples = LoadWord<uint64_t>(row + taps.chromaOffset) >> 8 & 0x00FF00FF00FF00FF;
        const uint32_t chroma = static_cast<uint32_t>(chromaSamples * taps.chromaWeights >> 32) + 0x00800080;
        StoreWord<uint32_t>(out, luma(0) | luma(1) << 16 | (chroma & 0xFF00FF00));
        out += 4;
    }
}

// The same taps for two pairs at once. Empty if they lie too far apart, as they do below about 9/16 of the size.
std::optional<BlendWindow> WindowOf(const PairTaps& left, const PairTaps& right, int rowLength) {
    const int start = std::min({int{left.lumaOffset[0]}, left.chromaOffset + 1, rowLength - BlendWindow::kSourceBytes});
    const int last = std::max(right.lumaOffset[1] + 2, right.chromaOffset + 7);
    if (start < 0 || last - start >= BlendWindow::kSourceBytes) {
        return std::nullopt;
    }
    BlendWindow window{{}, {}, static_cast<uint16_t>(start)};
    int byte = 0;
    const auto add = [&](int offset, int distance, uint64_t weights) {
        window.samples[byte][0] = static_cast<uint8_t>(offset - start);
        window.samples[byte][1] = static_cast<uint8_t>(offset - start + distance);
        window.weights[byte++] = static_cast<uint16_t>(weights);
    };
    for (const PairTaps& taps : {left, right}) {
        for (int i = 0; i < 2; ++i) {
            add(taps.lumaOffset[i], 2, taps.lumaWeights[i]);
            add(taps.chromaOffset + 1 + i * 2, 4, taps.chromaWeights);
        }
    }
    return window;
}

// The source's rows at the target's width, for one band. It remembers two neighbouring rows.
class ScaledRows {
public:
    ScaledRows(ConstPlane source, double factor, int firstPair, int pairCount)
        : m_source(source), m_pairCount(pairCount) {
        for (int i = 0; i < pairCount; ++i) {
            m_taps[i] = TapsOfPair(firstPair + i, factor, source.width / 2);
        }
        for (int i = 0; i + 1 < pairCount; i += 2) {
            const std::optional<BlendWindow> window = WindowOf(m_taps[i], m_taps[i + 1], source.width);
            if (!window) {
                break;
            }
            m_windows[m_windowCount++] = *window;
        }
    }

    const uint8_t* Row(int y) {
        const int slot = y % 2;
        if (m_heldRow[slot] != y) {
            m_heldRow[slot] = y;
            const uint8_t* row = m_source.row(y);
            uint8_t padded[8] = {};
            if (m_source.width < std::ssize(padded)) {
                std::copy_n(row, m_source.width, padded);
                row = padded;
            }
            const size_t done = BlendWindows(row, std::span(m_windows).first(m_windowCount), m_rows[slot]);
            ScaleRow(row, std::span(m_taps).first(m_pairCount).subspan(done / 4), m_rows[slot] + done);
        }
        return m_rows[slot];
    }

private:
    alignas(64) uint8_t m_rows[2][kBandPairs * 4];
    std::array<PairTaps, kBandPairs> m_taps;
    std::array<BlendWindow, kBandPairs / 2> m_windows;
    size_t m_windowCount = 0;
    ConstPlane m_source;
    int m_pairCount;
    int m_heldRow[2] = {-1, -1};
};

// libyuv's weights stop short of the full one.
void BlendRows(ScaledRows& rows, Tap tap, uint8_t* out, int length) {
    if (tap.weight % kFullWeight == 0) {
        std::copy_n(rows.Row(tap.index + static_cast<int>(tap.weight / kFullWeight)), length, out);
    } else {
        libyuv::InterpolatePlane(rows.Row(tap.index), 0, rows.Row(tap.index + 1), 0, out, 0, length, 1,
                                 static_cast<int>(tap.weight));
    }
}

}  // namespace

void ScaleYuy2(ConstPlane source, Plane target, ScaleFactors factors) {
    const int pairs = target.width / 4;
    for (int firstPair = 0; firstPair < pairs; firstPair += kBandPairs) {
        const int pairCount = std::min(kBandPairs, pairs - firstPair);
        ScaledRows rows(source, factors.x, firstPair, pairCount);
        for (int y = 0; y < target.height; ++y) {
            BlendRows(rows, TapAt(SourcePosition(y, factors.y), source.height), target.row(y) + firstPair * 4,
                      pairCount * 4);
        }
    }
}

void StretchYuy2(ConstPlane source, Plane target) {
    ScaleYuy2(source, target,
              {static_cast<double>(target.width) / source.width, static_cast<double>(target.height) / source.height});
}

Plane CopyYuy2Region(ConstPlane source, FrameRect region, Bytes target) {
    const Plane copy = Yuy2Bytes(target, {region.width, region.height});
    libyuv::CopyPlane(source.row(region.y) + region.x * 2, source.width, copy.data, copy.width, copy.width,
                      copy.height);
    return copy;
}

}  // namespace cvdmft
