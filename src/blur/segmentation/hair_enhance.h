// Marks hair, which the IR emitter barely lights, in the head mask. `head` is the grown head box and `face` the
// box that it was grown from.
#pragma once

#include <array>
#include <cstdint>

#include "blur/imaging/types.h"
#include "blur/segmentation/box_walk.h"

namespace cvdmft::blur {

// The softer mark of pixels that only look like hair.
inline constexpr uint8_t kLikelyHair = 254;

// The mean of the pixels of `box` outside `inner`; -1 if either box is absent or there are no such pixels.
int mean_brightness(ConstPlane plane, RoiRect box, RoiRect inner);

// Marks the unset pixels of the head's circle that are grey, and dark both in the picture and in IR. A higher
// `gain` marks fewer.
void roi_enhance_head(ConstPlane ir, ConstYuvPlanes picture, Plane mask, RoiRect head, int gain);

// Fills each column of the face from the hair line, the topmost 255 of `hair` in the head box, down to the face.
void roi_hair_edge(Plane mask, ConstPlane hair, RoiRect head, RoiRect face);

// Fills each row of the head between the strongest edges that dark grey pixels join to the column midway between
// `centre_lo` and `centre_hi`.
void roi_enhance_hair(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, int centre_lo, int centre_hi,
                      int dark_level);

// The rows of a head box that can hold hair.
RoiRect upper_head(RoiRect head);

// The largest luma among the unset pixels of the head's circle.
int brightest_unset(ConstPlane luma, ConstPlane mask, RoiRect head);

// 1 near the centre of the circle, up to 16 at its rim.
int distance_weight(HeadDisc circle, int x, int y);

// The root of how far an IR value is from saturation.
int ir_darkness(int ir);

// How much like hair the pixels of a head's circle are: dark in IR, dark for this head, grey and near the centre.
class HairScore {
public:
    HairScore(ConstPlane ir, ConstYuvPlanes picture, ConstPlane mask, RoiRect head);

    bool exceeds(int x, int y, int gain) const;

private:
    ConstPlane m_ir;
    ConstYuvPlanes m_picture;
    HeadDisc m_circle;
    // By luma: the square of its share, in 256ths, of the head's brightest.
    std::array<int64_t, 256> m_brightness;
};

// The 30 pixels that are searched for hair on the inner side of a boundary at (x, y), which lies in `direction`
// from the centre.
RoiRect boundary_window(int x, int y, int direction);

// A hair boundary is stronger than this.
inline constexpr int kHairBoundaryLevel = 12;

}  // namespace cvdmft::blur
