#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "util/com_ptr.h"

namespace cvdmft {

inline constexpr GUID kExtendedUnit = "26B8105A-0713-4870-979D-DA79444BB68E"_guid;
inline constexpr GUID kVendorCommandUnit = "1229A78C-47B4-4094-B0CE-DB07386FB938"_guid;
inline constexpr GUID kThirdUnit = "45B5DA73-23C1-4A3D-A368-610F078C4397"_guid;

// The controls of the extended unit.
enum CrvExtControl : ULONG {
    CRV_EXT_ISP_SPECIAL_EFFECT_CTL = 1,
    CRV_EXT_EVCOM_CTL = 2,
    CRV_EXT_CTE_CTL = 3,
    CRV_EXT_AE_LOCK_CTL = 4,
    CRV_EXT_AWB_LOCK_CTL = 5,
    CRV_EXT_AF_LOCK_CTL = 6,
    CRV_EXT_LED_TORCH_CTL = 7,
    CRV_EXT_LED_FLASH_CTL = 8,
    CRV_EXT_ISO_CTL = 9,
    CRV_EXT_PHOTO_SCENEMODE_CTL = 10,
    CRV_EXT_MANUAL_FLASH_CAPTURE = 11,
    CRV_EXT_COLOR_ENABLE_CTL = 12,
    CRV_EXT_COVER_MODE_CTL = 13,
    CRV_EXT_LUMAVECT_IR_LED_CTL = 14,
    CRV_EXT_PRIVACY_ENABLE_CTL = 16,
    CRV_EXT_ROI_MODE_CTL = 19,
    CRV_EXT_ROI_CTL = 20,
    CRV_EXT_3ASTS_CTL = 21,
    CRV_EXT_BURSTMODE_CTL = 22,
    CRV_EXT_STILLMODE_CTL = 23,
    CRV_EXT_STILLSETTING_CTL = 24,
    CRV_EXT_ZORAEYE_SENSITIVITY_CTL = 25,
    CRV_EXT_ZORAEYE_STATUS_CTL = 26,
    CRV_EXT_ZORAEYE_MODE_CTL = 27,
    CRV_EXT_CTL_SEL_SLAVE_SENSOR_PREVIEW = 28,
    CRV_EXT_IQ_MODE_CTL = 29,
    CRV_EXT_IQ_PARAMETER_CTL = 30,
};

// For the trace.
const wchar_t* GetExtUnitControlName(ULONG id);

template <typename Value>
struct XUControlRange {
    Value minimum{};
    Value maximum{};
    Value step{};
    Value defaultValue{};
};

// One extension unit of the camera. It does not change once it is open, so any thread may use it; the order of
// the requests is the callers' business. Every output is set whatever the result: to zero where nothing was read.
class CrvExtUnit {
public:
    using Bytes = std::vector<uint8_t>;

    // Finds the unit's node and learns its controls. Null, with the reason in `result`, if that fails.
    static std::unique_ptr<CrvExtUnit> Open(IKsControl* control, const GUID& unit, HRESULT* result = nullptr);

    // Empty for a control that the unit lacks.
    std::optional<ULONG> GetControlLength(ULONG id) const;
    bool HasControl(ULONG id) const { return GetControlLength(id).has_value(); }

    // One transfer of the control's full length, which the buffer must hold.
    HRESULT GetControl(ULONG id, std::span<uint8_t> buffer) const;
    HRESULT SetControl(ULONG id, std::span<const uint8_t> buffer) const;

    // For controls of 1, 2, 4 or 8 bytes; values that are read are sign-extended.
    HRESULT GetControlValue(ULONG id, int64_t& value) const;
    HRESULT SetControlValue(ULONG id, uint64_t value) const;
    HRESULT GetControlRange(ULONG id, XUControlRange<int64_t>& range) const;

    // The range of a control of any length, as bytes.
    HRESULT GetControlDefault(ULONG id, XUControlRange<Bytes>& range) const;

    // Decode data that has been read. A range is step, minimum and maximum, each of the control's length.
    int64_t ToValue(ULONG id, std::span<const uint8_t> data) const;
    XUControlRange<Bytes> SplitRange(ULONG id, std::span<const uint8_t> data) const;
    XUControlRange<int64_t> ToRange(ULONG id, std::span<const uint8_t> data) const;

private:
    static constexpr ULONG kMaxControlId = 32;

    struct XUControlInfo {
        ULONG supportFlags = 0;
        ULONG length = 0;
    };

    // The values that follow the members header of a reply, if the header is of the expected kind.
    struct Members {
        HRESULT hr = S_OK;
        std::optional<Bytes> values;
    };

    CrvExtUnit(IKsControl* control, const GUID& unit) : m_control(control), m_unit(unit) {}

    HRESULT FindNode();
    HRESULT ReadControlCount(ULONG& count) const;
    void LearnControls(ULONG count);
    bool LearnControl(ULONG id);

    XUControlInfo Info(ULONG id) const;
    HRESULT CheckTransfer(ULONG id, size_t bufferSize, ULONG access) const;
    Members ReadMembers(ULONG id, ULONG operation, ULONG extraRoom, ULONG kind) const;
    HRESULT Request(ULONG id, ULONG operation, std::span<uint8_t> data, ULONG* returned = nullptr) const;

    ComPtr<IKsControl> m_control;
    GUID m_unit;
    ULONG m_node = 0;
    std::array<XUControlInfo, kMaxControlId + 1> m_controls;
};

// For the many places where the unit itself is optional.
inline bool HasControl(const CrvExtUnit* unit, ULONG id) {
    return unit && unit->HasControl(id);
}

}  // namespace cvdmft
