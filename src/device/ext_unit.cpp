#include "device/ext_unit.h"

#include <algorithm>
#include <cstring>

#include "platform/device_transform.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr const wchar_t* CrvExtControlNames[] = {L"Unk_CrxExt_PropId",
                                                 L"CRV_EXT_ISP_SPECIAL_EFFECT_CTL",
                                                 L"CRV_EXT_EVCOM_CTL",
                                                 L"CRV_EXT_CTE_CTL",
                                                 L"CRV_EXT_AE_LOCK_CTL",
                                                 L"CRV_EXT_AWB_LOCK_CTL",
                                                 L"CRV_EXT_AF_LOCK_CTL",
                                                 L"CRV_EXT_LED_TORCH_CTL",
                                                 L"CRV_EXT_LED_FLASH_CTL",
                                                 L"CRV_EXT_ISO_CTL",
                                                 L"CRV_EXT_PHOTO_SCENEMODE_CTL",
                                                 L"CRV_EXT_MANUAL_FLASH_CAPTURE",
                                                 L"CRV_EXT_COLOR_ENABLE_CTL",
                                                 L"CRV_EXT_COVER_MODE_CTL",
                                                 L"CRV_EXT_LUMAVECT_IR_LED_CTL",
                                                 L"CRV_EXT_not_used_0x0F",
                                                 L"CRV_EXT_not_used_0x10",
                                                 L"CRV_EXT_not_used_0x11",
                                                 L"CRV_EXT_not_used_0x12",
                                                 L"CRV_EXT_ROI_MODE_CTL",
                                                 L"CRV_EXT_ROI_CTL",
                                                 L"CRV_EXT_3ASTS_CTL",
                                                 L"CRV_EXT_BURSTMODE_CTL",
                                                 L"CRV_EXT_STILLMODE_CTL",
                                                 L"CRV_EXT_STILLSETTING_CTL",
                                                 L"CRV_EXT_ZORAEYE_SENSITIVITY_CTL",
                                                 L"CRV_EXT_ZORAEYE_STATUS_CTL",
                                                 L"CRV_EXT_ZORAEYE_MODE_CTL",
                                                 L"CRV_EXT_CTL_SEL_SLAVE_SENSOR_PREVIEW",
                                                 L"CRV_EXT_IQ_MODE_CTL",
                                                 L"CRV_EXT_IQ_PARAMETER_CTL"};

constexpr ULONG kDescriptorControl = 0;
constexpr int kLearningPasses = 5;
constexpr DWORD kPauseBetweenPassesMs = 50;

// A USB control transfer cannot be longer, so a reply that claims more is not believed.
constexpr ULONG kMaxControlLength = 0xFFFF;
constexpr ULONG kMaxDescriptionSize = 4 * kMaxControlLength;
constexpr ULONG kRangeReplySlack = 512;
constexpr ULONG kMembersOffset = sizeof(KSPROPERTY_DESCRIPTION) + sizeof(KSPROPERTY_MEMBERSHEADER);

constexpr HRESULT kNotFound = __HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
constexpr HRESULT kMoreData = __HRESULT_FROM_WIN32(ERROR_MORE_DATA);

template <typename T>
std::span<uint8_t> BytesOf(T& value) {
    return {reinterpret_cast<uint8_t*>(&value), sizeof(value)};
}

bool IsIntegerLength(size_t length) {
    return length == 1 || length == 2 || length == 4 || length == 8;
}

// The `index`th value of `length` bytes; zeros where the data ends early.
CrvExtUnit::Bytes ValueAt(std::span<const uint8_t> data, size_t index, size_t length) {
    CrvExtUnit::Bytes value(length);
    if (data.size() >= (index + 1) * length) {
        std::ranges::copy(data.subspan(index * length, length), value.begin());
    }
    return value;
}

}  // namespace

const wchar_t* GetExtUnitControlName(ULONG id) {
    return CrvExtControlNames[id < std::size(CrvExtControlNames) ? id : 0];
}

std::unique_ptr<CrvExtUnit> CrvExtUnit::Open(IKsControl* control, const GUID& unit, HRESULT* result) {
    std::unique_ptr<CrvExtUnit> opened(new CrvExtUnit(control, unit));
    ULONG controlCount = 0;
    HRESULT hr = opened->FindNode();
    if (SUCCEEDED(hr)) {
        hr = opened->ReadControlCount(controlCount);
    }
    if (result) {
        *result = hr;
    }
    if (FAILED(hr)) {
        return nullptr;
    }
    opened->LearnControls(controlCount);
    return opened;
}

HRESULT CrvExtUnit::FindNode() {
    const auto topology = Query<IKsTopologyInfo>(m_control.Get());
    DWORD nodeCount = 0;
    if (!topology || FAILED(topology->get_NumNodes(&nodeCount))) {
        return E_FAIL;
    }
    for (m_node = 0; m_node < nodeCount; ++m_node) {
        GUID type{};
        ULONG reply = 0;
        if (SUCCEEDED(topology->get_NodeType(m_node, &type)) && type == KSNODETYPE_DEV_SPECIFIC &&
            SUCCEEDED(Request(kDescriptorControl, KSPROPERTY_TYPE_SETSUPPORT, BytesOf(reply)))) {
            DbgPrint("<DMFT> CRV EXTENSION_UNIT node id = %d\r\n", m_node);
            return S_OK;
        }
    }
    return E_FAIL;
}

