#pragma once

#include "blur/imaging/colour.h"
#include "blur/imaging/types.h"
#include "support/planes.h"

namespace cvdmft::test {

// Three planes of one size, filled with one colour to begin with.
struct YuvPicture {
    YuvPicture(int width, int height, blur::Yuv colour = {})
        : y(width, height, static_cast<uint8_t>(colour.y)),
          u(width, height, static_cast<uint8_t>(colour.u)),
          v(width, height, static_cast<uint8_t>(colour.v)) {}

    void Fill(int left, int top, int width, int height, blur::Yuv colour) {
        FillRectangle(y, left, top, width, height, static_cast<uint8_t>(colour.y));
        FillRectangle(u, left, top, width, height, static_cast<uint8_t>(colour.u));
        FillRectangle(v, left, top, width, height, static_cast<uint8_t>(colour.v));
    }

    blur::Yuv at(int column, int row) const { return {y.at(column, row), u.at(column, row), v.at(column, row)}; }

    operator blur::YuvPlanes() { return {y, u, v}; }
    operator blur::ConstYuvPlanes() const { return {y, u, v}; }

    Image y;
    Image u;
    Image v;
};

// One row of the given colours.
inline YuvPicture RowOf(std::initializer_list<blur::Yuv> colours) {
    YuvPicture picture(static_cast<int>(colours.size()), 1);
    int x = 0;
    for (const blur::Yuv colour : colours) {
        picture.Fill(x++, 0, 1, 1, colour);
    }
    return picture;
}

}  // namespace cvdmft::test
