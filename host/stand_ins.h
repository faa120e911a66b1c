// What Windows has and Wine lacks. The settings are process-wide, and any thread may use them.
#pragma once

#include <vector>

#include "platform/win32.h"
#include "util/face_box.h"
#include "util/frame_size.h"

namespace cvdmft::host {

// Makes `module` call the stand-ins, and puts all their settings back to the defaults.
void InstallStandIns(HMODULE module);

// At first the PC runs on mains power and is of build 19045.
void SetBattery(bool onMains, BYTE percent);
void SetWindowsBuild(DWORD build);

// The faces before the camera, in the pixels of a frame of `size`. The frame server sets it for each colour frame.
struct View {
    FrameSize size{};
    std::vector<FaceBox> faces{};
};
void SetView(View view);
View CurrentView();

}  // namespace cvdmft::host
