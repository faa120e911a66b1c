/*
 * Supplies the frames of a capture, either from input files or from a scene drawn by frame number.
 * The constructor fills exactly one of m_scene and m_input, so Colour can use m_input unchecked
 * once m_scene is ruled out. Files are read in sequence, whatever number is asked for.
 */
#include "host/cli/footage.h"

namespace cvdmft::host {

Footage::Footage(const Options& options, const Camera& camera, VideoType type)
    : m_camera(camera), m_type(type), m_face(options.face) {
    if (options.inputs.empty()) {
        m_scene.emplace(type.size.width, type.size.height);
    } else {
        m_input.emplace(options.inputs, FrameLength(type));
    }
    if (!options.irInput.empty()) {
        // One byte a pixel, because this input carries luma only.
        m_irInput.emplace(std::vector{options.irInput}, type.size.Pixels());
    }
}

std::optional<Frame> Footage::Infrared(int number) {
    std::optional<ByteString> luma;
    if (m_irInput) {
        // A file of infrared frames is sent whatever the segmentation; the scene's are sent only
        // while the chip has it on, which is looked up anew for each frame.
        luma = m_irInput->Next();
    } else if (m_scene && m_camera.State().chip.segmentation.value_or(0) != 0) {
        luma = m_scene->Infrared(number).samples();
    }
    return luma ? std::optional(InfraredFrame(std::move(*luma), m_type)) : std::nullopt;
}

std::optional<Frame> Footage::Colour(int number) {
    Frame frame{m_type};
    if (m_scene) {
        frame = OfScene(number);
    } else if (auto bytes = m_input->Next()) {
        frame.bytes = std::move(*bytes);
    } else {
        return std::nullopt;
    }
    if (m_face) {
        frame.faces = {*m_face};
    }
    return frame;
}

Frame Footage::OfScene(int number) const {
    if (!m_camera.Model().isSensorCamera) {
        return ColourFrame(*m_scene, number, m_type);
    }
    Frame frame = InfraredFrame(m_scene->Infrared(number).samples(), m_type);
    frame.illumination = 0;
    return frame;
}

}  // namespace cvdmft::host
