// `template_match` without a search window.
#pragma once

#include "blur/segmentation/template_match.h"

namespace cvdmft::blur {

inline std::optional<MaskBox> template_match_full(TemplateRec& record, ConstTripletPlane image, int step,
                                                  Scratch& scratch) {
    return search_template(record, image, step, all_corners(image), {}, scratch);
}

// Tries only the top-left corners that are set in `mask`; returns nothing without a mask.
inline std::optional<MaskBox> template_match_masked(TemplateRec& record, ConstTripletPlane image, int step,
                                                    ConstPlane mask, Scratch& scratch) {
    return mask.empty() ? std::nullopt : search_template(record, image, step, all_corners(image), mask, scratch);
}

}  // namespace cvdmft::blur
