// How the camera and its driver answer a property request.
#pragma once

#include "host/camera.h"

namespace cvdmft::host {

// The topology: two nodes that are no units, then a node each for the third, the extended and the command unit.
inline constexpr DWORD kFirstUnitNode = 2;
inline constexpr DWORD kNodeCount = kFirstUnitNode + 3;

inline constexpr uint8_t kCoverPalm = 0x1;
inline constexpr uint8_t kCoverShutter = 0x2;

HRESULT AnswerProperty(CameraState& state, const KsRequest& request, Journal<ChipWrite>& chipWrites);

}  // namespace cvdmft::host
