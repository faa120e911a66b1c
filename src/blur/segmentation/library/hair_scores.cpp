/*
 * Marks likely hair or skin in the circle of a head box by scoring single pixels. The luma-based
 * variants share `LumaScore` and differ in the span, black level and threshold they give it, and
 * those that measure a span do so before marking starts. The chroma variants leave the test to
 * `HairScore`. A score has to exceed its threshold, not just reach it.
 */
#include "blur/segmentation/library/hair_scores.h"

#include <algorithm>
#include <cstdint>

#include "blur/imaging/morphology.h"
#include "blur/segmentation/hair_enhance.h"
#include "blur/segmentation/head_colours.h"

namespace cvdmft::blur {
namespace {

struct ValueRange {
    int lowest = 255;
    int highest = 0;
};

ValueRange range_in_circle(ConstPlane plane, RoiRect head) {
    ValueRange range;
    for_each_in_disc(plane, head, HeadDisc(head), [&](int x, int y) {
        range = {std::min<int>(range.lowest, plane.at(x, y)), std::max<int>(range.highest, plane.at(x, y))};
    });
    return range;
}

template <typename Test>
void mark_in_circle(Plane mask, RoiRect rows, RoiRect head, uint8_t mark, Test test) {
    for_each_in_disc(mask, rows, HeadDisc(head), [&](int x, int y) {
        if (test(x, y)) {
            mask.at(x, y) = mark;
        }
    });
}

// The score is darkness * (span / (luma - black + 1))^2 / distance weight.
struct LumaScore {
    ConstPlane luma;
    int span = 0;
    int black = 0;
    int threshold = 0;

    template <typename Darkness>
    void mark(Plane mask, RoiRect rows, RoiRect head, Darkness darkness) const {
        mark_in_circle(mask, rows, head, kForeground, [&, circle = HeadDisc(head)](int x, int y) {
            // The 1 keeps the square from being 0 where the luma equals `black`. With a span of
            // 256, a luma of 31 and a weight of 1, the divisor is 32 * 32 = 1024, so each step of
            // darkness adds 64 to the score.
            const int divisor = HeadDisc::square(luma.at(x, y) - black + 1) * distance_weight(circle, x, y);
            return darkness(x, y) * span * span / divisor > threshold;
        });
    }
};

auto darkness_of(ConstPlane ir) {
    return [ir](int x, int y) { return ir_darkness(ir.at(x, y)); };
}

void mark_against_unset(ConstPlane ir, ConstPlane luma, ConstPlane scored_luma, Plane mask, RoiRect head) {
    // The span has to be read before marking, because marking changes which pixels are unset. It
    // comes from `luma` even when another plane is scored.
    const LumaScore score{.luma = scored_luma, .span = brightest_unset(luma, mask, head) + 1, .threshold = 15};
    score.mark(mask, upper_head(head), head, darkness_of(ir));
}

}  // namespace

void roi_enhance_head_chroma(ConstPlane ir, ConstYuvPlanes picture, Plane mask, RoiRect head) {
    constexpr int kGain = 11;
    if (head.top == -1) {
        return;
    }
    const HairScore score(ir, picture, mask, head);
    mark_in_circle(mask, upper_head(head), head, kForeground, [&](int x, int y) { return score.exceeds(x, y, kGain); });
}

void roi_enhance_head_level(ConstPlane ir, ConstYuvPlanes picture, Plane mask, RoiRect head, int gain, int level,
                            int full_level) {
    if (head.top == -1 || full_level <= 0) {
        return;
    }
    // Level 50 of 200 gives 50 * 254 / 200 = 63. The clamp needs the positive `full_level` checked
    // above and keeps the mark at `kLikelyHair` or less.
    const auto mark = static_cast<uint8_t>(int64_t{std::clamp(level, 0, full_level)} * kLikelyHair / full_level);
    const HairScore score(ir, picture, mask, head);
    mark_in_circle(mask, upper_head(head), head, mark,
                   [&](int x, int y) { return mask.at(x, y) == kBackground && score.exceeds(x, y, gain); });
}

void roi_enhance_head_plain(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head) {
    LumaScore{.luma = luma, .span = 256, .threshold = 5}.mark(mask, head, head, darkness_of(ir));
}

void roi_enhance_head_norm(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head) {
    mark_against_unset(ir, luma, luma, mask, head);
}

void roi_enhance_head_pmax(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head) {
    const int ir_span = range_in_circle(ir, head).highest + 1;
    const LumaScore score{.luma = luma, .span = range_in_circle(luma, head).highest + 1, .threshold = 5};
    // Stretches IR so that the brightest pixel in the circle comes close to 255: with a highest
    // value of 99 the span is 100, 99 becomes 254 and 49 becomes 126, while 0 stays 0.
    score.mark(mask, upper_head(head), head,
               [=](int x, int y) { return ir_darkness(256 - (ir_span - ir.at(x, y)) * 256 / ir_span); });
}

void roi_enhance_head_range(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head) {
    const auto [lowest, highest] = range_in_circle(luma, head);
    // In a circle of even luma the span is 0, so the scores are 0 and nothing is marked.
    const LumaScore score{.luma = luma, .span = highest - lowest, .black = lowest, .threshold = 50};
    score.mark(mask, head, head, darkness_of(ir));
}

void roi_enhance_head_min3(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane darkest = scope.copy_of(luma);
    erode3x3(darkest, scratch);
    mark_against_unset(ir, luma, darkest, mask, head);
}

void roi_enhance_skin(ConstYuvPlanes picture, Plane mask, RoiRect head, int gain) {
    constexpr int kHighlight = 200;
    constexpr int kSkinScore = 512;
    mark_in_circle(mask, upper_head(head), head, kLikelyHair, [&, circle = HeadDisc(head)](int x, int y) {
        const int luma = picture.y.at(x, y);
        const bool skin = luma > kHighlight || is_reddish_skin(luma, picture.u.at(x, y), picture.v.at(x, y));
        // With a gain of 100, skin passes at a weight of 5, as 512 / 5 = 102, and fails at 6,
        // where it is 85.
        return (skin ? kSkinScore : 0) / distance_weight(circle, x, y) > gain;
    });
}

}  // namespace cvdmft::blur
