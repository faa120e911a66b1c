// What an application holds when it uses the camera's controls.
#pragma once

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "support/system_test.h"
#include "util/handle.h"

namespace cvdmft::test {

inline constexpr ULONG kGet = KSPROPERTY_TYPE_GET;
inline constexpr ULONG kSet = KSPROPERTY_TYPE_SET;
inline constexpr ULONG kBasicSupport = KSPROPERTY_TYPE_BASICSUPPORT;
inline constexpr ULONG kDefaultValues = KSPROPERTY_TYPE_DEFAULTVALUES;

inline constexpr HRESULT kMoreData = __HRESULT_FROM_WIN32(ERROR_MORE_DATA);
inline constexpr HRESULT kNoBuffer = __HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
inline constexpr HRESULT kShortBuffer = __HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW);

inline constexpr Control kSceneMode = ExtendedControl(7);
inline constexpr Control kTorchMode = ExtendedControl(8);
inline constexpr Control kFlashMode = ExtendedControl(9);
inline constexpr Control kWhiteBalanceMode = ExtendedControl(11);
inline constexpr Control kExposureMode = ExtendedControl(12);
inline constexpr Control kFocusMode = ExtendedControl(13);
inline constexpr Control kIsoMode = ExtendedControl(14);
inline constexpr Control kFocusState = ExtendedControl(20);
inline constexpr Control kRoiCaps = ExtendedControl(21);
inline constexpr Control kRoiIsp = ExtendedControl(22);

inline constexpr ULONG kLock = 4;

// The payload of the extended controls. Those of 40 bytes have their value where `mode` is.
struct Extended {
    ULONG version = 1;
    ULONG pin = 0xFFFFFFFF;
    ULONG size = 0;
    ULONG result = 0;
    uint64_t flags = 0;
    uint64_t capability = 0;
    ULONG mode = 0;
    LONG minimum = 0;
    LONG maximum = 0;
    LONG step = 0;
    uint64_t value = 0;
    uint64_t reserved = 0;
};
static_assert(sizeof(Extended) == 64);

// Any data, as the 32-bit words that nearly all of it consists of.
using Words = std::vector<uint32_t>;

inline Reply AskWords(IKsControl& target, Control control, ULONG operation, Words& words) {
    return Ask(target, control, operation, words.data(), words.size() * sizeof(uint32_t));
}

// Left, top, right and bottom in Q31.
using Fractions = std::array<uint32_t, 4>;

// One exposure control with these regions.
inline Words RoiPayload(std::initializer_list<Fractions> regions) {
    const auto count = static_cast<uint32_t>(regions.size());
    Words words{1, 0, 0, 0, 0, 0, 0, 0, 32 + 40 * count, 1, 0, 0, kExposureMode.id, count, 0, 0};
    for (const Fractions& region : regions) {
        std::ranges::copy(region, std::back_inserter(words));
        words.resize(words.size() + 6);
    }
    return words;
}

// A client's subscription to the completion of an extended control.
class Completion {
public:
    Completion(IKsControl& target, Control control, ULONG kind = KSEVENT_TYPE_ENABLE) {
        KSEVENT event{};
        event.Set = KSEVENTSETID_ExtendedCameraControl;
        event.Id = control.id;
        event.Flags = kind;
        KSEVENTDATA data{};
        data.NotificationType = KSEVENTF_EVENT_HANDLE;
        data.EventHandle.Event = m_handle.get();
        ULONG returned = 0;
        EXPECT_EQ(target.KsEvent(&event, sizeof(event), &data, sizeof(data), &returned), S_OK);
    }

    // Whether it was signalled since the last call.
    bool Take() { return WaitForSingleObject(m_handle.get(), 0) == WAIT_OBJECT_0; }

private:
    UniqueHandle m_handle{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

// A SET that reached the camera.
struct Write {
    Control control;
    int64_t value = 0;
    ULONG flags = 0;

    bool operator==(const Write&) const = default;
    friend std::ostream& operator<<(std::ostream& stream, const Write& write) {
        return stream << (write.control.set == kExtendedUnit ? "unit " : "classic ") << write.control.id << " = "
                      << write.value << " flags " << write.flags;
    }
};
using Writes = std::vector<Write>;

// The SETs since the last call.
inline Writes TakeWrites(Camera& camera) {
    Writes writes;
    for (const Request& request : camera.Requests([](const Request& made) { return made.operation == kSet; })) {
        writes.push_back({request.control, request.value, request.flags});
    }
    camera.ClearRecord();
    return writes;
}

}  // namespace cvdmft::test
