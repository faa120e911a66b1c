// JPEG by libjpeg's ordinary scanline road, which shares nothing with the raw planes that the transform uses.
#pragma once

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "frames.h"

namespace cvdmft::test {

// The sampling factors apply to JCS_YCbCr only. The defaults give 4:2:2; lumaDown = 2 with
// chromaDown = 1 halves the chroma's height as well, which is 4:2:0.
struct JpegStyle {
    J_COLOR_SPACE colours = JCS_YCbCr;
    int lumaAcross = 2;
    int lumaDown = 1;
    int chromaDown = 1;
    unsigned restartInterval = 0;
    bool progressive = false;
};

inline void ApplyStyle(jpeg_compress_struct& info, JpegStyle style) {
    info.in_color_space = style.colours;
    info.input_components = style.colours == JCS_GRAYSCALE ? 1 : style.colours == JCS_CMYK ? 4 : 3;
    // Derives its settings from the colour space and overwrites earlier ones, so it must follow
    // the two lines above and precede everything below.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 98, TRUE);
    if (style.colours == JCS_YCbCr) {
        info.comp_info[0].h_samp_factor = style.lumaAcross;
        info.comp_info[0].v_samp_factor = style.lumaDown;
        info.comp_info[1].v_samp_factor = info.comp_info[2].v_samp_factor = style.chromaDown;
    }
    info.restart_interval = style.restartInterval;
    if (style.progressive) {
        jpeg_simple_progression(&info);
    }
}

inline Frame EncodePlainly(const Frame& yuy2, FrameSize size, JpegStyle style = {}) {
    jpeg_error_mgr errors;
    jpeg_compress_struct info{};
    // This handler must be in place before the create call, which may already report through it.
    // It ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    // Starting from null, libjpeg allocates the buffer and may replace it as it grows. Pointer and
    // length are final only after jpeg_finish_compress, and the caller must free the buffer.
    jpeg_mem_dest(&info, &bytes, &length);
    info.image_width = size.width;
    info.image_height = size.height;
    ApplyStyle(info, style);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < size.height; ++y) {
        Frame row;
        for (int x = 0; x < size.width; ++x) {
            const Yuv pixel = PixelOf(yuy2, size, x, y);
            // input_components decides how many are taken: the luma alone for grey, three for
            // YCbCr, and the zero as well for CMYK.
            const double samples[] = {pixel.y, pixel.cb, pixel.cr, 0};
            row.insert(row.end(), samples, samples + info.input_components);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const Frame jpeg(bytes, bytes + length);
    std::free(bytes);
    return jpeg;
}

struct DecodedJpeg {
    Frame yuy2;
    unsigned restartInterval;
    long warnings;
};

inline DecodedJpeg DecodePlainly(ConstBytes jpeg) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_YCbCr;
    // Repeats chroma samples instead of smoothing them across neighbouring pixels.
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    DecodedJpeg decoded{{}, info.restart_interval, 0};
    Frame row(info.output_width * 3);
    for (JSAMPROW rows[] = {row.data()}; info.output_scanline < info.output_height;) {
        jpeg_read_scanlines(&info, rows, 1);
        for (size_t i = 0; i < row.size(); i += 6) {
            // Two pixels become one pair with the chroma of the first: (50, 110, 150) and (52,
            // 111, 151) give 50, 110, 52, 150. The width must be even.
            decoded.yuy2.insert(decoded.yuy2.end(), {row[i], row[i + 1], row[i + 3], row[i + 2]});
        }
    }
    jpeg_finish_decompress(&info);
    // Read after finishing, so that warnings about the end of the data count too.
    decoded.warnings = errors.num_warnings;
    jpeg_destroy_decompress(&info);
    return decoded;
}

}  // namespace cvdmft::test
