// Each frame routine, followed by its yardstick where a library has one: the direct calls that do the same work.
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <functional>

#include "imaging/convert_special.h"
#include "imaging/flicker_detector.h"
#include "imaging/geometry.h"
#include "imaging/library/bayer.h"
#include "imaging/library/effects.h"
#include "imaging/outline.h"
#include "imaging/privacy_images.h"
#include "imaging/resize.h"
#include "tests/support/plain_jpeg.h"

namespace cvdmft::test {
namespace {

// Times each frame routine at three sizes and, where one is given, a yardstick that does the job
// by calling libyuv or the JPEG library directly. kRoutines pairs the two as functions over a
// Scene, which owns the inputs, the output and the work memory of one run. At start-up a row is
// registered for every routine and size, with the yardstick's row right after it under the same
// name and "/library". A run builds a new Scene and calls its routine once before the timing
// begins.
constexpr FrameSize kSizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};

Frame Encoded(const Frame& yuy2, FrameSize size, ConvertOptions options) {
    Frame jpeg(yuy2.size());
    jpeg.resize(YUY2ToMJPG(yuy2, size, jpeg, options).value());
    return jpeg;
}

// The buffers of one run.
struct Scene {
    explicit Scene(FrameSize frameSize) : size(frameSize) {}

    FrameSize size;
    // The initialisers below read the members above them, size first and then yuy2, so the order
    // of declaration matters.
    int width = size.width;
    int height = size.height;
    Frame yuy2 = NoisyScene(size);
    Frame jpeg = Encoded(yuy2, size, {ConvertOptions::kNoRestartMarkers});
    Frame jpegWithRestarts = Encoded(yuy2, size, {});
    Frame noise = RandomBytes(size.Rgb24Length());
    Frame out = Frame(size.Rgb24Length());
    // Four bytes a pixel hold ARGB in LibraryFromRgb, or two planar 4:2:2 pictures at two bytes
    // each in LibraryScale.
    Frame work = Frame(size.Pixels() * 4);
    ResizeWork resizeWork;
    EffectWork effectWork;
};

// Planar 4:2:2, as the libraries take it.
struct Planes {
    // Owns nothing and lays three planes end to end over memory of two bytes a pixel. At 640x480,
    // cb starts at byte 307200, cr at 460800, and the end is at 614400.
    Planes(uint8_t* memory, FrameSize size)
        : y(memory), cb(y + size.Pixels()), cr(cb + size.Pixels() / 2), width(size.width), height(size.height) {}

    void Unpack(const uint8_t* yuy2, int step) const {
        libyuv::YUY2ToI422(yuy2, step, y, width, cb, width / 2, cr, width / 2, width, height);
    }
    void Pack(uint8_t* yuy2) const {
        libyuv::I422ToYUY2(y, width, cb, width / 2, cr, width / 2, yuy2, width * 2, width, height);
    }
    // Calls `transfer` with each row of blocks.
    template <typename Transfer>
    void ForEachStrip(Transfer transfer) const {
        // The rows are pointers into the planes, so the JPEG library reads or writes the planes
        // directly. At 4:2:2 chroma has the full height, so its strips are 8 rows deep too.
        JSAMPROW rows[3][DCTSIZE];
        JSAMPARRAY strip[] = {rows[0], rows[1], rows[2]};
        // The height has to be a multiple of 8, or the last strip would run past the planes; 480,
        // 720 and 1080 make 60, 90 and 135 strips.
        for (int top = 0; top < height; top += DCTSIZE) {
            for (int row = 0; row < DCTSIZE; ++row) {
                rows[0][row] = y + (top + row) * width;
                rows[1][row] = cb + (top + row) * width / 2;
                rows[2][row] = cr + (top + row) * width / 2;
            }
            transfer(strip);
        }
    }

    uint8_t* y;
    uint8_t* cb;
    uint8_t* cr;
    int width;
    int height;
};

void LibraryDecode(Scene& s, const Frame& jpeg) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    // The planes come out as stored, with no chroma upsampling or colour conversion. This must be
    // set after the header is read, which resets it, and before decompression starts.
    info.raw_data_out = TRUE;
    jpeg_start_decompress(&info);
    const Planes planes(s.work.data(), s.size);
    planes.ForEachStrip([&](JSAMPIMAGE strip) { jpeg_read_raw_data(&info, strip, DCTSIZE); });
    jpeg_destroy_decompress(&info);
    planes.Pack(s.out.data());
}

