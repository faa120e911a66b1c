#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using ModuleTest = SystemTest;

// Catches a provider that is registered too late for a consumer that is already listening.
TEST_F(ModuleTest, TracesItsStart) {
    EXPECT_THAT(trace.Lines(), testing::ElementsAre("message 10"));
}

}  // namespace
}  // namespace cvdmft::test
