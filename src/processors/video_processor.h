#pragma once

#include <atomic>
#include <string_view>

#include "imaging/frame.h"
#include "processors/property_listener.h"
#include "processors/sample_manager.h"

namespace cvdmft {

// One stage of an output pin's chain. Frames and types come under the pin's lock. A frame is exactly one YUY2
// picture of the type's size, except for the processor of kPrivacyPriority. The frame server may keep a pin, and so
// its processors, beyond the transform: a destructor must not use the transform or its state.
class CBaseVideoProcessor : public INotifyPropertyChange {
public:
    // The chain runs one pass for each priority, in rising order.
    static constexpr int kPrivacyPriority = 0;
    static constexpr int kLastPriority = 3;

    virtual ~CBaseVideoProcessor() = default;

    std::string_view Name() const { return m_name; }
    int Priority() const { return m_priority; }

    virtual void ChangeMediaType(IMFMediaType* outputType);
    // DMFT_E_FRAME_DROPPED drops the frame.
    virtual HRESULT ProcessManagedSample(CSampleManager* manager);
    // Works on a bare frame with the caller's scratch memory; E_NOTIMPL in most processors.
    virtual HRESULT Process(Bytes frame, FrameSize size, Bytes scratch);

    // Whether the processor takes part in this frame.
    virtual bool GetEnableProcess() { return m_bEnableProcess; }
    // Any thread may call.
    void SetEnableProcess(bool enable) { m_bEnableProcess = enable; }

protected:
    CBaseVideoProcessor(std::string_view name, int priority) : m_name(name), m_priority(priority) {}

private:
    std::string_view m_name;
    int m_priority;
    std::atomic<bool> m_bEnableProcess = false;
};

}  // namespace cvdmft
