/*
 * Converts frames between packed layouts in one pass, a pixel or a YUY2 pair at a time, with the
 * colour arithmetic left to shared helpers. Conversions that take a bit depth turn it into a shift
 * once and apply it to every sample as it is read, before any colour arithmetic.
 */
#include "blur/imaging/library/colour_conversion.h"

#include "blur/imaging/colour.h"
#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {
namespace {

// A depth of 10 gives 2. The clamp keeps the shift within 0..8, so a depth below 8 never yields a
// negative shift.
int excess_bits(int bit_depth) {
    return std::clamp(bit_depth, 8, 16) - 8;
}

Rgb read_bgr(Triplet pixel, int shift) {
    return {.r = pixel[2] >> shift, .g = pixel[1] >> shift, .b = pixel[0] >> shift};
}

Triplet triplet_of(int first, int second, int third) {
    return {static_cast<uint8_t>(first), static_cast<uint8_t>(second), static_cast<uint8_t>(third)};
}

Triplet bgr_of(Rgb colour) {
    return triplet_of(colour.b, colour.g, colour.r);
}

}  // namespace

// The halved count rounds down, so with an odd number of pixels the last one is not written.
void yuy2_to_bgr24(ConstYuy2Frame source, TripletPlane destination) {
    for_each_index(source.pixel_count() / 2, [=](size_t pair) {
        const PixelPair samples = read_pair(source, pair);
        destination[2 * pair] = bgr_of(left_colour(samples));
        destination[2 * pair + 1] = bgr_of(right_colour(samples));
    });
}

void yuv444_to_bgr24(ConstTripletPlane source, TripletPlane destination) {
    const auto convert = [](Triplet yuv) { return bgr_of(yuv_to_rgb(yuv[0], yuv[1], yuv[2])); };
    map_pixels(destination, convert, source);
}

void bgr24_to_yuv444(ConstTripletPlane source, TripletPlane destination, int bit_depth) {
    const auto convert = [shift = excess_bits(bit_depth)](Triplet bgr) {
        const Yuv samples = rgb_to_yuv(read_bgr(bgr, shift));
        return triplet_of(samples.y, samples.u, samples.v);
    };
    map_pixels(destination, convert, source);
}

void bgr24_to_yuy2(ConstTripletPlane source, Yuy2Frame destination, int bit_depth) {
    for_each_index(source.size() / 2, [=, shift = excess_bits(bit_depth)](size_t pair) {
        const Rgb left = read_bgr(source[2 * pair], shift);
        const Rgb right = read_bgr(source[2 * pair + 1], shift);
        write_pair(destination, pair, pair_of(left, right));
    });
}

// Works by pixel, not by pair, as no colours need to be combined: even pixels keep their U (index
// 1) and odd ones their V (index 1 + 1 = 2).
void yuv444_to_yuy2(ConstTripletPlane source, Yuy2Frame destination, int bit_depth) {
    for_each_index(source.size(), [=, shift = excess_bits(bit_depth)](size_t i) {
        destination.pixel(i)[0] = source[i][0] >> shift;
        destination.pixel(i)[1] = source[i][1 + i % 2] >> shift;
    });
}

}  // namespace cvdmft::blur
