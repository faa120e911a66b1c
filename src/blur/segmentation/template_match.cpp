#include "blur/segmentation/template_match.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>
#include <tuple>

#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

struct Candidate {
    uint32_t score = std::numeric_limits<uint32_t>::max();
    int x = 0;
    int y = 0;

    bool beats(Candidate other) const { return std::tie(score, y, x) < std::tie(other.score, other.y, other.x); }
};

bool can_match(const TemplateRec& record, ConstTripletPlane image) {
    const ConstTripletPlane stored = record.image;
    const MaskBox box = record.box;
    return stored.width == image.width && stored.height == image.height && box.left >= 0 && box.left <= box.right &&
           box.right <= stored.width && box.top >= 0 && box.top <= box.bottom && box.bottom <= stored.height;
}

void crop(ConstTripletPlane image, int left, int top, TripletPlane piece) {
    for (int y = 0; y < piece.height; ++y) {
        std::copy_n(image.row(top + y) + left, piece.width, piece.row(y));
    }
}

uint32_t sum_of_differences(ConstTripletPlane block, const Triplet* other) {
    return Vectorized([first = reinterpret_cast<const uint8_t*>(block.data),
                       second = reinterpret_cast<const uint8_t*>(other), count = block.size() * sizeof(Triplet)] {
        uint32_t sum = 0;
        for (size_t i = 0; i < count; ++i) {
            sum += static_cast<uint32_t>(std::abs(first[i] - second[i]));
        }
        return sum;
    });
}

// Goes column by column: in a strip as wide as the block, each candidate is one unbroken run of bytes.
Candidate best_candidate(ConstTripletPlane block, ConstTripletPlane image, int step, MaskBox corners,
                         ConstPlane allowed, PlaneView<uint32_t> scores, Scratch& scratch) {
    Candidate best;
    if (corners.top >= corners.bottom) {
        return best;
    }
    ScratchScope scope(scratch);
    TripletPlane strip = scope.plane<Triplet>(image.width, image.height);
    strip.width = block.width;
    strip.height = corners.bottom - corners.top + block.height;

    for (int x = corners.left; x < corners.right; x += step) {
        crop(image, x, corners.top, strip);
        for (int y = corners.top; y < corners.bottom; y += step) {
            if (allowed.empty() || allowed.at(x, y) != 0) {
                const Candidate candidate{sum_of_differences(block, strip.row(y - corners.top)), x, y};
                scores.at(x, y) = candidate.score;
                best = candidate.beats(best) ? candidate : best;
            }
        }
    }
    return best;
}

}  // namespace

void template_store(TemplateRec& record, ConstTripletPlane image) {
    if (image.data == nullptr || image.empty()) {
        return;
    }
    if (record.image.view().width != image.width || record.image.view().height != image.height) {
        record.image.Reset(image.width, image.height);
        record.score_map.Reset(image.width, image.height);
    }
    std::copy(image.begin(), image.end(), record.image.view().begin());
}

std::optional<MaskBox> search_template(TemplateRec& record, ConstTripletPlane image, int step, MaskBox corners,
                                       ConstPlane allowed, Scratch& scratch) {
    if (!can_match(record, image)) {
        return std::nullopt;
    }
    // Temporaries have the size of the whole plane, so that a face that comes closer does not allocate.
    ScratchScope scope(scratch);
    TripletPlane block = scope.plane<Triplet>(image.width, image.height);
    block.width = record.box.right - record.box.left;
    block.height = record.box.bottom - record.box.top;
    crop(record.image, record.box.left, record.box.top, block);

    const MaskBox fitting{.top = std::max(corners.top, 0),
                          .bottom = std::min(corners.bottom, image.height - block.height),
                          .left = std::max(corners.left, 0),
                          .right = std::min(corners.right, image.width - block.width)};
    record.score_map.Reset(image.width, image.height);
    const Candidate best = best_candidate(block, image, std::max(step, 1), fitting, allowed, record.score_map, scratch);
    return MaskBox{.top = best.y, .bottom = best.y + block.height, .left = best.x, .right = best.x + block.width};
}

std::optional<MaskBox> template_match(TemplateRec& record, ConstTripletPlane image, int step, MaskBox window,
                                      Scratch& scratch) {
    return search_template(record, image, step, window.left > 0 ? window : all_corners(image), {}, scratch);
}

}  // namespace cvdmft::blur
