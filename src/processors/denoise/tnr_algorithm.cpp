/*
 * Runs the denoiser for one stream: it checks a frame, fits the buffers to its size, lets the
 * first frames after a restart pass, and then hands the frame to one filter. Width, tuning and
 * frame rates decide which filter that is. The reference frame, the distance map and the quality
 * planes last from frame to frame. `AdoptSize` must succeed before `Filter` runs, because the
 * filters rely on buffers of the frame's size.
 */
#include "processors/denoise/tnr_algorithm.h"

#include <new>

#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr uint32_t kMaxWidth = 2600;
constexpr uint32_t kMaxHeight = 2000;
constexpr int kMaxQualityWidth = 700;
constexpr int kMaxHdWidth = 1300;
// Narrower frames always get the best mode; wider ones get the cheaper filter of each mode.
constexpr int kModeWidth = 2000;

constexpr double kEdgeWeight = 3.0;
constexpr double kCentreWeight = 1.0;

enum Mode { kAutomatic = 0, kSpeed = 1, kBalanced = 2, kBest = 3 };

enum class FilterKind { Quality, Weighted, WeightedLuma, Block2x2 };

// `kind` decides what runs, while `mode` is only reported back in the record. `curve` matters to
// `Weighted` alone; the other kinds are not given it.
struct FilterChoice {
    Mode mode;
    int noiseLevel;
    FilterKind kind;
    CTNRAlgorithm::WeightCurve curve = {};
};

constexpr CTNRAlgorithm::WeightCurve kHdCurve = {3, 40};
constexpr CTNRAlgorithm::WeightCurve kFullHdCurve = {3, 45};
constexpr CTNRAlgorithm::WeightCurve kWideCurve = {2, 30};
constexpr CTNRAlgorithm::WeightCurve kWideBestCurve = {2, 15};

FilterChoice ChooseBest(int width, const TNRInitParam& tuning) {
    const int level = tuning.Noise_Level_Adj_8fps;
    if (width <= kMaxQualityWidth) {
        return {kBest, level, FilterKind::Quality};
    }
    // Width 1280 gets the curve {3, 40}, 1920 gets {3, 45} and 2560 gets {2, 15}. A lower floor
    // gives the new frame less weight, so it is filtered more strongly.
    const auto curve = width <= kMaxHdWidth ? kHdCurve : width <= kModeWidth ? kFullHdCurve : kWideBestCurve;
    return {kBest, level, FilterKind::Weighted, curve};
}

FilterChoice ChooseSpeed(int width, const TNRInitParam& tuning) {
    return {kSpeed, tuning.Noise_Level_Adj_30fps, width > kModeWidth ? FilterKind::Block2x2 : FilterKind::WeightedLuma};
}

FilterChoice ChooseByFrameRate(int width, const TNRInitParam& tuning, const TNRRTParams_S& runtime) {
    const bool wide = width > kModeWidth;
    // When more than 15 fps are requested of a wide frame, the fixed 16 replaces the tuned
    // threshold. With a tuned 20 and 18 fps measured, the frame then gets the speed filter; at a
    // request of 15 it goes on to the next test.
    const int speedThreshold = wide && runtime.reqFPS > 15 ? 16 : tuning.TNR_speed_fps_thresh;
    if (runtime.runtimeFPS > speedThreshold) {
        return ChooseSpeed(width, tuning);
    }
    if (runtime.runtimeFPS > tuning.TNR_quality_fps_thresh) {
        return wide ? FilterChoice{kBalanced, tuning.Noise_Level_Adj_15fps, FilterKind::Block2x2}
                    : FilterChoice{kSpeed, tuning.Noise_Level_Adj_15fps, FilterKind::Weighted, kFullHdCurve};
    }
    return {wide ? kBest : kBalanced, tuning.Noise_Level_Adj_8fps, FilterKind::Weighted,
            wide ? kWideCurve : kFullHdCurve};
}

FilterChoice ChooseFilter(int width, const TNRInitParam& tuning, const TNRRTParams_S& runtime) {
    // Below width 2000 the tuned mode is ignored. Exactly 2000 follows the mode but does not count
    // as wide, as the other tests ask for more than 2000. The mode comes from applications, so an
    // unknown value such as 7 ends in the default branch.
    switch (width < kModeWidth ? int32_t{kBest} : tuning.TNRMode) {
    case kAutomatic:
        return ChooseByFrameRate(width, tuning, runtime);
    case kSpeed:
        return ChooseSpeed(width, tuning);
    case kBalanced:
        return {kBalanced, tuning.Noise_Level_Adj_15fps, FilterKind::Weighted,
                width > kModeWidth ? kWideCurve : kFullHdCurve};
    default:
        return ChooseBest(width, tuning);
    }
}

}  // namespace

