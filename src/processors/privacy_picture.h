#pragma once

#include <optional>
#include <vector>

#include "device/transform_state.h"
#include "imaging/privacy_images.h"
#include "imaging/resize.h"

namespace cvdmft {

// A privacy image in the size and format of one stream. As MJPG it has the restart interval of the camera's own
// frames, so that the application's decoder sees one consistent stream.
class PrivacyPicture {
public:
    struct Request {
        FrameFormat format;
        uint32_t flags = 0;         // Added to those of the conversion.
        bool mayPassImage = false;  // An image that already is what is wanted need not be encoded again.

        bool operator==(const Request&) const = default;
    };

    PrivacyPicture(JpegMarkerState& cameraMarkers, bool firstImageSet)
        : m_camera(cameraMarkers), m_firstImageSet(firstImageSet) {}

    // Makes the picture that stands in for `frame`, unless it is the same as last time. A failure is traced, and
    // remembered until the request changes.
    bool Prepare(ConstBytes frame, const Request& request);

    // Valid after a Prepare that succeeded.
    ConstBytes Data() const { return m_bytes; }

private:
    // Everything that the picture depends on.
    struct Recipe : Request {
        uint32_t markerFlag = JpegMarkerState::kNotLearnt;
        uint32_t interval = 0;

        bool operator==(const Recipe&) const = default;
    };

    void LearnRestartMarker(ConstBytes frame, FrameFormat output);
    std::optional<PrivacyImage> ChooseImage(FrameSize size) const;
    bool Make(const Recipe& recipe);
    bool MakeFromMatchingImage(const PrivacyImage& image, const Recipe& recipe);
    bool MakeFromOtherImage(const PrivacyImage& image, const Recipe& recipe);
    bool Convert(const PrivacyImage& image, const Recipe& recipe);

    JpegMarkerState& m_camera;
    const bool m_firstImageSet;
    // What was attempted last, and whether m_bytes holds it. A picture that cannot be made for a type is not
    // attempted again for each of its frames, which stay dropped.
    std::optional<Recipe> m_recipe;
    bool m_made = false;
    std::vector<uint8_t> m_bytes;
};

}  // namespace cvdmft
