// The system's MJPEG decoders. Calls go through g_systemCalls: to keep a frame inside one, hold "ProcessOutput".
#pragma once

#include "platform/win32.h"

namespace cvdmft::host {

// A synchronous decoder takes one frame at a time, and is asked for it only when it refuses the next.
enum class DecoderKind { None, Synchronous, Asynchronous };

struct DecoderOptions {
    // On the simulated adapter. It is listed twice, so that one "ActivateObject" may fail.
    DecoderKind hardware = DecoderKind::Asynchronous;
    // A synchronous one.
    bool software = false;
    // Its own buffers have gaps between their rows, which their length includes.
    bool providesSamples = true;
    // What ProcessOutput says of a frame that cannot be decoded.
    HRESULT badFrameResult = MF_E_TRANSFORM_NEED_MORE_INPUT;
    // For how many frames an asynchronous one asks at the start. It asks for another with each that leaves.
    int firstRequests = 1;
    // An asynchronous one changes its stream at the first frame, and gives that up only once it has announced it anew.
    bool changesStream = false;
};

void InstallDecoderStandIns(HMODULE module);
// Once Media Foundation is shut down. Until then the serial queues that decoders gave back serve every load.
void ForgetSpareQueues();
// For the decoders that are created from now on.
void SetDecoders(const DecoderOptions& options);

// Makes every asynchronous decoder raise an event.
void RaiseDecoderEvent(MediaEventType type, HRESULT status = S_OK);
// Returns when the decoders' events and the work items of the module have all been dealt with.
void SettleDecoders();
int LiveDecoders();

}  // namespace cvdmft::host
