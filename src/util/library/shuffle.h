#pragma once

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace cvdmft {

// Not for anything that must be hard to guess: the order follows the tick count.
template <typename Entry>
void ShuffleEntries(std::vector<Entry>& entries) {
    std::srand(static_cast<unsigned>(GetTickCount64()));
    for (size_t count = entries.size(); count > 1; --count) {
        std::swap(entries[count - 1], entries[static_cast<size_t>(std::rand()) % count]);
    }
}

}  // namespace cvdmft
