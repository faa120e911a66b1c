// Tone curves as tables.
#pragma once

#include <array>
#include <cstdint>

#include "imaging/plane.h"

namespace cvdmft::blur {

using Lut = std::array<uint8_t, 256>;

// `out` is the curve of the exponent `gamma`, and `in` very nearly its inverse.
void build_gamma_luts(Lut& out, Lut& in, double gamma);

// Brightens by the exponent 1 / `gamma` and by a gain that grows with `gamma`.
Lut build_skin_gamma_lut(double gamma);

// The curve of the skin beauty. Built once for the process, on first use, and never freed; any thread may call.
const Lut& skin_gamma_lut();

void ApplyLut(Plane plane, const Lut& table);

}  // namespace cvdmft::blur
