#include "blur/imaging/library/colour_conversion.h"

#include "blur/imaging/colour.h"
#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {
namespace {

int excess_bits(int bit_depth) {
    return std::clamp(bit_depth, 8, 16) - 8;
}

Rgb read_bgr(const uint8_t* pixel, int shift) {
    return {.r = pixel[2] >> shift, .g = pixel[1] >> shift, .b = pixel[0] >> shift};
}

void write_triplet(uint8_t* pixel, int first, int second, int third) {
    pixel[0] = static_cast<uint8_t>(first);
    pixel[1] = static_cast<uint8_t>(second);
    pixel[2] = static_cast<uint8_t>(third);
}

void write_bgr(uint8_t* pixel, Rgb colour) {
    write_triplet(pixel, colour.b, colour.g, colour.r);
}

}  // namespace

void yuy2_to_bgr24(ConstYuy2Frame source, TripletImage destination) {
    for_each_index(source.pixel_count() / 2, [=](size_t pair) {
        const PixelPair samples = read_pair(source, pair);
        write_bgr(destination.pixel(2 * pair), left_colour(samples));
        write_bgr(destination.pixel(2 * pair + 1), right_colour(samples));
    });
}

void yuv444_to_bgr24(ConstTripletImage source, TripletImage destination) {
    for_each_index(source.pixel_count(), [=](size_t i) {
        const uint8_t* yuv = source.pixel(i);
        write_bgr(destination.pixel(i), yuv_to_rgb(yuv[0], yuv[1], yuv[2]));
    });
}

void bgr24_to_yuv444(ConstTripletImage source, TripletImage destination, int bit_depth) {
    for_each_index(source.pixel_count(), [=, shift = excess_bits(bit_depth)](size_t i) {
        const Yuv samples = rgb_to_yuv(read_bgr(source.pixel(i), shift));
        write_triplet(destination.pixel(i), samples.y, samples.u, samples.v);
    });
}

void bgr24_to_yuy2(ConstTripletImage source, Yuy2Frame destination, int bit_depth) {
    for_each_index(source.pixel_count() / 2, [=, shift = excess_bits(bit_depth)](size_t pair) {
        const Rgb left = read_bgr(source.pixel(2 * pair), shift);
        const Rgb right = read_bgr(source.pixel(2 * pair + 1), shift);
        write_pair(destination, pair, pair_of(left, right));
    });
}

void yuv444_to_yuy2(ConstTripletImage source, Yuy2Frame destination, int bit_depth) {
    for_each_index(source.pixel_count(), [=, shift = excess_bits(bit_depth)](size_t i) {
        destination.pixel(i)[0] = source.pixel(i)[0] >> shift;
        destination.pixel(i)[1] = source.pixel(i)[1 + i % 2] >> shift;
    });
}

}  // namespace cvdmft::blur
