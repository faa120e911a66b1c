// Whole pictures between YUY2, interleaved YUV and BGR. Samples are bytes: a `bit_depth` above 8 shifts them
// right by the difference before they are used.
#pragma once

#include "blur/imaging/packed_image.h"

namespace cvdmft::blur {

inline constexpr auto& yuy2_get_y = yuy2_extract_y;

void yuy2_to_bgr24(ConstYuy2Frame source, TripletPlane destination);
void yuv444_to_bgr24(ConstTripletPlane source, TripletPlane destination);
void bgr24_to_yuv444(ConstTripletPlane source, TripletPlane destination, int bit_depth);

// A pair takes the U of its left pixel and the V of its right one.
void bgr24_to_yuy2(ConstTripletPlane source, Yuy2Frame destination, int bit_depth);
void yuv444_to_yuy2(ConstTripletPlane source, Yuy2Frame destination, int bit_depth);

}  // namespace cvdmft::blur
