// The queue of an output pin's finished samples, and the tee that fills it. The pin's lock guards both.
#pragma once

#include <deque>
#include <memory>

#include "util/com_ptr.h"

namespace cvdmft {

class SampleQueue;

class Ctee {
public:
    virtual ~Ctee() = default;

    virtual HRESULT PassThrough(IMFSample* sample, SampleQueue& queue) = 0;
};

// Queues a sample as it is.
class CNullTee : public Ctee {
public:
    HRESULT PassThrough(IMFSample* sample, SampleQueue& queue) override;
};

class SampleQueue {
public:
    explicit SampleQueue(DWORD inputStreamId) : m_streamId(inputStreamId) {}

    DWORD StreamId() const { return m_streamId; }

    void Insert(IMFSample& sample) { m_samples.emplace_back(&sample); }
    // The oldest sample; null if there is none.
    ComPtr<IMFSample> Remove();
    void Clear() { m_samples.clear(); }

    // After a failure the queue has no tee, and refuses samples.
    HRESULT CreateNullTee(IMFMediaType* inputType, IMFMediaType* outputType);
    bool PassSampleToTee(IMFSample* sample);

private:
    DWORD m_streamId;
    std::deque<ComPtr<IMFSample>> m_samples;
    std::unique_ptr<Ctee> m_tee;
};

}  // namespace cvdmft
