// Finds the head of a stored frame again in the current one, by the sum of absolute differences.
#pragma once

#include <cstdint>
#include <optional>

#include "blur/imaging/packed_image.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

struct TemplateRec {
    PlaneBuffer<Triplet> image;
    // The difference at every position that the last search tried, 0 elsewhere.
    PlaneBuffer<uint32_t> score_map;
    // The block of `image` to look for. Its right and bottom edges are exclusive.
    MaskBox box;

    bool empty() const { return image.view().empty(); }

    // Keeps the memory for the next template.
    void clear() {
        image.Reset(0, 0);
        score_map.Reset(0, 0);
    }
};

// Stores the frame; the box is the caller's to set.
void template_store(TemplateRec& record, ConstTripletPlane image);

// Tries every `step`th top-left corner inside `window` (the whole plane when its left edge is 0 or less) and returns
// the block at the first best one, with exclusive right and bottom edges. Returns nothing when the stored frame has
// another size or does not hold the block.
std::optional<MaskBox> template_match(TemplateRec& record, ConstTripletPlane image, int step, MaskBox window,
                                      Scratch& scratch);

// The search itself, over the top-left `corners` (right and bottom exclusive) that keep the block on the plane and
// are set in `allowed`. An empty `allowed` excludes none.
std::optional<MaskBox> search_template(TemplateRec& record, ConstTripletPlane image, int step, MaskBox corners,
                                       ConstPlane allowed, Scratch& scratch);

constexpr MaskBox all_corners(ConstTripletPlane image) {
    return {.top = 0, .bottom = image.height, .left = 0, .right = image.width};
}

}  // namespace cvdmft::blur
