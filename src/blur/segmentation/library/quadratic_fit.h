// A least-squares parabola by the normal equations.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace cvdmft::blur {

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

// Gauss-Jordan elimination that swaps a row only with the next one. False, with the matrix unchanged, if that
// leaves a zero pivot.
bool invert3x3(Matrix3& matrix);

Vector3 mat3_mul_vec3(const Matrix3& matrix, const Vector3& vector);

// The coefficients, constant term first; nothing without three different abscissae. `ys` is as long as `xs`.
std::optional<Vector3> fit_quadratic(std::span<const int32_t> xs, std::span<const int32_t> ys);

}  // namespace cvdmft::blur
