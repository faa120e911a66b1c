#include "processors/denoise/tnr_params.h"

#include <gmock/gmock.h>

#include <memory>
#include <tuple>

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

// Catches a slip in the table of default sets, which decides the thresholds of the automatic mode.
TEST(TnrParams, EachSetHasItsOwnDefaults) {
    struct Row {
        TnrParamSetRoutine set;
        int speed, quality, nmBase, nmIncrease, smBase, smIncrease;
        double dsMax;
        int gainIni, sensorLevelEnabled, spatial, sensorMax, sensorMin, threshold1, threshold2;

        bool operator==(const Row&) const = default;
    };
    const Row rows[] = {
        {InitParamSetA, 20, 8, 10, 10, 2, 2, 5.0, 40, 1, 64, 196, 128, 208, 316},
        {InitParamSetB, 20, 8, 10, 10, 2, 2, 1.5, 64, 1, 64, 255, 128, 64, 232},
        {InitParamSetC, 20, 8, 10, 10, 2, 2, 1.5, 64, 1, 64, 255, 128, 64, 232},
        {InitParamSetD, 20, 8, 10, 10, 2, 2, 1.5, 64, 1, 64, 255, 128, 120, 480},
        {InitParamSetE, 20, 8, 4, 8, 2, 2, 1.0, 64, 0, 64, 255, 196, 128, 256},
        {InitParamSetF, 25, 12, 0, 1, 0, 1, 3.0, 64, 0, 0, 255, 196, 128, 256},
        {InitParamSetG, 25, 12, 0, 1, 0, 1, 3.0, 64, 0, 0, 255, 196, 128, 256},
    };
    for (const Row& row : rows) {
        TNRTotalParams record{};
        const TNRInitParam& t = row.set(&record)->init;
        const Row actual{row.set,
                         t.TNR_speed_fps_thresh,
                         t.TNR_quality_fps_thresh,
                         t.NM_base,
                         t.NM_increase,
                         t.SM_base,
                         t.SM_increase,
                         t.DS_max,
                         t.GainIni,
                         t.Sensor_Level_En,
                         t.Spatial_Denoise_Thd,
                         t.Sensor_Level_Max,
                         t.Sensor_Level_Min,
                         t.Sensor_Level_thd1,
                         t.Sensor_Level_thd2};
        EXPECT_TRUE(actual == row) << "set " << static_cast<char>('A' + (&row - rows));
        EXPECT_EQ(std::tuple(t.Noise_Level_Adj_8fps, t.Noise_Level_Adj_15fps, t.Noise_Level_Adj_30fps),
                  std::tuple(6, 8, 8));
        EXPECT_EQ(std::tuple(t.BC_max, t.DS_inner, t.DS_outer, t.Convergence_FrameNum), std::tuple(30, 500, 700, 30));
    }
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
