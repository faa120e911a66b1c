// The small pieces of state and the unit controls that the property handlers and processors share.
#include "transform/cvdmft.h"

namespace cvdmft {
namespace {

constexpr uint32_t kMirrorFlipMask = 3;
constexpr uint32_t kLastRotation = 0xFFFFFFFF;

// Between the bits that applications see and those that the processor applies; it is its own inverse.
uint32_t MapMirrorFlip(const DeviceConfig& config, uint32_t bits) {
    return ((config.MirrorFlipInvert ? ~bits : bits) ^ config.MirrorFlipBase) & kMirrorFlipMask;
}

}  // namespace

uint32_t CCvDMFT::GetMirrorFlip() {
    const ScopedLock lock(m_state.propertyLock);
    const uint32_t applied = m_state.orientation.mirrorFlipBits;
    const uint32_t bits = MapMirrorFlip(m_state.m_deviceConfig, applied);
    DbgPrint("<DMFT> Get MirrorFlip Value %d,ori value %d.\n", bits, applied);
    return bits;
}

void CCvDMFT::SetMirrorFlip(uint32_t bits) {
    const ScopedLock lock(m_state.propertyLock);
    WriterRegistryQWord(m_state.keys.own, PropertySaveNames::kMirrorFlip, bits & kMirrorFlipMask);
    m_state.orientation.mirrorFlipBits = MapMirrorFlip(m_state.m_deviceConfig, bits);
    DbgPrint("<DMFT> Set MirrorFlip value to %d.\n", m_state.orientation.mirrorFlipBits);
}

uint32_t CCvDMFT::SetRotate(uint32_t quarterTurns) {
    const ScopedLock lock(m_state.propertyLock);
    OrientationState& orientation = m_state.orientation;
    const uint32_t base = m_state.m_deviceConfig.RotateBase;
    if (quarterTurns != kLastRotation) {
        orientation.lastRequestedRotation = quarterTurns;
    }
    orientation.rotationIndex = (base + orientation.lastRequestedRotation) % 4;
    DbgPrint("<DMFT> Set Rotate value to %d, base value %d.\n", orientation.rotationIndex, base);
    return orientation.rotationIndex;
}

bool CCvDMFT::SupportPrivacyEnableCtl() {
    if (!m_state.camera.extUnit) {
        return false;
    }
    const bool supported = m_state.camera.extUnit->HasControl(CRV_EXT_PRIVACY_ENABLE_CTL);
    DbgPrint("<DMFT> %sSupport PrivacyEnableCtl.\n", supported ? "" : " not ");
    return supported;
}

HRESULT CCvDMFT::SetPrivacyEnableCtrl(int32_t value) {
    const HRESULT hr = SetUnitControl(CRV_EXT_PRIVACY_ENABLE_CTL, static_cast<uint64_t>(value));
    if (SUCCEEDED(hr)) {
        DbgPrint("<DMFT>SetPrivacyEnableCtrl value is %d success.\n", value);
    }
    return hr;
}

bool CCvDMFT::SupportManualFlashCaptureCtl() {
    return HasControl(m_state.camera.extUnit, CRV_EXT_MANUAL_FLASH_CAPTURE);
}

HRESULT CCvDMFT::SetUnitControl(CrvExtControl id, uint64_t value) const {
    return m_state.camera.extUnit ? m_state.camera.extUnit->SetControlValue(id, value) : E_NOTIMPL;
}

void CCvDMFT::AELockCB(bool lock) {
    const HRESULT hr = SetUnitControl(CRV_EXT_AE_LOCK_CTL, lock);
    DbgPrint("<DMFT> AELockCB hr = 0x%08X\n", hr);
}

void CCvDMFT::AFLockCB(bool lock) {
    const HRESULT hr = SetUnitControl(CRV_EXT_AF_LOCK_CTL, lock);
    DbgPrint("<DMFT> AFLockCB hr = 0x%08X\n", hr);
}

void CCvDMFT::AWBLockCB(bool lock) {
    const HRESULT hr = SetUnitControl(CRV_EXT_AWB_LOCK_CTL, lock);
    DbgPrint("<DMFT> AWBLockCB hr = 0x%08X\n", hr);
}

bool CCvDMFT::PollFlickerRequest() {
    return m_state.m_deviceConfig.AutoFlicker && TakeFlickerFlags(false, nullptr);
}

void CCvDMFT::ClearFlickerRequest() {
    if (m_state.m_deviceConfig.AutoFlicker) {
        TakeFlickerFlags(true, nullptr);
    }
}

bool CCvDMFT::TakeFlickerFlags(bool takeRequest, bool* refresh) {
    PowerLineState& powerLine = m_state.powerLine;
    if (takeRequest) {
        return powerLine.deflickerRequested.exchange(false);
    }
    const bool wasRefresh = powerLine.deflickerRefresh.exchange(false);
    if (refresh) {
        *refresh = wasRefresh;
    }
    return powerLine.deflickerRequested;
}

}  // namespace cvdmft
