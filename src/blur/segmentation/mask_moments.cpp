/*
 * Reduces a mask to sums of coordinate powers and fits an ellipse to them. Rows are summed first
 * and combined into raw moments, from which `complete_moments` derives the central and normalised
 * ones. `moments_to_ellipse` reads the raw and central moments, so it needs a completed record. A
 * nonzero pixel counts as 1 whatever its value.
 */
#include "blur/segmentation/mask_moments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "blur/imaging/row_span.h"

namespace cvdmft::blur {
namespace {

// The sums of x^0 to x^3 over the set pixels of a row.
std::array<double, 4> column_power_sums(ConstPlane mask, int y) {
    const RowSpan span = nonzero_span(mask, y);
    std::array<int64_t, 4> sums{};
    // The 64-bit index keeps the cube from overflowing: at x = 2000 it is already 8,000,000,000.
    for (int64_t x = span.first; x <= span.last; ++x) {
        if (mask.row(y)[x] != 0) {
            sums = {sums[0] + 1, sums[1] + x, sums[2] + x * x, sums[3] + x * x * x};
        }
    }
    std::array<double, 4> result{};
    std::copy(sums.begin(), sums.end(), result.begin());
    return result;
}

struct Covariance {
    float xx;
    float xy;
    float yy;
};

// An eigenvector is perpendicular to both rows of the covariance matrix less the eigenvalue, and
// so to their sum, which is computed here and turned by a right angle on return. With xx 4, yy 1,
// xy 0 and eigenvalue 4 the sum is (0, -3), and the axis comes out as (1, 0).
EllipseAxis axis_of(Covariance covariance, double eigenvalue) {
    double along_x = covariance.xx - eigenvalue + covariance.xy;
    double along_y = covariance.yy - eigenvalue + covariance.xy;
    const double length = std::sqrt(along_x * along_x + along_y * along_y);
    // The sum vanishes when, for instance, xx and yy equal the eigenvalue and xy is 0. Dividing by
    // the length would then give NaN, so the axis keeps its default direction.
    if (length == 0) {
        return {.eigenvalue = eigenvalue};
    }
    // The larger component of the axis is the positive one.
    if ((std::abs(along_y) > std::abs(along_x) && along_y < 0) ||
        (std::abs(along_x) > std::abs(along_y) && along_x > 0)) {
        along_x = -along_x;
        along_y = -along_y;
    }
    return {.x = along_y / length, .y = -along_x / length, .eigenvalue = eigenvalue};
}

}  // namespace

MaskMoments mask_raw_moments(ConstPlane mask) {
    // On planes of the engine's sizes every sum stays below 2^53, and so is exact.
    MaskMoments moments;
    for (int row = 0; row < mask.height; ++row) {
        // y is constant along a row, so it can be multiplied in afterwards. Pixels at x 1 and 3 in
        // row 2 give count 2 and x1 4, which add 8 to m11 and 8 to m02.
        const auto [count, x1, x2, x3] = column_power_sums(mask, row);
        const double y = row;
        moments.m00 += count;
        moments.m10 += x1;
        moments.m01 += count * y;
        moments.m20 += x2;
        moments.m11 += x1 * y;
        moments.m02 += count * y * y;
        moments.m30 += x3;
        moments.m21 += x2 * y;
        moments.m12 += x1 * y * y;
        moments.m03 += count * y * y * y;
    }
    return moments;
}

void complete_moments(MaskMoments& moments) {
    MaskMoments& m = moments;
    // An empty mask gets an inverse of 0, which puts the centre at 0 and avoids a division by
    // zero.
    const double inverse = std::abs(m.m00) > std::numeric_limits<double>::epsilon() ? 1 / m.m00 : 0;
    const double centre_x = m.m10 * inverse;
    const double centre_y = m.m01 * inverse;
    // The second-order values must come first, as the third-order formulas below reuse them.
    // Pixels at x 1 and 3 have m10 4, m20 10 and centre 2, so mu20 is 10 - 8 = 2.
    m.mu20 = m.m20 - m.m10 * centre_x;
    m.mu11 = m.m11 - m.m10 * centre_y;
    m.mu02 = m.m02 - m.m01 * centre_y;
    m.mu30 = m.m30 - centre_x * (3 * m.mu20 + centre_x * m.m10);
    m.mu21 = m.m21 - centre_x * (2 * m.mu11 + centre_x * m.m01) - centre_y * m.mu20;
    m.mu12 = m.m12 - centre_y * (2 * m.mu11 + centre_y * m.m10) - centre_x * m.mu02;
    m.mu03 = m.m03 - centre_y * (3 * m.mu02 + centre_y * m.m01);

    const double second_order = inverse * inverse;
    // Amounts to m00 to the power -2.5, against -2 for the second order, which takes out the
    // effect of the mask's scale. An m00 of 4 gives factors of 1/32 and 1/16.
    const double third_order = second_order * std::sqrt(std::abs(inverse));
    m.nu20 = m.mu20 * second_order;
    m.nu11 = m.mu11 * second_order;
    m.nu02 = m.mu02 * second_order;
    m.nu30 = m.mu30 * third_order;
    m.nu21 = m.mu21 * third_order;
    m.nu12 = m.mu12 * third_order;
    m.nu03 = m.mu03 * third_order;
}

MaskMoments mask_moments(ConstPlane mask) {
    MaskMoments moments = mask_raw_moments(mask);
    complete_moments(moments);
    return moments;
}

std::optional<MaskEllipse> moments_to_ellipse(const MaskMoments& moments) {
    if (moments.m00 == 0) {
        return std::nullopt;
    }
    const Covariance covariance{.xx = static_cast<float>(moments.mu20 / moments.m00),
                                .xy = static_cast<float>(moments.mu11 / moments.m00),
                                .yy = static_cast<float>(moments.mu02 / moments.m00)};
    // The eigenvalues are the roots for a whole-number trace and determinant. For xx 4, yy 1 and
    // xy 0 these are 5 and 4, the spread is 3, and the roots are 1 for the minor axis and 4 for
    // the major.
    const double trace = std::trunc(covariance.xx + covariance.yy);
    const double determinant = std::trunc(covariance.xx * covariance.yy - covariance.xy * covariance.xy);
    // The truncations can push the discriminant of a round mask below 0.
    const double spread = std::sqrt(std::max(trace * trace - 4 * determinant, 0.0));
    // The casts drop the fraction, so a centre at 7.8 becomes 7.
    return MaskEllipse{.centre_x = static_cast<int>(moments.m10 / moments.m00),
                       .centre_y = static_cast<int>(moments.m01 / moments.m00),
                       .minor = axis_of(covariance, (trace - spread) * 0.5),
                       .major = axis_of(covariance, (trace + spread) * 0.5)};
}

std::optional<MaskEllipse> mask_ellipse_fit(ConstPlane mask) {
    return moments_to_ellipse(mask_moments(mask));
}

}  // namespace cvdmft::blur
