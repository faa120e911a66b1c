#pragma once

#include <cstddef>
#include <cstdint>

namespace cvdmft::test {

// While it lives, adds up what this thread asks of operator new, which throws once the sum passes `limit`.
// The program must link allocation_watch.cpp.
struct AllocationWatch {
    explicit AllocationWatch(size_t limit = SIZE_MAX);
    ~AllocationWatch();

    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    const size_t byteLimit;
    size_t bytes = 0;
};

}  // namespace cvdmft::test
