#pragma once

#include <atomic>
#include <string_view>

#include "imaging/frame.h"
#include "processors/property_listener.h"
#include "processors/sample_manager.h"

namespace cvdmft {

// One stage of an output pin's chain. Frames and types come under the pin's lock. A frame is one YUY2 picture of
// the type's size, except for the processor of kPrivacyPriority; one that is too short is left alone. The frame
// server may keep a pin, and so its processors, beyond the transform: a destructor must not use the transform.
class CBaseVideoProcessor : public INotifyPropertyChange {
public:
    // The chain runs one pass for each priority, in rising order.
    static constexpr int kPrivacyPriority = 0;
    static constexpr int kEffectPriority = 1;
    static constexpr int kOverlayPriority = 2;
    static constexpr int kLastPriority = 3;

    virtual ~CBaseVideoProcessor() = default;

    std::string_view Name() const { return m_traits.name; }
    int Priority() const { return m_traits.priority; }

    void OnPropertyChange(const PropertyChange&) override {}
    virtual void ChangeMediaType(IMFMediaType* /*outputType*/) {}

    // The chain's way in. DMFT_E_FRAME_DROPPED drops the frame; S_FALSE if there is none to work on.
    virtual HRESULT ProcessManagedSample(CSampleManager* manager);
    // Locks the sample for the frame routine. May replace the sample.
    virtual HRESULT Process(ComPtr<IMFSample>& sample, IMFMediaType* type);
    // The frame routine. May change the frame's length.
    virtual HRESULT Process(BufferLock& frame, FrameSize size) = 0;
    // Works on a bare frame with the caller's scratch memory; E_NOTIMPL in most processors.
    virtual HRESULT Process(Bytes frame, FrameSize size, Bytes scratch);

    // Whether the processor takes part in this frame.
    virtual bool GetEnableProcess() { return m_bEnableProcess; }
    // Any thread may call.
    void SetEnableProcess(bool enable) { m_bEnableProcess = enable; }

protected:
    // What the processor asks the sample manager for.
    enum class Takes { Buffer, Sample };

    struct Traits {
        std::string_view name;
        int priority;
        Takes takes = Takes::Buffer;
    };

    CBaseVideoProcessor(const GUID& set, ULONG id, Traits traits)
        : m_propertySet(set), m_propertyId(id), m_traits(traits) {}

    virtual void TraceSampleProcess() const;

    std::atomic<bool> m_bEnableProcess = false;

private:
    const GUID m_propertySet;  // With the id, the property that the processor was made for.
    const ULONG m_propertyId;
    const Traits m_traits;
};

}  // namespace cvdmft
