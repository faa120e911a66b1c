#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "imaging/plane.h"

namespace cvdmft::blur {

// The temporaries of one engine. Routines take them through a ScratchScope, in stack order; the blocks stay
// for the next frame, so a stream allocates only until it has seen its deepest frame.
class Scratch {
public:
    // Provides `count` more blocks ahead of their first use.
    void reserve(size_t count, size_t size);

private:
    friend class ScratchScope;

    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        size_t size = 0;
    };

    void* take(size_t size);

    std::vector<Block> m_blocks;
    size_t m_taken = 0;
};

// Lends temporaries until the end of the enclosing block. Only the innermost scope may be asked for more.
class ScratchScope {
public:
    explicit ScratchScope(Scratch& scratch) : m_scratch(scratch), m_mark(scratch.m_taken) {}
    ~ScratchScope() { m_scratch.m_taken = m_mark; }

    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

    // `count` values of undefined content.
    template <typename T>
    std::span<T> array(size_t count) {
        static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(std::max_align_t));
        return {static_cast<T*>(m_scratch.take(count * sizeof(T))), count};
    }

    // A plane of undefined content.
    template <typename T = uint8_t>
    PlaneView<T> plane(int width, int height) {
        return {array<T>(static_cast<size_t>(width) * static_cast<size_t>(height)).data(), width, height};
    }

    template <typename T = uint8_t>
    PlaneView<T> filled_plane(int width, int height, std::type_identity_t<T> value = T{}) {
        const PlaneView<T> result = plane<T>(width, height);
        std::fill(result.begin(), result.end(), value);
        return result;
    }

    template <typename T>
    PlaneView<std::remove_const_t<T>> copy_of(PlaneView<T> source) {
        const auto result = plane<std::remove_const_t<T>>(source.width, source.height);
        std::copy(source.begin(), source.end(), result.begin());
        return result;
    }

private:
    Scratch& m_scratch;
    size_t m_mark;
};

}  // namespace cvdmft::blur
