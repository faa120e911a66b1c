// The transform's life: creation, interfaces, events and shutdown.
#include "transform/cvdmft.h"

#include "util/debug_text.h"

namespace cvdmft {

HRESULT CCvDMFT::CreateInstance(REFIID iid, void** out) {
    RETURN_IF_NULL(out, E_POINTER);
    *out = nullptr;
    return ExceptionBoundary([&] {
        const auto transform = MakeCom<CCvDMFT>();
        RETURN_IF_FAILED(transform->CreateEventQueue());
        RETURN_IF_FAILED(transform->CreateAttributes());
        RETURN_IF_FAILED(transform->QueryInterface(iid, out));
        return S_OK;
    });
}

CCvDMFT::CCvDMFT() {
    const TraceScope trace("CCvDMFT::CCvDMFT");
}

CCvDMFT::~CCvDMFT() {
    const TraceScope trace("CCvDMFT::~CCvDMFT");
    DeleteController();
}

HRESULT CCvDMFT::CreateAttributes() {
    RETURN_IF_FAILED(MFCreateAttributes(m_attributes.Put(), 0));
    for (const GUID& key : {MF_TRANSFORM_ASYNC, MFT_SUPPORT_DYNAMIC_FORMAT_CHANGE, MF_SA_D3D_AWARE}) {
        RETURN_IF_FAILED(m_attributes->SetUINT32(key, TRUE));
    }
    return m_attributes->SetString(MFT_ENUM_HARDWARE_URL_Attribute, L"CvDeviceMFT");
}

HRESULT CCvDMFT::QueryInterface(REFIID iid, void** out) {
    RETURN_IF_NULL(out, E_POINTER);
    *out = nullptr;
    return ExceptionBoundary([&] {
        DbgPrintW(L"<DMFT> QueryInterface-> %s\n", GetGUIDName(iid).c_str());
        if (iid != __uuidof(IMFTransform)) {
            return ComObject::QueryInterface(iid, out);
        }
        *out = ComPtr<IMFTransform>(&m_transformFace).Detach();
        return S_OK;
    });
}

HRESULT CCvDMFT::GetAttributes(IMFAttributes** attributes) {
    return Call("CCvDMFT::GetAttributes", [&] {
        RETURN_IF_NULL(attributes, E_INVALIDARG);
        m_attributes.CopyTo(attributes);
        return S_OK;
    });
}

HRESULT CCvDMFT::Shutdown() {
    const TraceScope trace("CCvDMFT::Shutdown");
    if (!m_gate.Close()) {
        return MF_E_SHUTDOWN;
    }
    {
        // An initialisation that is replacing the controller finishes first; one that has yet to begin never will.
        const ScopedLock lock(m_controllerLock);
        m_shutdownBegun = true;
        // A state change may be waiting for a frame server that will never answer now.
        if (m_initialized) {
            m_controller->CancelInputWaits();
        }
    }
    m_gate.WaitUntilEmpty();

    return ExceptionBoundary([this] {
        DeleteController();
        m_state.camera.videoProcAmp.Reset();
        m_state.camera.cameraControl.Reset();
        m_eventHandler.ClearEvents();
        const HRESULT hr = ShutdownEventQueue();
        m_shutDown = true;
        return hr;
    });
}

// The pins' threads reach the controller through us, so they must have ended before m_controller is touched.
void CCvDMFT::DeleteController() {
    m_initialized = false;
    if (m_controller) {
        m_controller->ClosePins();
        m_controller.reset();
    }
    m_streamCounts = {};
}

HRESULT CCvDMFT::GetShutdownStatus(MFSHUTDOWN_STATUS* status) {
    const TraceScope trace("CCvDMFT::GetShutdownStatus");
    RETURN_IF_NULL(status, E_INVALIDARG);
    if (!m_shutDown) {
        return MF_E_INVALIDREQUEST;
    }
    *status = MFSHUTDOWN_COMPLETED;
    return S_OK;
}

HRESULT CCvDMFT::RegisterThreadsEx(DWORD*, LPCWSTR, LONG) {
    return Call("CCvDMFT::RegisterThreadsEx", [] { return S_OK; });
}

HRESULT CCvDMFT::UnregisterThreads() {
    return Call("CCvDMFT::UnregisterThreads", [] { return S_OK; });
}

HRESULT CCvDMFT::SetWorkQueueEx(DWORD queueId, LONG) {
    return Call("CCvDMFT::SetWorkQueueEx", [&] {
        m_workQueueId = queueId;
        return S_OK;
    });
}

HRESULT CCvDMFT::QueueMediaEvent(MediaEventType type, const GUID& extendedType, DWORD stream) {
    ComPtr<IMFMediaEvent> event;
    RETURN_IF_FAILED(MFCreateMediaEvent(type, extendedType, S_OK, nullptr, event.Put()));
    RETURN_IF_FAILED(event->SetUINT32(MF_EVENT_MFT_INPUT_STREAM_ID, stream));
    RETURN_IF_FAILED(QueueEvent(event.Get()));
    return S_OK;
}

HRESULT CCvDMFT::QueueStreamEvent(MediaEventType type) {
    return QueueEvent(type, GUID_NULL, S_OK, nullptr);
}

ComPtr<IUnknown> CCvDMFT::DeviceManager() {
    const ScopedLock lock(m_deviceManagerLock);
    return m_deviceManager;
}

}  // namespace cvdmft
