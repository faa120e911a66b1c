// Blurs the work planes with a radius that shrinks as the depth map rises from background to foreground.
#pragma once

#include "blur/imaging/integral_image.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

enum class LumaBlur {
    kDepthWeighted,  // DEPTH_EN: twice at full size, with the foreground kept out of the means
    kHalfSize,       // else BLUR_SPECIAL_EN 1: twice at half size, then enlarged
    kPlain,          // else: once under the depth map, then once over the whole plane
};

struct BlurSettings {
    LumaBlur luma = LumaBlur::kDepthWeighted;
    bool recolour_background = false;  // BLUR_MODE 1, UV_MODE 1 and GRAY_MODE 0
    double radius = 0;
};

struct BlurPlanes {
    YuvPlanes full;  // receives the blurred picture
    YuvPlanes half;  // U and V are left blurred, and with kHalfSize Y too
    ConstPlane depth_full;
    ConstPlane depth_half;
    ConstPlane fg_mask_half;
};

void BG_Blur(const BlurSettings& settings, const BlurPlanes& planes, Scratch& scratch);

// The next two blur every second pixel of every second row in place and interpolate the rest. The tables are
// those of `plane` itself.

// Mixes two nested boxes for a fractional radius. At an even size the last row and column stay unblurred.
void mask_box_blur_1(Plane plane, ConstPlane mask, ConstIntegral sums, double radius);

// One box, from the tables of `weighted_integral_image`.
void mask_box_blur_2(Plane plane, ConstPlane mask, ConstIntegral value_sums, ConstIntegral weight_sums, double radius);

// A separable mean under `mask_weight`. It divides by the weight sum plus one, and so darkens a little.
// The destination may be the source.
void weighted_box_blur(ConstPlane source, Plane destination, int radius, ConstPlane mask, Scratch& scratch);

// Scales the background's chroma by `gain` / 64.
void mask_chroma_gain(Plane chroma, ConstPlane mask, int gain);

}  // namespace cvdmft::blur
