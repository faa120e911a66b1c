// Routines over one frame that the road does not use.
#pragma once

#include "imaging/frame.h"
#include "platform/win32.h"

namespace cvdmft {

// Crops or scales a YUY2 frame within its buffer, which must hold the result. The buffer's length stays.
HRESULT ResizeSample(IMFSample& sample, IMFMediaType* sourceType, IMFMediaType* targetType);

// Shows one YUY2 frame to a new flicker detector and, if that asks for it, switches the camera to the other
// power-line frequency. E_FAIL if it does not.
HRESULT AutoDeflicker(ConstBytes frame, FrameSize size, IAMVideoProcAmp* camera);

}  // namespace cvdmft
