// The simulated camera's built-in picture: a person who sways in front of an office wall. Portable.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/plane.h"
#include "util/face_box.h"

namespace cvdmft::host {

struct SceneOptions {
    double sway = 0.08;  // How far the person moves to each side in eight seconds, as a share of the width.
    int noise = 0;       // The largest luma error that the sensor adds.
    uint8_t irPerson = 150;
    uint8_t irHair = 150;
    uint8_t irBackground = 12;
};

// The same frame number always gives the same picture.
class Scene {
public:
    // The width is even.
    Scene(int width, int height, SceneOptions options = {});

    std::vector<uint8_t> Yuy2(int frame) const;
    // What the camera sees by the light of its IR emitter.
    PlaneBuffer<uint8_t> Infrared(int frame) const;
    // The truth: 255 on the person (or only on the hair), 0 elsewhere.
    PlaneBuffer<uint8_t> Mask(int frame) const;
    PlaneBuffer<uint8_t> HairMask(int frame) const;
    FaceBox Face(int frame) const;

private:
    enum class Surface : uint8_t { Room, Person, Hair };

    struct Pixel {
        uint8_t y = 0;
        uint8_t u = 0;
        uint8_t v = 0;
        Surface surface = Surface::Room;
    };

    static Pixel RoomAt(double x, double y);
    static Pixel PersonAt(double x, double y);
    static Pixel Colour(uint32_t rgb, Surface surface, double light);

    int Shift(int frame) const;
    const Pixel& At(int x, int y, int shift) const;
    PlaneBuffer<uint8_t> Paint(int frame, uint8_t room, uint8_t person, uint8_t hair) const;

    int m_width;
    int m_height;
    SceneOptions m_options;
    PlaneBuffer<Pixel> m_room;
    PlaneBuffer<Pixel> m_person;
};

}  // namespace cvdmft::host
