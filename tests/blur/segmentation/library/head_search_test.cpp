#include "blur/segmentation/library/head_search.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// A square head on shoulders that start at row 90.
Image Person(int head_size) {
    Image mask(320, 180);
    FillRectangle(mask, 130, 90 - head_size, head_size, head_size, 255);
    FillRectangle(mask, 60, 90, 200, 90, 255);
    return mask;
}

TEST(HeadSearch, EachRuleTrustsGrowsOrDropsItsBox) {
    using Search = void (*)(ConstPlane, Plane, HeadState&, double, Scratch&);
    const Search count_50 = [](ConstPlane mask, Plane copy, HeadState& state, double threshold, Scratch& scratch) {
        find_head_fg_count_check(mask, copy, state, threshold, 50, scratch);
    };
    const RoiRect none, face{40, 79, 140, 179}, uncovered{0, 9, 0, 9}, from_mask{0, 119, 118, 201};
    const struct {
        Search search;
        int head_size;
        HeadState before, after;
    } cases[] = {
        {find_head_fg_full, 60, {face, none, 0, 0}, {{0, 99, 120, 199}, face, 1, 0}},
        {find_head_fg_full, 60, {uncovered, face, 0, 0}, {{0, 99, 120, 199}, face, 1, 0}},
        {find_head_fg_full, 60, {uncovered, none, 0, 0}, {from_mask, {30, 89, 130, 189}, 1, 1}},
        {find_head_fg_shape_check, 35, {none, none, 1, 0}, {none, none, 0, 0}},
        {find_head_fg_shape_check, 35, {none, none, 1, 64}, {{20, 106, 123, 171}, none, 0, 1}},
        {find_head_fg_size_check, 35, {none, none, 0, 64}, {none, none, 0, 64}},
        {count_50, 60, {none, none, 0, 0}, {none, none, 0, 0}},
        {count_50, 60, {none, none, 0, 64}, {from_mask, none, 0, 1}},
        {find_head_fg_double_grow, 60, {face, none, 0, 0}, {{0, 107, 121, 198}, face, 1, 0}},
        {find_head_fg_silent, 60, {{20, 79, 140, 179}, face, 0, 0}, {{0, 79, 121, 198}, face, 0, 0}},
    };
    Scratch scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Image copy(320, 180);
        HeadState state = c.before;
        c.search(Person(c.head_size), copy, state, 0.8, scratch);
        EXPECT_EQ(state.head_box, c.after.head_box);
        EXPECT_EQ(state.prev_head_box, c.after.prev_head_box);
        EXPECT_EQ(state.face_flag, c.after.face_flag);
        EXPECT_EQ(state.head_state_flag, c.after.head_state_flag);
        EXPECT_EQ(copy, Person(c.head_size));
    }
}

}  // namespace
}  // namespace cvdmft::blur
