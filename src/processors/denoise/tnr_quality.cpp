// The filter for small frames. A sample's detail is the sample less its local mean, so only the means are stored.
#include "imaging/vectorize.h"
#include "imaging/window.h"
#include "processors/denoise/tnr_algorithm.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

using tnr::Blend;
using tnr::kFullWeight;

constexpr int kWindow = 31;
constexpr int kRadius = kWindow / 2;

enum class Channel { Y, U, V };

template <Channel kChannel>
int Sample(const Yuy2Pixel* row, ptrdiff_t index) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(row);
    return kChannel == Channel::Y ? bytes[2 * index] : bytes[4 * index + (kChannel == Channel::U ? 1 : 3)];
}

template <Channel kChannel, int kSign>
void AddRow(int32_t* __restrict columnSums, const Yuy2Pixel* __restrict row, int count) {
    for (ptrdiff_t x = 0; x < count; ++x) {
        columnSums[x] += kSign * Sample<kChannel>(row, x);
    }
}

// `columnSums` has a window's width of zeros on either side.
void SumAcross(int32_t* __restrict boxSums, const int32_t* __restrict columnSums, int count) {
    int32_t sum = 0;
    for (int x = 0; x < kRadius; ++x) {
        sum += columnSums[x];
    }
    for (ptrdiff_t x = 0; x < count; ++x) {
        sum += columnSums[x + kRadius] - columnSums[x - kRadius - 1];
        boxSums[x] = sum;
    }
}

// Luma is divided by the whole window even at the frame's edge. The sums are below 2^18, so that a float quotient
// truncates as the integer one would.
template <Channel kChannel>
void DivideRow(uint8_t* __restrict means, const int32_t* __restrict boxSums, int count, int rowsInside) {
    for (int x = 0; x < count; ++x) {
        const int samples = kChannel == Channel::Y ? kWindow * kWindow : WindowInside(x, kRadius, count) * rowsInside;
        const int roundedSum = boxSums[x] + samples / 2;
        means[x] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(roundedSum) / static_cast<float>(samples)));
    }
}

template <Channel kChannel>
void LocalMean(ConstTnrFrame frame, Plane means, QualityPlanes& work) {
    std::ranges::fill(work.columnSums, 0);
    int32_t* const columnSums = work.columnSums.data() + kWindow;
    int32_t* const boxSums = work.boxSums.data();
    Vectorized([=] {
        for (int y = -kRadius; y < frame.height; ++y) {
            if (y + kRadius < frame.height) {
                AddRow<kChannel, 1>(columnSums, frame.row(y + kRadius), means.width);
            }
            if (y > kRadius) {
                AddRow<kChannel, -1>(columnSums, frame.row(y - kRadius - 1), means.width);
            }
            if (y >= 0) {
                SumAcross(boxSums, columnSums, means.width);
                DivideRow<kChannel>(means.row(y), boxSums, means.width, WindowInside(y, kRadius, frame.height));
            }
        }
    });
}

constexpr auto LocalMeanY = LocalMean<Channel::Y>;
constexpr auto LocalMeanU = LocalMean<Channel::U>;
constexpr auto LocalMeanV = LocalMean<Channel::V>;

void FindLocalMeans(ConstTnrFrame frame, LocalMeans& means, QualityPlanes& work) {
    LocalMeanY(frame, means.y, work);
    LocalMeanU(frame, means.u, work);
    LocalMeanV(frame, means.v, work);
}

// How far a sample's local mean and its detail have moved since the reference.
struct Change {
    int mean;
    int detail;
};

// One row of one channel, in the frame and in the reference.
template <Channel kChannel>
struct ChannelRow {
    Change ChangeAt(ptrdiff_t index) const {
        const int mean = means[index] - referenceMeans[index];
        return {std::abs(mean), std::abs(Sample<kChannel>(pixels, index) - Sample<kChannel>(reference, index) - mean)};
    }

    const Yuy2Pixel* pixels;
    const Yuy2Pixel* reference;
    const uint8_t* means;
    const uint8_t* referenceMeans;
};

int DetailTolerance(double distance) {
    return static_cast<int>(distance + 0.5);
}

int MeanTolerance(double distance) {
    return static_cast<int>(2 * distance + 0.5);
}

constexpr int kStillMeanChange = 7;
constexpr int kDriftingMeanChange = 14;

int LumaWeight(Change change, double distance, int noiseLevel) {
    const int meanExcess = change.mean - MeanTolerance(distance);
    const int detailExcess = change.detail - DetailTolerance(distance);
    const int base = std::min(8 * noiseLevel * change.mean + 30, kFullWeight);
    const int still = base + std::min(std::max(detailExcess - 5, 0), 5) * (kFullWeight - base) / 5;
    const int drifting = std::min((meanExcess + 3) * 20, kFullWeight);
    const bool drifts = (meanExcess < kDriftingMeanChange) & (detailExcess < 0);
    return meanExcess < kStillMeanChange ? still : drifts ? drifting : kFullWeight;
}

