/*
 * Replaces rough edge blobs by a line that follows strong edges over dark pixels from both sides
 * of the head. Each side first filters its part of the mask and picks a start, then walks one
 * column at a time towards the other side. The left side goes first, because the column where it
 * ends bounds the right side's search and walk. The methods are const but do write to the mask,
 * which is a view of the caller's pixels.
 */
#include "blur/segmentation/hair_edge_map.h"

#include <algorithm>
#include <array>

namespace cvdmft::blur {
namespace {

constexpr int kWindowReach = 3;
constexpr int kMinDarkPixels = 8;

// The line rises where it can.
constexpr std::array kRowSteps{-1, 0, 1};

}  // namespace

bool HairLine::is_on_hair(Position position, int direction) const {
    // The window extends in the walking direction: from column 10 it covers 10 to 13 rightwards
    // and 7 to 10 leftwards.
    const int ahead = position.x + kWindowReach * direction;
    const RoiRect window{.top = position.y,
                         .bottom = position.y + kWindowReach,
                         .left = std::min(position.x, ahead),
                         .right = std::max(position.x, ahead)};
    return count_in_window(luma, window, [this](int x, int y) { return luma.at(x, y) < dark_level; }) >= kMinDarkPixels;
}

std::optional<Position> HairLine::find_start(RoiRect box, int direction) const {
    std::optional<Position> start;
    for_each_in_box(mask, box, [&, pixels = mask](int x, int y) {
        if (pixels.at(x, y) != kForeground) {
            return;
        }
        if (!is_on_hair({x, y}, direction)) {
            pixels.at(x, y) = kBackground;
        } else if (!start || (direction == kLeftwards && y == start->y)) {
            start = {x, y};
        }
    });
    return start;
}

int HairLine::walk(Position start, int direction, int last_x) const {
    Position at = start;
    // Multiplying by the direction makes one test serve both ways; it fails once `last_x` is
    // reached or passed.
    while ((last_x - at.x) * direction > 0) {
        const int x = at.x + direction;
        const auto step = std::ranges::find_if(kRowSteps, [&](int dy) {
            const int y = at.y + dy;
            return edges.contains(x, y) && edges.at(x, y) > edge_level && is_on_hair({x, y}, direction);
        });
        if (step == kRowSteps.end()) {
            break;
        }
        at = {x, at.y + *step};
        mask.at(at.x, at.y) = kForeground;
    }
    return at.x;
}

bool HairLine::draw(RoiRect head, RoiRect face) const {
    if (head.left < 0 || face.left < 0) {
        // Counts as success, so that the caller leaves the mask alone.
        return true;
    }
    const int middle = (face.left + face.right) / 2;
    RoiRect left_side = head;
    left_side.right = middle;
    const std::optional<Position> left = find_start(left_side, kRightwards);
    if (!left) {
        return false;
    }
    // A start in the middle column still takes one step.
    const int end_x = walk(*left, kRightwards, std::min(std::max(middle, left->x + 1), head.right));

    RoiRect right_side = head;
    // Starts past the left line, so its pixels are neither filtered again nor taken as a start.
    right_side.left = end_x + 1;
    const std::optional<Position> right = find_start(right_side, kLeftwards);
    if (right) {
        walk(*right, kLeftwards, end_x);
    }
    return right.has_value();
}

void hair_edge_map(Plane mask, ConstPlane edges, ConstPlane luma, RoiRect head, RoiRect face, int dark_level,
                   int edge_level) {
    // A failure on the right also discards the line already drawn from the left.
    if (!HairLine{mask, edges, luma, dark_level, edge_level}.draw(head, face)) {
        fill_plane(mask, kBackground);
    }
}

}  // namespace cvdmft::blur
