#include "util/buffer_pool.h"

namespace cvdmft {
namespace {

// More than a client normally holds. One that hoards frames gets the rest unpooled, so they go when it lets go.
constexpr size_t kMaxPooledBuffers = 12;

}  // namespace

ComPtr<IMFMediaBuffer> BufferPool::Take(const Shape& shape) {
    if (shape != m_shape) {
        Clear();
        m_shape = shape;
    }
    for (const ComPtr<IMFMediaBuffer>& pooled : m_buffers) {
        if (ReferenceCount(pooled.Get()) == 1) {
            return pooled;
        }
    }

    ComPtr<IMFMediaBuffer> buffer;
    const HRESULT hr = shape.fourcc == 0
                           ? MFCreateMemoryBuffer(shape.width, buffer.Put())
                           : MFCreate2DMediaBuffer(shape.width, shape.height, shape.fourcc, FALSE, buffer.Put());
    if (SUCCEEDED(hr) && m_buffers.size() < kMaxPooledBuffers) {
        m_buffers.push_back(buffer);
    }
    return buffer;
}

}  // namespace cvdmft
