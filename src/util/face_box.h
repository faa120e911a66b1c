#pragma once

#include <cstdint>

namespace cvdmft {

// A detected face in frame pixels; `right` and `bottom` lie one past it.
struct FaceBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const FaceBox&) const = default;
};

}  // namespace cvdmft
