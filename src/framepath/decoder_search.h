// Finds the system's video decoders, and lets them go. Any thread may call.
#pragma once

#include <span>

#include "util/com_ptr.h"

namespace cvdmft {

// Owns the activation objects that a transform enumeration gives, and their array.
class ActivateList {
public:
    ActivateList() = default;
    ~ActivateList();

    ActivateList(const ActivateList&) = delete;
    ActivateList& operator=(const ActivateList&) = delete;

    // The out arguments of one enumeration.
    IMFActivate*** PutItems() { return &m_items; }
    UINT32* PutCount() { return &m_count; }

    std::span<IMFActivate* const> Items() const { return {m_items, m_items ? m_count : 0}; }

private:
    IMFActivate** m_items = nullptr;
    UINT32 m_count = 0;
};

struct FoundDecoder {
    ComPtr<IMFTransform> transform;
    bool isHardware = false;
};

// A decoder on the adapter of the manager's device. Without a manager: S_OK, and no decoder.
HRESULT FindDecoder(IUnknown* manager, IMFMediaType* inputType, IMFMediaType* outputType, FoundDecoder& decoder);

// The first that activates; MF_E_NOT_FOUND if none does.
HRESULT EnumDecodersOnAdapter(const LUID& adapter, IMFMediaType* inputType, IMFMediaType* outputType,
                              FoundDecoder& decoder);

// The best synchronous software decoder; MF_E_TOPO_CODEC_NOT_FOUND if there is none.
HRESULT EnumVideoDecoderMFT(ComPtr<IMFTransform>& decoder, const GUID& inputSubtype);

// An asynchronous transform is kept alive by its own event queue until it is told this. S_OK for null.
HRESULT ShutDownTransform(IMFTransform* transform);

}  // namespace cvdmft
