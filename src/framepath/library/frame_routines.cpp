/*
 * Works on a single YUY2 frame at a time, either resizing it inside its own sample or checking it
 * for flicker, and keeps nothing between calls.
 */
#include "framepath/library/frame_routines.h"

#include <vector>

#include "imaging/flicker_detector.h"
#include "imaging/resize.h"
#include "processors/vp_auto_flicker.h"
#include "util/buffer_lock.h"
#include "util/media_types.h"
#include "util/result.h"

namespace cvdmft {
HRESULT ResizeSample(IMFSample& sample, IMFMediaType* sourceType, IMFMediaType* targetType) {
    const auto from = FrameSizeOf(sourceType);
    const auto to = FrameSizeOf(targetType);
    const BufferLock frame = LockFrame(sample, {"COutPin::ResizeSample"});
    if (!from || !to || !frame) {
        return S_FALSE;
    }
    // The result is built apart, because the source pixels lie in the same buffer. It is measured
    // against the buffer's whole room, not its current length, so a larger frame may fit too.
    std::vector<uint8_t> resized(to->Yuy2Length());
    if (resized.size() > frame.Room().size() || !CropResizeYUY2(frame.Data(), *from, resized, *to)) {
        return E_FAIL;
    }
    CopyBytes(resized, frame.Room());
    return S_OK;
}

// S_OK means that flicker was found and the switch was requested; the outcome of the switch itself
// is not reported.
HRESULT AutoDeflicker(ConstBytes frame, FrameSize size, IAMVideoProcAmp* camera) {
    const AutoFlickContextPtr context = AutoDetectFlickInit();
    RETURN_IF_NULL(context, E_OUTOFMEMORY);
    if (!AutoDetectFlick(*context, frame, size)) {
        DbgPrint("<DMFT> No Flicker !!\n");
        return E_FAIL;
    }
    DbgPrint("<DMFT> Flicker Detected !! Queue work item to change powerline setting\n");
    SwitchPowerLineFrequency(camera);
    return S_OK;
}

}  // namespace cvdmft
