#include "framepath/library/frame_routines.h"

#include <algorithm>
#include <vector>

#include "imaging/flicker_detector.h"
#include "imaging/resize.h"
#include "util/buffer_lock.h"
#include "util/media_types.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr long kPowerLineOff = 0;
constexpr long kPowerLine50Hz = 1;
constexpr long kPowerLine60Hz = 2;

long OtherPowerLine(long setting) {
    if (setting == kPowerLineOff || setting == kPowerLine50Hz) {
        return kPowerLine60Hz;
    }
    return setting == kPowerLine60Hz ? kPowerLine50Hz : setting;
}

}  // namespace

HRESULT ResizeSample(IMFSample& sample, IMFMediaType* sourceType, IMFMediaType* targetType) {
    const auto from = FrameSizeOf(sourceType);
    const auto to = FrameSizeOf(targetType);
    const BufferLock frame = LockFrame(sample, {"COutPin::ResizeSample"});
    if (!from || !to || !frame) {
        return S_FALSE;
    }
    std::vector<uint8_t> resized(to->Yuy2Length());
    if (resized.size() > frame.Room().size() || !CropResizeYUY2(frame.Data(), *from, resized, *to)) {
        return E_FAIL;
    }
    std::ranges::copy(resized, frame.Room().begin());
    return S_OK;
}

HRESULT AutoDeflicker(ConstBytes frame, FrameSize size, IAMVideoProcAmp* camera) {
    const AutoFlickContextPtr context = AutoDetectFlickInit();
    RETURN_IF_NULL(context, E_OUTOFMEMORY);
    if (!AutoDetectFlick(*context, frame, size)) {
        DbgPrint("<DMFT> No Flicker !!\n");
        return E_FAIL;
    }
    DbgPrint("<DMFT> Flicker Detected !! Queue work item to change powerline setting\n");
    RETURN_IF_NULL(camera, E_POINTER);
    long setting = 0;
    long flags = 0;
    RETURN_IF_FAILED(camera->Get(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, &setting, &flags));
    return camera->Set(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, OtherPowerLine(setting), flags);
}

}  // namespace cvdmft
