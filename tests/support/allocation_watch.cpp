/*
 * Replaces the program's global operator new and delete with malloc and free, and charges each
 * request to the watch that the calling thread has registered, if there is one.
 */
#include "support/allocation_watch.h"

#include <cstdlib>
#include <new>

namespace cvdmft::test {
namespace {

thread_local AllocationWatch* g_watch = nullptr;

bool MayAllocate(size_t size) {
    // A refused request still counts: with a limit of 100, requests for 60 and 50 bytes leave 110,
    // so one more byte fails too.
    return g_watch == nullptr || (g_watch->bytes += size) <= g_watch->byteLimit;
}

}  // namespace

AllocationWatch::AllocationWatch(size_t limit) : byteLimit(limit) {
    g_watch = this;
}

AllocationWatch::~AllocationWatch() {
    g_watch = nullptr;
}

}  // namespace cvdmft::test

// The sanitizer still guards these blocks, as they come from its malloc.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return cvdmft::test::MayAllocate(size) ? std::malloc(size) : nullptr;
}

void* operator new(size_t size) {
    if (void* block = operator new(size, std::nothrow)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
