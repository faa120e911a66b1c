// Superpixels: patches of similar colour, seeded on a grid and assigned in a single pass.
#pragma once

#include <array>
#include <span>
#include <utility>

#include "blur/imaging/colour.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/box_walk.h"

namespace cvdmft::blur {

// The label of a pixel that no cell covers. Routines that need its record leave such a pixel as it is.
inline constexpr int32_t kNoSuperpixel = -1;

struct SuperpixelRec {
    static constexpr int kMaxNeighbours = 9;

    std::span<const int32_t> neighbour_list() const {
        return std::span(neighbours).first(static_cast<size_t>(neighbour_count));
    }

    Position centre;
    Yuv mean;
    int pixel_count = 0;
    std::array<int32_t, kMaxNeighbours> neighbours{};
    std::array<int, kMaxNeighbours> edge_costs{};  // Only from the edge-aware routines.
    int neighbour_count = 0;
    RoiRect box;
    bool selected = false;
    int counter = 0;  // Background pixels after a vote; frames carried over after tracking.
};

// Each label is an index into `records`, which has one entry for each cell of the grid.
struct Superpixels {
    // Null off the plane and for a pixel without a superpixel.
    SuperpixelRec* at(int x, int y) const {
        return labels.contains(x, y) && labels.at(x, y) != kNoSuperpixel ? &records[labels.at(x, y)] : nullptr;
    }

    PlaneView<int32_t> labels;
    std::span<SuperpixelRec> records;
};

// The requested division of a plane, with one more cell in a direction that leaves a remainder. A request for less
// than one cell, or for more cells than pixels, gives an empty grid, on which the clustering does nothing.
struct SuperpixelGrid {
    SuperpixelGrid(int width, int height, int across, int down);

    int cell_count() const { return columns * rows; }

    int cell_width = 0;
    int cell_height = 0;
    int columns = 0;
    int rows = 0;
};

// Both end with the matching connect routine. The second gives more compact patches; `edges` are the edge strengths
// of the three channels.
void superpixel_cluster(ConstYuvPlanes picture, Superpixels superpixels, SuperpixelGrid grid, Scratch& scratch);
void superpixel_cluster_edges(ConstYuvPlanes picture, ConstYuvPlanes edges, Superpixels superpixels,
                              SuperpixelGrid grid, Scratch& scratch);

// Absorbs the fragments of at most half a cell and fills in the records, all but `selected`. Returns the number of
// connected segments that remain.
int superpixel_connect(Superpixels superpixels, ConstYuvPlanes picture, Scratch& scratch);

// The same, but the neighbours are the first ones above, below, left and right of the centre, each with an edge cost.
void superpixel_connect_edges(Superpixels superpixels, ConstYuvPlanes picture, ConstYuvPlanes edges, Scratch& scratch);

// Gives chains of similar neighbours the label of their first member. The records stay as they are.
void superpixel_merge(Superpixels superpixels, Scratch& scratch);

// Sets in `mask` what can be reached from the centre of a selected superpixel through pixels of its colour.
void superpixel_grow(Plane mask, ConstYuvPlanes picture, ConstPlane cost, std::span<const SuperpixelRec> records,
                     Scratch& scratch);

// Snaps `mask` to the picture: a pixel's superpixel and its neighbours vote, weighted by likeness of colour.
void superpixel_vote_mask(Superpixels superpixels, ConstYuvPlanes picture, ConstPlane mask, Plane output);

// Sets the pixels of the selected superpixels.
void superpixel_flag_mask(Plane mask, Superpixels superpixels);

// For inspection: the boundaries as a mask or in black, and the mean colours with their chroma doubled.
void superpixel_boundary_map(Plane output, PlaneView<const int32_t> labels);
void superpixel_draw_boundaries(YuvPlanes picture, PlaneView<const int32_t> labels);
void superpixel_paint_means(YuvPlanes picture, Superpixels superpixels);

// The eight neighbours, clockwise from the west.
inline constexpr Position kRingSteps[] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

// Calls `visit(x, y, record)` for the pixels of `box` that have a superpixel.
template <typename Visit>
void for_each_labelled(Superpixels superpixels, RoiRect box, Visit visit) {
    for_each_in_box(superpixels.labels, box, [&](int x, int y) {
        if (SuperpixelRec* record = superpixels.at(x, y)) {
            visit(x, y, *record);
        }
    });
}

template <typename Visit>
void for_each_labelled(Superpixels superpixels, Visit visit) {
    for_each_labelled(superpixels, {0, superpixels.labels.height - 1, 0, superpixels.labels.width - 1}, visit);
}

// Walks over neighbour lists, breadth first. A superpixel that one walk has visited joins no later one.
class NeighbourWalk {
public:
    // Its memory lasts as long as `scope`.
    NeighbourWalk(std::span<const SuperpixelRec> records, ScratchScope& scope)
        : m_records(records),
          m_visited(scope.array<bool>(records.size())),
          m_queue(scope.array<int32_t>(records.size())) {
        forget();
    }

    void forget() { std::ranges::fill(m_visited, false); }

    // Whether this is the first visit.
    bool visit(int32_t label) { return !std::exchange(m_visited[label], true); }

    // The seed, then all that pass `joins(from, neighbour)` on the way. Valid until the next call.
    template <typename Joins>
    std::span<const int32_t> from(int32_t seed, Joins joins) {
        size_t size = 0;
        visit(seed);
        m_queue[size++] = seed;
        for (size_t next = 0; next < size; ++next) {
            const SuperpixelRec& record = m_records[m_queue[next]];
            for (const int32_t neighbour : record.neighbour_list()) {
                if (joins(record, m_records[neighbour]) && visit(neighbour)) {
                    m_queue[size++] = neighbour;
                }
            }
        }
        return m_queue.first(size);
    }

private:
    std::span<const SuperpixelRec> m_records;
    std::span<bool> m_visited;
    std::span<int32_t> m_queue;
};

}  // namespace cvdmft::blur
