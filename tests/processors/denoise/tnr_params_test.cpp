#include "processors/denoise/tnr_params.h"

#include <gmock/gmock.h>

#include <memory>

#include "support/native_trace.h"

namespace cvdmft::test {
namespace {

// Catches a reset through the denoise control that loses the mode, the run-time values or its own routine.
TEST(TnrParams, ASetReplacesOnlyTheTuning) {
    g_TNRLevel = 18;
    const std::unique_ptr<TNRTotalParams> record(InitParamSetF(nullptr));
    EXPECT_EQ(record->init.TNRMode, 0);
    EXPECT_EQ(record->init.TNR_speed_fps_thresh, 25);
    EXPECT_EQ(record->init.FW_fps, 18);

    record->init.TNRMode = 2;
    record->settings.runtime.reqFPS = 30;
    record->GetDenoiseParam = InitParamSetA;
    EXPECT_EQ(record->GetDenoiseParam(record.get()), record.get());
    EXPECT_EQ(record->init.TNR_speed_fps_thresh, 20);
    EXPECT_EQ(record->init.Sensor_Level_thd2, 316);
    EXPECT_EQ(record->init.TNRMode, 2);
    EXPECT_EQ(record->settings.runtime.reqFPS, 30);
    EXPECT_EQ(record->GetDenoiseParam, InitParamSetA);
}

TEST(TnrParams, TheDumpHasALineForEveryField) {
    TNRTotalParams record{};
    const TraceCapture trace;
    DumpTnrParams(*InitParamSetE(&record));
    ASSERT_EQ(trace.lines.size(), 2 + 4 + 39);
    EXPECT_EQ(trace.lines[6], "<DMFT>[TNRPara]TNRInitParam.TNRMode = 0\n");
    EXPECT_THAT(trace.lines, testing::Contains("<DMFT>[TNRPara]TNRInitParam.SM_max = 0.400000\n"));
    EXPECT_EQ(trace.lines.back(), "<DMFT>[TNRPara]TNRInitParam.Convergence_FrameNum = 30\n");
}

}  // namespace
}  // namespace cvdmft::test