void CTNRAlgorithm::Run(std::span<uint8_t> frame, uint32_t height, uint32_t width, uint64_t frameIndex,
                        int64_t /*interval*/, TNRTotalParams& record) {
    DbgPrint("TNR ENtry");
    // The limits are tested while the sizes are still unsigned, so the casts to int below cannot
    // overflow.
    if (width > kMaxWidth || height > kMaxHeight || m_disabled) {
        return;
    }
    if (frameIndex == 1) {
        m_frameCounter = 0;
        return;
    }
    const TnrFrame pixels{reinterpret_cast<Yuy2Pixel*>(frame.data()), static_cast<int>(width),
                          static_cast<int>(height)};
    // A 640 x 480 frame needs 614400 bytes. A longer buffer is accepted and its tail left alone.
    if (pixels.empty() || frame.size() < pixels.size() * sizeof(Yuy2Pixel)) {
        return;
    }
    if (!AdoptSize(pixels.height, pixels.width)) {
        m_disabled = true;
        ReleasePools();
    } else if (m_frameCounter <= kPreparationLimit) {
        // The counter runs from 0 to 15 while frames pass, so the seventeenth is the first to be
        // filtered. After a change of size, the frame that brought the new size is already the
        // first of the 16.
        ++m_frameCounter;
    } else {
        Filter(pixels, record);
    }
}

void CTNRAlgorithm::ReleasePools() {
    // The count is unsigned and would wrap below zero, so this test is what makes a repeated
    // release harmless.
    if (m_poolCount != 0) {
        memory_return();
    }
}

bool CTNRAlgorithm::memory_allocate(int height, int width) {
    const TraceScope trace("CTNRAlgorithm::memory_allocate");
    // Counted before the buffers are fitted, so that after a failure `ReleasePools` still frees
    // whatever was obtained.
    ++m_poolCount;
    DbgPrint("<DMFT> memory_allocate InitialIndex: %d \n", m_poolCount);
    m_poolWidth = width;
    m_poolHeight = height;
    return FitPools(height, width);
}

void CTNRAlgorithm::memory_return() {
    const TraceScope trace("CTNRAlgorithm::memory_return");
    --m_poolCount;
    DbgPrint("<DMFT> memory_return InitialIndex: %d \n", m_poolCount);
    m_reference = {};
    m_distance = {};
    m_quality = {};
}

bool CTNRAlgorithm::AdoptSize(int height, int width) {
    const TnrFrame reference = m_reference;
    // The reference's own size tells which size is in force. `Run` has already turned away empty
    // frames, so an empty reference cannot match and the first frame leads to an allocation.
    if (width == reference.width && height == reference.height) {
        return true;
    }
    m_frameCounter = 0;
    // Growth in either direction frees the old buffers before larger ones are requested. A size
    // within the last allocation is fitted without a release.
    if (width > m_poolWidth || height > m_poolHeight) {
        ReleasePools();
    }
    return m_poolCount == 0 ? memory_allocate(height, width) : FitPools(height, width);
}

bool CTNRAlgorithm::FitPools(int height, int width) {
    try {
        m_reference.Reset(width, height);
        BuildDistanceMap(height, width, width / 2, height / 2, kEdgeWeight, kCentreWeight);
        // Must use the same limit as `ChooseBest`, which picks the quality filter, the one user of
        // these planes, up to this width.
        if (width <= kMaxQualityWidth) {
            m_quality.Fit(width, height);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The weight rises from `minimum` inside the inner radius to `maximum` outside the outer one,
// linearly in the squared distance. At 640 x 480 the squares are 57600 and 102400, so a squared
// distance of 80000 gives 0.5 * 2 + 1 = 2. In a portrait frame the inner radius is the larger, and
// the weight jumps from 1 to 3 without a ramp.
void CTNRAlgorithm::BuildDistanceMap(int height, int width, int outerRadius, int innerRadius, double maximum,
                                     double minimum) {
    const double outer = outerRadius * outerRadius;
    const double inner = outerRadius == innerRadius ? outer - 1 : innerRadius * innerRadius;
    m_distance.centreRow = height / 2;
    // Rows equally far above and below the centre have equal weights, so one half is stored, by
    // distance from `centreRow`. For 480 rows that makes 241.
    m_distance.weights.Reset(width, height / 2 + 1);
    for (int dy = 0; dy <= height / 2; ++dy) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const double squared = dx * dx + dy * dy;
            m_distance.weights.at(x, dy) = squared < inner ? minimum
                                           : squared >= outer
                                               ? maximum
                                               : (squared - inner) / (outer - inner) * (maximum - minimum) + minimum;
        }
    }
}

void CTNRAlgorithm::Filter(TnrFrame frame, TNRTotalParams& record) {
    DbgPrint("TNR ENtry1");
    TNRInitParam tuning;
    CopyTnrParams(tuning, record);
    const FilterChoice choice = ChooseFilter(frame.width, tuning, record.settings.runtime);
    // Frames that `Run` lets pass do not get here and leave the previous mode in the record.
    record.settings.chosenMode = choice.mode;
    switch (choice.kind) {
    case FilterKind::Quality:
        return New_3DNR_YUV_Quality(frame, m_reference, m_distance, m_quality, choice.noiseLevel);
    case FilterKind::Weighted:
        return FilterWeighted(frame, m_reference, m_distance, choice.curve, choice.noiseLevel);
    case FilterKind::WeightedLuma:
        return FilterWeightedLuma(frame, m_reference, m_distance, choice.noiseLevel);
    case FilterKind::Block2x2:
        return FilterBlock2x2(frame, m_reference, choice.noiseLevel);
    }
}

}  // namespace cvdmft
