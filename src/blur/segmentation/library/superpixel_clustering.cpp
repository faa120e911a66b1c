// From a picture to labels and records.
#include <vector>

#include "blur/imaging/library/pixels.h"
#include "blur/segmentation/library/region_finder.h"
#include "blur/segmentation/library/superpixels.h"

namespace cvdmft::blur {
namespace {

// A pixel takes only a seed nearer than this. Luma alone can add no more than 65025, but with
// chroma weighted by 16 a colour can be too far from every candidate, and the pixel then stays
// without a superpixel.
constexpr int64_t kTooFar = 1 << 20;

// In the plane of segments, besides the pixels that belong to one.
constexpr int8_t kInSegment = 0;
// Only pixels in this state can start a segment.
constexpr int8_t kUnvisited = -1;
// Relabelled pixels of a fragment. They start no segment, but a later one with their new label can
// still claim them.
constexpr int8_t kAbsorbed = -2;

// Widened before multiplying, so that the product cannot overflow an int.
int64_t square(int value) {
    return int64_t{value} * value;
}

int64_t squared_distance(Yuv a, Yuv b, int chroma_weight) {
    return square(a.y - b.y) + chroma_weight * (square(a.u - b.u) + square(a.v - b.v));
}

struct PatchSums {
    void add(ConstYuvPlanes picture, int x, int y) {
        // The box must be updated before the colour, whose count tells whether this is the first
        // pixel and the box has yet to be started.
        box = box_including(colour.count == 0 ? box_around(x, y, 0) : box, x, y);
        colour.add(colour_at(picture, x, y));
        columns += x;
        rows += y;
    }

    // Needs at least one pixel, since it divides by the count.
    void store_means(SuperpixelRec& record) const {
        record.centre = {static_cast<int>(columns / colour.count), static_cast<int>(rows / colour.count)};
        record.mean = colour.mean();
    }

