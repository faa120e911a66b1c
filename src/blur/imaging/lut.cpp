#include "blur/imaging/lut.h"

#include <algorithm>
#include <cmath>

namespace cvdmft::blur {
namespace {

constexpr double kSkinGamma = 1.2;

Lut power_curve(double exponent, double gain) {
    Lut table;
    for (int level = 0; level < 256; ++level) {
        table[level] = static_cast<uint8_t>(std::clamp(std::pow(level / 255.0, exponent) * 255.0 * gain, 0.0, 255.0));
    }
    return table;
}

}  // namespace

void build_gamma_luts(Lut& out, Lut& in, double gamma) {
    out = power_curve(gamma, 1.0);
    in = power_curve(1.0 / (gamma + 0.0001), 1.0);
}

Lut build_skin_gamma_lut(double gamma) {
    return power_curve(1.0 / gamma, (gamma - 1.0) * 0.5 + 1.0);
}

// Made as the DLL loads, not as a local static: docs/architecture.md says why.
const Lut kSkinGammaLut = build_skin_gamma_lut(kSkinGamma);

const Lut& skin_gamma_lut() {
    return kSkinGammaLut;
}

void ApplyLut(Plane plane, const Lut& table) {
    for (uint8_t& pixel : plane) {
        pixel = table[pixel];
    }
}

}  // namespace cvdmft::blur
