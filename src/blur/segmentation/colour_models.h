// Running colour models of the person's skin and hair, and the probability maps that follow from them.
// A box whose right edge is 0 or less means that there is no face: maps come out empty and models stay.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "blur/imaging/colour.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/chroma_window.h"

namespace cvdmft::blur {

// The running mean colour of the skin or of the hair.
using ColourModel = Yuv;

inline constexpr ColourModel kInitialHairModel{60, 128, 128};
inline constexpr ColourModel kInitialSkinModel{128, 125, 140};

inline constexpr ChromaWindow kModelledSkin{.range = {80, 128, 130, 180}, .min_v_over_u = 4};

// The weighted distance of a colour from a model.
struct ColourMetric {
    int luma_weight = 1;
    int chroma_weight = 1;

    int distance(ColourModel model, int y, int u, int v) const {
        return luma_weight * std::abs(y - model.y) + chroma_weight * (std::abs(u - model.u) + std::abs(v - model.v));
    }
};

inline constexpr ColourMetric kSkinMetric{.luma_weight = 1, .chroma_weight = 4};

// 255 at a distance of 0, falling by the factor e with every `scale`.
uint8_t exponential_falloff(int distance, double scale);

struct SkinBalance {
    // -1 or +1 when clearly more skin lies to the left or to the right of the face, else 0.
    int side = 0;
    int hair_band_mean = 0;
};

// Returns the mean of the map over the hair band.
int hair_prob(ConstYuvPlanes smooth, ConstPlane y_half, ColourModel hair, Plane map, RoiRect roi);

SkinBalance skin_prob(ConstYuvPlanes smooth, ColourModel skin, Plane map, RoiRect roi);

// Move a model an eighth of the way to the foreground's mean colour. The first tells whether the two were far apart.
bool update_skin_mean(ConstYuvPlanes picture, ColourModel& skin, ConstPlane foreground, RoiRect roi);
void update_hair_mean(ConstYuvPlanes picture, ColourModel& hair, ConstPlane foreground, RoiRect roi);

// 1 when the band above the face has more texture than the lower face, else 0; -1 without a face.
int texture_points_test(ConstPlane y_half, ConstPlane y_smooth, RoiRect roi);

}  // namespace cvdmft::blur
