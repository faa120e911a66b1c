// The filters that look at one pixel at a time.
#include <cstring>

#include "imaging/vectorize.h"
#include "processors/denoise/tnr_algorithm.h"

namespace cvdmft {
namespace {

using tnr::Blend;
using tnr::kFullWeight;

constexpr int kLumaFiltersOffLevel = 25;
constexpr CTNRAlgorithm::WeightCurve kWeightedLumaCurve = {3, 5};
constexpr CTNRAlgorithm::WeightCurve kLumaFastCurve = {4, 30};
constexpr CTNRAlgorithm::WeightCurve kBlockCurve = {2, 30};

// A weight curve at one noise level.
class Ramp {
public:
    // Gain and noise level are multiplied once here, which leaves a single slope for the work on
    // each pixel.
    Ramp(CTNRAlgorithm::WeightCurve curve, int noiseLevel)
        : m_slope(curve.gain * tnr::SafeNoiseLevel(noiseLevel)), m_floor(curve.floor) {}

    // The share of the new pixel. With slope 24 and floor 45, a difference of 4 gives 96 + 45 =
    // 141 at distance 1, but 32 + 45 = 77 at distance 3, so the frame's outskirts are filtered
    // more strongly. The distance must not be zero; the map holds 1 to 3.
    int Weight(int current, int reference, double distance) const {
        return std::min(static_cast<int>(std::abs(current - reference) * m_slope / distance) + m_floor, kFullWeight);
    }

    // What a blend without distance weight and without rounding adds to `current`.
    int Correction(int current, int reference) const {
        // With slope 16 and floor 30, 110 against 100 has weight 190: 1900 >> 8 is 7, less 10 is
        // -3, and the pixel becomes 107. The shift rounds down for negative values too, so 100
        // against 110 gives -8 + 10 = 2.
        const int difference = current - reference;
        return ((difference * std::min(std::abs(difference) * m_slope + m_floor, kFullWeight)) >> 8) - difference;
    }

private:
    int m_slope;
    int m_floor;
};

// Two pixels as one word: the compiler then needs no shuffles to take them apart.
struct Pair {
    // Byte 0 is the lowest of the word, which holds on little-endian machines only. The copy
    // through `memcpy` avoids any demand on alignment, but both pixels must be readable.
    static Pair Load(const Yuy2Pixel* pixels) {
        uint32_t word;
        std::memcpy(&word, pixels, sizeof(word));
        const auto byte = [word](int index) { return static_cast<int>((word >> (8 * index)) & 0xFF); };
        return {byte(0), byte(1), byte(2), byte(3)};
    }

    void Store(Yuy2Pixel* pixels) const {
        // Each part must lie within 0 to 255, or its upper bits would spill into the neighbouring
        // bytes.
        const uint32_t word = static_cast<uint32_t>(y0 | (u << 8) | (y1 << 16) | (v << 24));
        std::memcpy(pixels, &word, sizeof(word));
    }

