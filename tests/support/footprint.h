// What this process holds of the system's resources.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace cvdmft::test {

// The kind of each open handle, a thread's included, and the name of a key.
using Handles = std::multiset<std::wstring>;

Handles OpenHandles();
std::vector<std::wstring> HandlesOpenedSince(const Handles& before);

struct Footprint {
    static Footprint Now();

    // What is allocated on all heaps. Unlike the working set, it falls with every block that is freed.
    int64_t bytes = 0;
    int64_t blocks = 0;
    int64_t handles = 0;
    int64_t threads = 0;
};
std::ostream& operator<<(std::ostream& stream, const Footprint& footprint);

// The lowest TLS slot that is free. It rises with each slot that is taken for good, and a process has 1088.
uint32_t LowestFreeTlsSlot();

// With Wine's heap checks on, this also finds a write behind a block or into a freed one.
bool AreHeapsIntact();

}  // namespace cvdmft::test
