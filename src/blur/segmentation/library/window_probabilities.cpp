/*
 * Scores pixels around a face by their closeness to a hair or skin colour, and draws simple
 * decisions from such maps or from chroma counts. The four map routines share one path: clear the
 * map, stop without a face, then turn each colour distance in the search window into a byte. They
 * differ in the metric, the falloff and the chroma test that only skin has. `lower_face_threshold`
 * takes a finished map, while `skin_points_test` works straight from the chroma planes.
 */
#include "blur/segmentation/library/window_probabilities.h"

#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/face_regions.h"
#include "blur/segmentation/head_colours.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

constexpr ColourMetric kEvenMetric{.luma_weight = 3, .chroma_weight = 3};

// Distance 0 gives 255 and 100 gives 155. The clamp holds distances above 255 at 0, where a plain
// cast would wrap around.
uint8_t linear_falloff(int distance) {
    return clamp_to_byte(255 - distance);
}

template <typename Probability>
void map_search_window(ConstYuvPlanes picture, Plane map, RoiRect roi, Probability probability) {
    // Clearing comes before the face test, so that a picture without a face leaves an empty map
    // and not the previous contents.
    fill_plane(map, 0);
    if (!has_face(roi)) {
        return;
    }
    for_each_in_box(map, face_search_window(roi), [&](int x, int y) {
        map.at(x, y) = probability(picture.y.at(x, y), picture.u.at(x, y), picture.v.at(x, y));
    });
}

template <typename Falloff>
void map_hair(ConstYuvPlanes picture, ColourModel hair, Plane map, RoiRect roi, Falloff falloff) {
    map_search_window(picture, map, roi,
                      [&](uint8_t y, uint8_t u, uint8_t v) { return falloff(kEvenMetric.distance(hair, y, u, v)); });
}

template <typename Falloff>
void map_skin(ConstYuvPlanes picture, ColourModel skin, Plane map, RoiRect roi, Falloff falloff) {
    map_search_window(picture, map, roi, [&](uint8_t y, uint8_t u, uint8_t v) {
        // A colour outside the chroma window scores 0 however close it is to the model.
        return kModelledSkin.contains(u, v) ? falloff(kSkinMetric.distance(skin, y, u, v)) : uint8_t{0};
    });
}

}  // namespace

void hair_prob_linear(ConstYuvPlanes picture, ColourModel hair, Plane map, RoiRect roi) {
    map_hair(picture, hair, map, roi, linear_falloff);
}

void hair_prob_exp(ConstYuvPlanes picture, ColourModel hair, Plane map, RoiRect roi) {
    map_hair(picture, hair, map, roi, [](int distance) { return exponential_falloff(distance, 100.0); });
}

void skin_prob_linear(ConstYuvPlanes picture, ColourModel skin, Plane map, RoiRect roi) {
    map_skin(picture, skin, map, roi, linear_falloff);
}

void skin_prob_exp(ConstYuvPlanes picture, ColourModel skin, Plane map, RoiRect roi) {
    map_skin(picture, skin, map, roi, [](int distance) { return exponential_falloff(distance, 125.0); });
}

void update_skin_mean_2(ConstYuvPlanes picture, ColourModel& skin, ConstPlane foreground, RoiRect roi) {
    update_skin_mean(picture, skin, foreground, roi);
}

void lower_face_threshold(Plane mask, ConstPlane map, RoiRect roi) {
    constexpr uint8_t kLikely = 200;
    constexpr uint8_t kUnlikely = 60;
    if (!has_face(roi)) {
        return;
    }
    const RoiRect window = face_search_window(roi);
    for_each_in_box(mask, with_rows(window, face_centre_row(roi), window.bottom), [&](int x, int y) {
        // Values from 60 to 200 inclusive keep what the mask already had, so the mask must hold a
        // usable result on entry.
        if (map.at(x, y) > kLikely) {
            mask.at(x, y) = kForeground;
        } else if (map.at(x, y) < kUnlikely) {
            mask.at(x, y) = kBackground;
        }
    });
}

int skin_points_test(ConstPlane u, ConstPlane v, RoiRect roi) {
    static constexpr ChromaWindow kLooseSkin{.range = kSkinChroma, .min_v_over_u = 1};
    if (!has_face(roi)) {
        return -1;
    }
    const auto is_skin = [=](int x, int y) { return kLooseSkin.contains(u.at(x, y), v.at(x, y)); };
    const int upper = sum_in_box(u, above_face(roi), is_skin);
    const int lower = sum_in_box(u, lower_face(roi), is_skin);
    DbgPrint("[SKINPTS] Upper : %d, Lower : %d\n", upper, 2 * lower);
    // The raw counts are compared without regard to the size of the two boxes, and a tie such as
    // 40 to 40 gives 0.
    return lower > upper ? 1 : 0;
}

int texture_points_stub(ConstPlane, ConstPlane, RoiRect roi) {
    return texture_points_test({}, {}, roi);
}

}  // namespace cvdmft::blur