    ColourSum colour;
    int64_t columns = 0;
    int64_t rows = 0;
    RoiRect box;
};

// Cells in an extra last column or row can reach past the plane, but each starts inside it.
RoiRect cell_box(SuperpixelGrid grid, int cell) {
    const int top = cell / grid.columns * grid.cell_height;
    const int left = cell % grid.columns * grid.cell_width;
    return {top, top + grid.cell_height - 1, left, left + grid.cell_width - 1};
}

int32_t nearest_seed(std::span<const SuperpixelRec> seeds, SuperpixelGrid grid, Position pixel, Yuv colour,
                     int compactness) {
    // The pixel's own cell comes first, and since only a smaller distance replaces the best, it
    // wins ties.
    constexpr Position kCandidates[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    int32_t nearest = kNoSuperpixel;
    int64_t least = kTooFar;
    for (const Position step : kCandidates) {
        const int column = pixel.x / grid.cell_width + step.x;
        const int row = pixel.y / grid.cell_height + step.y;
        if (!box_contains({0, grid.rows - 1, 0, grid.columns - 1}, column, row)) {
            continue;
        }
        const int32_t cell = row * grid.columns + column;
        const SuperpixelRec& seed = seeds[cell];
        // With a compactness of 5, a pixel 10 off in luma and 3 columns and 4 rows from the centre
        // is at 100 + 5 * 25 = 225. A difference of 2 in one chroma channel would add 16 * 4 = 64.
        const int64_t distance = squared_distance(colour, seed.mean, 16) +
                                 compactness * (square(pixel.x - seed.centre.x) + square(pixel.y - seed.centre.y));
        if (distance < least) {
            least = distance;
            nearest = cell;
        }
    }
    return nearest;
}

// Returns `superpixels` cut down to the grid's records.
Superpixels assign_pixels(ConstYuvPlanes picture, Superpixels superpixels, SuperpixelGrid grid, int compactness) {
    // There must be at least as many records as cells. Records beyond them are left alone.
    superpixels.records = superpixels.records.first(static_cast<size_t>(grid.cell_count()));
    // Pixels beyond the last cells are not visited below and keep this label.
    std::ranges::fill(superpixels.labels, kNoSuperpixel);
    // Every mean must be ready before the first pixel is assigned, because a pixel is also
    // compared with cells that come after its own.
    for (int cell = 0; cell < grid.cell_count(); ++cell) {
        PatchSums sums;
        for_each_in_box(picture.y, cell_box(grid, cell), [&](int x, int y) { sums.add(picture, x, y); });
        sums.store_means(superpixels.records[cell]);
    }
    const RoiRect covered{0, grid.rows * grid.cell_height - 1, 0, grid.columns * grid.cell_width - 1};
    for_each_in_box(picture.y, covered, [&](int x, int y) {
        superpixels.labels.at(x, y) =
            nearest_seed(superpixels.records, grid, {x, y}, colour_at(picture, x, y), compactness);
    });
    return superpixels;
}

// Another superpixel at a segment's rim, with the state of the pixel at which it was first met.
struct Contact {
    int32_t label;
    int8_t state;
};

struct Segment {
    int32_t label;
    std::span<const Position> pixels;
    std::span<const Contact> contacts;
};

// Calls `use(segment, states)` for each 8-connected segment of one label, in the order of their first pixels.
template <typename Use>
void for_each_segment(PlaneView<const int32_t> labels, Scratch& scratch, Use use) {
    ScratchScope scope(scratch);
    const PlaneView<int8_t> states = scope.filled_plane<int8_t>(labels.width, labels.height, kUnvisited);
    const FloodQueue queue = scope.array<Position>(labels.size());
    std::vector<Contact> contacts;
    // Positions off the plane are dropped here because `claim` reads the label without checking.
    const auto ring = [=](Position at, auto offer) {
        for (const Position step : kRingSteps) {
            if (labels.contains(at.x + step.x, at.y + step.y)) {
                offer(at.x + step.x, at.y + step.y);
            }
        }
    };
    const auto claim = [&](Position to) {
        const int32_t label = labels.at(to.x, to.y);
        // The front of the queue is the seed, whose label defines the segment. The exchange claims
        // unvisited and absorbed pixels alike, and each only once.
        if (label == labels.at(queue.front().x, queue.front().y)) {
            return std::exchange(states.at(to.x, to.y), kInSegment) != kInSegment;
        }
        if (label != kNoSuperpixel && std::ranges::count(contacts, label, &Contact::label) == 0) {
            // The state is kept as it was at the first meeting; `absorb_fragments` uses it to tell
            // whether this neighbour was itself absorbed.
            contacts.push_back({label, states.at(to.x, to.y)});
        }
        return false;
    };
    for_each_pixel(labels, [&](int x, int y) {
        if (states.at(x, y) == kUnvisited) {
            states.at(x, y) = kInSegment;
            contacts.clear();
            const auto size = static_cast<size_t>(flood({x, y}, queue, ring, claim));
            // Queue and contacts are reused for the next segment, so `use` must not keep them. It
            // may change labels and states, which the rest of the scan then sees.
            use(Segment{labels.at(x, y), queue.first(size), contacts}, states);
        }
    });
}

void absorb_fragments(Superpixels superpixels, ConstYuvPlanes picture, Scratch& scratch) {
    // The average number of pixels per record; the maximum avoids a division by zero when there
    // are none.
    const size_t cell_size = superpixels.labels.size() / std::max<size_t>(superpixels.records.size(), 1);
    for_each_segment(superpixels.labels, scratch, [&](const Segment& segment, PlaneView<int8_t> states) {
        // With an average of 100 pixels, a segment of 50 is absorbed and one of 51 stays. A
        // segment that touches no superpixel has nowhere to go. Small patches without a superpixel
        // are absorbed like any other fragment.
        if (2 * segment.pixels.size() > cell_size || segment.contacts.empty()) {
            return;
        }
        ColourSum sum;
        std::ranges::for_each(segment.pixels, [&](Position at) { sum.add(colour_at(picture, at.x, at.y)); });
        // Compares with the means stored in the records before any fragment moved; `measure`
        // renews them afterwards.
        const Contact nearest = std::ranges::min(segment.contacts, {}, [&](Contact contact) {
            return squared_distance(sum.mean(), superpixels.records[contact.label].mean, 4);
        });
        for (const auto [x, y] : segment.pixels) {
            superpixels.labels.at(x, y) = nearest.label;
            // If the neighbour had itself been absorbed, these pixels become unvisited again, so
            // those still ahead in the scan can start a segment under the new label. That segment
            // also claims the absorbed pixels it touches and is judged by their joint size.
            states.at(x, y) = nearest.state == kAbsorbed ? kUnvisited : kAbsorbed;
        }
    });
}

// Also empties the neighbour lists.
void measure(Superpixels superpixels, ConstYuvPlanes picture, Scratch& scratch) {
    ScratchScope scope(scratch);
    const std::span<PatchSums> sums = scope.array<PatchSums>(superpixels.records.size());
    std::ranges::fill(sums, PatchSums{});
    for_each_labelled(
        superpixels, [&](int x, int y, const SuperpixelRec&) { sums[superpixels.labels.at(x, y)].add(picture, x, y); });
    for (size_t label = 0; label < sums.size(); ++label) {
        SuperpixelRec& record = superpixels.records[label];
        record.pixel_count = sums[label].colour.count;
        record.neighbour_count = 0;
        // A superpixel that lost all its pixels keeps its old centre, mean and box; its count of 0
        // marks it as empty.
        if (record.pixel_count != 0) {
            sums[label].store_means(record);
            record.box = sums[label].box;
            record.counter = 0;
        }
    }
}

// Walks from the centre in four directions to the first pixel of something else. The same
// neighbour can be listed more than once. `record` must be the element in `records` itself,
// because the walk compares addresses.
void find_side_neighbours(Superpixels superpixels, SuperpixelRec& record, ConstYuvPlanes edges) {
    for (const Position step : kSideSteps) {
        auto [x, y] = record.centre;
        // The first step is taken untested, so a centre that lies outside its own curved
        // superpixel still leads somewhere.
        do {
            x += step.x;
            y += step.y;
        } while (superpixels.at(x, y) == &record);
        if (superpixels.at(x, y) != nullptr) {
            record.neighbours[record.neighbour_count] = superpixels.labels.at(x, y);
            // The cost is the strength of the edge picture at the first pixel beyond the rim,
            // measured as its distance from zero. It shares its index with the label above, so the
            // count rises only here.
            record.edge_costs[record.neighbour_count++] = colour_distance(colour_at(edges, x, y), {}, 4);
        }
    }
}

}  // namespace

// A remainder adds one more column or row, which can be narrower than the others or too small for
// the rest. A width of 640 with 30 across gives cells of 21 and 31 columns, the last with 10
// pixels; a width of 100 gives cells of 3, and 31 columns cover only 93.
SuperpixelGrid::SuperpixelGrid(int width, int height, int across, int down) {
    if (across >= 1 && across <= width && down >= 1 && down <= height) {
        cell_width = width / across;
        cell_height = height / down;
        columns = across + (width % across != 0 ? 1 : 0);
        rows = down + (height % down != 0 ? 1 : 0);
    }
}

void superpixel_cluster(ConstYuvPlanes picture, Superpixels superpixels, SuperpixelGrid grid, Scratch& scratch) {
    if (grid.cell_count() != 0) {
        superpixel_connect(assign_pixels(picture, superpixels, grid, 5), picture, scratch);
    }
}

// The compactness of 25, against 5 without edges, gives position more weight against colour, so
// superpixels stay closer to their cells.
void superpixel_cluster_edges(ConstYuvPlanes picture, ConstYuvPlanes edges, Superpixels superpixels,
                              SuperpixelGrid grid, Scratch& scratch) {
    if (grid.cell_count() != 0) {
        superpixel_connect_edges(assign_pixels(picture, superpixels, grid, 25), picture, edges, scratch);
    }
}

int superpixel_connect(Superpixels superpixels, ConstYuvPlanes picture, Scratch& scratch) {
    // Fragments must be absorbed before measuring, or counts, means and boxes would describe the
    // old labels. Measuring comes before the neighbour lists because it empties them.
    absorb_fragments(superpixels, picture, scratch);
    measure(superpixels, picture, scratch);
    int segment_count = 0;
    for_each_segment(superpixels.labels, scratch, [&](const Segment& segment, PlaneView<int8_t>) {
        // Pixels that no cell took still form segments, but have no record.
        ++segment_count;
        if (segment.label == kNoSuperpixel) {
            return;
        }
        SuperpixelRec& record = superpixels.records[segment.label];
        // Contacts beyond the room in the record are dropped, in the order in which they were met.
        // If a label still has several segments, the list of the last one stands.
        const auto listed = segment.contacts.first(std::min(segment.contacts.size(), record.neighbours.size()));
        std::ranges::transform(listed, record.neighbours.begin(), &Contact::label);
        record.neighbour_count = static_cast<int>(listed.size());
    });
    return segment_count;
}

void superpixel_connect_edges(Superpixels superpixels, ConstYuvPlanes picture, ConstYuvPlanes edges, Scratch& scratch) {
    absorb_fragments(superpixels, picture, scratch);
    measure(superpixels, picture, scratch);
    for (SuperpixelRec& record : superpixels.records) {
        // An empty superpixel has no current centre to walk from, so its list stays empty.
        if (record.pixel_count != 0) {
            find_side_neighbours(superpixels, record, edges);
        }
    }
}

}  // namespace cvdmft::blur
