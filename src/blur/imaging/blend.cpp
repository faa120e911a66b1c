/*
 * Mixes a processed and a sharp picture under the foreground mask. For the work planes, a Blender
 * turns mask, ramp and fade into one weight per pixel, used alike for luma and chroma. For the
 * output planes, only luma is restored from the camera, in runs of 4x4 blocks that the quarter
 * mask marks as foreground. The green screen stands apart: it works on the packed frame and needs
 * just an alpha plane.
 */
#include "blur/imaging/blend.h"

#include "blur/imaging/colour.h"
#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {
namespace {

constexpr int kBlockSize = 4;
constexpr Rgb kKeyColour{.r = 128, .g = 255, .b = 128};

void blend_planes(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output, Blender blender) {
    map_pixels(output.y, blender, processed.y, sharp.y, mask);
    map_pixels(output.u, blender, processed.u, sharp.u, mask);
    map_pixels(output.v, blender, processed.v, sharp.v, mask);
}

void copy_unless_same(ConstPlane source, Plane destination) {
    if (source.data != destination.data) {
        copy_plane(source, destination);
    }
}

// For the blocks first..end-1 of one row of blocks.
void restore_luma(ConstPlane input, ConstPlane mask, Plane output, int block_row, int first, int end) {
    // With first = 3 and end = 5, each of the four rows covers 8 pixels from x = 12. The full mask
    // still decides for each pixel.
    const int x = first * kBlockSize;
    for (int y = block_row * kBlockSize; y < (block_row + 1) * kBlockSize; ++y) {
        const Plane run{&output.at(x, y), (end - first) * kBlockSize, 1};
        map_pixels(run, kSharpIfForeground, run, &input.at(x, y), &mask.at(x, y));
    }
}

constexpr Rgb toward_key(Rgb colour, int alpha) {
    // Alpha 0 leaves the key itself, and 255 brings a channel back to within one level: red 228
    // gives 128 + (100 * 255 >> 8) = 227.
    const auto pull = [=](int channel, int key) { return key + (((channel - key) * alpha) >> 8); };
    return {pull(colour.r, kKeyColour.r), pull(colour.g, kKeyColour.g), pull(colour.b, kKeyColour.b)};
}

}  // namespace

Blender::Blender(BlendRamp ramp, int fade, bool rounded)
    : m_fade(static_cast<uint16_t>(std::clamp(fade, 0, kFullFade))), m_rounding(rounded ? 128 : 0) {
    const int length = ramp.end == 16 || ramp.end == 64 ? ramp.end : 32;
    // A ramp from 0 to 32 gives 64, a weight of one; 0 to 8 gives 16, a quarter. The limit of 256
    // keeps the product with a mask value at 65280 or less, within 16 bits.
    const int64_t progress = (int64_t{ramp.end} - ramp.start) * (1 << kRampBits) / length;
    m_ramp = static_cast<uint16_t>(std::clamp<int64_t>(progress, 0, 256));
}

void blend_fg_bg(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output, BlendRamp ramp) {
    blend_planes(processed, sharp, mask, output, Blender(ramp, kFullFade, /*rounded=*/true));
}

void blend_fg_bg_2(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output, BlendRamp ramp,
                   int fade) {
    // Without rounding, two equal samples of 100 come out as 100 * 255 >> 8 = 99.
    blend_planes(processed, sharp, mask, output, Blender(ramp, fade, /*rounded=*/false));
}

void blend_to_output(ConstYuvPlanes blended, ConstPlane input_luma, ConstPlane mask, ConstPlane quarter_mask,
                     YuvPlanes output) {
    // The copies come first, as they would otherwise overwrite the restored luma.
    copy_unless_same(blended.y, output.y);
    copy_unless_same(blended.u, output.u);
    copy_unless_same(blended.v, output.v);

    for (int block_row = 0; block_row < quarter_mask.height; ++block_row) {
        const ConstPlane blocks = row_of(quarter_mask, block_row);
        const uint8_t* first = std::ranges::find(blocks, kForeground);
        while (first != blocks.end()) {
            const uint8_t* end = std::find_if(first, blocks.end(), [](uint8_t level) { return level != kForeground; });
            restore_luma(input_luma, mask, output.y, block_row, static_cast<int>(first - blocks.begin()),
                         static_cast<int>(end - blocks.begin()));
            first = std::find(end, blocks.end(), kForeground);
        }
    }
}

void green_key_composite(Yuy2Frame frame, ConstPlane alpha) {
    // Pairs are counted across the whole frame, so `alpha` must have the frame's width and rows
    // without gaps between them.
    for_each_index(frame.pixel_count() / 2, [=](size_t pair) {
        const PixelPair samples = read_pair(frame, pair);
        const Rgb left = toward_key(left_colour(samples), alpha[2 * pair]);
        const Rgb right = toward_key(right_colour(samples), alpha[2 * pair + 1]);
        write_pair(frame, pair, pair_of(left, right));
    });
}

}  // namespace cvdmft::blur
