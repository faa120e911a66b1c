// Single channels to and from YUY2, planar colour conversion, and raw files for a picture viewer.
#pragma once

#include "blur/imaging/packed_image.h"

namespace cvdmft::blur {

// A pair takes the U of its left pixel and the V of its right one; the other bytes stay.
void yuy2_put_u(ConstPlane u, Yuy2Frame frame);
void yuy2_put_v(ConstPlane v, Yuy2Frame frame);

// Both pixels of a pair get the pair's value.
void yuy2_get_u(ConstYuy2Frame frame, Plane u);
void yuy2_get_v(ConstYuy2Frame frame, Plane v);

inline constexpr auto& y_to_yuy2_gray = y_to_gray_yuy2;

void yuv_to_rgb_planes(ConstYuvPlanes picture, Plane red, Plane green, Plane blue);
void rgb_to_yuv_planes(YuvPlanes picture, ConstPlane red, ConstPlane green, ConstPlane blue);

// Each writes a 128-byte header and a YUY2 frame, or nothing if the file cannot be opened.
void dump_yuy2(const char* path, ConstYuy2Frame frame);
void dump_y_as_yuy2(const char* path, ConstPlane luma);
void dump_yuv_as_yuy2(const char* path, ConstYuvPlanes picture);

}  // namespace cvdmft::blur