// Written as arithmetic on the conditions: with branches the compiler does not vectorise the loop around it.
int ChromaWeight(Change change, int driftLimit) {
    const int still = std::max(change.detail * 15 + 83, 128);
    const bool isStill = (change.mean < 5) & (change.detail < 6);
    const bool drifts = (change.mean >= 5) & (change.mean < driftLimit) & (change.detail <= 1);
    return kFullWeight - int{isStill} * (kFullWeight - still) - int{drifts} * (kFullWeight - 200);
}

// The U and the V weight of each pixel.
void WeighChroma(int32_t* __restrict uWeights, int32_t* __restrict vWeights, ChannelRow<Channel::U> u,
                 ChannelRow<Channel::V> v, const double* distance, int pairs) {
    for (ptrdiff_t pair = 0; pair < pairs; ++pair) {
        uWeights[2 * pair] = uWeights[2 * pair + 1] = ChromaWeight(u.ChangeAt(pair), 10);
        const Change change = v.ChangeAt(pair);
        vWeights[2 * pair] = ChromaWeight(change, MeanTolerance(distance[2 * pair]) + kDriftingMeanChange);
        vWeights[2 * pair + 1] = ChromaWeight(change, MeanTolerance(distance[2 * pair + 1]) + kDriftingMeanChange);
    }
}

void WeighLuma(int32_t* __restrict weights, ChannelRow<Channel::Y> luma, const double* distance, int width,
               int noiseLevel) {
    for (ptrdiff_t x = 0; x < width; ++x) {
        weights[x] = LumaWeight(luma.ChangeAt(x), distance[x], noiseLevel);
    }
}

// An inner pixel blends its luma, its own chroma byte with its U weight and its right neighbour's with its V weight.
void BlendRow(Yuy2Pixel* __restrict row, const Yuy2Pixel* __restrict reference, RowWeights& weights, int width) {
    const int last = width - 1;
    int32_t* const luma = weights.y.data();
    int32_t* const u = weights.u.data();
    int32_t* const v = weights.v.data();
    v[0] = luma[last] = u[last] = kFullWeight;
    for (ptrdiff_t x = 1; x <= last; ++x) {
        const int chroma = Blend(row[x].chroma, reference[x].chroma, v[x - 1]);
        row[x].luma = static_cast<uint8_t>(Blend(row[x].luma, reference[x].luma, luma[x]));
        row[x].chroma = static_cast<uint8_t>(Blend(chroma, reference[x].chroma, u[x]));
    }
}

void FilterRow(TnrFrame frame, ConstTnrFrame reference, int y, const double* distance, QualityPlanes& planes,
               int noiseLevel) {
    Yuy2Pixel* const row = frame.row(y);
    const Yuy2Pixel* const before = reference.row(y);
    const auto rowOf = [y](ConstPlane means) { return means.row(y); };
    RowWeights& weights = planes.weights;
    WeighLuma(weights.y.data(), {row, before, rowOf(planes.frame.y), rowOf(planes.reference.y)}, distance, frame.width,
              noiseLevel);
    WeighChroma(weights.u.data(), weights.v.data(), {row, before, rowOf(planes.frame.u), rowOf(planes.reference.u)},
                {row, before, rowOf(planes.frame.v), rowOf(planes.reference.v)}, distance, frame.width / 2);
    BlendRow(row, before, weights, frame.width);
}

}  // namespace

void QualityPlanes::Fit(int width, int height) {
    for (LocalMeans* means : {&frame, &reference}) {
        means->y.Reset(width, height);
        means->u.Reset(width / 2, height);
        means->v.Reset(width / 2, height);
    }
    columnSums.resize(width + 2 * kWindow);
    for (std::vector<int32_t>* row : {&boxSums, &weights.y, &weights.u, &weights.v}) {
        row->resize(width);
    }
}

void New_3DNR_YUV_Quality(TnrFrame frame, TnrFrame reference, const DistanceMap& distance, QualityPlanes& planes,
                          int noiseLevel) {
    DbgPrint("TNR New_3DNR_YUV_Quality");
    FindLocalMeans(reference, planes.reference, planes);
    FindLocalMeans(frame, planes.frame, planes);
    Vectorized([=, &distance, &planes] {
        for (int y = 1; y < frame.height - 1; ++y) {
            FilterRow(frame, reference, y, distance.row(y), planes, tnr::SafeNoiseLevel(noiseLevel));
        }
    });
    std::ranges::copy(frame, reference.begin());
}

}  // namespace cvdmft
