// Simpler relatives of the colour model routines. The maps are 0 outside the face search window.
#pragma once

#include "blur/segmentation/colour_models.h"

namespace cvdmft::blur {

void hair_prob_linear(ConstYuvPlanes picture, ColourModel hair, Plane map, RoiRect roi);
void hair_prob_exp(ConstYuvPlanes picture, ColourModel hair, Plane map, RoiRect roi);
void skin_prob_linear(ConstYuvPlanes picture, ColourModel skin, Plane map, RoiRect roi);
void skin_prob_exp(ConstYuvPlanes picture, ColourModel skin, Plane map, RoiRect roi);

void update_skin_mean_2(ConstYuvPlanes picture, ColourModel& skin, ConstPlane foreground, RoiRect roi);

// From the middle of the face down, sets the mask where the map is high and clears it where the map is low.
void lower_face_threshold(Plane mask, ConstPlane map, RoiRect roi);

// 1 when the lower face has more skin-coloured pixels than the band above the face, else 0; -1 without a face.
int skin_points_test(ConstPlane u, ConstPlane v, RoiRect roi);

// Answers and traces as `texture_points_test` does for a picture without texture.
int texture_points_stub(ConstPlane y_half, ConstPlane y_smooth, RoiRect roi);

}  // namespace cvdmft::blur
