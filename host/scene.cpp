#include "host/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace cvdmft::host {
namespace {

// Shapes are laid out in units of the frame's height, with x counted from the middle.
struct Ellipse {
    double x;
    double y;
    double halfWidth;
    double halfHeight;

    bool Contains(double px, double py) const { return std::hypot((px - x) / halfWidth, (py - y) / halfHeight) <= 1; }
};

struct Box {
    double left;
    double top;
    double right;
    double bottom;

    bool Contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

constexpr Ellipse kFace{0, 0.42, 0.135, 0.17};
constexpr Ellipse kHair{0, 0.36, 0.155, 0.18};
constexpr Ellipse kEye{0.052, 0.39, 0.02, 0.011};
constexpr Ellipse kMouth{0, 0.51, 0.042, 0.011};
constexpr Ellipse kShoulders{0, 1.02, 0.43, 0.39};
constexpr Box kNeck{-0.06, 0.5, 0.06, 0.68};
constexpr Box kBadge{0.12, 0.78, 0.22, 0.83};
constexpr double kFringe = 0.31;

constexpr Box kWindow{-0.82, 0.08, -0.3, 0.56};
constexpr Box kShelves{0.3, 0.12, 0.84, 0.78};
constexpr double kDeskTop = 0.86;

constexpr int kSwayFrames = 240;

bool Stripe(double position, double period, double share) {
    return position / period - std::floor(position / period) < share;
}

}  // namespace

Scene::Scene(int width, int height, SceneOptions options)
    : m_width(width), m_height(height), m_options(options), m_room(width, height), m_person(width, height) {
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const double x = (column + 0.5 - width / 2.0) / height;
            const double y = (row + 0.5) / height;
            m_room.at(column, row) = RoomAt(x, y);
            m_person.at(column, row) = PersonAt(x, y);
        }
    }
}

std::vector<uint8_t> Scene::Yuy2(int frame) const {
    std::minstd_rand random(static_cast<unsigned>(frame) * 7919 + 1);
    const auto withNoise = [&](int luma) {
        const int error = static_cast<int>(random() % static_cast<unsigned>(2 * m_options.noise + 1)) - m_options.noise;
        return static_cast<uint8_t>(std::clamp(luma + error, 0, 255));
    };

    const int shift = Shift(frame);
    std::vector<uint8_t> bytes(m_room.view().size() * 2);
    uint8_t* out = bytes.data();
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const Pixel& pixel = At(x, y, shift);
            *out++ = m_options.noise == 0 ? pixel.y : withNoise(pixel.y);
            *out++ = x % 2 == 0 ? pixel.u : pixel.v;
        }
    }
    return bytes;
}

PlaneBuffer<uint8_t> Scene::Infrared(int frame) const {
    return Paint(frame, m_options.irBackground, m_options.irPerson, m_options.irHair);
}

PlaneBuffer<uint8_t> Scene::Mask(int frame) const {
    return Paint(frame, 0, 255, 255);
}

PlaneBuffer<uint8_t> Scene::HairMask(int frame) const {
    return Paint(frame, 0, 0, 255);
}

FaceBox Scene::Face(int frame) const {
    const auto pixels = [this](double units) { return static_cast<int32_t>(units * m_height); };
    const int middle = m_width / 2 + Shift(frame);
    return {middle - pixels(kFace.halfWidth), pixels(kFringe), middle + pixels(kFace.halfWidth),
            pixels(kFace.y + kFace.halfHeight)};
}

Scene::Pixel Scene::RoomAt(double x, double y) {
    constexpr uint32_t kBooks[] = {0x2F5D8A, 0x3C8D5A, 0xD8C14A, 0x7B4B94, 0xE8E8E8, 0x1F3A4D, 0x48A9B5};
    uint32_t rgb = Stripe(x, 0.04, 0.2) ? 0x9FB0B8 : 0xB9C7CC;
    if (y >= kDeskTop) {
        rgb = Stripe(y + 0.05 * x, 0.02, 0.3) ? 0x4C5560 : 0x5E6873;
    } else if (kWindow.Contains(x, y)) {
        rgb = Stripe(x, 0.26, 0.06) || Stripe(y, 0.04, 0.3) ? 0xF2F4F5 : y > 0.4 + 0.1 * x ? 0x5C9E62 : 0x86BDEB;
    } else if (kShelves.Contains(x, y)) {
        const auto book = static_cast<size_t>(x / 0.03) + 3 * static_cast<size_t>((y - kShelves.top) / 0.22);
        const bool onBook = !Stripe(y - kShelves.top, 0.22, 0.2 + 0.05 * static_cast<double>(book % 3));
        rgb = onBook ? kBooks[book % std::size(kBooks)] : 0x39424A;
    }
    return Colour(rgb, Surface::Room, 1 - 0.12 * y);
}

Scene::Pixel Scene::PersonAt(double x, double y) {
    const double light = 1 - 0.5 * std::abs(x + 0.03);
    if (kFace.Contains(x, y) && y >= kFringe) {
        const uint32_t rgb = kEye.Contains(std::abs(x), y) ? 0x30262A : kMouth.Contains(x, y) ? 0xB0625C : 0xDBA888;
        return Colour(rgb, Surface::Person, light);
    }
    if (kHair.Contains(x, y)) {
        // Black: the blur takes brown hair for skin, and then learns the wall as the hair's colour.
        return Colour(Stripe(x + 0.3 * y, 0.012, 0.5) ? 0x343234 : 0x242326, Surface::Hair, light);
    }
    if (kNeck.Contains(x, y)) {
        return Colour(0xC8967A, Surface::Person, light);
    }
    if (kShoulders.Contains(x, y)) {
        const uint32_t rgb = kBadge.Contains(x, y) ? 0xF0F0F0 : Stripe(y, 0.03, 0.25) ? 0x5A7FC0 : 0x2B4A8B;
        return Colour(rgb, Surface::Person, light);
    }
    return {};
}

// Limited-range BT.601.
Scene::Pixel Scene::Colour(uint32_t rgb, Surface surface, double light) {
    const double r = light * (rgb >> 16) / 255;
    const double g = light * (rgb >> 8 & 0xFF) / 255;
    const double b = light * (rgb & 0xFF) / 255;
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    const auto byte = [](double value) { return static_cast<uint8_t>(std::lround(value)); };
    return {byte(16 + 219 * luma), byte(128 + 224 * (b - luma) / 1.772), byte(128 + 224 * (r - luma) / 1.402), surface};
}

int Scene::Shift(int frame) const {
    return static_cast<int>(
        std::lround(m_options.sway * m_width * std::sin(2 * std::numbers::pi * frame / kSwayFrames)));
}

const Scene::Pixel& Scene::At(int x, int y, int shift) const {
    const bool onPerson = m_person.view().contains(x - shift, y) && m_person.at(x - shift, y).surface != Surface::Room;
    return onPerson ? m_person.at(x - shift, y) : m_room.at(x, y);
}

PlaneBuffer<uint8_t> Scene::Paint(int frame, uint8_t room, uint8_t person, uint8_t hair) const {
    const uint8_t values[] = {room, person, hair};
    const int shift = Shift(frame);
    PlaneBuffer<uint8_t> plane(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            plane.at(x, y) = values[static_cast<size_t>(At(x, y, shift).surface)];
        }
    }
    return plane;
}

}  // namespace cvdmft::host
