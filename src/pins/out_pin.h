#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "framepath/frame_source.h"
#include "framepath/processor_chain.h"
#include "pins/basepin.h"
#include "pins/dmfthelpers.h"
#include "pins/pin_state.h"
#include "processors/stream_services.h"

namespace cvdmft {

class CInPin;
class FrameRoad;
class MftMjpgDecoder;

// An offered type and the type that the camera must deliver for it.
struct FormatMapEntry {
    ComPtr<IMFMediaType> outputType;
    ComPtr<IMFMediaType> inputType;
};

// One stream that the transform offers. It takes its input pin's frames over a FrameRoad into a queue.
class COutPin : public CBasePin {
public:
    // `streamControl` is the input pin.
    COutPin(DWORD streamId, IStreamServices& services, IKsControl* streamControl);
    ~COutPin() override;

    // Also stops the threads and the decoder, and empties the queues. The processors stay until the pin goes.
    void Close() override;

    DeviceStreamState GetState() override;
    // Any state but run closes the pin.
    DeviceStreamState SetState(DeviceStreamState state) override;

    // For the controller, during initialisation.
    HRESULT AddFormatMapEntry(IMFMediaType* outputType, IMFMediaType* inputType);
    // Adds the types that can be made from the listed ones, and removes those that the configuration hides.
    void BuildFormatMap();
    HRESULT AddSampleQueue(DWORD inputStreamId);
    HRESULT AddVideoProcessor(std::unique_ptr<CBaseVideoProcessor> processor);

    // These take no lock. Null if the chain has no such processor.
    CBaseVideoProcessor* GetVideoProcessor(std::string_view name) const { return m_chain.GetVideoProcessor(name); }
    const ProcessorChain& Chain() const { return m_chain; }

    // S_FALSE, with `inputType` untouched, for a type that is not in the map.
    HRESULT FindInputTypeForOutputType(IMFMediaType* outputType, ComPtr<IMFMediaType>& inputType);
    // Prepares the pin for new types and then sets `state`; a failure leaves it closed. Waits for a frame that is
    // coming out of the old decoder, so the caller must hold no pin lock.
    HRESULT ChangeMediaTypeFromInpin(CInPin& inputPin, IMFMediaType* inputType, IMFMediaType* outputType,
                                     DeviceStreamState state);
    // Marks the next sample that leaves.
    void SetDiscontinuityFlag(bool discontinuity) { m_discontinuity = discontinuity; }

    // Borrows the sample. DMFT_E_FRAME_DROPPED if nothing will come of it. The caller does not hold this pin's lock.
    HRESULT AddSample(IMFSample& sample, CInPin& inputPin);
    // Hands out the oldest finished sample; S_OK also when there is none. Privacy drops the live ones that still wait.
    HRESULT ProcessOutput(MFT_OUTPUT_DATA_BUFFER& output);
    // Also drops the frames inside the decoder, and waits for one that is coming out: the caller holds no pin lock.
    HRESULT FlushQueuedSamples();

    // Each waits for its thread. The caller must not hold the property lock, which the threads take.
    void StopFrameStopDetectThread();
    void StopPrivacyThread();
    void StopFaceDetectThread();

    // Sizes the work buffers for the current type ahead of the first frame. False if that was done before.
    bool AllocBuffer();
    // Frees what AllocBuffer has allocated.
    HRESULT ReleaseBuffer();

    bool IsPrivacyOn();
    // 0 without a current type.
    int GetOutputFrameWidth();

protected:
    // A step in front of the road, under the pin lock. Its result does not stop the frame.
    virtual HRESULT ProcessSample(IMFSample&, IMFMediaType* /*inputType*/) { return E_NOTIMPL; }

    bool IsDiscontinuityPending() const { return m_discontinuity; }

private:
    using RemapPairs = std::vector<ResMapPair>;

    void DeriveTypes(IMFMediaType* type, std::span<const ComPtr<IMFMediaType>> nativeTypes);
    void AddDerivedTypes(IMFMediaType* source, const GUID& subtype, const RemapPairs& pairs, bool convert);
    void OfferDerivedType(const ComPtr<IMFMediaType>& type, IMFMediaType* source,
                          std::vector<ComPtr<IMFMediaType>>& list);
    void RemoveMediaTypesOfSubtype(const GUID& subtype);
    void MergeFormatMap();

    SampleQueue* QueueFor(DWORD inputStreamId);
    void ClearQueues();
    // Gives the decoder, if there was one, after shutting it down.
    ComPtr<MftMjpgDecoder> CloseForFrames();
    HRESULT FollowInput(SampleQueue& queue, IMFMediaType* inputType, IMFMediaType* outputType);
    void CreateDecoder(DWORD inputStreamId, IMFMediaType* inputType);

    HRESULT AddSampleCB(ComPtr<IMFSample> decoded, DWORD inputStreamId);
    HRESULT AddSampleInternal(ComPtr<IMFSample> sample, DWORD inputStreamId, FrameSource source);

    IStreamServices& m_services;
    CPinState m_state = CPinClosedState;
    std::vector<FormatMapEntry> m_formatMap;
    std::vector<ComPtr<IMFMediaType>> m_rgb24Types;  // Offered last, once the map is built.
    ComPtr<IMFMediaType> m_inputType;
    std::list<SampleQueue> m_queues;
    bool m_queuedLiveFrame = false;  // Of the newest sample. No privacy picture is queued behind a live frame.
    std::atomic<bool> m_discontinuity = false;
    bool m_buffersAllocated = false;
    ProcessorChain m_chain;
    const std::unique_ptr<FrameRoad> m_road;
    ComPtr<MftMjpgDecoder> m_pMjpegDecoder;
};

}  // namespace cvdmft