void LibraryEncode(Scene& s) {
    const Planes planes(s.work.data(), s.size);
    planes.Unpack(s.yuy2.data(), s.width * 2);
    jpeg_error_mgr errors;
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = s.out.data();
    unsigned long length = s.out.size();
    // The library writes into s.out while the JPEG fits and would otherwise allocate a larger
    // buffer itself.
    jpeg_mem_dest(&info, &bytes, &length);
    info.image_width = s.width;
    info.image_height = s.height;
    ApplyStyle(info, {.restartInterval = 50});
    jpeg_set_quality(&info, 92, TRUE);
    info.raw_data_in = TRUE;
    jpeg_start_compress(&info, TRUE);
    planes.ForEachStrip([&](JSAMPIMAGE strip) { jpeg_write_raw_data(&info, strip, DCTSIZE); });
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

void LibraryScale(Scene& s, FrameSize fromSize, FrameSize toSize) {
    const Planes from(s.work.data(), fromSize);
    const Planes to(s.work.data() + s.size.Yuy2Length(), toSize);
    // The step is that of the whole frame, so a smaller fromSize takes the top left corner of it.
    from.Unpack(s.yuy2.data(), s.width * 2);
    libyuv::I422Scale(from.y, from.width, from.cb, from.width / 2, from.cr, from.width / 2, from.width, from.height,
                      to.y, to.width, to.cb, to.width / 2, to.cr, to.width / 2, to.width, to.height,
                      libyuv::kFilterBilinear);
    to.Pack(s.out.data());
}

void LibraryToRgb(Scene& s) {
    const Planes p(s.work.data(), s.size);
    p.Unpack(s.yuy2.data(), s.width * 2);
    // The negative height turns the picture over, because RGB24 is stored here with its bottom row
    // first.
    libyuv::I422ToRGB24(p.y, s.width, p.cb, s.width / 2, p.cr, s.width / 2, s.out.data(), s.width * 3, s.width,
                        -s.height);
}

void LibraryFromRgb(Scene& s) {
    libyuv::RGB24ToARGB(s.noise.data(), s.width * 3, s.work.data(), s.width * 4, s.width, -s.height);
    libyuv::ARGBToYUY2(s.work.data(), s.width * 4, s.out.data(), s.width * 2, s.width, s.height);
}

void LibraryToNv12(Scene& s) {
    libyuv::YUY2ToNV12(s.yuy2.data(), s.width * 2, s.out.data(), s.width, &s.out[s.size.Pixels()], s.width, s.width,
                       s.height);
}

void LibraryFromNv12(Scene& s) {
    const Planes p(s.work.data(), s.size);
    const int half = s.width / 2;
    libyuv::SplitUVPlane(&s.noise[s.size.Pixels()], s.width, p.cb, half, p.cr, half, half, s.height / 2);
    libyuv::I420ToYUY2(s.noise.data(), s.width, p.cb, half, p.cr, half, s.out.data(), s.width * 2, s.width, s.height);
}

void LibraryToLuma(Scene& s) {
    libyuv::YUY2ToY(s.yuy2.data(), s.width * 2, s.out.data(), s.width, s.width, s.height);
}

void LibraryFromLuma(Scene& s) {
    // Alternating the luma with a second plane gives the byte order of YUY2. That plane's step of
    // 0 reads one row of work again for the whole height.
    libyuv::MergeUVPlane(s.noise.data(), s.width, s.work.data(), 0, s.out.data(), s.width * 2, s.width, s.height);
}

// A call covers a whole detection, not one frame, and starts from a new context, since a finished
// one would end the loop at once.
void FlickerRun(Scene& s) {
    const AutoFlickContextPtr context = AutoDetectFlickInit();
    while (!IsFlickRunFinished(*context)) {
        AutoDetectFlick(*context, s.yuy2, s.size);
    }
}

FrameSize Percent(FrameSize size, int percent) {
    // Dividing by 200 and doubling keeps the width even, as YUY2 shares chroma between two pixels:
    // half of 642 gives 160 * 2 = 320, not 321.
    return {size.width * percent / 200 * 2, size.height * percent / 100};
}

using Routine = std::function<void(Scene&)>;

// The source is a pointer to a member because no Scene exists yet when the table is built.
Routine Converter(ConvertFunction convert, Frame Scene::*source) {
    return [=](Scene& s) { convert(s.*source, s.size, s.out, {}); };
}

const struct {
    const char* name;
    Routine routine;
    Routine yardstick = nullptr;
} kRoutines[] = {
    {"MJPGToYUY2", Converter(MJPGToYUY2, &Scene::jpeg), [](Scene& s) { LibraryDecode(s, s.jpeg); }},
    {"MJPGToYUY2/restarts", Converter(MJPGToYUY2, &Scene::jpegWithRestarts),
     [](Scene& s) { LibraryDecode(s, s.jpegWithRestarts); }},
    {"YUY2ToMJPG", Converter(YUY2ToMJPG, &Scene::yuy2), LibraryEncode},
    {"YUY2ToRGB24", Converter(YUY2ToRGB24, &Scene::yuy2), LibraryToRgb},
    {"RGB24ToYUY2", Converter(RGB24ToYUY2, &Scene::noise), LibraryFromRgb},
    {"YUY2ToNV12", Converter(YUY2ToNV12, &Scene::yuy2), LibraryToNv12},
    {"NV12ToYUY2", Converter(NV12ToYUY2, &Scene::noise), LibraryFromNv12},
    {"YUY2ToL8", Converter(YUY2ToL8, &Scene::yuy2), LibraryToLuma},
    {"L8ToYUY2", Converter(L8ToYUY2, &Scene::noise), LibraryFromLuma},
    {"CropResizeYUY2/40%", [](Scene& s) { CropResizeYUY2(s.yuy2, s.size, s.out, Percent(s.size, 40)); },
     [](Scene& s) { LibraryScale(s, s.size, Percent(s.size, 40)); }},
    {"VP_PTZ/ZoomYUY2/200%",
     [](Scene& s) {
         ZoomYUY2(s.yuy2, s.work, s.size, {200, {}, {}});
     },
     [](Scene& s) { LibraryScale(s, Percent(s.size, 50), s.size); }},
    {"VP_PTZ/ZoomYUY2/125%",
     [](Scene& s) {
         // At 125% a view shows 100 / 125 = 80% of each side, which is why the yardstick enlarges
         // a picture of that size.
         ZoomYUY2(s.yuy2, s.work, s.size, {125, {}, {}});
     },
     [](Scene& s) { LibraryScale(s, Percent(s.size, 80), s.size); }},
    {"ResizeImage/MJPG-RGB24",
     [](Scene& s) {
         ResizeImage(s.jpeg, {FormatCode::MJPG, s.size}, s.out, {FormatCode::RGB24, Percent(s.size, 50)}, s.resizeWork);
     }},
    {"VP_Rotate/RotateYUY2/90", [](Scene& s) { RotateYUY2(s.yuy2, s.work, s.size, 90); }},
    {"VP_Rotate/RotateYUY2/180", [](Scene& s) { RotateYUY2(s.yuy2, s.work, s.size, 180); }},
    {"VP_FlipMirror/MirrorYUY2/mirror", [](Scene& s) { MirrorYUY2(s.yuy2, s.size, kMirrorLeftRight); }},
    {"VP_FlipMirror/MirrorYUY2/flip", [](Scene& s) { MirrorYUY2(s.yuy2, s.size, kFlipUpsideDown); }},
    {"VP_AutoFlicker/AutoDetectFlick/90-frames", FlickerRun},
    {"VP_FaceTracking/EnlargeRegionYUY2",
     [](Scene& s) {
         EnlargeRegionYUY2(s.yuy2, s.work, s.size, {100, 50, s.width * 2 / 5, s.height * 2 / 5});
     }},
    {"VP_FaceROI/DrawOutline",
     [](Scene& s) {
         DrawOutline(s.yuy2, s.size, {100, 50, s.width / 2, s.height / 2}, kOutlineRed);
     }},
    {"VP_Privacy/GetPrivacyJpeg/once-a-type", [](Scene& s) { GetPrivacyJpeg(s.size); }},
    {"Packed420ToRGB24",
     [](Scene& s) {
         Packed420ToRGB24({s.noise.data(), s.size.Nv12Length()}, s.size, s.out);
     }},
    {"BayerToYUY2", [](Scene& s) { BayerToYUY2(s.noise, s.size, s.out, {}, s.work); }},
    {"ScaleChromaByLuma",
     [](Scene& s) {
         ScaleChromaByLuma(s.yuy2, s.size, s.out, {200, 50}, {100, 80});
     }},
    {"DesaturateYUY2", [](Scene& s) { DesaturateYUY2(s.yuy2, s.width * 2, s.size); }},
    {"VignetteToneEffect", [](Scene& s) { VignetteToneEffect(s.yuy2, s.size, s.effectWork); }},
    {"EnhanceYUY2", [](Scene& s) { EnhanceYUY2(s.yuy2, s.width * 2, s.size, s.effectWork); }},
};

void Register(const std::string& name, FrameSize size, const Routine& routine) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        // Built within the run, so the buffers of one row are gone before the next starts, and
        // routines that work in place on yuy2 do not pass their result on.
        Scene scene(size);
        routine(scene);
        for (auto _ : state) {
            routine(scene);
        }
    })->Unit(benchmark::kMillisecond);
}

// Runs before main and after kRoutines is filled, since a file's globals of this kind are
// initialised in the order of their definition.
[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& [name, routine, yardstick] : kRoutines) {
        for (const FrameSize size : kSizes) {
            const std::string row =
                std::string(name) + '/' + std::to_string(size.width) + 'x' + std::to_string(size.height);
            Register(row, size, routine);
            if (yardstick) {
                Register(row + "/library", size, yardstick);
            }
        }
    }
    return true;
}();

}  // namespace
}  // namespace cvdmft::test
