// The system's colour converter and video processor. Both convert between YUY2, NV12 and RGB24 at one size, into
// the caller's sample. Calls go through g_systemCalls.
#pragma once

#include "util/com_ptr.h"

namespace cvdmft::host {

void InstallConverterStandIns(HMODULE module);

// The one that was created last. Only the thread that creates them may ask.
IMFTransform& LastConverter();

}  // namespace cvdmft::host
