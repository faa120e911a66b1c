#include "blur/blur_algorithm.h"

#include <optional>
#include <string_view>
#include <utility>

#include "blur/engine/param.h"
#include "device/persistence_keys.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// The wrapper's lines name their place by a number of their own, which tools that read the trace look for and
// which stays when the code around it moves.
constexpr int kFaceCountSite = 319;
constexpr int kNoFaceSite = 323;
constexpr int kFaceSite = 332;
constexpr int kScalingSite = 335;
constexpr int kScaledFaceSite = 342;
constexpr int kGetModeSite = 450;
constexpr int kSetModeSite = 475;

blur::CameraModule FindCameraModule(UsbId camera, const DeviceData& deviceData) {
    constexpr std::pair<ModuleList, blur::ModuleVariant> kVariants[] = {
        {ModuleList::BlurTuning1, blur::ModuleVariant::kVariant1},
        {ModuleList::BlurTuning3, blur::ModuleVariant::kVariant3},
        {ModuleList::BlurTuningGlass, blur::ModuleVariant::kGlass},
    };
    for (const auto& [list, variant] : kVariants) {
        if (deviceData.Lists(list, camera)) {
            return {camera.vendor, camera.product, variant};
        }
    }
    return {camera.vendor, camera.product};
}

int ReadTuningKey(const wchar_t* section, const wchar_t* key, int fallback, const wchar_t* file) {
    // Looking for a file that cannot exist would take longer than all the rest of an IR frame.
    if (std::wstring_view(file) == blur::kPinnedSection.file) {
        return fallback;
    }
    return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, file));
}

void WarnNotStarted() {
    DbgPrint("<DMFT> warning :The blur algorithm has not yet started !\n");
}

}  // namespace

CBlurAlgorithm::CBlurAlgorithm(HKEY registryKey, UsbId camera, const DeviceData& deviceData)
    : m_registryKey(registryKey), m_camera(FindCameraModule(camera, deviceData)), m_handle(ReadTuningKey) {
    const TraceScope trace("CBlurAlgorithm::CBlurAlgorithm");
    if (const std::optional<uint32_t> mode = ReadRegistryDWORD(m_registryKey, PropertySaveNames::kBlurMode)) {
        m_blurControlMode = *mode;
        DbgPrint("<DMFT>init BlurControlMode value is %d \n", *mode);
    }
}

CBlurAlgorithm::~CBlurAlgorithm() {
    blur::BgBlur_Exit(m_handle);
}

void CBlurAlgorithm::ChangeMediaType(uint32_t width, uint32_t height) {
    const TraceScope trace("CBlurAlgorithm::ChangeMediaType");
    const ScopedLock lock(m_lock);
    blur::BgBlur_StartStream(m_handle, width, height, m_camera);

    const std::optional<uint32_t> mode = ReadRegistryDWORD(m_registryKey, PropertySaveNames::kBlurMode);
    if (mode) {
        DbgPrint("<DMFT>RestoreRead BlurControlMode value is %d \n", *mode);
    }
    m_blurControlMode = mode.value_or(0);
    if (m_blurControlMode != 0) {
        SetBlurControlData(m_blurControlMode);
    }
}

bool CBlurAlgorithm::DoBgBlur(uint8_t* frame, uint32_t width, uint32_t height, int32_t frameIndex,
                              uint32_t illumination, bool roiValid, std::span<const FaceBox> faces) {
    const TraceScope trace("CBlurAlgorithm::DoBgBlur");
    const ScopedLock lock(m_lock);
    m_frame = {
        .frame = frame, .width = width, .height = height, .frame_index = frameIndex, .illumination = illumination};

    DbgPrintAtLine(kFaceCountSite, "size of vector_rect %d\n", static_cast<int>(faces.size()));
    if (faces.empty()) {
        DbgPrintAtLine(kNoFaceSite, "ROI not found\n");
    } else if (roiValid && m_handle.started()) {
        const FaceBox face = faces.front();
        DbgPrintAtLine(kFaceSite, "[Face ROI] m_rcRoi =((%d, %d) - (%d, %d))\n\n", face.left, face.right, face.top,
                       face.bottom);
        DbgPrintAtLine(kScalingSite, "Do scaling down\n");
        const blur::FaceRoi& roi = m_handle.param->face_roi = blur::to_face_roi(face);
        DbgPrintAtLine(kScaledFaceSite, "[Face ROI] m_rcRoi =((%d, %d) - (%d, %d))\n\n", roi.left, roi.right, roi.top,
                       roi.bottom);
    }

    blur::BgBlur_SetFrameIndex(m_handle, m_frame);
    blur::BgBlur_Run(m_handle, m_frame);
    return m_frame.result == 1;
}

bool CBlurAlgorithm::DoBgBlur(uint8_t* frame, uint32_t width, uint32_t height, int32_t frameIndex, bool roiValid,
                              std::span<const FaceBox> faces) {
    const ScopedLock lock(m_lock);
    return DoBgBlur(frame, width, height, frameIndex, m_frame.illumination, roiValid, faces);
}

uint32_t CBlurAlgorithm::GetBlurControlData() const {
    DbgPrintAtLine(kGetModeSite, "enter\n");
    const ScopedLock lock(m_lock);
    if (!m_handle.started()) {
        WarnNotStarted();
        return m_blurControlMode;
    }
    return static_cast<uint32_t>(blur::BgBlur_GetControlMode(m_handle));
}

void CBlurAlgorithm::SetBlurControlData(uint32_t mode) {
    DbgPrintAtLine(kSetModeSite, "enter\n");
    const ScopedLock lock(m_lock);
    WriterRegistryDWORD(m_registryKey, PropertySaveNames::kBlurMode, mode);
    if (m_handle.started()) {
        blur::BgBlur_SetControlMode(m_handle, blur::BlurControlMode{mode});
    } else {
        m_blurControlMode = mode;
        WarnNotStarted();
    }
}

}  // namespace cvdmft
