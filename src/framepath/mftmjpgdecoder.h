#pragma once

#include <functional>

#include "util/com_object.h"

namespace cvdmft {

// Hosts the system's MJPEG decoder for one input type of one output pin.
class MftMjpgDecoder : public ComObject<IUnknown> {
public:
    // Runs on a work-queue thread, outside the decoder's lock, and takes the pin's. The sample is YUY2 and carries
    // the times and attributes of the one it was decoded from.
    using OutputCallback = std::function<HRESULT(ComPtr<IMFSample>)>;

    MftMjpgDecoder(DWORD workQueueId, const GUID& streamCategory);

    // Before Init.
    void SetD3DManager(IUnknown* manager);
    HRESULT Init(IMFMediaType* inputType, IMFMediaType* outputType, OutputCallback callback);

    // The hardware flag: whether the pin is to send its frames here. False after a failed Init.
    bool IsHardware() const;

    // Called with the pin's lock held, so it never runs the callback itself.
    HRESULT ProcessInput(IMFSample* sample);

    // Returns when no callback runs or ever will. The caller must not hold the pin's lock.
    HRESULT Shutdown();
};

}  // namespace cvdmft
