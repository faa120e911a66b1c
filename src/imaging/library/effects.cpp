#include "imaging/library/effects.h"

#include <array>
#include <cmath>

#include "imaging/bgr_rows.h"
#include "imaging/resize.h"
#include "imaging/yuy2.h"

namespace cvdmft {
namespace {

using Rows = SteppedRows<uint8_t>;
using ToneCurve = std::array<uint8_t, 256>;

// Straight lines through the values at 0, 64, 128, 192 and 255.
constexpr ToneCurve CurveThrough(std::array<int, 5> points) {
    ToneCurve curve{};
    for (int level = 0; level < 256; ++level) {
        const int piece = level / 64;
        const int length = piece == 3 ? 63 : 64;
        const int rise = points[piece + 1] - points[piece];
        curve[level] = static_cast<uint8_t>(points[piece] + (rise * (level % 64) + length / 2) / length);
    }
    return curve;
}

// Blue, green, red.
constexpr std::array kToneCurves{CurveThrough({0, 55, 110, 165, 220}), CurveThrough({0, 75, 132, 177, 220}),
                                 CurveThrough({0, 112, 174, 202, 230})};

constexpr int kMaskFullWeight = 128;
constexpr int kLargeMaskSide = 720;

constexpr int kFlatBelow = 5;
constexpr int kEdgeFrom = 15;
constexpr int kMaxEdgeBoost = 16;

bool HoldsYuy2Rows(ConstBytes frame, int rowStep, FrameSize size) {
    return size.IsValidYuy2() && HoldsRows(frame, size.width * 2, rowStep, size.height);
}

// A square YUY2 frame whose luma is the weight: full within the inscribed circle, and falling to 0 in the corners.
void DrawVignetteMask(Plane mask) {
    const int radius = mask.height / 2;
    const double reach = std::max(1.0, std::trunc(0.414 * radius + 0.5));
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.height; ++x) {
            const double distance = std::sqrt((x - radius) * (x - radius) + (y - radius) * (y - radius));
            const double beyond = std::max(0.0, distance - radius) / reach;
            StoreWord<uint16_t>(mask.row(y) + x * 2,
                                SaturateToByte(static_cast<int>(kMaskFullWeight * (1 - beyond * beyond))));
        }
    }
}

ConstBytes MakeVignetteMask(FrameSize size, EffectWork& work) {
    const int side =
        size.height >= kLargeMaskSide ? kLargeMaskSide : RoundDownToEven(std::min(size.width, size.height) + 1);
    const FrameSize squareSize{side, side};
    const Bytes square = work.first.Take(squareSize.Yuy2Length());
    DrawVignetteMask(Yuy2Bytes(square, squareSize));
    const Bytes mask = work.second.Take(size.Yuy2Length());
    CropResizeYUY2(square, squareSize, mask, size);
    return mask;
}

void StretchPair(uint8_t* pair) {
    const int shift = (((298 * pair[0] + 139 * pair[1] + 67 * pair[3]) >> 8) - 122) * 44 >> 6;
    pair[0] = SaturateToByte(2 * pair[0] - 16 - shift);
    pair[1] = SaturateToByte(2 * pair[1] - 102);
    pair[2] = SaturateToByte(2 * pair[2] - 16 - shift);
    pair[3] = SaturateToByte(2 * pair[3] - 102);
}

// The size of the luma's Laplacian, stored at the upper left corner of each 3x3 window; 0 where no window fits.
void FindEdges(Rows picture, Plane edges) {
    std::fill(edges.begin(), edges.end(), 0);
    for (int y = 0; y + 2 < edges.height; ++y) {
        const auto column = [&](int x) {
            return picture.row(y)[x * 2] + picture.row(y + 1)[x * 2] + picture.row(y + 2)[x * 2];
        };
        for (int x = 0; x + 2 < edges.width; ++x) {
            const int centre = picture.row(y + 1)[(x + 1) * 2];
            edges.at(x, y) = SaturateToByte(std::abs(9 * centre - column(x) - column(x + 1) - column(x + 2)));
        }
    }
}

void SmoothAndSharpen(Rows picture, ConstPlane edges) {
    for (int y = 1; y + 1 < edges.height; ++y) {
        for (int x = 1; x + 1 < edges.width; ++x) {
            const int edge = edges.at(x, y);
            if (edge < kFlatBelow) {
                uint8_t* above = picture.row(y - 1) + x * 2;
                *above = static_cast<uint8_t>(((above[-2] + above[2]) * 3 + 2 * *above) >> 3);
            } else if (edge >= kEdgeFrom) {
                uint8_t& luma = picture.row(y)[x * 2];
                luma = SaturateToByte(luma + std::min(edge, kMaxEdgeBoost));
            }
        }
    }
}

}  // namespace

ConvertResult ScaleChromaByLuma(ConstBytes source, FrameSize size, Bytes target, ChromaGain high, ChromaGain low) {
    if (!HoldsYuy2(source, size) || !HoldsYuy2(target, size)) {
        return std::nullopt;
    }
    for (size_t i = 0; i < size.Yuy2Length(); i += 2) {
        const uint8_t luma = source[i];
        const int64_t percent = luma > high.luma ? high.percent : luma > low.luma ? low.percent : 100;
        target[i] = luma;
        target[i + 1] = SaturateToByte(((source[i + 1] - kNeutralChroma) * percent + kNeutralChroma * 100) / 100);
    }
    return size.Yuy2Length();
}

bool DesaturateYUY2(Bytes frame, int rowStep, FrameSize size) {
    if (!HoldsYuy2Rows(frame, rowStep, size)) {
        return false;
    }
    const Rows picture{frame.data(), rowStep};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            picture.row(y)[x * 2 + 1] = kNeutralChroma;
        }
    }
    return true;
}

bool VignetteToneEffect(Bytes frame, FrameSize size, EffectWork& work) {
    if (!HoldsYuy2(frame, size)) {
        return false;
    }
    const ConstBytes mask = MakeVignetteMask(size, work);
    const Bytes bgr = work.first.Take(size.Rgb24Length());
    YUY2ToRGB24(frame, size, bgr);
    for (size_t i = 0; i < size.Pixels(); ++i) {
        for (size_t channel = 0; channel < kToneCurves.size(); ++channel) {
            uint8_t& level = bgr[i * 3 + channel];
            level = static_cast<uint8_t>(kToneCurves[channel][level] * mask[i * 2] / kMaskFullWeight);
        }
    }
    return RGB24ToYUY2(bgr, size, frame).has_value();
}

bool EnhanceYUY2(Bytes frame, int rowStep, FrameSize size, EffectWork& work) {
    if (!HoldsYuy2Rows(frame, rowStep, size)) {
        return false;
    }
    const Rows picture{frame.data(), rowStep};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; x += 2) {
            StretchPair(picture.row(y) + x * 2);
        }
    }
    const Plane edges{work.first.Take(size.Pixels()).data(), size.width, size.height};
    FindEdges(picture, edges);
    SmoothAndSharpen(picture, edges);
    return true;
}

}  // namespace cvdmft
