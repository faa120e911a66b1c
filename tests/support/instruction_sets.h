// Runs the vector kernels in one copy of the processor's choosing.
#pragma once

#include <hwy/targets.h>

#include <cstdint>

namespace cvdmft::test {

// Each instruction set has its own copy of a kernel, and the dispatch alone would only ever pick the best one.
class OnlyInstructionSet {
public:
    explicit OnlyInstructionSet(int64_t target) { hwy::SetSupportedTargetsForTest(target); }
    ~OnlyInstructionSet() { hwy::SetSupportedTargetsForTest(0); }
    OnlyInstructionSet(const OnlyInstructionSet&) = delete;
    OnlyInstructionSet& operator=(const OnlyInstructionSet&) = delete;
};

}  // namespace cvdmft::test