// The descriptor: the unit's GUID, bNumControls, bNrInPins and that many ids, bControlSize and that many bytes.
HRESULT CrvExtUnit::ReadControlCount(ULONG& count) const {
    constexpr size_t kNumControls = sizeof(GUID);
    constexpr size_t kNrInPins = kNumControls + 1;

    std::array<uint8_t, 64> descriptor{};
    ULONG length = 0;
    RETURN_IF_FAILED(Request(kDescriptorControl, KSPROPERTY_TYPE_GET, descriptor, &length));
    length = std::min<ULONG>(length, descriptor.size());

    const size_t sizeAt = kNrInPins + 1 + descriptor[kNrInPins];
    const size_t bitmapSize = sizeAt < length ? descriptor[sizeAt] : 0;
    if (bitmapSize == 0) {
        DbgPrint("<DMFT> CRV EXTENSION_UNIT, Error : no control bitmap\r\n");
        return E_FAIL;
    }
    if (bitmapSize > kMaxControlId / 8 || sizeAt + bitmapSize >= length) {
        return E_FAIL;
    }
    uint64_t bitmap = 0;
    for (const uint8_t byte : std::span(descriptor).subspan(sizeAt + 1, bitmapSize)) {
        bitmap = bitmap << 8 | byte;
    }
    count = descriptor[kNumControls];
    DbgPrint("<DMFT> CRV EXTENSION_UNIT bmControl= 0x%I64X, bNumControls = %d\r\n", bitmap, count);
    return S_OK;
}

// A camera that has just been plugged in fails some requests, so those controls are asked for again.
void CrvExtUnit::LearnControls(ULONG count) {
    ULONG learnt = 0;
    for (int pass = 0; pass < kLearningPasses; ++pass) {
        bool passFailed = false;
        for (ULONG id = 1; id <= kMaxControlId && learnt < count; ++id) {
            if (!HasControl(id)) {
                passFailed |= !LearnControl(id);
                learnt += HasControl(id) ? 1 : 0;
            }
        }
        if (!passFailed) {
            return;
        }
        Sleep(kPauseBetweenPassesMs);
    }
}

// False if the control is there but its length could not be had.
bool CrvExtUnit::LearnControl(ULONG id) {
    const ULONG n = id - 1;
    DbgPrint("<DMFT> CRV EXTENSION_UNIT Try to get KSPROPERTY_TYPE_BASICSUPPORT n = %d\r\n", n);
    ULONG supportFlags = 0;
    HRESULT hr = Request(id, KSPROPERTY_TYPE_BASICSUPPORT, BytesOf(supportFlags));
    if (FAILED(hr)) {
        DbgPrint("<DMFT> CRV EXTENSION_UNIT failed to get KSPROPERTY_TYPE_BASICSUPPORT n = %d, Error %x\r\n", n, hr);
        return true;
    }
    if (supportFlags == 0) {
        return true;
    }

    DbgPrint("<DMFT> CRV EXTENSION_UNIT bmControl, n = %d\r\n", n);
    ULONG length = 0;
    hr = Request(id, KSPROPERTY_TYPE_GET, {}, &length);
    if (hr == kMoreData && length != 0 && length <= kMaxControlLength) {
        m_controls[id] = {supportFlags, length};
    } else if (FAILED(hr)) {
        DbgPrint("<DMFT> CRV EXTENSION_UNIT bmControl, Error %x : failed to get control[%d] length\n", hr, n);
        return false;
    }
    return true;
}

std::optional<ULONG> CrvExtUnit::GetControlLength(ULONG id) const {
    const ULONG length = Info(id).length;
    return length != 0 ? std::optional(length) : std::nullopt;
}

HRESULT CrvExtUnit::GetControl(ULONG id, std::span<uint8_t> buffer) const {
    std::ranges::fill(buffer, 0);
    const HRESULT hr = CheckTransfer(id, buffer.size(), KSPROPERTY_TYPE_GET);
    return FAILED(hr) ? hr : Request(id, KSPROPERTY_TYPE_GET, buffer.first(Info(id).length));
}

HRESULT CrvExtUnit::SetControl(ULONG id, std::span<const uint8_t> buffer) const {
    if (const HRESULT hr = CheckTransfer(id, buffer.size(), KSPROPERTY_TYPE_SET); FAILED(hr)) {
        return hr;
    }
    Bytes data = ValueAt(buffer, 0, Info(id).length);  // The driver is handed a buffer that it may write to.
    return Request(id, KSPROPERTY_TYPE_SET, data);
}

