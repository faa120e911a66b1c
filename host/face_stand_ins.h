// The Windows Runtime's face detector, bitmap and data writer. The detector reports the faces of CurrentView,
// scaled to the bitmap that it is given. The settings are process-wide, and any thread may use them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"
#include "util/frame_size.h"

namespace cvdmft::host {

// Lets `module` activate the classes, and puts the settings and the record back to the start.
void InstallFaceStandIns(HMODULE module);

enum class DetectorMode {
    Working,
    Missing,  // Its class cannot be activated.
    Failing,  // Every search ends in an error.
    Busy,     // No search ends until another mode is set.
};
void SetDetectorMode(DetectorMode mode);

// The bitmap of one search.
struct FaceSearch {
    FrameSize size;
    std::vector<uint8_t> luma;
};

FaceSearch LatestFaceSearch();
int FaceSearches();
int CancelledFaceSearches();
int LiveRuntimeObjects();

}  // namespace cvdmft::host
