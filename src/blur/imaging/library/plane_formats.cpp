#include "blur/imaging/library/plane_formats.h"

#include <array>
#include <fstream>
#include <vector>

#include "blur/imaging/library/pixels.h"

namespace cvdmft::blur {
namespace {

// Which pixel of a pair is followed by the channel's byte.
constexpr size_t kCarriesU = 0;
constexpr size_t kCarriesV = 1;

void put_chroma(ConstPlane chroma, Yuy2Frame frame, size_t carrier) {
    for (size_t pair = 0; pair + 1 < frame.pixel_count(); pair += 2) {
        frame.pixel(pair + carrier)[1] = chroma[pair + carrier];
    }
}

void get_chroma(ConstYuy2Frame frame, Plane chroma, size_t carrier) {
    for (size_t pair = 0; pair + 1 < frame.pixel_count(); pair += 2) {
        chroma[pair] = chroma[pair + 1] = frame.pixel(pair + carrier)[1];
    }
}

// Little-endian, like the machine.
struct DumpHeader {
    std::array<char, 4> format = {'Y', 'U', 'Y', '2'};
    uint32_t width;
    uint32_t height;
    uint32_t data_size;
    uint32_t frame_count = 1;
    uint32_t header_size = 128;
    std::array<uint8_t, 104> padding = {};
};
static_assert(sizeof(DumpHeader) == 128);

}  // namespace

void yuy2_put_u(ConstPlane u, Yuy2Frame frame) {
    put_chroma(u, frame, kCarriesU);
}

void yuy2_put_v(ConstPlane v, Yuy2Frame frame) {
    put_chroma(v, frame, kCarriesV);
}

void yuy2_get_u(ConstYuy2Frame frame, Plane u) {
    get_chroma(frame, u, kCarriesU);
}

void yuy2_get_v(ConstYuy2Frame frame, Plane v) {
    get_chroma(frame, v, kCarriesV);
}

void yuv_to_rgb_planes(ConstYuvPlanes picture, Plane red, Plane green, Plane blue) {
    for (size_t i = 0; i < red.size(); ++i) {
        const Rgb colour = yuv_to_rgb(picture.y[i], picture.u[i], picture.v[i]);
        red[i] = static_cast<uint8_t>(colour.r);
        green[i] = static_cast<uint8_t>(colour.g);
        blue[i] = static_cast<uint8_t>(colour.b);
    }
}

void rgb_to_yuv_planes(YuvPlanes picture, ConstPlane red, ConstPlane green, ConstPlane blue) {
    for_each_pixel(red, [&](int x, int y) {
        set_colour(picture, x, y, rgb_to_yuv({red.at(x, y), green.at(x, y), blue.at(x, y)}));
    });
}

void dump_yuy2(const char* path, ConstYuy2Frame frame) {
    const DumpHeader header{.width = static_cast<uint16_t>(frame.width),
                            .height = static_cast<uint16_t>(frame.height),
                            .data_size = static_cast<uint32_t>(2 * frame.pixel_count())};
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(&header), sizeof(header));
    file.write(reinterpret_cast<const char*>(frame.data), header.data_size);
}

void dump_y_as_yuy2(const char* path, ConstPlane luma) {
    std::vector<uint8_t> bytes(2 * luma.size());
    const Yuy2Frame frame{bytes.data(), luma.width, luma.height};
    y_to_gray_yuy2(luma, frame);
    dump_yuy2(path, frame);
}

void dump_yuv_as_yuy2(const char* path, ConstYuvPlanes picture) {
    std::vector<uint8_t> bytes(2 * picture.y.size());
    const Yuy2Frame frame{bytes.data(), picture.y.width, picture.y.height};
    pack_yuy2(picture, frame);
    dump_yuy2(path, frame);
}

}  // namespace cvdmft::blur
