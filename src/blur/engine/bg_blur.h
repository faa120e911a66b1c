// The background segmentation and blur engine. Engines share nothing; the caller serialises the calls on one handle.
//
// Call BgBlur_StartStream for every media type, then BgBlur_SetFrameIndex and BgBlur_Run for every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "blur/engine/tuning_file.h"

namespace cvdmft::blur {

struct BgBlurParam;
struct Mempool;

// Keeps the byte count of a frame within an int.
inline constexpr uint32_t kMaxFrameSide = 16384;

struct BgBlurHandle {
    explicit BgBlurHandle(TuningReader reader = {});
    ~BgBlurHandle();

    bool started() const { return param != nullptr; }

    uint32_t width = 0;
    uint32_t height = 0;
    void* (*alloc)(size_t) = std::malloc;  // for the work planes
    void (*free)(void*) = std::free;
    TuningReader tuning_reader;  // without one every key has its default

    // Both are set or neither.
    std::unique_ptr<BgBlurParam> param;
    std::unique_ptr<Mempool> mempool;
};

// The frame types that the camera reports. Frames of any other type are dropped.
inline constexpr int32_t kColourFrame = 0;
inline constexpr int32_t kPairedColourFrame = 1;  // counts as a sign of life of the IR stream
inline constexpr int32_t kIrFrame = 2;
inline constexpr int32_t kAlternateColourFrame = 3;

struct BgBlurFrame {
    uint8_t* frame = nullptr;  // YUY2 without row padding, rewritten in place
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t frame_index = -1;
    uint32_t illumination = UINT32_MAX;  // 1 means low light
    int32_t result = 0;                  // 1 if the caller must drop the frame
};

// Camera modules whose IR picture needs defaults of its own.
enum class ModuleVariant { kStandard, kVariant1, kVariant3, kGlass };

struct CameraModule {
    uint16_t vid = 0;
    uint16_t pid = 0;
    ModuleVariant variant = ModuleVariant::kStandard;
};

// The user's choice of background. Other values may be stored; they choose nothing.
enum class BlurControlMode : uint32_t { kNone = 0, kBlur = 1, kComic = 2, kSketch = 3 };

// Creates the engine for the handle's size. Gives false and changes nothing if there is one already, or no memory.
bool BgBlur_Init(BgBlurHandle& handle);
void BgBlur_Exit(BgBlurHandle& handle);

// Resets the parameter block, and fills it from the camera's defaults and the tuning file.
void BgBlur_SelectDefParam(BgBlurHandle& handle, const CameraModule& camera);

// These fill the tuning of a started engine, and leave its state alone.
void BgBlur_GetDefParam1(BgBlurHandle& handle);
void BgBlur_GetDefParam2(BgBlurHandle& handle);
void BgBlur_GetDefParam3(BgBlurHandle& handle);
void BgBlur_GetDefParam4(BgBlurHandle& handle);
void BgBlur_GetDefParam4_glass(BgBlurHandle& handle);

// Makes the engine ready for a new stream; it is created anew only if the frames grow.
void BgBlur_StartStream(BgBlurHandle& handle, uint32_t width, uint32_t height, const CameraModule& camera);

// For a started engine.
BlurControlMode BgBlur_GetControlMode(const BgBlurHandle& handle);
void BgBlur_SetControlMode(BgBlurHandle& handle, BlurControlMode mode);

// A frame passes untouched if the engine has not started or was made for smaller frames.
void BgBlur_SetFrameIndex(BgBlurHandle& handle, const BgBlurFrame& frame);
void BgBlur_Run(BgBlurHandle& handle, BgBlurFrame& frame);

}  // namespace cvdmft::blur
