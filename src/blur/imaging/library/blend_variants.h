// Relatives of `blend_fg_bg`. All planes of a call have one size.
#pragma once

#include "blur/imaging/blend.h"
#include "blur/imaging/lut.h"
#include "blur/imaging/scratch.h"

namespace cvdmft::blur {

// Lays `overlay` over `plane` with the weight `alpha` / 256.
void blend_plane(Plane plane, ConstPlane overlay, ConstPlane alpha);

// Results above 200 then go through `highlights`.
void blend_plane_lut(Plane plane, ConstPlane overlay, ConstPlane alpha, const Lut& highlights);

// The alpha first goes through `alpha_curve`.
void blend_plane_maplut(Plane plane, ConstPlane overlay, ConstPlane alpha, const Lut& alpha_curve);

// `sharp` where the mask is 255, `processed` elsewhere.
void switch_fg_bg(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output);

// These mix, without rounding, every second pixel of every second row and interpolate the rest.
void blend_fg_bg_half(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output,
                      BlendRamp ramp);
void blend_fg_bg_2_half(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output,
                        BlendRamp ramp, int fade);

// Smooths the samples 1-2-1 first. At an even width the output's last column is left out of the mix.
void blend_fg_bg_half_smooth(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output,
                             BlendRamp ramp, Scratch& scratch);

// Scales every byte, chroma too, by its pixel's `alpha` / 255.
void pack_yuy2_alpha(ConstYuvPlanes planes, ConstPlane alpha, Yuy2Frame frame);

// Brightens `source` the more, the darker `destination` is, and writes that over `destination`.
void dodge_blend(ConstPlane source, Plane destination);

}  // namespace cvdmft::blur
