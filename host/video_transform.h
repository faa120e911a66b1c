#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "host/check.h"
#include "host/idle_transform.h"
#include "host/system_calls.h"

namespace cvdmft::host {

// What the stand-ins of the system's decoders and converters share: one input and one output stream, their types,
// and the record of calls.
template <typename... Others>
class VideoTransform : public IdleTransform<Others...> {
public:
    VideoTransform(std::vector<GUID> inputs, std::vector<GUID> outputs)
        : m_inputSubtypes(std::move(inputs)), m_outputSubtypes(std::move(outputs)) {
        Check(MFCreateAttributes(m_attributes.Put(), 4), "MFCreateAttributes");
    }

    STDMETHODIMP GetAttributes(IMFAttributes** attributes) override { return HandOut(m_attributes, attributes); }
    STDMETHODIMP GetInputCurrentType(DWORD, IMFMediaType** type) override { return HandOut(m_inputType, type); }
    STDMETHODIMP GetOutputCurrentType(DWORD, IMFMediaType** type) override { return HandOut(m_outputType, type); }

    STDMETHODIMP GetInputAvailableType(DWORD, DWORD index, IMFMediaType** type) override {
        return Offer(m_inputSubtypes, index, type);
    }
    STDMETHODIMP GetOutputAvailableType(DWORD, DWORD index, IMFMediaType** type) override {
        ENTER_SYSTEM_CALL("GetOutputAvailableType");
        return Offer(m_outputSubtypes, index, type);
    }

    STDMETHODIMP SetInputType(DWORD, IMFMediaType* type, DWORD) override {
        return Accept("SetInputType", type, m_inputType);
    }
    STDMETHODIMP SetOutputType(DWORD, IMFMediaType* type, DWORD) override {
        return Accept("SetOutputType", type, m_outputType);
    }

    STDMETHODIMP ProcessMessage(MFT_MESSAGE_TYPE message, ULONG_PTR parameter) override {
        static const std::map<MFT_MESSAGE_TYPE, std::string> names{
            {MFT_MESSAGE_COMMAND_FLUSH, "COMMAND_FLUSH"},
            {MFT_MESSAGE_SET_D3D_MANAGER, "SET_D3D_MANAGER"},
            {MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, "BEGIN_STREAMING"},
            {MFT_MESSAGE_NOTIFY_END_STREAMING, "END_STREAMING"},
            {MFT_MESSAGE_NOTIFY_START_OF_STREAM, "START_OF_STREAM"},
            {MFT_MESSAGE_NOTIFY_END_OF_STREAM, "END_OF_STREAM"},
        };
        const bool noManager = message == MFT_MESSAGE_SET_D3D_MANAGER && parameter == 0;
        return names.contains(message) ? g_systemCalls.Enter(names.at(message), noManager ? "none" : "") : E_NOTIMPL;
    }

protected:
    Monitor m_mutex;  // Guards the types, and what a derived class adds.
    ComPtr<IMFAttributes> m_attributes;
    ComPtr<IMFMediaType> m_inputType;
    ComPtr<IMFMediaType> m_outputType;

private:
    template <typename T>
    HRESULT HandOut(const ComPtr<T>& object, T** out) {
        const std::lock_guard lock(m_mutex);
        object.CopyTo(out);
        return *out ? S_OK : MF_E_TRANSFORM_TYPE_NOT_SET;
    }

    HRESULT Offer(const std::vector<GUID>& subtypes, DWORD index, IMFMediaType** type) {
        if (index >= subtypes.size()) {
            return MF_E_NO_MORE_TYPES;
        }
        Check(MFCreateMediaType(type), "MFCreateMediaType");
        const std::lock_guard lock(m_mutex);
        if (m_inputType) {
            m_inputType->CopyAllItems(*type);
        }
        (*type)->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
        return (*type)->SetGUID(MF_MT_SUBTYPE, subtypes[index]);
    }

    HRESULT Accept(const char* call, IMFMediaType* type, ComPtr<IMFMediaType>& current) {
        ENTER_SYSTEM_CALL(call);
        const std::lock_guard lock(m_mutex);
        Check(MFCreateMediaType(current.Put()), "MFCreateMediaType");
        return type->CopyAllItems(current.Get());
    }

    const std::vector<GUID> m_inputSubtypes;
    const std::vector<GUID> m_outputSubtypes;
};

}  // namespace cvdmft::host
