/*
 * Fits a parabola to points by gathering sums of powers of x into a 3 x 3 system, inverting its
 * matrix and multiplying the inverse by the sums that involve y. The inversion runs on a copy
 * widened by the identity: entries below the diagonal are cleared first, then those above it, and
 * division by the diagonal leaves the inverse in the right half.
 */
#include "blur/segmentation/library/quadratic_fit.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace cvdmft::blur {
namespace {

// A matrix with the identity to its right.
constexpr size_t kRows = 3;
constexpr size_t kColumns = 2 * kRows;
using Augmented = std::array<std::array<double, kColumns>, kRows>;

bool eliminate_below(Augmented& rows) {
    for (size_t pivot = 0; pivot < kRows; ++pivot) {
        // The last pivot has no row below it to swap with, so a zero there ends the elimination.
        if (rows[pivot][pivot] == 0 && pivot + 1 < kRows) {
            std::swap(rows[pivot], rows[pivot + 1]);
        }
        if (rows[pivot][pivot] == 0) {
            return false;
        }
        for (size_t row = pivot + 1; row < kRows; ++row) {
            const double factor = rows[row][pivot] / rows[pivot][pivot];
            for (size_t column = 0; column < kColumns; ++column) {
                rows[row][column] -= factor * rows[pivot][column];
            }
        }
    }
    return true;
}

void eliminate_above(Augmented& rows) {
    for (size_t pivot = kRows - 1; pivot > 0; --pivot) {
        for (size_t row = 0; row < pivot; ++row) {
            // Copied because the loop overwrites this entry when `column` reaches `pivot`. The
            // divisions rely on `eliminate_below` having found no zero pivot.
            const double entry = rows[row][pivot];
            for (size_t column = 0; column < kColumns; ++column) {
                rows[row][column] -= entry * rows[pivot][column] / rows[pivot][pivot];
            }
        }
    }
}

bool has_three_values(std::span<const int32_t> xs) {
    if (xs.empty()) {
        return false;
    }
    // `minmax` needs a non-empty range. A value strictly between the extremes makes three
    // different ones: 4, 6, 9 passes, 4, 4, 9 does not.
    const auto range = std::ranges::minmax(xs);
    return std::ranges::any_of(xs, [range](int32_t x) { return x > range.min && x < range.max; });
}

}  // namespace

bool invert3x3(Matrix3& matrix) {
    Augmented rows{};
    for (size_t row = 0; row < kRows; ++row) {
        std::ranges::copy(matrix[row], rows[row].begin());
        rows[row][kRows + row] = 1;
    }
    if (!eliminate_below(rows)) {
        return false;
    }
    eliminate_above(rows);
    for (size_t row = 0; row < kRows; ++row) {
        for (size_t column = 0; column < kRows; ++column) {
            matrix[row][column] = rows[row][kRows + column] / rows[row][row];
        }
    }
    return true;
}

Vector3 mat3_mul_vec3(const Matrix3& matrix, const Vector3& vector) {
    Vector3 product{};
    std::ranges::transform(matrix, product.begin(), [&vector](const Vector3& row) {
        return std::inner_product(row.begin(), row.end(), vector.begin(), 0.0);
    });
    return product;
}

std::optional<Vector3> fit_quadratic(std::span<const int32_t> xs, std::span<const int32_t> ys) {
    Matrix3 normal{};
    Vector3 moments{};
    // Entry (row, column) sums x to the power row + column; moment `row` sums y times x to the
    // power `row`. The points (0, 1), (1, 2), (2, 5) give the rows 3 3 5, 3 5 9 and 5 9 17 with
    // the moments 8, 12, 22, which 1, 0, 1 solves.
    for (size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i];
        const Vector3 powers{1, x, x * x};
        for (size_t row = 0; row < kRows; ++row) {
            moments[row] += ys[i] * powers[row];
            for (size_t column = 0; column < kRows; ++column) {
                normal[row][column] += powers[row] * powers[column];
            }
        }
    }
    // Rounding can hide that the matrix of too few points is singular.
    if (!has_three_values(xs) || !invert3x3(normal)) {
        return std::nullopt;
    }
    return mat3_mul_vec3(normal, moments);
}

}  // namespace cvdmft::blur
