#pragma once

#include <memory>
#include <vector>

#include "processors/stream_services.h"
#include "processors/video_processor.h"

namespace cvdmft {

class CBlurAlgorithm;

// Blurs the background, and takes the IR frames that the camera sends for that out of the colour stream.
class VP_Blur : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_Blur";

    VP_Blur(const GUID& set, ULONG id, IStreamServices& transform);
    ~VP_Blur() override;

    // Null if there was no memory for it. Any thread may use it.
    CBlurAlgorithm* Algorithm() const { return m_algorithm.get(); }

    void OnPropertyChange(const PropertyChange& change) override;
    void ChangeMediaType(IMFMediaType* outputType) override;
    // Switches blur off when the battery runs low. Each question counts towards the end of the IR frames' removal.
    bool GetEnableProcess() override;
    HRESULT ProcessManagedSample(CSampleManager* manager) override;
    HRESULT Process(ComPtr<IMFSample>& sample, IMFMediaType* type) override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;
    HRESULT Process(Bytes frame, FrameSize size, Bytes scratch) override;

private:
    // The camera goes on sending IR frames for a while after blur is switched off.
    static constexpr int kDropCountdown = 120;

    void TraceSampleProcess() const override;
    HRESULT GetMetadataFlag(IMFSample& sample);
    void ChangeBlurState(bool on);
    HRESULT SetCameraSegmentation(bool on) const;
    bool Blur(Bytes frame, FrameSize size);

    TransformState& m_state;
    std::unique_ptr<CBlurAlgorithm> m_algorithm;
    FrameIllumination m_illumination;  // Of the current frame, like m_faces.
    std::vector<FaceBox> m_faces;
    bool m_fastEnough = false;
    int m_dropCountdown = kDropCountdown;
};

}  // namespace cvdmft
