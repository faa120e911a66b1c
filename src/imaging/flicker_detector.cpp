#include "imaging/flicker_detector.h"

#include <algorithm>
#include <array>
#include <complex>
#include <new>
#include <numeric>
#include <unsupported/Eigen/FFT>

#include "imaging/vectorize.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr int kMaxFrameSide = 5000;

// Rows beyond the transform's length are not looked at.
constexpr int kTransformLength = 1024;
constexpr int kBinCount = kTransformLength / 2;
// Bands of flicker fall into the bins 1 to 16, and are weighed against the bins 1 to 127.
constexpr int kLastBandBin = 16;
constexpr int kLastWeighedBin = 127;

// The frames of a run. Until the reference frame the camera settles under the setting on trial.
constexpr int kFirstFrame = 1;
constexpr int kReferenceFrame = 41;
constexpr int kLastTrialFrame = 65;
constexpr int kLastFrame = 90;

// What the trace reports as the memory of a context: a fixed part, and the transform's tables.
constexpr int kNominalContextSize = 37'072;
constexpr int kTransformTablesSize = (kBinCount + kBinCount / 2) * sizeof(std::complex<float>);

using RowProfile = std::array<double, kTransformLength>;

}  // namespace

struct AutoFlickContext {
    Eigen::FFT<float> transform{{}, Eigen::FFT<float>::HalfSpectrum};
    // The transform's input, and then the magnitudes of its output.
    std::array<float, kTransformLength> work{};
    std::array<std::complex<float>, kBinCount + 1> spectrum{};
    RowProfile rowMean{};
    RowProfile previousRowMean{};
    int frameCount = 0;
    int sumFirst = 0;
    int sumSecond = 0;
    bool finished = false;
};

namespace {

void MeasureRows(ConstPlane frame, std::span<double> means) {
    Vectorized([=] {
        for (size_t y = 0; y < means.size(); ++y) {
            const uint8_t* row = frame.row(static_cast<int>(y));
            const int width = frame.width / 2;
            uint32_t sum = 0;
            for (int x = 0; x < width; ++x) {
                sum += LoadWord<uint16_t>(row + x * 2) & 0xFF;
            }
            means[y] = static_cast<double>(sum) / width;
        }
    });
}

void Transform(AutoFlickContext& context) {
    context.transform.fwd(context.spectrum.data(), context.work.data(), kTransformLength);
}

// How much of the change in the rows' brightness, above its noise floor, comes in broad bands.
int BandingPercent(AutoFlickContext& context, int rows) {
    auto& work = context.work;
    for (int y = 0; y < kTransformLength; ++y) {
        work[y] = y < rows ? static_cast<float>(context.rowMean[y] - context.previousRowMean[y]) : 0.0f;
    }
    Transform(context);
    for (int bin = 0; bin < kBinCount; ++bin) {
        work[bin] = std::sqrt(std::norm(context.spectrum[bin]));
    }
    const float floor = std::accumulate(work.begin(), work.begin() + kBinCount, 0.0f) / kBinCount;
    const auto sumUpTo = [&](int lastBin) {
        return std::accumulate(work.begin() + 1, work.begin() + lastBin + 1, 0.0f,
                               [=](float sum, float magnitude) { return sum + std::max(0.0f, magnitude - floor); });
    };
    const float total = sumUpTo(kLastWeighedBin);
    return total > 0 ? static_cast<int>(sumUpTo(kLastBandBin) * 100 / total) : 0;
}

void Measure(AutoFlickContext& context, ConstPlane frame) {
    const int rows = std::min(frame.height, kTransformLength);
    MeasureRows(frame, std::span(context.rowMean).first(rows));
    if (context.frameCount > kReferenceFrame) {
        (context.frameCount <= kLastTrialFrame ? context.sumFirst : context.sumSecond) += BandingPercent(context, rows);
    }
    context.previousRowMean = context.rowMean;
}

}  // namespace

void AutoDetectFlickFree::operator()(AutoFlickContext* context) const {
    delete context;
}

AutoFlickContextPtr AutoDetectFlickInit() try {
    AutoFlickContextPtr context(new AutoFlickContext);
    // The first transform builds its tables, so that no frame has to.
    Transform(*context);
    DbgPrint("<DMFT> AutoDetectFlick context size is %d.\n", kNominalContextSize + kTransformTablesSize);
    return context;
} catch (const std::bad_alloc&) {
    DbgPrint("<DMFT> Allocate fftSpecBuf failed, fftSpecSize=%d\n", kTransformTablesSize);
    return nullptr;
}

bool AutoDetectFlick(AutoFlickContext& context, ConstBytes frame, FrameSize size) {
    if (!size.IsValid() || std::max(size.width, size.height) > kMaxFrameSide || frame.size() != size.Yuy2Length()) {
        DbgPrint("<DMFT> Bad parameter in defilcker, width = %d, hight = %d, dataLength = %d\n", size.width,
                 size.height, static_cast<int>(frame.size()));
        context.finished = true;
        return false;
    }
    if (context.frameCount == kLastFrame) {
        return false;
    }
    if (++context.frameCount >= kReferenceFrame) {
        Measure(context, Yuy2Bytes(frame, size));
    }
    if (context.frameCount == kLastFrame) {
        context.finished = true;
        return context.sumFirst < context.sumSecond;
    }
    return context.frameCount == kFirstFrame || context.frameCount == kLastTrialFrame;
}

bool IsFlickRunFinished(const AutoFlickContext& context) {
    return context.finished;
}

}  // namespace cvdmft
