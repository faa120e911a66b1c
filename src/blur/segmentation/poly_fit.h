// Least-squares polynomials through integer points, without allocation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

inline constexpr int kMaxFitDegree = 5;
inline constexpr int kMaxFitPoints = kHalfHeight;

// A polynomial in (x - mean) / std, constant term first. The normalisation keeps a quintic solvable in floats.
struct curve_model {
    std::array<float, kMaxFitDegree + 1> coeffs{};
    int degree = -1;
    float mean = 0;
    float std = 1;
};

// False, with `model` unchanged, if the sequences differ in length, have no two different abscissae, or the fit
// is beyond the limits above.
bool poly_fit(curve_model& model, std::span<const int32_t> xs, std::span<const int32_t> ys, int degree);

// Truncates towards zero. `values` is as long as `xs`.
void eval_head_curve(const curve_model& model, std::span<const int32_t> xs, std::span<int32_t> values);

// Truncates a fitted value; one that is far off any plane saturates, and one that is not a number gives 0.
int fitted_to_int(double value);

}  // namespace cvdmft::blur