    // The members stand in the byte order of YUY2, and the brace lists in this file rely on that
    // order.
    int y0, u, y1, v;
};

template <bool kWithChroma>
Pair BlendPair(Pair now, Pair before, const double* distance, Ramp ramp) {
    // U alone decides the weight for both chroma values, so U and V move together. Without chroma
    // filtering, the full weight keeps the chroma of the new frame.
    const int chromaWeight = kWithChroma ? ramp.Weight(now.u, before.u, distance[0]) : kFullWeight;
    return {Blend(now.y0, before.y0, ramp.Weight(now.y0, before.y0, distance[0])), Blend(now.u, before.u, chromaWeight),
            Blend(now.y1, before.y1, ramp.Weight(now.y1, before.y1, distance[1])),
            Blend(now.v, before.v, chromaWeight)};
}

// `__restrict` promises the compiler that the three rows do not overlap, so frame and reference
// must be separate buffers.
template <bool kWithChroma>
void BlendRow(Yuy2Pixel* __restrict row, const Yuy2Pixel* __restrict reference, const double* __restrict distance,
              ptrdiff_t width, Ramp ramp) {
    for (ptrdiff_t x = 0; x < width - 1; x += 2) {
        BlendPair<kWithChroma>(Pair::Load(row + x), Pair::Load(reference + x), distance + x, ramp).Store(row + x);
    }
    // The last pixel of an odd row is blended as a pair with an empty second half, and its
    // distance is given twice so that nothing is read past the row. Width 5 takes pairs at 0 and 2
    // and then pixel 4 alone.
    if (width % 2 != 0) {
        const ptrdiff_t last = width - 1;
        const double distances[] = {distance[last], distance[last]};
        const Pair result =
            BlendPair<kWithChroma>({row[last].luma, row[last].chroma, 0, 0},
                                   {reference[last].luma, reference[last].chroma, 0, 0}, distances, ramp);
        row[last] = {static_cast<uint8_t>(result.y0), static_cast<uint8_t>(result.u)};
    }
}

template <bool kWithChroma>
void BlendFrame(TnrFrame frame, TnrFrame reference, const DistanceMap& distance, Ramp ramp) {
    Vectorized([=, &distance] {
        for (int y = 0; y < frame.height; ++y) {
            BlendRow<kWithChroma>(frame.row(y), reference.row(y), distance.row(y), frame.width, ramp);
            // Must follow the blend, which still needs the old reference row. The blended row is
            // then what the next frame is compared with.
            std::copy_n(frame.row(y), frame.width, reference.row(y));
        }
    });
}

// The correction was worked out for one pixel and is added to its neighbours as well, which may be
// close to 0 or 255; hence the clamp.
Pair ShiftLuma(Pair pair, int correction) {
    return {std::clamp(pair.y0 + correction, 0, 255), pair.u, std::clamp(pair.y1 + correction, 0, 255), pair.v};
}

void CorrectBlocks(Yuy2Pixel* __restrict upper, Yuy2Pixel* __restrict lower, const Yuy2Pixel* __restrict reference,
                   ptrdiff_t width, Ramp ramp) {
    for (ptrdiff_t x = 0; x < width - 1; x += 2) {
        const Pair top = Pair::Load(upper + x);
        // Only the upper left pixel of a block is compared with the reference. Its correction
        // shifts all four lumas alike, so the contrast within the block survives unless a value is
        // clamped, and chroma is left alone.
        const int correction = ramp.Correction(top.y0, Pair::Load(reference + x).y0);
        ShiftLuma(top, correction).Store(upper + x);
        ShiftLuma(Pair::Load(lower + x), correction).Store(lower + x);
    }
}

}  // namespace

void CTNRAlgorithm::FilterWeighted(TnrFrame frame, TnrFrame reference, const DistanceMap& distance, WeightCurve curve,
                                   int noiseLevel) {
    BlendFrame<true>(frame, reference, distance, Ramp(curve, noiseLevel));
}

void CTNRAlgorithm::FilterWeightedLuma(TnrFrame frame, TnrFrame reference, const DistanceMap& distance,
                                       int noiseLevel) {
    // When the filter is off, the reference is not updated either and keeps the last filtered
    // frame.
    if (noiseLevel < kLumaFiltersOffLevel) {
        BlendFrame<false>(frame, reference, distance, Ramp(kWeightedLumaCurve, noiseLevel));
    }
}

void CTNRAlgorithm::FilterLumaFast(TnrFrame frame, TnrFrame reference, int noiseLevel) {
    if (noiseLevel >= kLumaFiltersOffLevel) {
        return;
    }
    const Ramp ramp(kLumaFastCurve, noiseLevel);
    Vectorized([=] {
        for (size_t i = 0; i < frame.size(); ++i) {
            // No clamp is needed: the correction moves the luma towards the reference and not past
            // it, so the result still fits a byte.
            frame[i].luma = static_cast<uint8_t>(frame[i].luma + ramp.Correction(frame[i].luma, reference[i].luma));
        }
    });
    std::ranges::copy(frame, reference.begin());
}

// A last row or column that is part of no whole block stays as it came.
void CTNRAlgorithm::FilterBlock2x2(TnrFrame frame, TnrFrame reference, int noiseLevel) {
    if (noiseLevel >= kLumaFiltersOffLevel) {
        return;
    }
    const Ramp ramp(kBlockCurve, noiseLevel);
    Vectorized([=] {
        // Five rows make the blocks 0-1 and 2-3; row 4 has no partner and is only copied into the
        // reference below.
        for (int y = 0; y + 1 < frame.height; y += 2) {
            CorrectBlocks(frame.row(y), frame.row(y + 1), reference.row(y), frame.width, ramp);
        }
    });
    std::ranges::copy(frame, reference.begin());
}

}  // namespace cvdmft
