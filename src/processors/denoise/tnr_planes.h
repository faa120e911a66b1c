// What the denoiser's filters work on, and the blend that they share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/plane.h"

namespace cvdmft {

// One pixel of a YUY2 frame: the chroma is U in even columns and V in odd ones.
struct Yuy2Pixel {
    uint8_t luma;
    uint8_t chroma;

    bool operator==(const Yuy2Pixel&) const = default;
};

using TnrFrame = PlaneView<Yuy2Pixel>;
using ConstTnrFrame = PlaneView<const Yuy2Pixel>;

// How much harder a pixel is filtered than the centre: a lens is darker, and so noisier, towards its edge.
// Rows at the same distance above and below the centre are stored once.
struct DistanceMap {
    const double* row(int y) const { return weights.view().row(std::abs(y - centreRow)); }

    PlaneBuffer<double> weights;
    int centreRow = 0;
};

struct LocalMeans {
    PlaneBuffer<uint8_t> y;
    PlaneBuffer<uint8_t> u;  // One value for each pair of pixels, like `v`.
    PlaneBuffer<uint8_t> v;
};

struct RowWeights {
    std::vector<int32_t> y;
    std::vector<int32_t> u;
    std::vector<int32_t> v;
};

// The work space of the quality filter; fit it to the frame size first.
struct QualityPlanes {
    // Allocates only to grow.
    void Fit(int width, int height);

    LocalMeans frame;
    LocalMeans reference;
    std::vector<int32_t> columnSums;
    std::vector<int32_t> boxSums;
    RowWeights weights;
};

namespace tnr {

inline constexpr int kFullWeight = 256;

// Keeps every weight within 0..kFullWeight, so that no product overflows and no blend leaves the range of a byte.
// From the upper limit on any difference at all already has the full weight.
constexpr int SafeNoiseLevel(int noiseLevel) {
    return std::clamp(noiseLevel, 0, 1024);
}

constexpr int Blend(int current, int reference, int weight) {
    return reference + (((current - reference) * weight + kFullWeight / 2) >> 8);
}

}  // namespace tnr
}  // namespace cvdmft
