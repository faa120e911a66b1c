#pragma once

#include <cstdint>

namespace cvdmft {

// The requests of the USB video class.
enum class RoiRequest : uint8_t { SetCur = 0x01, GetCur = 0x81, GetMax = 0x83 };

inline constexpr uint16_t kRoiAutoExposure = 0x1;
inline constexpr uint16_t kRoiAutoWhiteBalance = 0x4;
inline constexpr uint16_t kRoiAutoFocus = 0x8;

// A region of interest as the camera's control carries it.
struct RoiRecord {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    uint16_t autoControls = 0;

    bool operator==(const RoiRecord&) const = default;
};
static_assert(sizeof(RoiRecord) == 10);

}  // namespace cvdmft
