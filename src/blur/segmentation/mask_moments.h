// The moments of a mask's set pixels, each of weight 1, and the ellipse that has the same ones.
#pragma once

#include <optional>

#include "imaging/plane.h"

namespace cvdmft::blur {

// The digits are the powers of x and of y.
struct MaskMoments {
    double m00 = 0, m10 = 0, m01 = 0, m20 = 0, m11 = 0, m02 = 0, m30 = 0, m21 = 0, m12 = 0, m03 = 0;
    // About the centroid.
    double mu20 = 0, mu11 = 0, mu02 = 0, mu30 = 0, mu21 = 0, mu12 = 0, mu03 = 0;
    // About the centroid and independent of scale.
    double nu20 = 0, nu11 = 0, nu02 = 0, nu30 = 0, nu21 = 0, nu12 = 0, nu03 = 0;
};

struct EllipseAxis {
    // A unit vector, or zero where the moments give no direction.
    double x = 0;
    double y = 0;
    double eigenvalue = 0;
};

struct MaskEllipse {
    int centre_x = 0;
    int centre_y = 0;
    EllipseAxis minor;
    EllipseAxis major;
};

// Only `m00` to `m03`.
MaskMoments mask_raw_moments(ConstPlane mask);

// Derives the other moments from those.
void complete_moments(MaskMoments& moments);

MaskMoments mask_moments(ConstPlane mask);

// Both give nothing for a mask without a set pixel.
std::optional<MaskEllipse> moments_to_ellipse(const MaskMoments& moments);
std::optional<MaskEllipse> mask_ellipse_fit(ConstPlane mask);

}  // namespace cvdmft::blur
