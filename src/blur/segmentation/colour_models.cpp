/*
 * Rates every pixel of a picture by its closeness to a hair or skin colour, and keeps those two
 * colours up to date. The map routines measure a weighted distance from the caller's model and
 * look it up in a falloff table built at load. The update routines average the matching solid
 * foreground and blend it into the same model, so later maps follow the person. A separate test
 * compares texture above and on the lower face.
 */
#include "blur/segmentation/colour_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "blur/imaging/colour_sum.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/face_regions.h"
#include "imaging/vectorize.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// From this distance on both probabilities are 0.
constexpr int kFarColour = 1023;
using FalloffTable = std::array<uint8_t, kFarColour + 1>;

// Tabulates the falloff for every distance up to kFarColour, so that no exponential is computed
// per pixel.
FalloffTable falloff_table(double scale) {
    FalloffTable table{};
    for (int distance = 0; distance <= kFarColour; ++distance) {
        table[static_cast<size_t>(distance)] = exponential_falloff(distance, scale);
    }
    return table;
}

// Made as the DLL loads, not as a local static: docs/architecture.md says why.
const FalloffTable kHairFalloff = falloff_table(100.0);
// The larger scale makes skin more tolerant: distance 100 gives 130 here but 93 for hair.
const FalloffTable kSkinFalloff = falloff_table(150.0);

// The distances vectorise and the look-ups do not, so the two take turns, a batch at a time.
template <typename Distance>
void map_distances(Plane map, const FalloffTable& table, Distance distance_at) {
    Vectorized([map, probability = table.data(), distance_at] {
        std::array<uint16_t, 1024> batch;
        for (size_t start = 0; start < map.size(); start += batch.size()) {
            // The last batch may be short: 2500 pixels run as 1024, 1024 and 452.
            const size_t count = std::min(batch.size(), map.size() - start);
            for (size_t i = 0; i < count; ++i) {
                // Weighted distances can exceed the table, so larger ones share its last entry,
                // which is 0.
                batch[i] = static_cast<uint16_t>(std::min(distance_at(start + i), int{kFarColour}));
            }
            for (size_t i = 0; i < count; ++i) {
                map[start + i] = probability[batch[i]];
            }
        }
    });
}

// Strands of hair glint, so a textured pixel gets the benefit of the doubt about its brightness.
uint8_t pulled_luma(uint8_t smooth, int second_difference, uint8_t hair) {
    constexpr int kStrongTexture = 75;
    constexpr int kWeakTexture = 40;
    const int texture = std::abs(second_difference);
    // Both mixes are rounded. With smooth 200 and hair 60, strong texture gives 382 / 4 = 95 and
    // weak texture 261 / 2 = 130.
    const auto strong = static_cast<uint8_t>((smooth + 3 * hair + 2) / 4);
    const auto weak = static_cast<uint8_t>((smooth + hair + 1) / 2);
    return texture >= kStrongTexture ? strong : texture >= kWeakTexture ? weak : smooth;
}

void pull_textured_luma(ConstPlane smooth, ConstPlane sharp, uint8_t hair, Plane pulled) {
    Vectorized([=] {
        const int last = sharp.width - 1;
        for (int y = 0; y < sharp.height; ++y) {
            const uint8_t* const row = sharp.row(y);
            for (int x = 1; x < last; ++x) {
                pulled.at(x, y) = pulled_luma(smooth.at(x, y), 2 * row[x] - row[x - 1] - row[x + 1], hair);
            }
            // The edge columns lack a neighbour, which counts as 0 here; the loop above can
            // therefore read both sides unchecked.
            for (const int x : {0, last}) {
                const int neighbours = (x > 0 ? row[x - 1] : 0) + (x < last ? row[x + 1] : 0);
                pulled.at(x, y) = pulled_luma(smooth.at(x, y), 2 * row[x] - neighbours, hair);
            }
        }
    });
}

// Both means include the columns of `roi` itself and differ in the side they extend to. The lead
// must exceed 25: 90 against 60 decides, 85 against 60 gives 0.
int side_with_more_skin(ConstPlane map, RoiRect roi) {
    constexpr int kClearLead = 25;
    const RoiRect window = face_search_window(roi);
    const int left = mean_in_box(map, with_columns(roi, window.left, roi.right));
    const int right = mean_in_box(map, with_columns(roi, roi.left, window.right));
    return left > right + kClearLead ? -1 : right > left + kClearLead ? 1 : 0;
}

// The mean colour of the foreground pixels in `box` that `counts(y, u, v)` accepts.
template <typename Test>
std::optional<ColourModel> mean_colour(ConstYuvPlanes picture, ConstPlane foreground, RoiRect box, Test counts) {
    constexpr uint8_t kSolidForeground = 200;
    const ColourSum sum = sum_colours(picture, box, [=](int x, int y) {
        return foreground.at(x, y) >= kSolidForeground &&
               counts(picture.y.at(x, y), picture.u.at(x, y), picture.v.at(x, y));
    });
    // Without an accepted pixel there is no mean, and the callers leave their model as it is.
    return sum.count == 0 ? std::nullopt : std::optional(sum.mean());
}

