/*
 * Compresses a YUY2 frame with libjpeg straight into the caller's span. The frame is split into
 * planes and passed as raw data, so no colour conversion takes place. The steps run inside
 * Encoder::Run, where a library error or a full target jumps out and makes the result false.
 */
#include <libyuv.h>

#include "imaging/convert.h"
#include "imaging/jpeg_codec.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

using Encoder = JpegCodec<jpeg_compress_struct>;

constexpr int kQuality = 92;
constexpr unsigned kDefaultRestartInterval = 50;

// An interval counts blocks of 16 by 8 pixels at this sampling. An `extra` of 70000 is cut to
// 65535, the most that the marker's 16 bits hold. With an `extra` of 0, kRestartMarkers has no
// effect and the default of 50 applies unless kNoRestartMarkers is set.
unsigned RestartInterval(ConvertOptions options) {
    if ((options.flags & ConvertOptions::kRestartMarkers) != 0 && options.extra != 0) {
        return static_cast<unsigned>(std::min<uint64_t>(options.extra, UINT16_MAX));
    }
    return (options.flags & ConvertOptions::kNoRestartMarkers) != 0 ? 0 : kDefaultRestartInterval;
}

// The library calls this as soon as no free byte is left, so a picture that fills the target
// exactly is refused too.
boolean RefuseFullTarget(j_compress_ptr info) {
    GiveUpJpeg(reinterpret_cast<j_common_ptr>(info));
}

// The library's own memory destination would move on to a buffer of its own once the target is full.
jpeg_destination_mgr FixedDestination(Bytes target) {
    return {.next_output_byte = target.data(),
            .free_in_buffer = target.size(),
            .init_destination = [](j_compress_ptr) {},
            .empty_output_buffer = RefuseFullTarget,
            .term_destination = [](j_compress_ptr) {}};
}

void Configure(jpeg_compress_struct& info, FrameSize size, ConvertOptions options) {
    info.image_width = size.width;
    info.image_height = size.height;
    info.input_components = 3;
    info.in_color_space = JCS_YCbCr;
    // Needs the input colour space, and resets sampling, restart interval and raw input, so those
    // must be set after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 1;
    info.restart_interval = RestartInterval(options);
    info.raw_data_in = TRUE;
}

// The library takes whole blocks. Repeating the edge into them keeps it from ringing into the picture.
void WritePlanes(Encoder& encoder, ConstPlane source) {
    jpeg_compress_struct& info = encoder.info;
    JSAMPARRAY strip[3];
    for (int plane = 0; plane < 3; ++plane) {
        // The block counts exist only after jpeg_start_compress.
        strip[plane] = encoder.AllocateRows(info.comp_info[plane].width_in_blocks * DCTSIZE, DCTSIZE);
    }
    for (int top = 0; top < source.height; top += DCTSIZE) {
        for (int y = 0; y < DCTSIZE; ++y) {
            // Past the bottom the last row is repeated: with 20 rows, the third strip fills its
            // rows 20 to 23 from row 19. The plane's width is in bytes, hence the half.
            libyuv::YUY2ToI422(source.row(std::min(top + y, source.height - 1)), 0, strip[0][y], 0, strip[1][y], 0,
                               strip[2][y], 0, source.width / 2, 1);
            for (int plane = 0; plane < 3; ++plane) {
                const jpeg_component_info& component = info.comp_info[plane];
                uint8_t* edge = strip[plane][y] + component.downsampled_width;
                // At a width of 20, luma has 3 blocks, so samples 20 to 23 copy sample 19; chroma
                // has 2, so 10 to 15 copy 9.
                std::fill(edge, strip[plane][y] + component.width_in_blocks * DCTSIZE, edge[-1]);
            }
        }
        jpeg_write_raw_data(&info, strip, DCTSIZE);
    }
}

bool Create(Encoder& encoder) {
    return encoder.Run([&] { jpeg_create_compress(&encoder.info); });
}

}  // namespace

ConvertResult YUY2ToMJPG(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options) {
    // Lives outside the steps and is declared before the encoder, so it outlasts the compressor
    // that points to it.
    jpeg_destination_mgr destination = FixedDestination(target);
    Encoder encoder;
    if (!Create(encoder)) {
        DbgPrint("<DMFT> ijlInit error.\n");
        return std::nullopt;
    }
    if (!size.IsValidYuy2() || source.size() != size.Yuy2Length() || target.empty()) {
        return std::nullopt;
    }
    // Must follow Create, since jpeg_create_compress clears the structure.
    encoder.info.dest = &destination;
    const bool written = encoder.Run([&] {
        Configure(encoder.info, size, options);
        jpeg_start_compress(&encoder.info, TRUE);
        WritePlanes(encoder, Yuy2Bytes(source, size));
        jpeg_finish_compress(&encoder.info);
    });
    if (!written) {
        return std::nullopt;
    }
    // The library counts free_in_buffer down as it writes: 300 left of 1000 means a picture of 700
    // bytes.
    return target.size() - destination.free_in_buffer;
}

}  // namespace cvdmft
