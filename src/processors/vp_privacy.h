#pragma once

#include "imaging/resize.h"
#include "processors/privacy_images.h"
#include "processors/stream_services.h"
#include "processors/video_processor.h"
#include "util/buffer_pool.h"

namespace cvdmft {

// Replaces the frame by the privacy picture, in the pin's output type. S_OK promises that the sample holds the
// picture, with its length, and nothing of the camera's frame; any other result drops the frame.
class VP_Privacy : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_Privacy";

    // Where the picture goes: into a new buffer of the sample, into a new sample, or over the frame. A frame without
    // room for the picture gets a new buffer in any mode.
    enum class Mode { NewBuffer = 0, NewSample = 1, InPlace = 2 };

    VP_Privacy(const GUID& set, ULONG id, IStreamServices& transform);

    // For the coming frame. Except with NewBuffer, `flags` are added to the conversion's.
    void SetMode(Mode mode, uint32_t flags);

    void OnPropertyChange(const PropertyChange& change) override;
    void ChangeMediaType(IMFMediaType* outputType) override;
    HRESULT ProcessManagedSample(CSampleManager* manager) override;
    HRESULT Process(ComPtr<IMFSample>& sample, IMFMediaType* type) override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;

private:
    // Everything that the bytes of a picture depend on.
    struct Recipe {
        FrameSize size;
        FormatCode format = FormatCode::Unknown;
        uint32_t flags = 0;
        uint32_t restartInterval = 0;
        bool mayPassImage = false;  // An image that is already what is wanted need not be encoded again.

        bool operator==(const Recipe&) const = default;
    };

    HRESULT Process_Blur(ComPtr<IMFSample>& sample, FrameSize size);
    HRESULT Process_Blur2(IMFSample& sample, FrameSize size);
    HRESULT ReplaceBuffer(IMFSample& source, IMFSample& target, FrameSize size);
    HRESULT AttachPicture(IMFSample& sample);

    bool Prepare(ConstBytes frame, FrameSize size);
    void LearnRestartMarker(ConstBytes frame, FrameSize size);
    Recipe RecipeFor(FrameSize size) const;
    std::optional<PrivacyImage> ChooseImage(FrameSize size) const;
    bool MakeFromMatchingImage(const PrivacyImage& image, const Recipe& recipe);
    bool MakeFromOtherImage(const PrivacyImage& image, const Recipe& recipe);
    bool Convert(const PrivacyImage& image, const Recipe& recipe);

    TransformState& m_state;
    const bool m_firstImageSet;
    Mode m_mode = Mode::NewBuffer;
    uint32_t m_flags = 0;
    FormatCode m_dstFormat = FormatCode::Unknown;

    std::optional<Recipe> m_prepared;  // What m_picture was made from.
    std::vector<uint8_t> m_picture;
    BufferPool m_buffers;
};

}  // namespace cvdmft
