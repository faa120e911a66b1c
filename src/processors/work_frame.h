#pragma once

#include "imaging/frame.h"
#include "util/trace.h"

namespace cvdmft {

// A processor's scratch memory for one YUY2 frame. It grows with the frames and never shrinks.
class WorkFrame {
public:
    // Empty for an impossible size.
    Bytes Take(FrameSize size) {
        if (GrowsFor(size)) {
            DbgPrint("allocate buffer width : %d, height : %d\n", size.width, size.height);
        }
        return TakeSilently(size);
    }

    Bytes TakeSilently(FrameSize size) { return m_buffer.Take(LengthFor(size)); }
    bool GrowsFor(FrameSize size) const { return LengthFor(size) > m_buffer.Capacity(); }

private:
    static size_t LengthFor(FrameSize size) { return size.IsValid() ? size.Yuy2Length() : 0; }

    WorkBuffer m_buffer;
};

}  // namespace cvdmft
