/*
 * Averages luma or colour over the part of a box that lies on the picture, counts its bright
 * pixels, or rates pixels by their distance from its mean colour. The mean functions all end in
 * `mean_luma`, which passes the box and a pixel test to `sum_colours`. A negative `top` marks an
 * absent box and leads to kNoMean, false or an untouched output.
 */
#include "blur/imaging/library/box_measures.h"

#include "blur/imaging/library/pixels.h"

namespace cvdmft::blur {
namespace {

// By the analogue YUV equations, unlike `is_skin_colour`.
bool has_skin_tone(Yuv colour) {
    const int u = colour.u - 128;
    const int v = colour.v - 128;
    return skin_max_test(static_cast<int>(colour.y + 1.13983 * v),
                         static_cast<int>(colour.y - 0.39465 * u - 0.5806 * v),
                         static_cast<int>(colour.y + 2.03211 * u)) &&
           colour.u >= 85 && colour.u <= 135 && colour.v >= 135 && colour.v <= 180;
}

template <typename Test>
int mean_luma(ConstYuvPlanes picture, RoiRect box, Test test) {
    const ColourSum sum = box.top < 0 ? ColourSum{} : sum_colours(picture, box, test);
    return sum.count == 0 ? kNoMean : sum.mean().y;
}

int mean_luma_by_skin(ConstYuvPlanes picture, RoiRect box, RoiRect guard, bool skin) {
    const auto qualifies = [&](int x, int y) { return has_skin_tone(colour_at(picture, x, y)) == skin; };
    return guard.top < 0 ? kNoMean : mean_luma(picture, box, qualifies);
}

}  // namespace

// The one plane serves as all three channels, because `mean_luma` returns only the `y` of the
// mean.
int box_mean_value(ConstPlane plane, RoiRect box) {
    return mean_luma({plane, plane, plane}, box, any_pixel);
}

int mean_luma_skin(ConstYuvPlanes picture, RoiRect box, RoiRect guard) {
    return mean_luma_by_skin(picture, box, guard, true);
}

int mean_luma_nonskin(ConstYuvPlanes picture, RoiRect box, RoiRect guard) {
    return mean_luma_by_skin(picture, box, guard, false);
}

// Multiplying out instead of dividing keeps the test exact and makes an empty box false (0 > 0).
// At 25 percent of 1000 pixels, 251 bright ones pass (25100 > 25000) and 250 do not.
bool bright_fraction_test(ConstPlane plane, int first_row, int left, int right, int percent) {
    const RoiRect box{.top = first_row, .bottom = plane.height - 1, .left = left, .right = right};
    const int64_t bright = count_pixels(plane, box, [&](int x, int y) { return plane.at(x, y) > 200; });
    return first_row >= 0 && 100 * bright > int64_t{percent} * count_pixels(plane, box, any_pixel);
}

void region_colour_distance(ConstYuvPlanes picture, Plane output, RoiRect box) {
    if (box.top < 0) {
        return;
    }
    // Must follow the check for an absent box, since the extension can itself make `top` negative:
    // with top 10 and a width of 80 it becomes -10.
    box.top -= (box.right - box.left) / 4;
    const ColourSum sum = sum_colours(picture, box, any_pixel);
    if (sum.count == 0) {
        return;
    }
    for_each_pixel(output, [&, mean = sum.mean()](int x, int y) {
        output.at(x, y) = clamp_to_byte(8 * colour_distance(colour_at(picture, x, y), mean));
    });
}

}  // namespace cvdmft::blur
