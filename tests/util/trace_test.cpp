#include "util/trace.h"

#include "support/unit_test.h"
#include "util/text.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using TraceTest = UnitTest;

// Catches a line that runs past its buffer, or that loses its end where the buffer would have room.
TEST_F(TraceTest, ALongLineIsCutToItsBuffer) {
    const std::wstring wide(300, L'w');
    const std::string narrow(1100, 'n');
    trace.Clear();
    DbgPrintW(L"%s", wide.c_str());
    DbgPrint("%s", narrow.c_str());
    DbgPrintW(L"%s|", wide.substr(0, 254).c_str());
    EXPECT_THAT(trace.Lines(), ElementsAre(std::string(255, 'w'), std::string(1023, 'n'), std::string(254, 'w') + '|'));
}

// Catches narrow text widened through a signed char, which the runtime's "%S" cannot narrow again and cuts off.
TEST_F(TraceTest, NarrowTextWidenedForAWideArgumentComesBackTheSame) {
    const std::string text = "caf\xE9 \x80\xFF!";
    trace.Clear();
    DbgPrint("<%S>", ToWide(text).c_str());
    EXPECT_THAT(trace.Lines(), ElementsAre("<" + text + ">"));
}

}  // namespace
}  // namespace cvdmft::test
