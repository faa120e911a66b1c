// What the camera says about a frame besides its pixels. The metadata comes from the device: no size in it is trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/win32.h"

namespace cvdmft {

// The IR flag of a frame that the camera sends for depth rather than for show. 0 is unlit; any other value is lit.
inline constexpr uint32_t kIrFrameFlag = 2;

struct FrameIllumination {
    uint32_t flags = 0;
    uint32_t reserved = 0;

    bool operator==(const FrameIllumination&) const = default;
};

// How much the trace says about the walk over the items: nothing, its start and a miss, or also each item passed.
enum class MetadataTrace { Brief, Headers, EveryItem };

// Stops at an item that is smaller than its header or reaches past the end, unless it is the illumination item:
// that one gives its Flags whenever the buffer holds them.
std::optional<FrameIllumination> FindIlluminationItem(std::span<const uint8_t> items, MetadataTrace trace);

// Fails if the sample has no raw metadata or it cannot be locked. Without the item, `illumination` is zero.
HRESULT ReadFrameIllumination(IMFSample& sample, FrameIllumination& illumination, MetadataTrace trace);

// Only the IR flag, from a sample or from its capture metadata.
HRESULT GetFrameIlluminationFromSample(IMFSample& sample, uint32_t& flags);
HRESULT GetFrameIlluminationFromMetadata(IMFAttributes* metadata, uint32_t& flags);

// For a frame that is not to be seen: takes off the places of its faces and a photo's thumbnail.
void RemovePictureMetadata(IMFSample& sample);

}  // namespace cvdmft