HRESULT CrvExtUnit::GetControlValue(ULONG id, int64_t& value) const {
    value = 0;
    if (HasControl(id) && !IsIntegerLength(Info(id).length)) {
        return E_FAIL;
    }
    std::array<uint8_t, sizeof(value)> data;
    const HRESULT hr = GetControl(id, data);
    value = SUCCEEDED(hr) ? ToValue(id, data) : 0;
    return hr;
}

HRESULT CrvExtUnit::SetControlValue(ULONG id, uint64_t value) const {
    return HasControl(id) && !IsIntegerLength(Info(id).length) ? E_FAIL : SetControl(id, BytesOf(value));
}

HRESULT CrvExtUnit::GetControlRange(ULONG id, XUControlRange<int64_t>& range) const {
    XUControlRange<Bytes> raw;
    const HRESULT hr = GetControlDefault(id, raw);
    range = {ToValue(id, raw.minimum), ToValue(id, raw.maximum), ToValue(id, raw.step), ToValue(id, raw.defaultValue)};
    return hr;
}

HRESULT CrvExtUnit::GetControlDefault(ULONG id, XUControlRange<Bytes>& range) const {
    range = SplitRange(id, {});
    if (!HasControl(id)) {
        return kNotFound;
    }
    const Members limits = ReadMembers(id, KSPROPERTY_TYPE_BASICSUPPORT, kRangeReplySlack, KSPROPERTY_MEMBER_RANGES);
    if (!limits.values) {
        return limits.hr;
    }
    range = SplitRange(id, *limits.values);

    const Members defaults = ReadMembers(id, KSPROPERTY_TYPE_DEFAULTVALUES, 0, KSPROPERTY_MEMBER_VALUES);
    if (defaults.values) {
        range.defaultValue = ValueAt(*defaults.values, 0, Info(id).length);
    }
    return defaults.hr;
}

int64_t CrvExtUnit::ToValue(ULONG id, std::span<const uint8_t> data) const {
    const size_t length = Info(id).length;
    if (!IsIntegerLength(length) || data.size() < length) {
        return 0;
    }
    int64_t value = static_cast<int8_t>(data[length - 1]) < 0 ? -1 : 0;
    std::memcpy(&value, data.data(), length);
    return value;
}

XUControlRange<CrvExtUnit::Bytes> CrvExtUnit::SplitRange(ULONG id, std::span<const uint8_t> data) const {
    const size_t length = Info(id).length;
    return {.minimum = ValueAt(data, 1, length),
            .maximum = ValueAt(data, 2, length),
            .step = ValueAt(data, 0, length),
            .defaultValue = Bytes(length)};
}

XUControlRange<int64_t> CrvExtUnit::ToRange(ULONG id, std::span<const uint8_t> data) const {
    const XUControlRange<Bytes> raw = SplitRange(id, data);
    return {ToValue(id, raw.minimum), ToValue(id, raw.maximum), ToValue(id, raw.step), 0};
}

CrvExtUnit::XUControlInfo CrvExtUnit::Info(ULONG id) const {
    return id <= kMaxControlId ? m_controls[id] : XUControlInfo{};
}

HRESULT CrvExtUnit::CheckTransfer(ULONG id, size_t bufferSize, ULONG access) const {
    if (bufferSize == 0 || bufferSize < Info(id).length) {
        return E_FAIL;
    }
    return (Info(id).supportFlags & access) != 0 ? S_OK : kNotFound;
}

// Asks once for the size of the reply and once more for the reply.
CrvExtUnit::Members CrvExtUnit::ReadMembers(ULONG id, ULONG operation, ULONG extraRoom, ULONG kind) const {
    KSPROPERTY_DESCRIPTION description{};
    if (const HRESULT hr = Request(id, operation, BytesOf(description)); FAILED(hr)) {
        return {hr, std::nullopt};
    }
    Bytes reply(std::min(description.DescriptionSize, kMaxDescriptionSize) + extraRoom);
    ULONG returned = 0;
    const HRESULT hr = Request(id, operation, reply, &returned);
    reply.resize(std::min<size_t>(returned, reply.size()));
    if (FAILED(hr) || reply.size() < kMembersOffset) {
        return {hr, std::nullopt};
    }
    KSPROPERTY_MEMBERSHEADER header;
    std::memcpy(&header, &reply[sizeof(description)], sizeof(header));
    if (header.MembersFlags != kind) {
        return {hr, std::nullopt};
    }
    return {hr, Bytes(reply.begin() + kMembersOffset, reply.end())};
}

HRESULT CrvExtUnit::Request(ULONG id, ULONG operation, std::span<uint8_t> data, ULONG* returned) const {
    KSP_NODE request{};
    request.Property.Set = m_unit;
    request.Property.Id = id;
    request.Property.Flags = operation | KSPROPERTY_TYPE_TOPOLOGY;
    request.NodeId = m_node;
    ULONG ignored = 0;
    return m_control->KsProperty(&request.Property, sizeof(request), data.data(), static_cast<ULONG>(data.size()),
                                 returned ? returned : &ignored);
}

}  // namespace cvdmft
