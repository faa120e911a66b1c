// Choosing, configuring and starting the system decoder, and meeting a change of its output type.
#include "framepath/mftmjpgdecoder.h"

#include "framepath/decoder_search.h"
#include "framepath/direct3d_support.h"
#include "util/media_types.h"

namespace cvdmft {
namespace {

constexpr wchar_t kMmcssClass[] = L"Capture";

// The first output type on offer with the major type and subtype of `wanted`.
HRESULT FindOutputType(IMFTransform& decoder, DWORD streamId, IMFMediaType& wanted, ComPtr<IMFMediaType>& found) {
    GUID majorType{};
    GUID subtype{};
    RETURN_IF_FAILED(wanted.GetMajorType(&majorType));
    RETURN_IF_FAILED(wanted.GetGUID(MF_MT_SUBTYPE, &subtype));
    for (DWORD index = 0;; ++index) {
        const HRESULT hr = decoder.GetOutputAvailableType(streamId, index, found.Put());
        if (hr != MF_E_NO_MORE_TYPES) {
            RETURN_IF_FAILED(hr);
        }
        RETURN_IF_NULL(found, MF_E_INVALIDMEDIATYPE);
        GUID offeredMajorType{};
        RETURN_IF_FAILED(found->GetMajorType(&offeredMajorType));
        if (offeredMajorType == majorType && SubtypeOf(found.Get()) == subtype) {
            return S_OK;
        }
    }
}

}  // namespace

HRESULT MftMjpgDecoder::Start() {
    RETURN_IF_FAILED(Configure());
    RETURN_IF_FAILED(BeginStreaming());
    return S_OK;
}

HRESULT MftMjpgDecoder::Configure() {
    RETURN_IF_NULL(m_inputType, E_INVALIDARG);
    RETURN_IF_NULL(m_outputType, E_INVALIDARG);
    const GUID inputSubtype = SubtypeOf(m_inputType.Get());
    if (inputSubtype == GUID_NULL || SubtypeOf(m_outputType.Get()) == GUID_NULL) {
        RETURN_FAILURE(E_UNEXPECTED);
    }
    DWORD serialQueueId = 0;
    RETURN_IF_FAILED(MFAllocateSerialWorkQueue(m_workQueueId, &serialQueueId));
    m_serialQueueId = serialQueueId;
    if (!m_deviceManager) {
        m_deviceManager = SharedDeviceManager();
    }
    if (inputSubtype != MFVideoFormat_MJPG && inputSubtype != MFVideoFormat_H264) {
        RETURN_FAILURE(MF_E_NOT_AVAILABLE);
    }

    ComPtr<IMFTransform> decoder;
    HRESULT hr = ChooseDecoder(inputSubtype, decoder);
    if (SUCCEEDED(hr)) {
        hr = PrepareOutput(*decoder);
    }
    if (FAILED(hr)) {
        ShutDownTransform(decoder.Get());
        return hr;
    }
    m_pMJMFT = std::move(decoder);
    DbgPrint("MftMjpgDecoder::Configure m_pMJMFT 0x%p refcount=%d\n", m_pMJMFT.Get(), ReferenceCount(m_pMJMFT.Get()));
    return S_OK;
}

// The hardware flag stays set when a software decoder takes the place of one that could not be configured.
HRESULT MftMjpgDecoder::ChooseDecoder(const GUID& inputSubtype, ComPtr<IMFTransform>& decoder) {
    FoundDecoder found;
    if (SUCCEEDED(FindDecoder(m_deviceManager.Get(), m_inputType.Get(), m_outputType.Get(), found))) {
        m_isHardware = found.isHardware;
        if (SUCCEEDED(ConfigureDecoderTransform(found.transform.Get(), inputSubtype))) {
            decoder = std::move(found.transform);
            return S_OK;
        }
        ShutDownTransform(found.transform.Get());
        found = {};
    }
    RETURN_IF_FAILED(EnumVideoDecoderMFT(decoder, inputSubtype));
    RETURN_IF_FAILED(ConfigureDecoderTransform(decoder.Get(), inputSubtype));
    return S_OK;
}

HRESULT MftMjpgDecoder::ConfigureDecoderTransform(IMFTransform* decoder, const GUID& inputSubtype) {
    RETURN_IF_NULL(decoder, E_INVALIDARG);
    RETURN_IF_FAILED(ApplyDecoderAttributes(*decoder, inputSubtype));
    RegisterMmcss(*decoder);
    if (FAILED(decoder->GetStreamIDs(1, &m_inputStreamId, 1, &m_outputStreamId))) {
        m_inputStreamId = m_outputStreamId = 0;
    }
    RETURN_IF_FAILED(OfferDeviceManager(*decoder, SubtypeOf(m_outputType.Get())));
    RETURN_IF_FAILED(decoder->SetInputType(m_inputStreamId, m_inputType.Get(), 0));
    ComPtr<IMFMediaType> offered;
    RETURN_IF_FAILED(FindOutputType(*decoder, m_outputStreamId, *m_outputType, offered));
    RETURN_IF_FAILED(decoder->SetOutputType(m_outputStreamId, offered.Get(), 0));
    return S_OK;
}

HRESULT MftMjpgDecoder::ApplyDecoderAttributes(IMFTransform& decoder, const GUID& inputSubtype) {
    m_isAsync = m_isD3DAware = false;
    ComPtr<IMFAttributes> attributes;
    if (FAILED(decoder.GetAttributes(attributes.Put())) || !attributes) {
        return S_OK;  // A synchronous transform need not have any.
    }
    const auto isSet = [&](const GUID& key) { return MFGetAttributeUINT32(attributes.Get(), key, FALSE) != FALSE; };
    m_isAsync = isSet(MF_TRANSFORM_ASYNC);
    m_isD3DAware = isSet(MF_SA_D3D11_AWARE) || isSet(MF_SA_D3D_AWARE);
    if (m_isAsync) {
        RETURN_IF_FAILED(attributes->SetUINT32(MF_TRANSFORM_ASYNC_UNLOCK, TRUE));
    }
    if (inputSubtype == MFVideoFormat_H264) {
        RETURN_IF_FAILED(attributes->SetUINT32(MF_LOW_LATENCY, TRUE));
    }
    return S_OK;
}

// A decoder that refuses still decodes, only at ordinary priority.
void MftMjpgDecoder::RegisterMmcss(IMFTransform& decoder) const {
    DWORD taskId = 0;
    MFGetWorkQueueMMCSSTaskId(m_workQueueId, &taskId);
    if (const auto extended = Query<IMFRealTimeClientEx>(&decoder)) {
        extended->SetWorkQueueEx(*m_serialQueueId, 0);
        extended->RegisterThreadsEx(&taskId, kMmcssClass, 0);
    } else if (const auto client = Query<IMFRealTimeClient>(&decoder)) {
        client->SetWorkQueue(*m_serialQueueId);
        client->RegisterThreads(taskId, kMmcssClass);
    }
}

HRESULT MftMjpgDecoder::OfferDeviceManager(IMFTransform& decoder, const GUID& outputSubtype) const {
    if (!m_deviceManager) {
        return S_OK;
    }
    ComPtr<IMFDXGIDeviceManager> manager;
    RETURN_IF_FAILED(m_deviceManager->QueryInterface(IID_PPV_ARGS(manager.Put())));
    DxgiFormatSupport support;
    if (m_isD3DAware && SUCCEEDED(CheckDxgiFormatSupport(manager.Get(), outputSubtype, support))) {
        RETURN_IF_FAILED(
            decoder.ProcessMessage(MFT_MESSAGE_SET_D3D_MANAGER, reinterpret_cast<ULONG_PTR>(manager.Get())));
    }
    return S_OK;
}

HRESULT MftMjpgDecoder::PrepareOutput(IMFTransform& decoder) {
    MFT_OUTPUT_STREAM_INFO info{};
    RETURN_IF_FAILED(decoder.GetOutputStreamInfo(m_outputStreamId, &info));
    m_providesSamples = info.dwFlags & (MFT_OUTPUT_STREAM_PROVIDES_SAMPLES | MFT_OUTPUT_STREAM_CAN_PROVIDE_SAMPLES);
    RETURN_IF_FAILED(CreateSampleAllocator());

    m_asyncCallback = MakeCom<CDMFTAsyncCallback<MftMjpgDecoder>>(this, m_workQueueId);
    if (m_isAsync) {
        ComPtr<IMFMediaEventGenerator> generator;
        RETURN_IF_FAILED(decoder.QueryInterface(IID_PPV_ARGS(generator.Put())));
        RETURN_IF_FAILED(generator->BeginGetEvent(m_asyncCallback.Get(), generator.Get()));
    }
    return S_OK;
}

HRESULT MftMjpgDecoder::CreateSampleAllocator() {
    if (m_providesSamples) {
        return S_OK;
    }
    if (m_allocator) {
        RETURN_IF_FAILED(m_allocator->UninitializeSampleAllocator());
    }
    RETURN_IF_FAILED(MFCreateVideoSampleAllocatorEx(IID_PPV_ARGS(m_allocator.Put())));
    bool usesD3D = false;
    RETURN_IF_FAILED(ConfigureSampleAllocator(m_outputType.Get(), m_streamCategory, m_deviceManager.Get(), usesD3D,
                                              m_allocator.Get()));
    return S_OK;
}

HRESULT MftMjpgDecoder::BeginStreaming() {
    RETURN_IF_NULL(m_pMJMFT, MF_E_UNEXPECTED);
    RETURN_IF_FAILED(m_pMJMFT->ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0));
    RETURN_IF_FAILED(m_pMJMFT->ProcessMessage(MFT_MESSAGE_NOTIFY_START_OF_STREAM, 0));
    return S_OK;
}

HRESULT MftMjpgDecoder::RenegotiateOutputType() {
    if (SUCCEEDED(m_pMJMFT->SetOutputType(m_outputStreamId, m_outputType.Get(), 0))) {
        return S_OK;
    }
    ComPtr<IMFMediaType> type;
    RETURN_IF_FAILED(FindOutputType(*m_pMJMFT, m_outputStreamId, *m_outputType, type));
    RETURN_IF_FAILED(m_pMJMFT->SetOutputType(m_outputStreamId, type.Get(), 0));
    RETURN_IF_FAILED(m_pMJMFT->GetOutputCurrentType(m_outputStreamId, m_outputType.Put()));
    RETURN_IF_FAILED(CreateSampleAllocator());
    return S_OK;
}

}  // namespace cvdmft
