#pragma once

#include "framepath/frame_source.h"
#include "framepath/restart_markers.h"
#include "imaging/resize.h"
#include "util/buffer_pool.h"

namespace cvdmft {

// The memory that a pin keeps between frames for the steps on the way to an output buffer.
struct WorkBuffers {
    void Reserve(FrameSize size);

    ResizeWork resize;  // m_pIsWorkBuffer and m_pRMFBuffer to the trace.
    WorkBuffer m_pFrameBuf;
    WorkBuffer m_pTransformFrameBuf;
};

// The conversions around the processor chain, which works on YUY2 of the output's size.
struct ConvertSteps {
    bool m_bConvertSrcToYuy2 = false;
    bool m_bConvertYuy2ToDst = false;
};

// An unknown code or an invalid size where the type lacks one.
FrameFormat FrameFormatOf(IMFMediaType* type);

// Whether there are conversions from the input to the chain's YUY2 and on to the output.
bool CanPassThroughYuy2(FrameFormat input, FrameFormat output);
// The first step is taken for any input that is not the chain's YUY2, and always under YUVOnly and L8Output.
ConvertSteps SelectConvertSteps(FrameFormat input, FrameFormat output, const DeviceConfig& config);

// Brings frames into another format or size. One for each pin, under the pin's lock.
class FrameConverter {
public:
    FrameConverter(const DeviceConfig& config, const RestartMarkers& markers, WorkBuffers& work)
        : m_config(config), m_markers(markers), m_work(work) {}

    // Whether a sound frame stays as it is.
    bool IsPassThrough(FrameFormat from, FrameFormat to) const;

    // A frame from the camera gets a new buffer, one from the decoder a new sample. S_FALSE if a format is not
    // known, and a failure if the frame does not fit its format; the sample is then as it was.
    HRESULT ConvertSampleFormat(ComPtr<IMFSample>& sample, FrameFormat from, FrameFormat to, FrameSource source);

    // Lets go of the output buffers, and so of the earlier frames in them.
    void ForgetFrames();

private:
    struct Conversion {
        const char* name;  // For the trace.
        FrameSource source;
        FrameFormat from;
        FrameFormat to;
    };

    void TraceStart(const Conversion& conversion);
    ComPtr<IMFMediaBuffer> ConvertToBuffer(IMFSample& sample, const Conversion& conversion);
    ComPtr<IMFMediaBuffer> FillMemoryBuffer(ConstBytes frame, const Conversion& conversion);
    ComPtr<IMFMediaBuffer> Fill2DBuffer(ConstBytes frame, const Conversion& conversion);
    ConvertResult ConvertPixels(ConstBytes frame, Bytes target, const Conversion& conversion);
    ConvertResult ConvertJpegToRgb24(ConstBytes frame, Bytes target, const Conversion& conversion);
    BufferPool& PoolFor(FrameFormat format) { return format.code == FormatCode::YUY2 ? m_yuy2Pool : m_otherPool; }

    const DeviceConfig& m_config;
    const RestartMarkers& m_markers;
    WorkBuffers& m_work;
    FrameSize m_targetSize;
    // A frame on its way through the chain needs a buffer of each kind.
    BufferPool m_yuy2Pool;
    BufferPool m_otherPool;
};

}  // namespace cvdmft
