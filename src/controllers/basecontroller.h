#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "controls/control_services.h"
#include "pins/in_pin.h"
#include "pins/out_pin.h"
#include "processors/stream_services.h"
#include "util/ks_request.h"
#include "util/result.h"

namespace cvdmft {

// The two sides of the transform that owns a controller.
struct ControllerHost {
    IStreamServices& streams;
    IControlServices& controls;
};

struct StreamCounts {
    DWORD inputs = 0;
    DWORD outputs = 0;
};

struct ConnectedPinStatus {
    bool anyPaused = false;
    bool anyRunning = false;
    bool anyActive = false;
};

// Owns a transform's pins, and is asked first for every kernel-streaming request: DMFT_E_NOT_HANDLED leaves one to
// the driver. The pins do not change between InitPins and ClosePins, and in between any thread may call.
class BaseController {
public:
    virtual ~BaseController();

    // Call it after the customization. A failure leaves no pin.
    virtual HRESULT InitPins(StreamCounts& counts) = 0;
    // Call it before deleting the controller: the pins' threads and decoders use it until this returns.
    void ClosePins();
    void CancelInputWaits();

    // Null if there is none.
    CInPin* GetInPin(DWORD streamId) const;
    COutPin* GetOutPin(DWORD streamId) const;
    HRESULT GetStreamIDs(DWORD inputCapacity, DWORD* inputIds, DWORD outputCapacity, DWORD* outputIds) const;
    HRESULT GetMappedStreamId(DWORD outputStreamId, DWORD& inputStreamId) const;
    // Of the output pins that an input feeds, but for the excluded one. An unknown input leaves `status` alone.
    void GetConnectOutPinStatus(DWORD inputStreamId, DWORD excludedOutputId, ConnectedPinStatus& status) const;

    static HRESULT FlushOutPin(COutPin& pin);
    void FlushAllOutPins();
    // Stops the output pins' threads. The caller does not hold the property lock.
    virtual void StopCoverModeThread() = 0;

    CBaseVideoProcessor* FirstPinProcessor(std::string_view name) const;

    virtual HRESULT KsProperty(const KsRequest& request) = 0;
    virtual HRESULT KsEvent(const KsRequest& request);
    HRESULT KsMethod(const KsRequest& request);
    virtual bool IsHandledProperty(const KSPROPERTY&) const { return false; }
    // A SET through KsProperty, whose result nobody needs.
    void SetClassicControl(const GUID& set, ULONG id, StoredControl control);

    virtual void RestoreControl(uint32_t /*mirrorFlip*/) {}
    // A bit for each camera control that is not at its default.
    virtual uint32_t GetChangedCameraControlMask() const { return 0; }
    virtual void SetMode(uint32_t /*faceAuthMode*/) {}

protected:
    BaseController(IMFTransform* source, ControllerHost host);

    HRESULT OpenExtUnit();
    // An input pin for each stream of the source, and then CreateOutPins.
    HRESULT CreatePins(StreamCounts& counts);
    virtual HRESULT CreateOutPins() = 0;
    // Gives the pin the input's category and stream id, and keeps it.
    HRESULT AdoptOutPin(CInPin& input, const ComPtr<COutPin>& output);

    // Offers each type of the input as OutputTypeFor gives it, and has the input feed the output.
    HRESULT BridgePins(CInPin& input, COutPin& output);
    virtual HRESULT OutputTypeFor(const ComPtr<IMFMediaType>& inputType, ComPtr<IMFMediaType>& outputType) const;

    const ControllerHost m_host;
    TransformState& m_state;
    ComPtr<IMFTransform> m_source;
    // Handles of the controller's own to the transform's keys.
    PersistenceKeys m_keys;
    std::unique_ptr<CrvExtUnit> m_extUnit;
    std::vector<ComPtr<CInPin>> m_inPins;
    std::vector<ComPtr<COutPin>> m_outPins;

private:
    HRESULT CreateInPins();
    HRESULT OfferType(const ComPtr<IMFMediaType>& inputType, COutPin& output) const;

    std::map<DWORD, DWORD> m_inputOfOutput;
};

}  // namespace cvdmft
