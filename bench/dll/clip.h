#pragma once

#include <vector>

#include "host/frame.h"
#include "util/buffer_pool.h"

namespace cvdmft::bench {

// One second of the built-in scene with a sensor's noise, made beforehand. It plays forwards and backwards in turn,
// so that the person never jumps.
class Clip {
public:
    Clip(const host::VideoType& type, bool withInfrared);

    const std::vector<host::Frame>& ColourFrames() const { return m_colour; }
    const host::Frame& Colour(int number) const { return m_colour[Position(number)]; }
    const host::Frame& Infrared(int number) const { return m_infrared[Position(number)]; }
    // The colour frame as YUY2 and without its noise.
    host::ByteString Truth(int number) const;

    // A sample for a frame of the clip. As a driver does, it uses its buffers again.
    ComPtr<IMFSample> Deliver(const host::Frame& frame);

private:
    static int Position(int number);
    void TouchBuffers();

    FrameSize m_size;
    host::Scene m_scene;
    std::vector<host::Frame> m_colour;
    std::vector<host::Frame> m_infrared;
    BufferPool m_buffers;
};

}  // namespace cvdmft::bench
