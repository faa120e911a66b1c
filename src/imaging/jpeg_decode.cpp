#include <libyuv.h>

#include "imaging/convert.h"
#include "imaging/jpeg_codec.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

#include <jerror.h>

namespace cvdmft {
namespace {

using Decoder = JpegCodec<jpeg_decompress_struct>;

// A progressive stream has about ten scans; each further one costs a pass over the frame but only a few bytes.
constexpr int kMaxScans = 64;

// Cameras send stray bytes and the like, so warnings pass. But the library also only warns when the data ends before
// the picture does or a scan is missing, and makes up the rest.
void RefuseIncompletePicture(j_common_ptr common, int) {
    const int code = common->err->msg_code;
    const bool wantsMoreData = code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC;
    const bool atEnd = reinterpret_cast<j_decompress_ptr>(common)->unread_marker == JPEG_EOI;
    if ((wantsMoreData && atEnd) || code == JWRN_BOGUS_PROGRESSION) {
        GiveUpJpeg(common);
    }
}

void RefuseEndlessScans(j_common_ptr common) {
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMaxScans) {
        GiveUpJpeg(common);
    }
}

// Whether the coded planes are what YUY2 needs, up to chroma rows that serve several luma rows.
bool HasHalfWidthChroma(const jpeg_decompress_struct& info) {
    if (info.jpeg_color_space != JCS_YCbCr) {
        return false;
    }
    const jpeg_component_info& luma = info.comp_info[0];
    return std::all_of(info.comp_info + 1, info.comp_info + 3, [&](const jpeg_component_info& chroma) {
        return chroma.h_samp_factor * 2 == luma.h_samp_factor && luma.v_samp_factor % chroma.v_samp_factor == 0;
    });
}

// The cameras' case. One row of blocks at a time goes from the inverse transform to the target while it is in cache.
void ReadPlanes(Decoder& decoder, Plane target) {
    jpeg_decompress_struct& info = decoder.info;
    info.raw_data_out = TRUE;
    jpeg_start_decompress(&info);
    JSAMPARRAY strip[3];
    for (int plane = 0; plane < 3; ++plane) {
        const jpeg_component_info& component = info.comp_info[plane];
        strip[plane] = decoder.AllocateRows(component.width_in_blocks * DCTSIZE, component.v_samp_factor * DCTSIZE);
    }
    const auto stripRow = [&](int plane, int y) {
        return strip[plane][y * info.comp_info[plane].v_samp_factor / info.max_v_samp_factor];
    };
    const int stripHeight = info.max_v_samp_factor * DCTSIZE;
    for (int top = 0; top < target.height; top += stripHeight) {
        jpeg_read_raw_data(&info, strip, stripHeight);
        for (int y = 0; y < std::min(stripHeight, target.height - top); ++y) {
            libyuv::I422ToYUY2(stripRow(0, y), 0, stripRow(1, y), 0, stripRow(2, y), 0, target.row(top + y), 0,
                               target.width / 2, 1);
        }
    }
}

void PackYCbCrRow(const uint8_t* pixels, uint8_t* row, int width) {
    for (int x = 0; x < width; x += 2, pixels += 6, row += 4) {
        row[0] = pixels[0];
        row[1] = static_cast<uint8_t>((pixels[1] + pixels[4] + 1) / 2);
        row[2] = pixels[3];
        row[3] = static_cast<uint8_t>((pixels[2] + pixels[5] + 1) / 2);
    }
}

// A gray level stands for that much red, green and blue, whose luma spans 16 to 235.
void PackGrayRow(const uint8_t* pixels, uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        row[x * 2] = static_cast<uint8_t>(kBlackLuma + (pixels[x] * 219 + 127) / 255);
        row[x * 2 + 1] = kNeutralChroma;
    }
}

// Any other sampling, and gray. The library refuses colour spaces that it cannot deliver as YCbCr.
void ReadPixels(Decoder& decoder, Plane target) {
    jpeg_decompress_struct& info = decoder.info;
    const bool gray = info.num_components == 1;
    info.out_color_space = gray ? JCS_GRAYSCALE : JCS_YCbCr;
    jpeg_start_decompress(&info);
    const JSAMPARRAY pixels = decoder.AllocateRows(info.output_width * info.output_components, 1);
    for (int y = 0; y < target.height; ++y) {
        jpeg_read_scanlines(&info, pixels, 1);
        (gray ? PackGrayRow : PackYCbCrRow)(pixels[0], target.row(y), target.width / 2);
    }
}

bool Create(Decoder& decoder) {
    return decoder.Run([&] {
        jpeg_create_decompress(&decoder.info);
        decoder.info.err->emit_message = RefuseIncompletePicture;
    });
}

bool ReadHeader(Decoder& decoder, ConstBytes source, FrameSize size) {
    jpeg_decompress_struct& info = decoder.info;
    const bool read = decoder.Run([&] {
        jpeg_mem_src(&info, source.data(), static_cast<unsigned long>(source.size()));
        jpeg_read_header(&info, TRUE);
    });
    return read && FrameSize{static_cast<int>(info.image_width), static_cast<int>(info.image_height)} == size &&
           (info.num_components == 1 || info.num_components == 3);
}

// What follows the last row is never read, so a missing end marker or data behind it does no harm.
bool ReadPicture(Decoder& decoder, Plane target) {
    return decoder.Run([&] { (HasHalfWidthChroma(decoder.info) ? ReadPlanes : ReadPixels)(decoder, target); });
}

}  // namespace

ConvertResult MJPGToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions) {
    jpeg_progress_mgr progress{};
    progress.progress_monitor = RefuseEndlessScans;
    Decoder decoder;
    if (!Create(decoder)) {
        DbgPrint("<DMFT> illInit failed.\n");
        return std::nullopt;
    }
    decoder.info.progress = &progress;
    if (!ReadHeader(decoder, source, size)) {
        DbgPrint("<DMFT> illRead Para failed.\n");
        return std::nullopt;
    }
    if (!HoldsYuy2(target, size) || !ReadPicture(decoder, Yuy2Bytes(target, size))) {
        DbgPrint("<DMFT> ijlRead buffer readwholeImage fail,lppYUY2Buffer=0x%x.\n",
                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target.data())));
        return std::nullopt;
    }
    return size.Yuy2Length();
}

}  // namespace cvdmft
