#include "blur/imaging/marker_map.h"

#include "blur/imaging/types.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {

void marker_from_masks(ConstPlane first, ConstPlane second, MarkerMap markers) {
    Vectorized([=] {
        for (size_t i = 0; i < markers.size(); ++i) {
            const int32_t agreed = first[i] != 0 ? kForegroundLabel : kBackgroundLabel;
            markers[i] = first[i] == second[i] ? agreed : kUndecidedLabel;
        }
    });
}

void label_to_mask(PlaneView<const int32_t> labels, Plane mask) {
    Vectorized([=] {
        for (size_t i = 0; i < mask.size(); ++i) {
            mask[i] = labels[i] == kBoundaryLabel || labels[i] == kBackgroundLabel ? kBackground : kForeground;
        }
    });
}

}  // namespace cvdmft::blur
