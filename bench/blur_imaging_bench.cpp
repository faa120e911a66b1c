// The blur engine's plane routines one by one, at the sizes at which a frame calls them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "blur/imaging/background_blur.h"
#include "blur/imaging/blend.h"
#include "blur/imaging/box_filter.h"
#include "blur/imaging/depth_map.h"
#include "blur/imaging/effects.h"
#include "blur/imaging/morphology.h"
#include "blur/imaging/primitives.h"
#include "blur/imaging/resample.h"
#include "blur/imaging/skin_beauty.h"
#include "blur/imaging/sobel.h"
#include "tests/support/planes.h"

namespace cvdmft::blur {
namespace {

using test::Image;

// Noise, and the mask of a person who covers a third of it.
struct Picture {
    // The five planes from y to mask share one size, and u, v and work start as copies of the
    // noise in y, which must therefore be declared before them. The packed image is twice as wide
    // because YUY2 takes two bytes a pixel.
    Picture(int width, int height)
        : y(test::RandomImage(width, height, 1)),
          u(y),
          v(y),
          work(y),
          mask(width, height),
          packed(test::RandomImage(2 * width, height, 2)) {
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                // The distance is measured from the middle of the bottom edge, which makes the
                // person half an ellipse. It is 1 at a quarter of the width to either side, and
                // 1.2 at the top middle.
                const double distance = std::hypot((x - width / 2.0) / width * 4, (row - height) * 1.2 / height);
                // The mask is 255 up to a distance of 1 and 0 from 1.1 on, with a soft edge
                // between: at 1.05 it is 0.05 * 2550, or 127. At the top middle, 1.2 gives about
                // -255, which is clamped to 0.
                mask.at(x, row) = clamp_to_byte(static_cast<int>((1.1 - distance) * 2550));
            }
        }
    }

    YuvPlanes yuv() { return {y, u, v}; }
    // The width comes from y, since packed counts bytes and is twice as wide.
    Yuy2Frame frame() { return {packed.view().data, y.view().width, y.view().height}; }

    Image y, u, v, work, mask, packed;
};

struct Pictures {
    Pictures(int width, int height) : frame(width, height), quarter_mask(width / 4, height / 4) {
        downsample4(frame.mask, quarter_mask);
    }

    Picture frame;
    Image quarter_mask;
    // full and half keep the engine's work size whatever size the constructor is given, so the
    // resize rows go between the size under test and this one.
    Picture full{kFullWidth, kFullHeight};
    Picture half{kHalfWidth, kHalfHeight};
    Scratch scratch;
};

void blur(Pictures& p, LumaBlur luma) {
    BG_Blur({.luma = luma, .radius = 50}, {p.full.yuv(), p.half.yuv(), p.full.mask, p.half.mask, p.half.mask},
            p.scratch);
}

// A plain function pointer, which a lambda without captures converts to, lets the two tables be
// constexpr.
struct Routine {
    const char* name;
    void (*run)(Pictures&);
};

constexpr Routine kAtFrameSize[] = {
    {"split_yuy2", [](Pictures& p) { split_yuy2(p.frame.frame(), p.frame.yuv()); }},
    {"pack_yuy2", [](Pictures& p) { pack_yuy2(p.frame.yuv(), p.frame.frame()); }},
    {"resize_plane/down", [](Pictures& p) { resize_plane(p.frame.y, p.full.y, p.scratch); }},
    {"resize_plane/up", [](Pictures& p) { resize_plane(p.full.y, p.frame.y, p.scratch); }},
    {"scale_to_output", [](Pictures& p) { scale_to_output(p.full.y, p.frame.y, p.scratch); }},
    {"blend_to_output",
     [](Pictures& p) { blend_to_output(p.frame.yuv(), p.frame.work, p.frame.mask, p.quarter_mask, p.frame.yuv()); }},
    {"green_key_composite", [](Pictures& p) { green_key_composite(p.frame.frame(), p.frame.mask); }},
    {"skin_beauty", [](Pictures& p) { skin_beauty(p.frame.frame(), p.scratch); }},
};

// These rows touch just full and half, so the size passed to Pictures makes no difference to their
// work.
constexpr Routine kAtWorkSize[] = {
    {"BG_Blur/depth_weighted", [](Pictures& p) { blur(p, LumaBlur::kDepthWeighted); }},
    {"BG_Blur/half_size", [](Pictures& p) { blur(p, LumaBlur::kHalfSize); }},
    {"BG_Blur/plain", [](Pictures& p) { blur(p, LumaBlur::kPlain); }},
    {"blend_fg_bg",
     [](Pictures& p) {
         // The one work plane serves as all three planes of the second picture, which works
         // because the planes share a size.
         blend_fg_bg(p.full.yuv(), {p.full.work, p.full.work, p.full.work}, p.full.mask, p.full.yuv(), {0, 16});
     }},
    {"upsample2", [](Pictures& p) { upsample2(p.half.y, p.full.y); }},
    {"box_blur_plane/full/1", [](Pictures& p) { box_blur_plane(p.full.y, p.full.work, 1, p.scratch); }},
    {"box_blur_plane/half/2", [](Pictures& p) { box_blur_plane(p.half.y, p.half.work, 2, p.scratch); }},
    {"depth_filter",
     [](Pictures& p) {
         depth_filter(p.half.mask, p.half.work, 1, 3, {20, 110, 120, 200}, p.scratch);
     }},
    {"depth_gain_auto", [](Pictures& p) { depth_gain_auto(p.half.work, p.half.mask, 0); }},
    {"guided_filter", [](Pictures& p) { guided_filter(p.half.work, 4, 0.5, p.scratch); }},
    {"erode3x3", [](Pictures& p) { erode3x3(p.half.work, p.scratch); }},
    {"dilate3x3_near", [](Pictures& p) { dilate3x3_near(p.half.work, p.scratch); }},
    {"grow_region", [](Pictures& p) { grow_region(p.half.mask, p.half.work, p.scratch); }},
    {"sobel_gradients", [](Pictures& p) { sobel_gradients(p.half.y, p.half.u, p.half.v, p.half.work); }},
    {"abs_diff_x8_norm", [](Pictures& p) { abs_diff_x8_norm(p.half.y, p.half.u, p.half.work); }},
    {"casting_effect", [](Pictures& p) { casting_effect(p.full.yuv()); }},
    {"old_effect", [](Pictures& p) { old_effect(p.full.yuv()); }},
    {"comic_effect", [](Pictures& p) { comic_effect(p.half.yuv(), 500, p.scratch); }},
    {"sketch_effect", [](Pictures& p) { sketch_effect(p.full.y, p.full.work); }},
};

void add_row(const std::string& name, const Routine& routine, int width, int height) {
    // The lambda holds a copy of the routine, since it runs long after add_row has returned.
    const auto measure = [=](benchmark::State& state) {
        // A run has its own pictures, because some routines work in place and would otherwise hand
        // changed planes to the next row.
        Pictures pictures(width, height);
        // One call goes untimed, so that memory touched for the first time is not counted.
        routine.run(pictures);
        for (auto _ : state) {
            routine.run(pictures);
        }
    };
    benchmark::RegisterBenchmark(("BlurImaging/" + name).c_str(), measure)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.05);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const Routine& routine : kAtFrameSize) {
        add_row(routine.name + std::string("/720p"), routine, 1280, 720);
        add_row(routine.name + std::string("/1080p"), routine, 1920, 1080);
    }
    for (const Routine& routine : kAtWorkSize) {
        add_row(routine.name, routine, kFullWidth, kFullHeight);
    }
    return true;
}();

}  // namespace
}  // namespace cvdmft::blur
