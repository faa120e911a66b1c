#pragma once

#include "blur/imaging/box_filter.h"
#include "blur/imaging/lut.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/scratch.h"

namespace cvdmft::blur {

// Brightens the frame's luma and smooths it where the colour is that of skin. The chroma is not touched.
void skin_beauty(Yuy2Frame frame, Scratch& scratch);

// Maps all luma through `curve`, then pulls skin toward its local mean, the more the flatter it is there.
void skin_smooth_planes(Plane luma, ConstPlane u, ConstPlane v, const Lut& curve, Scratch& scratch);

// The local mean of the samples and of their squares, both through `recip_table`.
inline constexpr auto& skin_box_mean = box_blur_plane;
void skin_box_mean_sq(ConstPlane source, PlaneView<uint32_t> destination, int radius, Scratch& scratch);

}  // namespace cvdmft::blur
