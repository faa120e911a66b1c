/*
 * Answers the stream services with fixed values, so that their callers need no device: queued
 * events are only noted in a journal, and properties and memory access give E_NOTIMPL. State and
 * journal are public, so a test can prepare the one and inspect the other.
 */
#pragma once

#include "host/journal.h"
#include "processors/stream_services.h"

namespace cvdmft::test {

// A transform without a camera or a controller. Derive from it to give it more.
class FakeStreamServices : public IStreamServices {
public:
    TransformState& State() override { return state; }

    HRESULT QueueStreamEvent(MediaEventType type) override {
        events.Add(type);
        return S_OK;
    }
    ComPtr<IUnknown> DeviceManager() override { return nullptr; }
    // One of Media Foundation's standard queues, so none has to be allocated or released here.
    DWORD WorkQueueId() override { return MFASYNC_CALLBACK_QUEUE_MULTITHREADED; }

    HRESULT ControllerProperty(const KsRequest&) override { return E_NOTIMPL; }
    bool IsHandledProperty(const KSPROPERTY&) override { return false; }

    void ROIControl(RoiRequest, RoiRecord&, bool&) override {}
    HRESULT cmdXMemRead(uint16_t, uint8_t&) override { return E_NOTIMPL; }
    HRESULT cmdXMemWrite(uint16_t, uint8_t) override { return E_NOTIMPL; }
    HRESULT cmdXMemWrite(uint16_t, uint16_t, uint8_t) override { return E_NOTIMPL; }
    bool GetFaceTrackingGpio() override { return true; }

    bool TakeFlickerFlags(bool, bool*) override { return false; }
    void ClearFlickerRequest() override {}

    TransformState state;
    host::Journal<MediaEventType> events;
};

}  // namespace cvdmft::test
