#include "blur/engine/mempool.h"

#include <algorithm>
#include <new>
#include <utility>

namespace cvdmft::blur {

PlaneStore::PlaneStore(const BgBlurHandle& handle)
    : m_alloc(handle.alloc),
      m_free(handle.free),
      m_frame_capacity(std::max<size_t>(handle.width, kFullWidth) * std::max<size_t>(handle.height, kFullHeight)) {}

Plane PlaneStore::plane(int width, int height, size_t capacity) {
    return {take(std::max(static_cast<size_t>(width * height), capacity)), width, height};
}

uint8_t* PlaneStore::take(size_t size) {
    std::unique_ptr<void, void (*)(void*)> block(m_alloc(size), m_free);
    if (!block) {
        throw std::bad_alloc();
    }
    auto* bytes = static_cast<uint8_t*>(block.get());
    std::fill_n(bytes, size, uint8_t{0});
    m_blocks.push_back(std::move(block));
    return bytes;
}

Mempool::Mempool(const BgBlurHandle& handle) : store(handle) {
    for (point_list* list : {&L_curve, &head_curve}) {
        point_list_alloc(*list, kPointListCapacity);
        list->n = 0;
    }

    // Some stages first run when the person stops or starts to move. They must not allocate in mid-stream.
    constexpr size_t kDeepestStage = 16;
    scratch.reserve(kDeepestStage, y_half.size() * sizeof(int32_t));
    template_store(head_template, interleaved);
    head_template.clear();
}

void Mempool::reset_stream(size_t frame_pixels) {
    std::fill_n(ir_frame, frame_pixels, uint8_t{0});
    curve_valid = false;
    L_curve.n = 0;
    head_curve.n = 0;
    hold_1 = kInitialSmoothHold;
    hold_2 = kInitialRedrawHold;
    hair_mean = kInitialHairModel;
    skin_mean = kInitialSkinModel;
}

}  // namespace cvdmft::blur
