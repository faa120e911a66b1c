/*
 * Averages a window of the given radius around each sample, for bytes, 32-bit integers and
 * doubles, by handing one shared separable_mean a class that turns the window's sum into its mean.
 */
#include "blur/imaging/box_filter.h"

#include "blur/imaging/sliding_window.h"

namespace cvdmft::blur {
namespace {

// The table rounds up, which in a wide window can carry white past 255.
struct ByteTableMean : TableMean {
    using TableMean::TableMean;
    uint32_t operator()(uint32_t sum, uint32_t) const { return std::min(reciprocal.divide(sum), 255u); }
};

// Keeps the fraction that a mean in whole numbers would lose. The second argument stays unnamed
// because the count is already held from construction.
struct RealMean {
    explicit RealMean(int pixel_count) : count(pixel_count) {}
    double operator()(double sum, double) const { return sum / count; }

    double count;
};

}  // namespace

void box_blur_plane(ConstPlane source, Plane destination, int radius, Scratch& scratch) {
    separable_mean<ByteTableMean>(source, destination, radius, scratch);
}

void box_mean_u8(ConstPlane source, PlaneView<uint32_t> destination, int radius, Scratch& scratch) {
    separable_mean<ExactMean>(source, destination, radius, scratch);
}

void box_mean_u32(PlaneView<const uint32_t> source, PlaneView<uint32_t> destination, int radius, Scratch& scratch) {
    separable_mean<ExactMean>(source, destination, radius, scratch);
}

void box_mean_f64(PlaneView<const double> source, PlaneView<double> destination, int radius, Scratch& scratch) {
    separable_mean<RealMean>(source, destination, radius, scratch);
}

}  // namespace cvdmft::blur
