#include "blur/engine/binarization.h"

#include <algorithm>

#include "blur/segmentation/motion.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

constexpr int kMaxThresholdStep = 5;
constexpr int kMinThreshold = 40;
constexpr int64_t kSpeckPixels = 100;

struct Population {
    int64_t count = 0;
    int64_t sum = 0;

    void add(int level, uint32_t pixels) {
        count += pixels;
        sum += int64_t{level} * pixels;
    }

    double mean() const { return static_cast<double>(sum) / static_cast<double>(count); }
};

Population population_from(const Histogram& histogram, int first_level) {
    Population population;
    for (int level = first_level; level < std::ssize(histogram); ++level) {
        population.add(level, histogram[level]);
    }
    return population;
}

}  // namespace

Histogram histogram_of(ConstPlane plane) {
    Histogram histogram{};
    for (const uint8_t value : plane) {
        ++histogram[value];
    }
    return histogram;
}

int otsu_threshold(const Histogram& histogram, int offset) {
    const Population all = population_from(histogram, 0);
    Population dark;
    double best_spread = 0;
    int best_level = 0;
    for (int level = 0; level < std::ssize(histogram); ++level) {
        dark.add(level, histogram[level]);
        const Population bright{all.count - dark.count, all.sum - dark.sum};
        if (dark.count == 0 || bright.count == 0) {
            continue;
        }
        const double gap = dark.mean() - bright.mean();
        const double spread = static_cast<double>(dark.count * bright.count) * (gap * gap);
        if (spread > best_spread) {
            best_spread = spread;
            best_level = level;
        }
    }
    DbgPrint("<BINARIZATION> TH : %d\n", best_level + offset);
    return best_level + offset;
}

int binarization(ConstPlane source, Plane destination, int offset, int& threshold) {
    const Histogram histogram = histogram_of(source);
    const int step = std::clamp(otsu_threshold(histogram, offset) - threshold, -kMaxThresholdStep, kMaxThresholdStep);
    threshold = std::max(kMinThreshold, threshold + step);
    threshold_plane(source, destination, threshold);
    const Population foreground = population_from(histogram, threshold);
    return foreground.count > kSpeckPixels ? static_cast<int>(foreground.sum / foreground.count) : 0;
}

}  // namespace cvdmft::blur
