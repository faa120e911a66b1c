#pragma once

#include <span>

#include "blur/imaging/scratch.h"
#include "blur/segmentation/flood_fill.h"

namespace cvdmft::blur {

// Up, down, left, right.
inline constexpr Position kSideSteps[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

enum class Connectivity {
    kFour,
    kFourInner,  // Never steps into row 0 or column 0.
    kEight,
};

// Finds the regions of a plane one after the other; a pixel that one region has taken joins no other.
class RegionFinder {
public:
    // Its memory lasts as long as `scope`.
    RegionFinder(int width, int height, ScratchScope& scope)
        : m_taken(scope.filled_plane(width, height)), m_queue(scope.array<Position>(m_taken.size())) {}

    // 255 at the pixels of all regions so far.
    ConstPlane taken() const { return m_taken; }
    bool is_free(int x, int y) const { return m_taken.at(x, y) == kBackground; }

    // The seed, then the free pixels connected to it that pass `joins(x, y)`. Valid until the next call.
    template <typename Joins>
    std::span<const Position> grow(Position seed, Connectivity connectivity, Joins joins) {
        const auto claim = [&](Position to) {
            const bool claimed = m_taken.contains(to.x, to.y) && is_free(to.x, to.y) && joins(to.x, to.y);
            if (claimed) {
                m_taken.at(to.x, to.y) = kForeground;
            }
            return claimed;
        };
        const auto four_sides = [](Position at, auto offer) {
            for (const Position step : kSideSteps) {
                offer(at.x + step.x, at.y + step.y);
            }
        };
        m_taken.at(seed.x, seed.y) = kForeground;
        const int size = connectivity == Connectivity::kFour    ? flood(seed, m_queue, four_sides, claim)
                         : connectivity == Connectivity::kEight ? flood_8(m_taken, seed, m_queue, claim)
                                                                : flood_4_inner(m_taken, seed, m_queue, claim);
        return m_queue.first(static_cast<size_t>(size));
    }

private:
    Plane m_taken;
    FloodQueue m_queue;
};

}  // namespace cvdmft::blur
