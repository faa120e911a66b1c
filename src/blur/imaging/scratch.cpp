#include "blur/imaging/scratch.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size)
#define ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif

namespace cvdmft::blur {

void Scratch::reserve(size_t count, size_t size) {
    for (; count > 0; --count) {
        m_blocks.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
    }
}

void* Scratch::take(size_t size) {
    if (m_taken == m_blocks.size()) {
        m_blocks.emplace_back();
    }
    Block& block = m_blocks[m_taken];
    if (block.size < size) {
        block = {std::make_unique_for_overwrite<std::byte[]>(size), size};
    }
    ++m_taken;

    // A reused block is often larger than asked for, which would hide an overrun from the sanitizer.
    ASAN_POISON_MEMORY_REGION(block.bytes.get(), block.size);
    ASAN_UNPOISON_MEMORY_REGION(block.bytes.get(), size);
    return block.bytes.get();
}

}  // namespace cvdmft::blur
