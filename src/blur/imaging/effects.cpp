#include "blur/imaging/effects.h"

#include <cstdlib>

#include "blur/imaging/colour.h"
#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {
namespace {

// The sketch is black from this Laplacian on, and shades the luma below kShadowLimit along a parabola.
constexpr int kFullEdge = 64;
constexpr int kShadowLimit = 128;
constexpr int kFullLight = kShadowLimit * kShadowLimit;

// `effect` may give channels above 255.
template <typename Effect>
void recolour(YuvPlanes picture, Effect effect) {
    const auto saturated = [=](Rgb colour) {
        const Rgb result = effect(colour);
        return Rgb{std::min(result.r, 255), std::min(result.g, 255), std::min(result.b, 255)};
    };
    for_each_index(picture.y.size() / 2, [=](size_t pair) {
        const PixelPair samples = read_pair(picture, pair);
        write_pair(picture, pair, pair_of(saturated(left_colour(samples)), saturated(right_colour(samples))));
    });
}

// For the effects that treat every channel alike: `channel(own, sum of the other two)`.
template <typename Channel>
void recolour_channels(YuvPlanes picture, Channel channel) {
    recolour(picture, [=](Rgb c) {
        return Rgb{channel(c.r, c.g + c.b), channel(c.g, c.r + c.b), channel(c.b, c.r + c.g)};
    });
}

// One channel of the comic: its values, and how far they step to the right and down.
struct ComicChannel {
    Plane value;
    PlaneView<uint16_t> step;

    ComicChannel(int width, int height, ScratchScope& scope)
        : value(scope.plane(width, height)), step(scope.plane<uint16_t>(width, height)) {}

    void measure_steps() const {
        for_each_neighbourhood(value, [step = step](size_t i, Neighbourhood n) {
            step[i] = abs_difference(n.centre, n.right) + abs_difference(n.centre, n.down);
        });
    }
};

constexpr int posterise(int channel) {
    constexpr int kLevelStep = 64;
    return std::min((channel + kLevelStep / 2) & -kLevelStep, 255);
}

// The analogue equations, over the full range: they give the comic its contrast.
constexpr Yuv comic_yuv(Rgb c) {
    return {.y = static_cast<int>(0.587 * c.g + 0.299 * c.r + 0.114 * c.b),
            .u = static_cast<int>(0.436 * c.b - (0.147 * c.r + 0.289 * c.g) + 128.0),
            .v = static_cast<int>(0.615 * c.r - 0.515 * c.g - 0.1 * c.b + 128.0)};
}

}  // namespace

void casting_effect(YuvPlanes picture) {
    recolour_channels(picture, [](int own, int others) { return small_quotient(own * 128, others + 1); });
}

void dark_effect(YuvPlanes picture) {
    recolour_channels(picture, [](int own, int) { return own * own / 255; });
}

void freeze_effect(YuvPlanes picture) {
    recolour_channels(picture, [](int own, int others) { return 3 * std::abs(own - others) / 2; });
}

void old_effect(YuvPlanes picture) {
    recolour(picture, [](Rgb c) {
        return Rgb{.r = (101 * c.r + 197 * c.g + 48 * c.b) >> 8,
                   .g = (89 * c.r + 176 * c.g + 43 * c.b) >> 8,
                   .b = (70 * c.r + 137 * c.g + 34 * c.b) >> 8};
    });
}

void picture_effect(YuvPlanes picture) {
    recolour(picture, [](Rgb c) {
        const int warm = std::abs(2 * c.g - c.b + c.r);
        const int cold = std::abs(2 * c.b - c.g + c.r);
        return Rgb{.r = (warm * c.r) >> 8, .g = (cold * c.r) >> 8, .b = (cold * c.g) >> 8};
    });
}

void comic_effect(YuvPlanes picture, int threshold, Scratch& scratch) {
    ScratchScope scope(scratch);
    const ComicChannel red(picture.y.width, picture.y.height, scope);
    const ComicChannel green(picture.y.width, picture.y.height, scope);
    const ComicChannel blue(picture.y.width, picture.y.height, scope);
    for_each_index(picture.y.size(), [=](size_t i) {
        const Rgb colour = yuv_to_rgb(picture.y[i], picture.u[i], picture.v[i]);
        red.value[i] = static_cast<uint8_t>(colour.r);
        green.value[i] = static_cast<uint8_t>(colour.g);
        blue.value[i] = static_cast<uint8_t>(colour.b);
    });
    for (const ComicChannel& channel : {red, green, blue}) {
        channel.measure_steps();
    }
    for_each_index(picture.y.size(), [=](size_t i) {
        const int flat = red.step[i] + green.step[i] + blue.step[i] < threshold;
        const Yuv inked = comic_yuv(
            {flat * posterise(red.value[i]), flat * posterise(green.value[i]), flat * posterise(blue.value[i])});
        picture.y[i] = clamp_to_byte(inked.y);
        picture.u[i] = clamp_to_byte(inked.u);
        picture.v[i] = clamp_to_byte(inked.v);
    });
}

// In reals the shade is (1 - min(e, 64) / 64) (1 - s^2 / 128^2) 256, with s the shadow; over one denominator that is
// (64 - min(e, 64)) (128^2 - s^2) / 4096, whose truncation one integer division gives, the numerator staying below
// 2^20. The same steps in doubles are exact as well, being made of powers of two and of integers far below 2^53.
void sketch_effect(ConstPlane source, Plane destination) {
    for_each_neighbourhood(source, [=](size_t i, Neighbourhood n) {
        const int edge = std::min(std::abs(4 * n.centre - n.up - n.down - n.left - n.right), kFullEdge);
        const int shadow = std::max(kShadowLimit - n.centre, 0);
        const int paper = (kFullEdge - edge) * (kFullLight - shadow * shadow) / (kFullEdge * kFullLight / 256);
        destination[i] = static_cast<uint8_t>(std::min(paper, 255));
    });
}

}  // namespace cvdmft::blur
