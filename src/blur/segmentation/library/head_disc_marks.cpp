/*
 * Marks, raises or blends pixels by their distance from the centre of a head box. Most public
 * functions supply a test or a zone to a shared walker: `raise_in_disc` and `mark_warm_skin` go
 * through `for_each_in_disc`, whereas `set_in_closed_disc` compares the distance itself to include
 * the rim. The two history functions sort the mask's pixels into zones, and `blend_history`
 * updates mask and history in place, so a second call on the same planes blends again.
 */
#include "blur/segmentation/library/head_disc_marks.h"

#include <algorithm>
#include <cstdint>

#include "blur/segmentation/box_walk.h"
#include "blur/segmentation/head_skin_fill.h"

namespace cvdmft::blur {
namespace {

constexpr SkinRamp kFixedRamp{.radius = 24, .high = 255, .low = 80};
constexpr uint8_t kExcluded = 200;
constexpr uint8_t kLikelySkin = 254;
constexpr int kInnerBoost = 40;

enum class Zone { kOutside, kOuter, kInner };

RoiRect without_bottom_row(RoiRect box) {
    --box.bottom;
    return box;
}

template <typename Test>
void raise_in_disc(ConstPlane a, ConstPlane b, Plane out, RoiRect box, int64_t gain_b, int64_t gain_a, int scale,
                   Test test) {
    for_each_in_disc(out, without_bottom_row(box), HeadDisc(box, scale), [=](int x, int y) {
        if (test(x, y)) {
            // With a = 100, gain_a = 32, b = 64 and gain_b = 128 the value is 200 - 32 = 168. The
            // present `out` is the lower bound, so a pixel at 50 rises to 168 and one at 200
            // stays. The 64-bit gains keep the products from overflowing.
            const int64_t value = a.at(x, y) * gain_a / 16 - b.at(x, y) * gain_b / 256;
            out.at(x, y) = static_cast<uint8_t>(std::clamp<int64_t>(value, out.at(x, y), 255));
        }
    });
}

void mark_warm_skin(Plane out, ConstPlane u, ConstPlane v, RoiRect window, HeadDisc disc) {
    for_each_in_disc(out, window, disc, [=](int x, int y) {
        if (is_clear_skin(u.at(x, y), v.at(x, y)) && u.at(x, y) <= kNeutralChroma) {
            out.at(x, y) = kLikelySkin;
        }
    });
}

bool nearly_reaches(int value, int threshold) {
    return value + 20 >= threshold;
}

template <typename Test>
void set_in_closed_disc(Plane out, RoiRect box, Test test) {
    const HeadDisc disc(box);
    for_each_in_box(out, box, [=](int x, int y) {
        if (disc.distance_squared(x, y) <= disc.radius_squared && test(x, y)) {
            out.at(x, y) = kForeground;
        }
    });
}

template <typename ZoneOf>
void blend_history(Plane mask, Plane history, ZoneOf zone_of) {
    for_each_in_box(mask, whole_plane(mask), [=](int x, int y) {
        uint8_t& value = mask.at(x, y);
        uint8_t& past = history.at(x, y);
        const Zone zone = zone_of(x, y);
        if (zone == Zone::kInner) {
            // The history stores the blend without the boost. With 200 in the mask and 100 in the
            // history, the history becomes 150 and the mask stays 200; with 0 and 150 they become
            // 75 and 115.
            past = static_cast<uint8_t>((value + past) / 2);
            value = std::max(value, clamp_to_byte(past + kInnerBoost));
        } else {
            // The mask counts four times as much as the past here: 200 and 100 give 180, and a
            // following 0 leaves 36.
            past = zone == Zone::kOuter ? static_cast<uint8_t>(0.8 * value + 0.2 * past) : 0;
            value = std::max(value, past);
        }
    });
}

}  // namespace

void head_skin_fill_fixed(Plane mask, ConstYuvPlanes picture, RoiRect head, int scale, RoiRect prev_head,
                          ConstPlane exclusion, Scratch& scratch) {
    ScratchScope scope(scratch);
    // The fill runs on a copy, so that excluded pixels can keep their old value. The planes are
    // read by one index and have to be of the same size.
    const Plane filled = scope.copy_of(mask);
    head_skin_fill(filled, picture, head, scale, prev_head, kFixedRamp);
    for (size_t i = 0; i < mask.size(); ++i) {
        mask[i] = exclusion[i] >= kExcluded ? mask[i] : filled[i];
    }
}

void head_disc_raise(ConstPlane a, ConstPlane b, Plane out, RoiRect box, int gain_b, int gain_a, int scale) {
    raise_in_disc(a, b, out, box, gain_b, gain_a, scale, [](int, int) { return true; });
}

void head_disc_skin_raise(ConstPlane a, ConstPlane b, Plane out, ConstPlane u, ConstPlane v, RoiRect box, int gain_b,
                          int gain_a, int scale) {
    raise_in_disc(a, b, out, box, gain_b, gain_a, scale,
                  [=](int x, int y) { return kSkinChroma.contains(u.at(x, y), v.at(x, y)); });
}

void head_disc_skin_mark(Plane out, ConstPlane u, ConstPlane v, RoiRect box, int scale) {
    // The disc of a tall box reaches past its sides; those pixels are marked too.
    const RoiRect rows{.top = box.top, .bottom = box.bottom - 1, .left = 0, .right = out.width - 1};
    mark_warm_skin(out, u, v, rows, HeadDisc(box, scale));
}

void head_disc_skin_mark_window(Plane out, ConstPlane u, ConstPlane v, RoiRect box, int scale, RoiRect prev_head) {
    mark_warm_skin(out, u, v, skin_window(prev_head), HeadDisc(box, scale));
}

void head_disc_threshold(ConstPlane a, ConstPlane b, Plane out, int threshold, RoiRect box) {
    set_in_closed_disc(out, box, [=](int x, int y) { return nearly_reaches(a.at(x, y) - b.at(x, y), threshold); });
}

void head_disc_threshold_1(ConstPlane a, Plane out, int threshold, RoiRect box) {
    set_in_closed_disc(out, box, [=](int x, int y) { return nearly_reaches(a.at(x, y), threshold); });
}

void head_disc_threshold_uv(ConstPlane a, ConstPlane u, ConstPlane v, Plane out, int threshold, ChromaRange chroma,
                            RoiRect box) {
    set_in_closed_disc(out, box, [=](int x, int y) {
        return nearly_reaches(a.at(x, y), threshold) && chroma.contains(u.at(x, y), v.at(x, y));
    });
}

void head_disc_ratio(ConstPlane a, ConstPlane b, Plane out, RoiRect box) {
    const HeadDisc disc(box);
    for_each_in_box(out, box, [=](int x, int y) {
        // For a = 99 and b = 10 this is 1000000 / 10000 = 100. For a = 9 and b = 1 it is 1000,
        // which is written as 0 and not as 255.
        const int ratio = 100000 * b.at(x, y) / HeadDisc::square(a.at(x, y) + 1);
        out.at(x, y) = static_cast<uint8_t>(disc.contains(x, y) && ratio < 255 ? ratio : 0);
    });
}

void mask_history_blend_box(Plane mask, Plane history, int flag, int inner_left, int inner_right, RoiRect box) {
    blend_history(mask, history, [=](int x, int y) {
        // A negative flag or top puts the whole plane outside, which clears the history and leaves
        // the mask as it is.
        if (flag < 0 || box.top < 0 || !box_contains(box, x, y)) {
            return Zone::kOutside;
        }
        return x >= inner_left && x <= inner_right ? Zone::kInner : Zone::kOuter;
    });
}

void mask_history_blend_disc(Plane mask, Plane history, RoiRect centre_box, RoiRect radius_box) {
    const HeadDisc disc(centre_box);
    const int radius_squared = HeadDisc(radius_box).radius_squared;
    blend_history(mask, history, [=](int x, int y) {
        const int distance = disc.distance_squared(x, y);
        if (centre_box.top < 0 || radius_box.top < 0 || distance > radius_squared) {
            return Zone::kOutside;
        }
        // The distances are squared, so three quarters means about 0.87 of the radius: with a
        // radius of 20 the limit is 300, which 17 * 17 = 289 still meets.
        return distance <= 3 * radius_squared / 4 ? Zone::kInner : Zone::kOuter;
    });
}

}  // namespace cvdmft::blur
