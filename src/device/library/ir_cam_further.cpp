// Members of the chip that nothing in the transform uses at present.
#include "device/ir_cam.h"

namespace cvdmft {
namespace {

// A channel without a unit fails before it takes its lock, so one lock serves every chip without a camera.
CriticalSection g_noCameraLock;

}  // namespace

CCvdIRCam::CCvdIRCam() : m_channel(nullptr, g_noCameraLock) {}

uint32_t CCvdIRCam::ReservedCount() const {
    return 1;
}

bool CCvdIRCam::ReservedFlagA() const {
    return false;
}

bool CCvdIRCam::ReservedFlagB() const {
    return false;
}

uint32_t CCvdIRCam::ReservedValueA() const {
    return 0;
}

uint32_t CCvdIRCam::ReservedValueB() const {
    return 0;
}

}  // namespace cvdmft
