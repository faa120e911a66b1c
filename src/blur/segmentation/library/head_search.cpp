/*
 * Settles on a head box for a foreground mask and then enlarges it. Constructing a HeadSearch
 * copies the mask, builds the sums behind the coverage tests and writes a box found from the top
 * of the mask straight into the caller's state. An accept method may then replace that box by the
 * incoming or the previous one. Growth comes last and works on whatever box the state holds by
 * then. The find functions differ in how they grow a box and in what they do with one that was not
 * accepted.
 */
#include "blur/segmentation/library/head_search.h"

#include <algorithm>
#include <optional>

#include "blur/imaging/integral_image.h"
#include "blur/imaging/row_span.h"
#include "blur/segmentation/head_foreground.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

constexpr double kFaceSlack = 0.1;
constexpr double kKnownFaceSlack = 0.2;
constexpr int kMinHeadSize = 40;

int width_of(RoiRect box) {
    return box.right - box.left + 1;
}

int height_of(RoiRect box) {
    return box.bottom - box.top + 1;
}

// Visits the runs of set pixels that are at least a tenth of the row long.
template <typename Visit>
void for_each_long_run(ConstPlane mask, int y, Visit visit) {
    RowSpan run;
    // Runs one column past the row, so that a run touching the right border is still reported.
    for (int x = 0; x <= mask.width; ++x) {
        if (x < mask.width && mask.at(x, y) != 0) {
            run.include(x);
            continue;
        }
        if (!run.empty() && run.length() >= mask.width / 10) {
            visit(run);
        }
        run = {};
    }
}

RowSpan longest_long_run(ConstPlane mask, int y) {
    RowSpan longest;
    for_each_long_run(mask, y, [&](RowSpan run) { longest = run.length() > longest.length() ? run : longest; });
    return longest;
}

// Spans the long runs of all rows together, so it can exceed the widest single row: runs 10 to 50
// in one row and 40 to 90 in another give columns 10 to 90.
int body_width(ConstPlane mask) {
    RowSpan body;
    for (int y = 0; y < mask.height; ++y) {
        for_each_long_run(mask, y, [&](RowSpan run) {
            body.include(run.first);
            body.include(run.last);
        });
    }
    return body.length();
}

RoiRect grown_up_and_sideways(RoiRect box) {
    const int width = width_of(box);
    return {.top = box.top - width, .bottom = box.bottom, .left = box.left - width / 5, .right = box.right + width / 5};
}

// At a width of 100, a height of 49 is rejected and 50 passes, provided that the shorter side also
// reaches `min_size`.
bool is_misshapen(RoiRect box, int min_size) {
    const int width = width_of(box);
    const int height = height_of(box);
    return height < width / 2 || width < height / 2 || std::min(width, height) < min_size;
}

// One search. It starts with the box from the mask as the head box, and the incoming one kept aside.
class HeadSearch {
public:
    // The incoming box has to be in m_face before take_box_from_mask overwrites `state.head_box`.
    // If the mask yields no box, the state keeps the incoming one.
    HeadSearch(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch)
        : m_scope(scratch),
          m_mask(mask),
          m_sums(m_scope.plane<uint32_t>(mask.width, mask.height)),
          m_state(state),
          m_face(state.head_box),
          m_threshold(threshold) {
        integral_image(mask, m_sums);
        copy_plane(mask, mask_copy);
        take_box_from_mask();
    }

    // Takes the incoming or else the previous box, if it is covered well enough.
    bool accept(double slack) {
        // With a threshold of 0.6 and a slack of 0.2, the incoming box needs a coverage of about
        // 0.3 and the previous one about 0.4.
        bool accepted = false;
        if (m_face.top != -1) {
            DbgPrint("<HEAD_FG> TH : %lf\n", box_coverage(m_sums, m_face));
            accepted = take_if_covered(m_face, m_threshold - kFaceSlack - slack);
        }
        if (!accepted && m_state.prev_head_box.top != -1) {
            DbgPrint("<PREV HEAD_FG> TH : %lf\n", box_coverage(m_sums, m_state.prev_head_box));
            accepted = take_if_covered(m_state.prev_head_box, m_threshold - slack);
        }
        m_state.face_flag = accepted;
        DbgPrint("<FACE FLAG> %d\n", m_state.face_flag);
        return accepted;
    }

    // Once the incoming box is taken, the previous one only has to match its coverage, not the
    // threshold. At a threshold of 0.6, an incoming box covered 0.55 passes, and a previous one
    // covered 0.57 then replaces it.
    bool accept_better_covered() {
        const bool face = take_if_covered(m_face, m_threshold - kFaceSlack);
        return take_if_covered(m_state.prev_head_box, face ? box_coverage(m_sums, m_face) : m_threshold) || face;
    }

