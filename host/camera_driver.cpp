/*
 * Answers property requests for the simulated camera from a CameraState, and changes it on a SET.
 * AnswerProperty sends requests with the topology flag to the extension units and the others to
 * the classic controls or the standard region. Replies mostly go through Give, which keeps the
 * rules on buffer lengths. A vendor command takes two requests: one stores a command block in the
 * command control, and the next, on the data control, carries it out on the chip. Nothing here
 * locks the state, so the caller must.
 */
#include "host/camera_driver.h"

#include <algorithm>
#include <cstring>

namespace cvdmft::host {
namespace {

constexpr HRESULT kLengthWanted = __HRESULT_FROM_WIN32(ERROR_MORE_DATA);
constexpr HRESULT kBufferTooSmall = __HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
constexpr HRESULT kStall = __HRESULT_FROM_WIN32(ERROR_GEN_FAILURE);

// Copies the object as it lies in memory, so it suits only plain data without pointers.
template <typename T>
ByteString BytesOf(const T& value) {
    const auto* first = reinterpret_cast<const uint8_t*>(&value);
    return {first, first + sizeof(value)};
}

ByteString Join(std::initializer_list<ByteString> parts) {
    ByteString whole;
    for (const ByteString& part : parts) {
        std::ranges::copy(part, std::back_inserter(whole));
    }
    return whole;
}

// A request without a buffer asks for the length.
HRESULT CheckRoom(const KsRequest& request, size_t length) {
    // For a control of 8 bytes, no buffer gives kLengthWanted and one of 4 gives kBufferTooSmall;
    // both report 8. The reported length is left alone on success.
    if (request.Bytes().size() >= length) {
        return S_OK;
    }
    *request.bytesReturned = static_cast<ULONG>(length);
    return request.Bytes().empty() ? kLengthWanted : kBufferTooSmall;
}

HRESULT Give(const KsRequest& request, const ByteString& reply) {
    const HRESULT hr = CheckRoom(request, reply.size());
    if (SUCCEEDED(hr)) {
        std::ranges::copy(reply, request.Bytes().begin());
        *request.bytesReturned = static_cast<ULONG>(reply.size());
    }
    return hr;
}

// The caller's room decides between the access flags, the description, and the description with its members.
HRESULT GiveDescription(const KsRequest& request, ULONG access, ULONG kind, const ByteString& members) {
    const KSPROPERTY_MEMBERSHEADER header{kind, static_cast<ULONG>(members.size()), 1, 0};
    KSPROPERTY_DESCRIPTION description{};
    description.AccessFlags = access;
    // The full size, even if the reply is cut below, so that a caller with room for the bare
    // description learns how much to ask for. A classic range takes 40 + 16 + 16 = 72 bytes.
    description.DescriptionSize = static_cast<ULONG>(sizeof(description) + sizeof(header) + members.size());
    description.PropTypeSet.Set = KSPROPTYPESETID_General;
    description.MembersListCount = 1;

    ByteString reply = Join({BytesOf(description), BytesOf(header), members});
    // Cutting works because the access flags are the description's first field. Any other length
    // must hold the whole reply.
    if (request.dataLength == sizeof(access) || request.dataLength == sizeof(description)) {
        reply.resize(request.dataLength);
    }
    return Give(request, reply);
}

HRESULT AnswerClassic(std::map<ULONG, ClassicControl>& controls, const KsRequest& request) {
    constexpr ULONG kAccess = KSPROPERTY_TYPE_GET | KSPROPERTY_TYPE_SET;
    if (!controls.contains(request.property->Id)) {
        return kNoSuchControl;
    }
    ClassicControl& control = controls.at(request.property->Id);
    if (request.Has(KSPROPERTY_TYPE_BASICSUPPORT)) {
        // The order of KSPROPERTY_STEPPING_LONG: the step, a reserved word, then the bounds.
        const std::array<LONG, 4> range{control.step, 0, control.minimum, control.maximum};
        return GiveDescription(request, kAccess, KSPROPERTY_MEMBER_STEPPEDRANGES, BytesOf(range));
    }
    if (request.Has(KSPROPERTY_TYPE_DEFAULTVALUES)) {
        return GiveDescription(request, kAccess, KSPROPERTY_MEMBER_VALUES, BytesOf(control.defaultValue));
    }
    // The video controls' structure has the same layout, so this one serves both sets.
    auto* payload = request.Payload<KSPROPERTY_CAMERACONTROL_S>();
    if (!payload) {
        // The pointer is null here, but sizeof does not evaluate it.
        return CheckRoom(request, sizeof(*payload));
    }
    if (request.IsGet()) {
        payload->Value = control.value;
        payload->Flags = control.flags;
        payload->Capabilities = control.capabilities;
    } else if (payload->Flags & control.capabilities & kAuto) {
        // The value stays as it was. A control that cannot do auto never gets here: its request
        // counts as manual and its value is checked.
        control.flags = kAuto;
    } else if (payload->Value >= control.minimum && payload->Value <= control.maximum) {
        control.value = payload->Value;
        control.flags = kManual;
    } else {
        return E_INVALIDARG;
    }
    *request.bytesReturned = sizeof(*payload);
    return S_OK;
}

HRESULT AnswerStandardRoi(CameraRegionOfInterest& region, const KsRequest& request) {
    if (const auto* payload = request.Payload<CameraRegionOfInterest>(); payload && request.IsSet()) {
        region = *payload;
    }
    // After a SET this hands back the bytes that were just stored.
    return Give(request, BytesOf(region));
}

// The unit's descriptor from its GUID on, with one input pin.
ByteString Descriptor(const GUID& guid, const ExtensionUnit& unit) {
    int64_t bitmap = 0;
    for (const auto& [id, control] : unit) {
        // Control 1 is bit 0, so the controls 1, 2 and 5 give 0x13. Four bytes are sent, so ids
        // must lie between 1 and 32.
        bitmap |= int64_t{1} << (id - 1);
    }
    // After the GUID come the number of controls, the number of pins, the pin's source and the
    // size of the bitmap in bytes.
    return Join({BytesOf(guid), {static_cast<uint8_t>(unit.size()), 1, 1, 4}, LittleEndian(bitmap, 4)});
}

HRESULT AnswerUnitControl(ExtensionControl& control, const KsRequest& request) {
    if (request.Has(KSPROPERTY_TYPE_BASICSUPPORT)) {
        return GiveDescription(request, control.access, KSPROPERTY_MEMBER_RANGES,
                               Join({control.step, control.minimum, control.maximum}));
    }
    if (request.Has(KSPROPERTY_TYPE_DEFAULTVALUES)) {
        return GiveDescription(request, control.access, KSPROPERTY_MEMBER_VALUES, control.defaultValue);
    }
    // Comes before the check of the access, so the length can be asked of a control whatever it
    // allows.
    if (const HRESULT hr = CheckRoom(request, control.value.size()); FAILED(hr)) {
        return hr;
    }
    if (!request.Has(control.access)) {
        return kStall;
    }
    if (request.IsSet()) {
        // The room was checked above. Bytes beyond the control's length are ignored, so its length
        // never changes.
        std::copy_n(request.Bytes().begin(), control.value.size(), control.value.begin());
        return S_OK;
    }
    return Give(request, control.value);
}

// Filled by memcpy from the command control, so the order and width of the fields are the format
// of the block: 8 bytes without padding.
struct Command {
    uint16_t code;  // The class in the low byte, the opcode in the high one.
    uint16_t argument;
    uint16_t length;
    uint16_t bank;