ColourModel blended(ColourModel model, ColourModel mean) {
    // Adding 4 rounds to the nearest: 128 and 160 give 1060 / 8 = 132. A mean up to 3 above or 4
    // below the kept value changes nothing.
    const auto blend = [](int kept, int seen) { return (7 * kept + 4 + seen) / 8; };
    return {blend(model.y, mean.y), blend(model.u, mean.u), blend(model.v, mean.v)};
}

}  // namespace

uint8_t exponential_falloff(int distance, double scale) {
    return static_cast<uint8_t>(255.0 * std::exp(-distance / scale));
}

int hair_prob(ConstYuvPlanes smooth, ConstPlane y_half, ColourModel hair, Plane map, RoiRect roi) {
    if (!has_face(roi)) {
        fill_plane(map, 0);
        return 0;
    }
    static constexpr ColourMetric kHairMetric{.luma_weight = 3, .chroma_weight = 4};
    // `map` first holds the pulled luma and is then overwritten with probabilities. That works
    // because map_distances reads a whole batch before it writes that batch.
    pull_textured_luma(smooth.y, y_half, clamp_to_byte(hair.y), map);
    map_distances(map, kHairFalloff,
                  [=](size_t i) { return kHairMetric.distance(hair, map[i], smooth.u[i], smooth.v[i]); });

    const int band_mean = mean_in_box(map, hair_band(roi));
    DbgPrint("[Hair Prob] %d\n", band_mean);
    return band_mean;
}

SkinBalance skin_prob(ConstYuvPlanes smooth, ColourModel skin, Plane map, RoiRect roi) {
    if (!has_face(roi)) {
        fill_plane(map, 0);
        return {};
    }
    map_distances(map, kSkinFalloff, [=](size_t i) {
        // The penalty alone reaches the table's end, so a colour outside the skin window gets
        // probability 0 however near the model it is.
        const int penalty = kModelledSkin.contains(smooth.u[i], smooth.v[i]) ? 0 : kFarColour;
        return kSkinMetric.distance(skin, smooth.y[i], smooth.u[i], smooth.v[i]) + penalty;
    });

    const int band_mean = mean_in_box(map, hair_band(roi));
    DbgPrint("[Skin Prob] %d\n", band_mean);
    return {.side = side_with_more_skin(map, roi), .hair_band_mean = band_mean};
}

bool update_skin_mean(ConstYuvPlanes picture, ColourModel& skin, ConstPlane foreground, RoiRect roi) {
    constexpr int kNoticeableChange = 5;
    const auto is_skin = [](uint8_t, uint8_t u, uint8_t v) { return kModelledSkin.contains(u, v); };
    const RoiRect head = with_rows(roi, hair_band(roi).top, roi.bottom);
    const auto mean = has_face(roi) ? mean_colour(picture, foreground, head, is_skin) : std::nullopt;
    if (!mean) {
        return false;
    }
    // Measured before the blend overwrites the old model. Luma off by 3 and U by 2 make 5 and
    // return true, even though such small gaps leave the blended model unchanged.
    const int change = ColourMetric{}.distance(skin, mean->y, mean->u, mean->v);
    skin = blended(skin, *mean);
    return change >= kNoticeableChange;
}

void update_hair_mean(ConstYuvPlanes picture, ColourModel& hair, ConstPlane foreground, RoiRect roi) {
    constexpr uint8_t kBrightestHair = 160;
    const auto is_hair = [](uint8_t y, uint8_t u, uint8_t v) {
        // Skin-coloured and bright pixels in the band are kept out of the hair mean.
        return !kModelledSkin.contains(u, v) && y <= kBrightestHair;
    };
    if (const auto mean = has_face(roi) ? mean_colour(picture, foreground, hair_band(roi), is_hair) : std::nullopt) {
        hair = blended(hair, *mean);
    }
}

int texture_points_test(ConstPlane y_half, ConstPlane y_smooth, RoiRect roi) {
    if (!has_face(roi)) {
        return -1;
    }
    constexpr int kTexture = 8;
    const auto is_textured = [=](int x, int y) { return std::abs(y_half.at(x, y) - y_smooth.at(x, y)) >= kTexture; };
    const int upper = sum_in_box(y_half, above_face(roi), is_textured);
    // The lower face is about half as large as the band.
    const int lower = 2 * sum_in_box(y_half, lower_face(roi), is_textured);
    DbgPrint("[TEXPTS] Upper : %d, Lower : %d\n", upper, lower);
    // A tie gives 0. For example, 90 textured pixels above lose to 50 below, which count as 100.
    return upper > lower ? 1 : 0;
}

}  // namespace cvdmft::blur
