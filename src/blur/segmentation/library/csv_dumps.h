// More files for looking at intermediate results. A file that cannot be written is skipped.
#pragma once

#include <string>

#include "blur/imaging/packed_image.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

void write_u8_csv(const std::string& path, ConstPlane plane);
void write_rgb_csv(const std::string& path, ConstTripletPlane image);

// With two decimals; values that stand for infinity are written as 0.
void write_float_csv(const std::string& path, PlaneView<const float> plane);

void write_box_csv(const std::string& path, RoiRect box);

}  // namespace cvdmft::blur
