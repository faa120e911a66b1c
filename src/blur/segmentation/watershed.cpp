#include "blur/segmentation/watershed.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <span>

#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace segementation {
namespace {

constexpr int32_t kQueuedLabel = -2;
constexpr int kPriorities = 256;

// Pixels are named by their index. Index 0 lies in the frame, which is never queued.
constexpr int32_t kNoPixel = 0;

// A pixel is queued at most once, so each has a node of its own and no free list is needed.
struct WatershedNode {
    int32_t next;
};

// One first-in, first-out queue for each colour difference.
class PixelQueues {
public:
    explicit PixelQueues(std::span<WatershedNode> nodes) : m_nodes(nodes.data()) {}

    void push(int priority, int32_t pixel) {
        Queue& queue = m_queues[static_cast<size_t>(priority)];
        m_nodes[pixel].next = kNoPixel;
        (queue.first == kNoPixel ? queue.first : m_nodes[queue.last].next) = pixel;
        queue.last = pixel;
        m_active = std::min(m_active, static_cast<size_t>(priority));
    }

    // `kNoPixel` when all queues are empty.
    int32_t pop() {
        for (; m_active < m_queues.size(); ++m_active) {
            Queue& queue = m_queues[m_active];
            if (const int32_t pixel = queue.first; pixel != kNoPixel) {
                queue.first = m_nodes[pixel].next;
                return pixel;
            }
        }
        return kNoPixel;
    }

private:
    struct Queue {
        int32_t first = kNoPixel;
        int32_t last = kNoPixel;
    };

    WatershedNode* m_nodes;
    std::array<Queue, kPriorities> m_queues{};
    // No queue below this one holds a pixel.
    size_t m_active = 0;
};

int colour_difference(const Triplet& a, const Triplet& b) {
    const int t = std::max(std::max(std::abs(a[0] - b[0]), std::abs(a[1] - b[1])), std::abs(a[2] - b[2]));
    assert(0 <= t && t <= 255);
    return t;
}

// Their order decides between equal colour steps.
std::array<int32_t, 4> neighbours(MarkerMap markers, int32_t pixel) {
    return {pixel - 1, pixel + 1, pixel - markers.width, pixel + markers.width};
}

void reset_boundaries(MarkerMap markers) {
    Vectorized([=] {
        for (int32_t& label : markers) {
            label = std::max(label, int32_t{kUndecidedLabel});
        }
    });
    std::fill_n(markers.row(0), markers.width, kBoundaryLabel);
    std::fill_n(markers.row(markers.height - 1), markers.width, kBoundaryLabel);
    for (int y = 0; y < markers.height; ++y) {
        markers.at(0, y) = markers.at(markers.width - 1, y) = kBoundaryLabel;
    }
}

void queue_if_beside_region(ConstTripletPlane image, MarkerMap markers, int32_t pixel, PixelQueues& queues) {
    int idx = kPriorities;
    for (const int32_t neighbour : neighbours(markers, pixel)) {
        if (markers.data[neighbour] > 0) {
            idx = std::min(idx, colour_difference(image.data[pixel], image.data[neighbour]));
        }
    }
    if (idx != kPriorities) {
        assert(0 <= idx && idx <= 255);
        queues.push(idx, pixel);
        markers.data[pixel] = kQueuedLabel;
    }
}

int32_t label_from_neighbours(MarkerMap markers, int32_t pixel) {
    int32_t lab = kUndecidedLabel;
    for (const int32_t neighbour : neighbours(markers, pixel)) {
        if (const int32_t region = markers.data[neighbour]; region > 0) {
            lab = lab == kUndecidedLabel || lab == region ? region : kBoundaryLabel;
        }
    }
    assert(lab != 0);
    return lab;
}

void flood(ConstTripletPlane image, MarkerMap markers, PixelQueues& queues) {
    for (int32_t pixel = queues.pop(); pixel != kNoPixel; pixel = queues.pop()) {
        markers.data[pixel] = label_from_neighbours(markers, pixel);
        if (markers.data[pixel] == kBoundaryLabel) {
            continue;
        }
        for (const int32_t neighbour : neighbours(markers, pixel)) {
            if (markers.data[neighbour] == kUndecidedLabel) {
                queues.push(colour_difference(image.data[pixel], image.data[neighbour]), neighbour);
                markers.data[neighbour] = kQueuedLabel;
            }
        }
    }
}

}  // namespace
}  // namespace segementation

void marker_watershed(ConstTripletPlane image, MarkerMap markers, Scratch& scratch) {
    using namespace segementation;
    if (markers.empty()) {
        return;
    }
    ScratchScope scope(scratch);
    PixelQueues queues(scope.array<WatershedNode>(markers.size()));
    reset_boundaries(markers);
    for (size_t pixel = 0; pixel < markers.size(); ++pixel) {
        if (markers[pixel] == kUndecidedLabel) {
            queue_if_beside_region(image, markers, static_cast<int32_t>(pixel), queues);
        }
    }
    flood(image, markers, queues);
}

}  // namespace cvdmft::blur
