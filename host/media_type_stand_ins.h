#pragma once

#include "platform/win32.h"

namespace cvdmft::host {

// Lets a video type become an AM_MEDIA_TYPE and come back with its frame rate.
void InstallMediaTypeStandIns(HMODULE module);

}  // namespace cvdmft::host
