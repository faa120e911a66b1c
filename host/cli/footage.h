#pragma once

#include <optional>

#include "host/camera.h"
#include "host/cli/frame_files.h"
#include "host/cli/options.h"

namespace cvdmft::host {

// What the camera shows during a capture: the input files, or else the built-in scene.
class Footage {
public:
    Footage(const Options& options, const Camera& camera, VideoType type);

    // The IR frame that goes before this colour frame, if the camera sends one.
    std::optional<Frame> Infrared(int number);
    // Nothing at the end of the input.
    std::optional<Frame> Colour(int number);

private:
    Frame OfScene(int number) const;

    const Camera& m_camera;
    VideoType m_type;
    std::optional<FaceBox> m_face;
    std::optional<Scene> m_scene;
    std::optional<FrameReader> m_input;
    std::optional<FrameReader> m_irInput;
};

}  // namespace cvdmft::host
