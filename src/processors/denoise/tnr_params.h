// The temporal denoiser's parameter record and its default sets. Applications read and write the record byte by
// byte through the private denoise control, so its layout is fixed and any field may hold any value.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace cvdmft {

// The frame rate below which denoising is asked for; set from the configuration of the last camera initialised.
inline std::atomic<uint32_t> g_TNRLevel = 8;

// The tuning. The denoiser reads the mode, the two frame-rate thresholds and the three noise levels.
struct TNRInitParam {
    int32_t TNRMode;
    int32_t TNR_speed_fps_thresh;
    int32_t TNR_quality_fps_thresh;
    int32_t NM_base;
    int32_t NM_increase;
    double NM_max;
    int32_t BC_th0;
    int32_t BC_th1;
    int32_t BC_max;
    int32_t SM_base;
    int32_t SM_increase;
    double SM_max;
    int32_t UV_rate;
    int32_t DS_inner;
    int32_t DS_outer;
    double DS_min;
    double DS_max;
    int32_t LM_nmth;
    int32_t LM_smth;
    int32_t FW_enable;
    int32_t FW_fps;
    int32_t Param_update;
    double lightening_Ygain;
    double lightening_UVgain;
    int32_t Noise_Level_Adj_8fps;
    int32_t Noise_Level_Adj_15fps;
    int32_t Noise_Level_Adj_30fps;
    int32_t GainIni;
    int32_t GainThd;
    int32_t Sensor_Level_En;
    int32_t Noise_Level_En;
    int32_t Sensor_Level_Step;
    int32_t Sensor_Level_Mode;
    int32_t Spatial_Denoise_Thd;
    int32_t Sensor_Level_Max;
    int32_t Sensor_Level_Min;
    int32_t Sensor_Level_thd1;
    int32_t Sensor_Level_thd2;
    int32_t Convergence_FrameNum;

    bool operator==(const TNRInitParam&) const = default;
};

struct TNRRTParams_S {
    int32_t CPUCoreNum;
    int32_t CPUFreqMHz;
    int32_t runtimeFPS;
    int32_t reqFPS;
};

// The 48 bytes that a SET of the denoise control replaces as a whole.
struct TnrSettings {
    TNRRTParams_S runtime;
    int32_t measuredFps;  // Written by VP_Denoise; read-only to applications.
    int32_t chosenMode;   // Written by the denoiser; read-only to applications.
    std::array<uint32_t, 6> clientValues;
};

struct TNRTotalParams;
using TnrParamSetRoutine = TNRTotalParams* (*)(TNRTotalParams*);

// Value-initialise it: `TNRTotalParams record{}`. It has no lock; its owner keeps writers away from a running frame.
struct TNRTotalParams {
    TNRInitParam init;
    TnrSettings settings;
    double clientReal;  // Like `clientValues` and `clientWord`: kept as the control sent it, and never read.
    uint32_t clientWord;
    uint32_t subFeatureBits;
    TnrParamSetRoutine GetDenoiseParam;  // Restores the device's default set.
};

static_assert(sizeof(TNRInitParam) == 200 && sizeof(TNRRTParams_S) == 16 && sizeof(TnrSettings) == 48);
static_assert(offsetof(TNRInitParam, NM_max) == 24 && offsetof(TNRInitParam, Noise_Level_Adj_8fps) == 136);
static_assert(offsetof(TNRTotalParams, settings) == 200);
static_assert(offsetof(TNRTotalParams, settings.measuredFps) == 216);
static_assert(offsetof(TNRTotalParams, settings.chosenMode) == 220);
static_assert(offsetof(TNRTotalParams, clientReal) == 248 && offsetof(TNRTotalParams, clientWord) == 256);
static_assert(offsetof(TNRTotalParams, GetDenoiseParam) == 264 && sizeof(TNRTotalParams) == 272);

// Each writes one default set into the tuning, all but `TNRMode`, and returns the record. Given null it fills a new,
// zeroed record, which the caller must delete.
TNRTotalParams* InitParamSetA(TNRTotalParams* record);
TNRTotalParams* InitParamSetB(TNRTotalParams* record);
TNRTotalParams* InitParamSetC(TNRTotalParams* record);
TNRTotalParams* InitParamSetD(TNRTotalParams* record);
TNRTotalParams* InitParamSetE(TNRTotalParams* record);
TNRTotalParams* InitParamSetF(TNRTotalParams* record);
TNRTotalParams* InitParamSetG(TNRTotalParams* record);

inline void CopyTnrParams(TNRInitParam& target, const TNRTotalParams& record) {
    target = record.init;
}

// Traces every run-time and tuning value.
void DumpTnrParams(const TNRTotalParams& record);

// The sensor levels of the device configuration; the rate control sends the first six with each "on".
using DenoiseSensorLevels = std::array<uint32_t, 7>;

constexpr void InitDefaultRegion(DenoiseSensorLevels& block) {
    block = {1, 30, 208, 316, 128, 196, 0};
}

}  // namespace cvdmft