    // Grows the head box. Returns it as it was before if it is not a trusted one.
    std::optional<RoiRect> accept_and_grow() {
        // The flag still holds the outcome of the last call here; accept overwrites it.
        if (accept(m_state.face_flag == 1 ? kKnownFaceSlack : 0.0)) {
            m_state.prev_head_box = m_state.head_box;
            m_state.head_box = grow_head_box(m_state.head_box, m_mask);
            return std::nullopt;
        }
        const RoiRect box = m_state.head_box;
        DbgPrint("FG_HEAD_W : %d\n", width_of(box));
        DbgPrint("FG_HEAD_W H : %d\n", height_of(box));
        grow_narrowly();
        return box;
    }

    void grow_narrowly() {
        RoiRect grown = grown_up_and_sideways(m_state.head_box);
        // Uses the width before growth, since `grown` is already wider: a box 50 wide gains 50
        // rows above, 25 below and 10 columns on each side.
        grown.bottom += width_of(m_state.head_box) / 2;
        m_state.head_box = clip_to_plane(grown, m_mask);
    }

private:
    // The head reaches down for as long as it is well covered and narrower than the shoulders.
    void take_box_from_mask() {
        const int shoulders = body_width(m_mask);
        RowSpan columns;
        int top = -1;
        for (int y = 0; y < m_mask.height; ++y) {
            if (const RowSpan run = longest_long_run(m_mask, y); !run.empty()) {
                top = columns.empty() ? y : top;
                columns.include(run.first);
                columns.include(run.last);
                // The columns only ever widen, so after passing 60% of the shoulders no later row
                // can qualify. A row that merely fails the coverage does not end the search, and
                // the lowest row that passes decides the box.
                if (columns.length() * 10 <= shoulders * 6) {
                    take_if_covered({.top = top, .bottom = y, .left = columns.first, .right = columns.last},
                                    m_threshold);
                }
            }
        }
    }

    bool take_if_covered(RoiRect box, double min_coverage) {
        const bool covered = box.top != -1 && box_coverage(m_sums, box) >= min_coverage;
        if (covered) {
            m_state.head_box = box;
        }
        return covered;
    }

    // Has to be declared before m_sums, whose memory is taken from it during construction.
    ScratchScope m_scope;
    ConstPlane m_mask;
    Integral m_sums;
    HeadState& m_state;
    RoiRect m_face;
    double m_threshold;
};

// Dropping a box also clears the flag, so the next one has to meet the stricter limit again.
void keep_or_drop(HeadState& state, bool keep) {
    state.head_state_flag = keep;
    if (!keep) {
        state.head_box = {};
    }
}

// Does the first of two growths and leaves clipping to the caller's second one. A width of 50
// becomes 70 here, so the second growth adds 14 columns on each side.
void start_double_growth(HeadState& state) {
    state.prev_head_box = state.head_box;
    state.head_box = grown_up_and_sideways(state.head_box);
}

}  // namespace

void find_head_fg_full(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch) {
    if (const auto box = HeadSearch(mask, mask_copy, state, threshold, scratch).accept_and_grow()) {
        state.prev_head_box = *box;
        state.head_state_flag = 1;
        state.face_flag = 1;
    }
}

void find_head_fg_shape_check(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch) {
    constexpr int kMinKnownHeadSize = 30;
    if (const auto box = HeadSearch(mask, mask_copy, state, threshold, scratch).accept_and_grow()) {
        // Judges the box as it was before growth. One of 35 by 35 is kept if the flag was already
        // set, and dropped otherwise.
        keep_or_drop(state, !is_misshapen(*box, state.head_state_flag != 0 ? kMinKnownHeadSize : kMinHeadSize));
    }
}

void find_head_fg_count_check(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, int count,
                              Scratch& scratch) {
    constexpr int kMinCount = 60;
    constexpr int kMinKnownCount = 40;
    if (HeadSearch(mask, mask_copy, state, threshold, scratch).accept_and_grow()) {
        keep_or_drop(state, count >= (state.head_state_flag != 0 ? kMinKnownCount : kMinCount));
    }
}

void find_head_fg_size_check(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch) {
    const auto box = HeadSearch(mask, mask_copy, state, threshold, scratch).accept_and_grow();
    if (box && is_misshapen(*box, kMinHeadSize)) {
        state.head_box = {};
    }
}

void find_head_fg_double_grow(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch) {
    HeadSearch search(mask, mask_copy, state, threshold, scratch);
    if (search.accept(0.0)) {
        start_double_growth(state);
    }
    search.grow_narrowly();
}

void find_head_fg_silent(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch) {
    if (HeadSearch(mask, mask_copy, state, threshold, scratch).accept_better_covered()) {
        start_double_growth(state);
    }
    state.head_box = clip_to_plane(grown_up_and_sideways(state.head_box), mask);
}

}  // namespace cvdmft::blur
