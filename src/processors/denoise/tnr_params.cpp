/*
 * Fills the denoiser's tuning with one of five constant sets and traces the values of a record. A
 * set lists only what differs between the sets; `LoadSet` adds the values they have in common, and
 * the public routines merely pick a set. They share one signature, so a record can carry one of
 * them as a pointer for restoring its defaults.
 */
#include "processors/denoise/tnr_params.h"

#include "util/trace.h"

namespace cvdmft {
namespace {

// The values in which the default sets differ.
struct ParamSet {
    // The sets below are filled by position, so a field added or moved here shifts the values of
    // each set. Neighbours of the same type would be swapped without an error from the compiler.
    int32_t speedFps, qualityFps;
    int32_t nmBase, nmIncrease;
    int32_t smBase, smIncrease;
    double dsMax;
    int32_t gainIni;
    int32_t sensorLevelEnabled;
    int32_t spatialThreshold;
    // The maximum comes before the minimum: in set A they are 196 and 128.
    int32_t sensorMax, sensorMin;
    int32_t sensorThreshold1, sensorThreshold2;
};

constexpr ParamSet kSetA = {20, 8, 10, 10, 2, 2, 5.0, 40, 1, 64, 196, 128, 208, 316};
constexpr ParamSet kSetB = {20, 8, 10, 10, 2, 2, 1.5, 64, 1, 64, 255, 128, 64, 232};
// Differs from set B only in the two sensor thresholds, 120 and 480 in place of 64 and 232.
constexpr ParamSet kSetD = {20, 8, 10, 10, 2, 2, 1.5, 64, 1, 64, 255, 128, 120, 480};
constexpr ParamSet kSetE = {20, 8, 4, 8, 2, 2, 1.0, 64, 0, 64, 255, 196, 128, 256};
// In the automatic mode this set means speed above 25 fps, the middle choice from 13 to 25 and the
// slow one up to 12. The fixed threshold for wide frames can still replace the 25.
constexpr ParamSet kSetF = {25, 12, 0, 1, 0, 1, 3.0, 64, 0, 0, 255, 196, 128, 256};

TNRTotalParams* LoadSet(const ParamSet& set, TNRTotalParams* record) {
    if (record == nullptr) {
        // The parentheses zero the whole record. `TNRMode`, which is not written below, therefore
        // starts at 0, the automatic mode.
        record = new TNRTotalParams();
    }
    // Only the tuning is touched. In an existing record the run-time values, the client's values
    // and the routine pointer survive a reload, and so does the chosen `TNRMode`.
    TNRInitParam& tuning = record->init;
    tuning.TNR_speed_fps_thresh = set.speedFps;
    tuning.TNR_quality_fps_thresh = set.qualityFps;
    tuning.NM_base = set.nmBase;
    tuning.NM_increase = set.nmIncrease;
    tuning.NM_max = 1.0;
    tuning.BC_th0 = 0;
    tuning.BC_th1 = 255;
    tuning.BC_max = 30;
    tuning.SM_base = set.smBase;
    tuning.SM_increase = set.smIncrease;
    tuning.SM_max = 0.4;
    tuning.UV_rate = 3;
    tuning.DS_inner = 500;
    tuning.DS_outer = 700;
    tuning.DS_min = 1.0;
    tuning.DS_max = set.dsMax;
    tuning.LM_nmth = 50;
    tuning.LM_smth = 10;
    tuning.FW_enable = 1;
    // Takes the level as it is at this moment. A later change of `g_TNRLevel` reaches the record
    // only when a set is loaded again.
    tuning.FW_fps = static_cast<int32_t>(g_TNRLevel);
    tuning.Param_update = 1;
    tuning.lightening_Ygain = 1.0;
    tuning.lightening_UVgain = 1.0;
    // The three noise levels are the same in all sets. They stay below 25, the level at which the
    // luma filters switch off.
    tuning.Noise_Level_Adj_8fps = 6;
    tuning.Noise_Level_Adj_15fps = 8;
    tuning.Noise_Level_Adj_30fps = 8;
    tuning.GainIni = set.gainIni;
    tuning.GainThd = 30;
    tuning.Sensor_Level_En = set.sensorLevelEnabled;
    tuning.Noise_Level_En = 0;
    tuning.Sensor_Level_Step = 1;
    tuning.Sensor_Level_Mode = 1;
    tuning.Spatial_Denoise_Thd = set.spatialThreshold;
    tuning.Sensor_Level_Max = set.sensorMax;
    tuning.Sensor_Level_Min = set.sensorMin;
    tuning.Sensor_Level_thd1 = set.sensorThreshold1;
    tuning.Sensor_Level_thd2 = set.sensorThreshold2;
    tuning.Convergence_FrameNum = 30;
    return record;
}

void DumpTuning(const TNRInitParam& tuning) {
// Turns the field's name into text and joins it with the conversion into one format string. The
// conversion must suit the field's type, `%f` for the doubles, since a variadic call does not
// convert it. `%ld` fits an int32_t because long has 32 bits on Windows.
#define DUMP_FIELD(field, conversion) \
    DbgPrint("<DMFT>[TNRPara]TNRInitParam." #field " = " conversion "\n", tuning.field)
    DUMP_FIELD(TNRMode, "%ld");
    DUMP_FIELD(TNR_speed_fps_thresh, "%ld");
    DUMP_FIELD(TNR_quality_fps_thresh, "%ld");
    DUMP_FIELD(NM_base, "%d");
    DUMP_FIELD(NM_increase, "%d");
    DUMP_FIELD(NM_max, "%f");
    DUMP_FIELD(BC_th0, "%d");
    DUMP_FIELD(BC_th1, "%d");
    DUMP_FIELD(BC_max, "%d");
    DUMP_FIELD(SM_base, "%d");
    DUMP_FIELD(SM_increase, "%d");
    DUMP_FIELD(SM_max, "%f");
    DUMP_FIELD(UV_rate, "%d");
    DUMP_FIELD(DS_inner, "%d");
    DUMP_FIELD(DS_outer, "%d");
    DUMP_FIELD(DS_min, "%f");
    DUMP_FIELD(DS_max, "%f");
    DUMP_FIELD(LM_nmth, "%d");
    DUMP_FIELD(LM_smth, "%d");
    DUMP_FIELD(FW_enable, "%d");
    DUMP_FIELD(FW_fps, "%d");
    DUMP_FIELD(Param_update, "%d");
    DUMP_FIELD(lightening_Ygain, "%f");
    DUMP_FIELD(lightening_UVgain, "%f");
    DUMP_FIELD(Noise_Level_Adj_8fps, "%d");
    DUMP_FIELD(Noise_Level_Adj_15fps, "%d");
    DUMP_FIELD(Noise_Level_Adj_30fps, "%d");
    DUMP_FIELD(GainIni, "%d");
    DUMP_FIELD(GainThd, "%d");
    DUMP_FIELD(Sensor_Level_En, "%d");
    DUMP_FIELD(Noise_Level_En, "%d");
    DUMP_FIELD(Sensor_Level_Step, "%d");
    DUMP_FIELD(Sensor_Level_Mode, "%d");
    DUMP_FIELD(Spatial_Denoise_Thd, "%d");
    DUMP_FIELD(Sensor_Level_Max, "%d");
    DUMP_FIELD(Sensor_Level_Min, "%d");
    DUMP_FIELD(Sensor_Level_thd1, "%d");
    DUMP_FIELD(Sensor_Level_thd2, "%d");
    DUMP_FIELD(Convergence_FrameNum, "%d");
#undef DUMP_FIELD
}

}  // namespace

TNRTotalParams* InitParamSetA(TNRTotalParams* record) {
    return LoadSet(kSetA, record);
}

TNRTotalParams* InitParamSetB(TNRTotalParams* record) {
    return LoadSet(kSetB, record);
}

TNRTotalParams* InitParamSetC(TNRTotalParams* record) {
    // Has no values of its own, so a change to `kSetB` alters both routines.
    return LoadSet(kSetB, record);
}

TNRTotalParams* InitParamSetD(TNRTotalParams* record) {
    return LoadSet(kSetD, record);
}

TNRTotalParams* InitParamSetE(TNRTotalParams* record) {
    return LoadSet(kSetE, record);
}

TNRTotalParams* InitParamSetF(TNRTotalParams* record) {
    return LoadSet(kSetF, record);
}

TNRTotalParams* InitParamSetG(TNRTotalParams* record) {
    // Shares `kSetF` with the routine above, so the two records come out alike.
    return LoadSet(kSetF, record);
}

void DumpTnrParams(const TNRTotalParams& record) {
    // Of the settings, only the four run-time values are traced; the measured rate, the chosen
    // mode and the client's values are left out.
    const TNRRTParams_S& runtime = record.settings.runtime;
    DbgPrint("<DMFT>[TNRPara]==>TNRRTParams_S<==\n");
    DbgPrint("<DMFT>[TNRPara]CPUCoreNum=%ld\n", runtime.CPUCoreNum);
    DbgPrint("<DMFT>[TNRPara]CPUFreqMHz = %ld\n", runtime.CPUFreqMHz);
    DbgPrint("<DMFT>[TNRPara] runtimeFPS= %ld\n", runtime.runtimeFPS);
    DbgPrint("<DMFT>[TNRPara] reqFPS= %ld\n", runtime.reqFPS);
    DbgPrint("<DMFT>[TNRPara]==>TNR InitPram<==\n");
    DumpTuning(record.init);
}

}  // namespace cvdmft
