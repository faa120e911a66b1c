// Keeps the head box on the face between two results of the face detector.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

void skin_colour_mask(ConstYuvPlanes picture, Plane mask);

// Takes the face box when it has jumped, keeps `roi` while it holds enough skin, and otherwise moves it sideways
// after moving skin. `roi` is cleared when that finds too little skin as well.
void roi_search(RoiRect face_box, RoiRect prev_face_box, RoiRect& roi, ConstPlane motion, ConstPlane skin);

}  // namespace cvdmft::blur
