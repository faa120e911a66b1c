// The frame server's interfaces that MinGW's headers lack. The order of the methods is the binary contract.
#pragma once

#include "platform/win32.h"

enum DeviceStreamState : DWORD {
    DeviceStreamState_Stop = 0,
    DeviceStreamState_Pause = 1,
    DeviceStreamState_Run = 2,
    DeviceStreamState_Disabled = 3,
};

enum MFFrameSourceTypes : UINT32 {
    MFFrameSourceTypes_Color = 0x1,
    MFFrameSourceTypes_Infrared = 0x2,
    MFFrameSourceTypes_Depth = 0x4,
    MFFrameSourceTypes_Image = 0x8,
    MFFrameSourceTypes_Custom = 0x80,
};

inline constexpr auto MFT_MESSAGE_DROP_SAMPLES = static_cast<MFT_MESSAGE_TYPE>(3);
inline constexpr auto MFT_MESSAGE_COMMAND_TICK = static_cast<MFT_MESSAGE_TYPE>(4);

struct IMFDeviceTransform : IUnknown {
    STDMETHOD(InitializeTransform)(IMFAttributes* attributes) = 0;
    STDMETHOD(GetInputAvailableType)(DWORD stream, DWORD index, IMFMediaType** type) = 0;
    STDMETHOD(GetInputCurrentType)(DWORD stream, IMFMediaType** type) = 0;
    STDMETHOD(GetInputStreamAttributes)(DWORD stream, IMFAttributes** attributes) = 0;
    STDMETHOD(GetOutputAvailableType)(DWORD stream, DWORD index, IMFMediaType** type) = 0;
    STDMETHOD(GetOutputCurrentType)(DWORD stream, IMFMediaType** type) = 0;
    STDMETHOD(GetOutputStreamAttributes)(DWORD stream, IMFAttributes** attributes) = 0;
    STDMETHOD(GetStreamCount)(DWORD* inputs, DWORD* outputs) = 0;
    STDMETHOD(GetStreamIDs)(DWORD inputCapacity, DWORD* inputIds, DWORD outputCapacity, DWORD* outputIds) = 0;
    STDMETHOD(ProcessEvent)(DWORD stream, IMFMediaEvent* event) = 0;
    STDMETHOD(ProcessInput)(DWORD stream, IMFSample* sample, DWORD flags) = 0;
    STDMETHOD(ProcessMessage)(MFT_MESSAGE_TYPE message, ULONG_PTR parameter) = 0;
    STDMETHOD(ProcessOutput)(DWORD flags, DWORD count, MFT_OUTPUT_DATA_BUFFER* buffers, DWORD* status) = 0;
    STDMETHOD(SetInputStreamState)(DWORD stream, IMFMediaType* type, DeviceStreamState state, DWORD flags) = 0;
    STDMETHOD(GetInputStreamState)(DWORD stream, DeviceStreamState* state) = 0;
    STDMETHOD(SetOutputStreamState)(DWORD stream, IMFMediaType* type, DeviceStreamState state, DWORD flags) = 0;
    STDMETHOD(GetOutputStreamState)(DWORD stream, DeviceStreamState* state) = 0;
    STDMETHOD(GetInputStreamPreferredState)(DWORD stream, DeviceStreamState* state, IMFMediaType** type) = 0;
    STDMETHOD(FlushInputStream)(DWORD stream, DWORD flags) = 0;
    STDMETHOD(FlushOutputStream)(DWORD stream, DWORD flags) = 0;
};
ATTACH_INTERFACE_ID(IMFDeviceTransform, "D818FBD8-FC46-42F2-87AC-1EA2D1F9BF32"_guid)

struct IMFRealTimeClientEx : IUnknown {
    STDMETHOD(RegisterThreadsEx)(DWORD* taskIndex, LPCWSTR className, LONG basePriority) = 0;
    STDMETHOD(UnregisterThreads)() = 0;
    STDMETHOD(SetWorkQueueEx)(DWORD queueId, LONG basePriority) = 0;
};
ATTACH_INTERFACE_ID(IMFRealTimeClientEx, "03910848-AB16-4611-B100-17B88AE2F248"_guid)

struct IMFRealTimeClient : IUnknown {
    STDMETHOD(RegisterThreads)(DWORD taskIndex, LPCWSTR className) = 0;
    STDMETHOD(UnregisterThreads)() = 0;
    STDMETHOD(SetWorkQueue)(DWORD queueId) = 0;
};
ATTACH_INTERFACE_ID(IMFRealTimeClient, "2347D60B-3FB5-480C-8803-8DF3ADCD3EF0"_guid)

struct IKsTopologyInfo : IUnknown {
    STDMETHOD(get_NumCategories)(DWORD* count) = 0;
    STDMETHOD(get_Category)(DWORD index, GUID* category) = 0;
    STDMETHOD(get_NumConnections)(DWORD* count) = 0;
    STDMETHOD(get_ConnectionInfo)(DWORD index, KSTOPOLOGY_CONNECTION* connection) = 0;
    STDMETHOD(get_NodeName)(DWORD node, WCHAR* name, DWORD capacity, DWORD* length) = 0;
    STDMETHOD(get_NumNodes)(DWORD* count) = 0;
    STDMETHOD(get_NodeType)(DWORD node, GUID* type) = 0;
    STDMETHOD(CreateNodeInstance)(DWORD node, REFIID iid, void** object) = 0;
};
ATTACH_INTERFACE_ID(IKsTopologyInfo, "720D4AC0-7533-11D0-A5D6-28DB04C10000"_guid)

struct IMFCapturePhotoConfirmation : IUnknown {
    STDMETHOD(SetPhotoConfirmationCallback)(IMFAsyncCallback* callback) = 0;
    STDMETHOD(SetPixelFormat)(GUID subtype) = 0;
    STDMETHOD(GetPixelFormat)(GUID* subtype) = 0;
};
ATTACH_INTERFACE_ID(IMFCapturePhotoConfirmation, "19F68549-CA8A-4706-A4EF-481DBC95E12C"_guid)

extern "C" HRESULT WINAPI MFTEnum2(GUID category, UINT32 flags, const MFT_REGISTER_TYPE_INFO* inputType,
                                   const MFT_REGISTER_TYPE_INFO* outputType, IMFAttributes* attributes,
                                   IMFActivate*** activates, UINT32* count);
