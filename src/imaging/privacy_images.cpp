#include "imaging/privacy_images.h"

#include <algorithm>
#include <cmath>

#include "imaging/convert.h"
#include "imaging/yuy2.h"

namespace cvdmft {
namespace {

constexpr FrameSize kLargestSize{1920, 1080};
constexpr FrameSize kSizes[] = {kLargestSize, {1280, 720}, {960, 540}, {848, 480}, {640, 480},
                                {640, 360},   {424, 240},  {352, 288}, {320, 240}, {320, 180}};

constexpr int kFirstSetInterval = 40;
constexpr int kBlockWidth = 16;

constexpr float kGroundLuma = 40;
constexpr float kSymbolLuma = 200;

// The symbol fills the square from -1 to 1, whose side is this share of the picture's height. Each shape is a
// function that gives a point's distance from its outline, negative inside.
constexpr float kSymbolShare = 0.4f;

float RoundedBox(float x, float y, float halfWidth, float halfHeight, float radius) {
    const float dx = std::abs(x) - halfWidth + radius;
    const float dy = std::abs(y) - halfHeight + radius;
    const float outX = std::max(dx, 0.0f);
    const float outY = std::max(dy, 0.0f);
    return std::sqrt(outX * outX + outY * outY) + std::min(std::max(dx, dy), 0.0f) - radius;
}

float Camera(float x, float y) {
    const float body = RoundedBox(x + 0.25f, y, 0.65f, 0.52f, 0.16f);
    const float flare = 0.8f * std::abs(y) - 0.6f * (x - 0.34f);
    const float lens = std::max(RoundedBox(x - 0.7f, y, 0.21f, 0.45f, 0.02f), flare);
    return std::min(body, lens);
}

// A stroke from the upper left to the lower right, with a clear margin where it crosses the camera.
float CrossedOutCamera(float x, float y) {
    constexpr float kCos45 = 0.70710678f;
    const float stroke = RoundedBox((x + 0.14f + y) * kCos45, (x + 0.14f - y) * kCos45, 1.16f, 0.06f, 0.06f);
    return std::min(std::max(Camera(x, y), 0.08f - stroke), stroke);
}

std::vector<uint8_t> DrawYuy2(FrameSize size) {
    std::vector<uint8_t> bytes(size.Yuy2Length(), kNeutralChroma);
    for (size_t offset = 0; offset < bytes.size(); offset += 2) {
        bytes[offset] = static_cast<uint8_t>(kGroundLuma);
    }
    const Plane picture = Yuy2Bytes(Bytes(bytes), size);
    const int reach = static_cast<int>(size.height * kSymbolShare / 2);
    for (int y = -reach; y < reach; ++y) {
        for (int x = -reach; x < reach; ++x) {
            const float distance = CrossedOutCamera((x + 0.5f) / reach, (y + 0.5f) / reach) * reach;
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            picture.at((size.width / 2 + x) * 2, size.height / 2 + y) =
                static_cast<uint8_t>(kGroundLuma + (kSymbolLuma - kGroundLuma) * coverage);
        }
    }
    return bytes;
}

std::optional<PrivacyImage> DrawImage(FrameSize size, int restartInterval) {
    if (std::ranges::count(kSizes, size) == 0) {
        return std::nullopt;
    }
    // So plain a picture takes far less than two bits a pixel.
    PrivacyImage image{size, std::vector<uint8_t>(size.Pixels() / 4)};
    const ConvertOptions options{ConvertOptions::kRestartMarkers, static_cast<uint64_t>(restartInterval)};
    const ConvertResult length = YUY2ToMJPG(DrawYuy2(size), size, image.jpeg, options);
    if (!length) {
        return std::nullopt;
    }
    image.jpeg.resize(*length);
    return image;
}

}  // namespace

std::optional<PrivacyImage> GetPrivacyJpeg(FrameSize size) {
    return DrawImage(size, kFirstSetInterval);
}

std::optional<PrivacyImage> GetPrivacyJpeg2(FrameSize size) {
    return size == kLargestSize ? std::nullopt : DrawImage(size, (size.width + kBlockWidth - 1) / kBlockWidth);
}

}  // namespace cvdmft
