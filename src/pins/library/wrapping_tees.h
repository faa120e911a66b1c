// Tees that send each sample through a system transform on its way to the queue. The pin's lock guards them.
#pragma once

#include "pins/dmfthelpers.h"

namespace cvdmft {

class CWrapTee : public Ctee {
public:
    // Without a next tee the result goes nowhere.
    explicit CWrapTee(std::unique_ptr<Ctee> next) : m_next(std::move(next)) {}

    HRESULT PassThrough(IMFSample* sample, SampleQueue& queue) override;

    // A failure keeps the transform and the types from before.
    HRESULT SetMediaType(IMFMediaType* inputType, IMFMediaType* outputType);
    // Sets the kept types on another transform.
    HRESULT ApplyMediaTypes(IMFTransform& transform) const;

    virtual HRESULT Configure(IMFMediaType* inputType, IMFMediaType* outputType, ComPtr<IMFTransform>& transform) = 0;
    virtual HRESULT Do(IMFSample* input, ComPtr<IMFSample>& output) = 0;

protected:
    ComPtr<IMFTransform> m_transform;
    ComPtr<IMFMediaType> m_inputType;
    ComPtr<IMFMediaType> m_outputType;

private:
    const std::unique_ptr<Ctee> m_next;
};

// Wraps the system's video processor. For an output type that is not video it makes the picture that an image
// encoder takes.
class CXvptee : public CWrapTee {
public:
    using CWrapTee::CWrapTee;

    // Before SetMediaType.
    void SetD3DManager(IUnknown* manager) { m_deviceManager = manager; }

    HRESULT Configure(IMFMediaType* inputType, IMFMediaType* outputType, ComPtr<IMFTransform>& transform) override;
    HRESULT Do(IMFSample* input, ComPtr<IMFSample>& output) override;

private:
    HRESULT CreateOutputSample(IMFSample& input, ComPtr<IMFSample>& output) const;
    HRESULT Run(IMFSample& input, ComPtr<IMFSample>& output) const;
    HRESULT EndStream() const;

    ComPtr<IUnknown> m_deviceManager;
    bool m_convertsForImage = false;
};

}  // namespace cvdmft
