#include "blur/segmentation/library/person_superpixels.h"

#include <vector>

#include "blur/imaging/library/picture_filters.h"
#include "blur/imaging/library/pixels.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/row_span.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

constexpr size_t kFlaggedRecords = 32 * 18;
constexpr int kAnyLuma = 256;

enum class Decision : uint8_t { kUndecided, kRejected, kSelected };

// The choice of superpixels around one face, as it is built up.
class Selection {
public:
    Selection(Superpixels superpixels, RoiRect face, ScratchScope& scope)
        : m_superpixels(superpixels),
          m_decisions(scope.array<Decision>(superpixels.records.size())),
          m_walk(superpixels.records, scope) {
        const int half_width = (face.right - face.left) / 2;
        const int margin = 5 * half_width / 8;
        face_region =
            clip_to_plane({face.top - half_width / 2, face.bottom, face.left, face.right}, superpixels.labels);
        search_region = clip_to_plane(
            {face.top - 12 * half_width / 8, face.bottom + margin, face.left - margin, face.right + margin},
            superpixels.labels);
        std::ranges::fill(m_decisions, Decision::kUndecided);
    }

    Decision& decision(const SuperpixelRec& record) { return m_decisions[label_of(record)]; }

    bool is_selected(int x, int y) {
        const SuperpixelRec* record = m_superpixels.at(x, y);
        return record != nullptr && decision(*record) == Decision::kSelected;
    }

    // Decides the candidates met in the face region, then spreads from those that have the face's skin colour.
    template <typename IsCandidate, typename Joins>
    void select_skin(Yuv face_colour, int luma_limit, IsCandidate is_candidate, Joins joins) {
        std::vector<const SuperpixelRec*> seeds;
        for_each_labelled(m_superpixels, face_region, [&](int, int, const SuperpixelRec& record) {
            if (decision(record) == Decision::kUndecided && is_candidate(record)) {
                decision(record) = Decision::kRejected;
                if (differs_less(record.mean, face_colour, {luma_limit, 8, 8}) && record.mean.u < 126 &&
                    record.mean.v >= 133) {
                    seeds.push_back(&record);
                }
            }
        });
        std::ranges::for_each(seeds, [&](const SuperpixelRec* seed) { spread(*seed, joins); });
        m_walk.forget();
    }

    // Spreads from the superpixel in the face's centre column over those that have the mean colour of `rows`.
    void select_by_colour(ConstYuvPlanes picture, RowSpan rows, int seed_row) {
        const ColourSum sum =
            sum_colours(picture, {rows.first, rows.last, face_region.left, face_region.right}, any_pixel);
        const SuperpixelRec* seed = m_superpixels.at((face_region.right + 1 + face_region.left) / 2, seed_row);
        if (sum.count >= 10 && seed != nullptr) {
            spread(*seed, [&](const SuperpixelRec&, const SuperpixelRec& to) {
                return differs_less(to.mean, sum.mean(), {25, 4, 4});
            });
        }
    }

    // Selects the rejected superpixels, such as eyes, that have selected ones above and below. No later walk passes
    // through those that it has looked at.
    void close_gaps(int last_row) {
        m_walk.forget();
        const RoiRect area{search_region.top, last_row, search_region.left, search_region.right};
        for_each_labelled(m_superpixels, area, [&](int, int, const SuperpixelRec& record) {
            const auto [x, y] = record.centre;
            if (decision(record) == Decision::kRejected && m_walk.visit(label_of(record)) &&
                !selected_rows({search_region.top, y, x, x}).empty() &&
                !selected_rows({y, search_region.bottom, x, x}).empty()) {
                decision(record) = Decision::kSelected;
            }
        });
    }

    // From the first to the last row of `box` that holds a selected pixel.
    RowSpan selected_rows(RoiRect box) {
        RowSpan rows;
        for_each_in_box(m_superpixels.labels, box, [&](int x, int y) {
            if (is_selected(x, y)) {
                rows.include(y);
            }
        });
        return rows;
    }

    void write_flags() {
        for (SuperpixelRec& record : m_superpixels.records.first(std::min(m_decisions.size(), kFlaggedRecords))) {
            record.selected = decision(record) == Decision::kSelected;
        }
    }

    RoiRect face_region;
    RoiRect search_region;

private:
    int32_t label_of(const SuperpixelRec& record) const {
        return static_cast<int32_t>(&record - m_superpixels.records.data());
    }

    template <typename Joins>
    void spread(const SuperpixelRec& seed, Joins joins) {
        for (const int32_t label : m_walk.from(label_of(seed), joins)) {
            m_decisions[label] = Decision::kSelected;
        }
    }

    Superpixels m_superpixels;
    std::span<Decision> m_decisions;
    NeighbourWalk m_walk;
};

