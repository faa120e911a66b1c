#pragma once

#include "support/system_test.h"
#include "util/trace_provider.h"

namespace cvdmft::test {

// The fixture for the DLL's code where it is linked into the test program: Media Foundation, a private registry,
// the stand-ins and a recorded trace. The clock is the real one.
class UnitTest : public testing::Test {
protected:
    UnitTest() {
        InstallStandIns(GetModuleHandleW(nullptr));
        trace.Enable();
        RegisterTraceProvider();
    }

    ~UnitTest() override { UnregisterTraceProvider(); }

    Machine machine;
    TraceLog& trace = machine.trace;
};

}  // namespace cvdmft::test
