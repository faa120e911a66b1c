/*
 * Turns planes, images and boxes into comma-separated text by giving a shared writer one formatter
 * per pixel type.
 */
#include "blur/segmentation/library/csv_dumps.h"

#include <array>
#include <cstdio>
#include <initializer_list>

#include "blur/segmentation/debug_dump.h"

namespace cvdmft::blur {
namespace {

std::string comma_separated(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) {
        // The text is empty only before the first value, so no comma leads or trails.
        text += text.empty() ? "" : ",";
        text += std::to_string(value);
    }
    return text;
}

std::string with_two_decimals(float value) {
    constexpr float kLargestFinite = 1e11f;
    // The longest finite float, the negative one of greatest size, takes 43 characters with its
    // decimals, so 64 are enough.
    std::array<char, 64> text{};
    // The limit works on the positive side only; negative infinity and NaN are printed as they
    // are.
    std::snprintf(text.data(), text.size(), "%.2f", value > kLargestFinite ? 0.0 : value);
    return text.data();
}

}  // namespace

void write_u8_csv(const std::string& path, ConstPlane plane) {
    write_csv(path, plane, [](uint8_t value) { return std::to_string(value); });
}

void write_rgb_csv(const std::string& path, ConstTripletPlane image) {
    write_csv(path, image, [](Triplet pixel) { return comma_separated({pixel[0], pixel[1], pixel[2]}); });
}

void write_float_csv(const std::string& path, PlaneView<const float> plane) {
    write_csv(path, plane, with_two_decimals);
}

void write_box_csv(const std::string& path, RoiRect box) {
    write_text_file(path, "Top,Bottom,Left,Right\n" + comma_separated({box.top, box.bottom, box.left, box.right}));
}

}  // namespace cvdmft::blur