Yuv skin_colour(ConstYuvPlanes picture, RoiRect region) {
    const auto could_be_skin = [&](int x, int y) {
        const Yuv colour = colour_at(picture, x, y);
        return colour.u >= 80 && colour.u <= 150 && colour.v >= 135 && colour.v <= 180;
    };
    return sum_colours(picture, region, could_be_skin).mean();
}

void select_hair(Selection& selection, ConstYuvPlanes picture) {
    constexpr int kHairRows = 10;
    const RowSpan skin = selection.selected_rows(selection.search_region);
    if (!skin.empty()) {
        selection.select_by_colour(picture, {skin.first - kHairRows, skin.first}, std::max(skin.first - kHairRows, 0));
    }
}

void select_body(Selection& selection, ConstYuvPlanes picture, int half_width) {
    const int last_row = picture.y.height - 1;
    const int chin =
        selection.selected_rows({0, last_row, selection.search_region.left, selection.search_region.right}).last;
    const int chest = std::min(chin + 2 * half_width, last_row);
    selection.select_by_colour(picture, {chin, chest}, (chin + 1 + chest) / 2);
}

bool lies_inside(const SuperpixelRec& record, RoiRect region) {
    return box_contains(region, record.box.left, record.box.top) &&
           box_contains(region, record.box.right, record.box.bottom);
}

bool is_grey(Yuv colour) {
    const int u = colour.u - kNeutralChroma;
    const int v = colour.v - kNeutralChroma;
    return u * u + v * v < 32;
}

void carry_over(Selection& selection, Superpixels superpixels, Superpixels previous) {
    for_each_labelled(superpixels, selection.search_region, [&](int, int, SuperpixelRec& record) {
        const SuperpixelRec* before = previous.at(record.centre.x, record.centre.y);
        if (selection.decision(record) != Decision::kSelected && lies_inside(record, selection.search_region) &&
            before != nullptr && before->selected && differs_less(record.mean, before->mean, {51, 5, 5})) {
            selection.decision(record) = Decision::kSelected;
            record.counter = before->counter + 1;
        }
    });
}

void draw_selection(Selection& selection, YuvPlanes picture, RoiRect face) {
    for_each_pixel(picture.y, [&](int x, int y) {
        if (selection.is_selected(x, y)) {
            set_colour(picture, x, y, {255, 0, 0});
        }
    });
    draw_box(selection.search_region, picture, {255, 255, 255});
    draw_box({selection.face_region.top, face.bottom, face.left, face.right}, picture, {255, 255, 128});
}

}  // namespace

void person_superpixels(ConstYuvPlanes picture, Superpixels superpixels, RoiRect face, Scratch& scratch) {
    const int half_width = (face.right - face.left) / 2;
    if (face.top < 0 || half_width < 10) {
        return;
    }
    ScratchScope scope(scratch);
    Selection selection(superpixels, face, scope);
    const Yuv skin = skin_colour(picture, selection.face_region);
    DbgPrint("[Face] YUV : %d %d %d\n", skin.y, skin.u, skin.v);
    selection.select_skin(
        skin, kAnyLuma, [](const SuperpixelRec&) { return true; },
        [&](const SuperpixelRec&, const SuperpixelRec& to) {
            return differs_less(to.mean, skin, {kAnyLuma, 4, 4});
        });
    select_hair(selection, picture);
    selection.close_gaps((selection.face_region.bottom + 1 + selection.face_region.top) / 2);
    select_body(selection, picture, half_width);
    selection.write_flags();
}

void face_superpixels_tracked(YuvPlanes picture, Superpixels superpixels, Superpixels previous, RoiRect face,
                              Scratch& scratch) {
    ScratchScope scope(scratch);
    Selection selection(superpixels, face, scope);
    const RoiRect face_region = selection.face_region;
    const RoiRect search_region = selection.search_region;
    if (face.top < 0 || face_region.top > face_region.bottom) {
        return;
    }
    const auto is_candidate = [&](const SuperpixelRec& record) {
        return lies_inside(record, search_region) && box_contains(face_region, record.centre.x, record.centre.y);
    };
    const auto joins = [&](const SuperpixelRec& from, const SuperpixelRec& to) {
        return lies_inside(to, search_region) && differs_less(from.mean, to.mean, {151, 5, 5}) && !is_grey(to.mean);
    };
    selection.select_skin(sum_colours(picture, face_region, any_pixel).mean(), 100, is_candidate, joins);
    selection.close_gaps(search_region.bottom);
    if (previous.at(0, 0) != nullptr) {
        carry_over(selection, superpixels, previous);
    }
    draw_selection(selection, picture, face);
    selection.write_flags();
}

}  // namespace cvdmft::blur