    // Bank 1 and argument 0x2345 make 0x12345, the form in which the chip's memory and ChipWrite
    // hold addresses.
    uint32_t Address() const { return uint32_t{bank} << 16 | argument; }
};

enum CommandCode : uint16_t {
    kWriteMemory = 0x8200,
    kReadMemory = 0xC200,
    kDeviceStatus = 0xCD00,
    kQualify = 0xD000,
    kIrMode = 0x9F00,
    kIrInfo = 0xFA00,
    kIrResolution = 0xFB00,
    kSensorEffect = 0x8F01,
    kSetSegmentation = 0x9E01,
    kGetSegmentation = 0xDE01,
};

// Gives nothing for a command that it does not know, which the caller turns into a stall.
std::optional<ByteString> ReadFromChip(const Chip& chip, const Command& command) {
    // An address that was never written reads as 0, and reading it adds no entry.
    const auto memoryAt = [&chip](uint32_t address) {
        return chip.memory.contains(address) ? chip.memory.at(address) : uint8_t{0};
    };
    constexpr uint16_t kRevisionChunk = 10;
    switch (command.code) {
    case kReadMemory:
        return ByteString{memoryAt(command.Address()), memoryAt(command.Address() + 1)};
    case kDeviceStatus:
        // Argument 0 asks for the vendor and product, kRevisionChunk for the revision, and the
        // others get two zero bytes.
        return command.argument == 0 ? Join({BytesOf(chip.vendor), BytesOf(chip.product)})
                                     : LittleEndian(command.argument == kRevisionChunk ? chip.revision : 0, 2);
    case kQualify:
        return ByteString(chip.manufacturer.begin(), chip.manufacturer.end());
    case kIrInfo:
        return BytesOf(chip.irInfo);
    case kIrResolution:
        return Join(
            {LittleEndian(chip.irSize.width, 2), LittleEndian(chip.irSize.height, 2), {chip.irFormat, chip.uvTagMode}});
    case kGetSegmentation:
        return chip.segmentation ? std::optional(BytesOf(*chip.segmentation)) : std::nullopt;
    }
    return std::nullopt;
}

bool WriteToChip(Chip& chip, const Command& command, uint8_t value, Journal<ChipWrite>& chipWrites) {
    if (command.code == kWriteMemory) {
        chip.memory[command.Address()] = value;
        // Only writes to memory enter the journal; the mode and segmentation commands show in the
        // chip's state alone.
        chipWrites.Add({command.Address(), value});
    } else if (command.code == kIrMode) {
        chip.irOff = value;
    } else if (command.code == kSetSegmentation && chip.segmentation) {
        chip.segmentation = value;
    } else {
        // The sensor effect is accepted without changing anything. The rest is refused, which
        // includes segmentation on a chip that has none.
        return command.code == kSensorEffect;
    }
    return true;
}

// The data step belongs to whatever block the command control holds.
HRESULT AnswerVendorData(CameraState& state, const KsRequest& request, Journal<ChipWrite>& chipWrites) {
    ByteString block =
        state.commandUnit->contains(kVendorCommand.id) ? state.commandUnit->at(kVendorCommand.id).value : ByteString();
    // A missing or short block is filled with zeros. Code 0 is no known command, so without a
    // stored command the data step stalls.
    block.resize(sizeof(Command));
    Command command{};
    std::memcpy(&command, block.data(), sizeof(command));

    if (request.IsSet()) {
        // One data step writes one byte, the first. AnswerUnitControl has already checked the
        // buffer against the control's length.
        return WriteToChip(state.chip, command, request.Bytes()[0], chipWrites) ? S_OK : kStall;
    }
    auto reply = ReadFromChip(state.chip, command);
    if (!reply) {
        return kStall;
    }
    // First cut or padded to the length that the command asked for, then to the control's own. A
    // memory read of length 1 through a control of 8 bytes gives one byte of memory and seven
    // zeros.
    reply->resize(command.length);
    reply->resize(state.commandUnit->at(kVendorData.id).value.size());
    return Give(request, *reply);
}

ExtensionUnit* FindUnit(CameraState& state, const KsRequest& request) {
    // The order is that of the node numbers, counted from kFirstUnitNode.
    const std::pair<const GUID&, std::optional<ExtensionUnit>&> units[] = {
        {kThirdUnit, state.thirdUnit}, {kExtendedUnit, state.extendedUnit}, {kVendorCommandUnit, state.commandUnit}};
    if (request.propertyLength < sizeof(KSP_NODE)) {
        return nullptr;
    }
    // Unsigned, so a node below the first unit wraps to a huge index and fails the test of the
    // range.
    const ULONG index = reinterpret_cast<const KSP_NODE*>(request.property)->NodeId - kFirstUnitNode;
    // Node and property set must name the same unit, and the model must have it.
    return index < std::size(units) && request.Is(units[index].first) && units[index].second ? &*units[index].second
                                                                                             : nullptr;
}

HRESULT AnswerNode(CameraState& state, const KsRequest& request, Journal<ChipWrite>& chipWrites) {
    ExtensionUnit* unit = FindUnit(state, request);
    const Control control{request.property->Set, request.property->Id};
    if (!unit || request.Has(KSPROPERTY_TYPE_SETSUPPORT)) {
        return unit ? S_OK : kNoSuchSet;
    }
    // Controls count from 1, which leaves 0 free for the unit's descriptor.
    if (control.id == 0) {
        return Give(request, Descriptor(control.set, *unit));
    }
    if (!unit->contains(control.id)) {
        return kNoSuchControl;
    }
    // Runs for the data control as well, whose lengths and access are checked like any other's
    // before the chip is touched.
    const HRESULT hr = AnswerUnitControl(unit->at(control.id), request);
    // Length probes, refusals and descriptions end here, so they neither use up a palm nor carry
    // out a command.
    if (FAILED(hr) || !(request.IsGet() || request.IsSet())) {
        return hr;
    }
    if (control == UnitControl(CRV_EXT_COVER_MODE_CTL) && request.IsGet()) {
        // The reply already holds the palm, so this reading reports it and the next does not.
        unit->at(control.id).value.at(0) &= ~kCoverPalm;
    }
    // On a GET, the chip's reply overwrites the stored value that AnswerUnitControl has just put
    // into the buffer.
    return control == kVendorData ? AnswerVendorData(state, request, chipWrites) : hr;
}

}  // namespace

HRESULT AnswerProperty(CameraState& state, const KsRequest& request, Journal<ChipWrite>& chipWrites) {
    if (!request.property || !request.bytesReturned) {
        return E_INVALIDARG;
    }
    *request.bytesReturned = 0;
    // Tested first, because a unit's request is told apart by this flag and not by its set.
    if (request.Has(KSPROPERTY_TYPE_TOPOLOGY)) {
        return AnswerNode(state, request, chipWrites);
    }
    if (request.Is(kPan.set) || request.Is(kHue.set)) {
        return AnswerClassic(request.Is(kPan.set) ? state.cameraControls : state.procAmpControls, request);
    }
    // A model without the region falls through and answers as if the set were unknown.
    if (request.Is(kStandardRoi.set, kStandardRoi.id) && state.standardRoi) {
        return AnswerStandardRoi(*state.standardRoi, request);
    }
    return kNoSuchSet;
}

}  // namespace cvdmft::host
