#pragma once

#include <vector>

#include "util/com_ptr.h"

namespace cvdmft {

// Hands out media buffers of one shape at a time, and hands each out again once everybody else has let go of it:
// touching a fresh frame-sized block costs more than converting the frame. A reused buffer still holds an
// earlier frame, so Clear the pool where that frame must not be seen again. The owner serialises the calls.
class BufferPool {
public:
    // Empty if there is no memory.
    ComPtr<IMFMediaBuffer> TakeMemoryBuffer(DWORD size) { return Take({size, 0, 0}); }
    ComPtr<IMFMediaBuffer> Take2DBuffer(DWORD width, DWORD height, DWORD fourcc) {
        return Take({width, height, fourcc});
    }

    void Clear() { m_buffers.clear(); }

private:
    // A memory buffer has no fourcc, and its size for a width.
    struct Shape {
        DWORD width = 0;
        DWORD height = 0;
        DWORD fourcc = 0;

        bool operator==(const Shape&) const = default;
    };

    ComPtr<IMFMediaBuffer> Take(const Shape& shape);

    Shape m_shape;
    std::vector<ComPtr<IMFMediaBuffer>> m_buffers;
};

}  // namespace cvdmft
