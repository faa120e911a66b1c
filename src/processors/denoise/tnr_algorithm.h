// Temporal noise reduction: each frame is blended with the previous result, strongly where the two differ little
// (noise) and not at all where they differ much (motion).
#pragma once

#include <cstdint>
#include <span>

#include "processors/denoise/tnr_params.h"
#include "processors/denoise/tnr_planes.h"

namespace cvdmft {

// One denoiser serves one stream, on that stream's thread. It allocates only when the frame size changes.
class CTNRAlgorithm {
public:
    // A weighted filter gives the new frame `floor` / 256, and more by `gain` for each level of difference.
    struct WeightCurve {
        int gain;
        int floor;
    };

    // Filters a YUY2 frame in place and notes the mode it chose in `record`. Index 1 restarts the stream, and so does
    // a new size; the 16 frames after a restart pass unchanged, like those that are too large or shorter than their
    // size.
    void Run(std::span<uint8_t> frame, uint32_t height, uint32_t width, uint64_t frameIndex, int64_t interval,
             TNRTotalParams& record);

    void ReleasePools();
    // library/tnr_algorithm_further.cpp
    // The same as ReleasePools.
    void ReturnPools();

    // Each filter leaves its result in both `frame` and `reference`. A higher noise level filters less; the last three
    // do nothing at all from level 25 on.
    static void FilterWeighted(TnrFrame frame, TnrFrame reference, const DistanceMap& distance, WeightCurve curve,
                               int noiseLevel);
    static void FilterWeightedLuma(TnrFrame frame, TnrFrame reference, const DistanceMap& distance, int noiseLevel);
    static void FilterLumaFast(TnrFrame frame, TnrFrame reference, int noiseLevel);
    static void FilterBlock2x2(TnrFrame frame, TnrFrame reference, int noiseLevel);

private:
    static constexpr uint32_t kPreparationLimit = 15;

    bool memory_allocate(int height, int width);
    void memory_return();
    bool AdoptSize(int height, int width);
    bool FitPools(int height, int width);
    void BuildDistanceMap(int height, int width, int outerRadius, int innerRadius, double maximum, double minimum);
    void Filter(TnrFrame frame, TNRTotalParams& record);

    bool m_disabled = false;  // For good, once memory has run out.
    uint32_t m_poolCount = 0;
    int m_poolWidth = 0;
    int m_poolHeight = 0;
    uint32_t m_frameCounter = 0;
    PlaneBuffer<Yuy2Pixel> m_reference;
    DistanceMap m_distance;
    QualityPlanes m_quality;
};

// The filter for small frames, which tells noise from motion by 31 x 31 local means and the details left over.
void New_3DNR_YUV_Quality(TnrFrame frame, TnrFrame reference, const DistanceMap& distance, QualityPlanes& planes,
                          int noiseLevel);

}  // namespace cvdmft
