// What the transform itself does around the requests that it routes.
#include <cstring>
#include <stdexcept>

#include "support/system_test.h"
#include "util/handle.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using TransformRequestsTest = SystemTest;

// Bytes that end where readable memory ends, so that reading one byte past them faults.
class BytesAtPageEnd {
public:
    BytesAtPageEnd(const void* bytes, size_t size) {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        m_pages = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * system.dwPageSize, MEM_COMMIT, PAGE_READWRITE));
        DWORD previous = 0;
        if (!m_pages || !VirtualProtect(m_pages + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &previous)) {
            throw std::runtime_error("no guard page");
        }
        m_bytes = m_pages + system.dwPageSize - size;
        std::memcpy(m_bytes, bytes, size);
    }
    ~BytesAtPageEnd() { VirtualFree(m_pages, 0, MEM_RELEASE); }

    BytesAtPageEnd(const BytesAtPageEnd&) = delete;
    BytesAtPageEnd& operator=(const BytesAtPageEnd&) = delete;

    template <typename T>
    T* As() const {
        return reinterpret_cast<T*>(m_bytes);
    }

private:
    uint8_t* m_pages = nullptr;
    uint8_t* m_bytes = nullptr;
};

// Catches the stored value being forgotten, or forced on a camera that is exempt.
TEST_F(TransformRequestsTest, AStoredValueHoldsOverTheDrivers) {
    for (const auto& [model, expected] : {std::pair{NamedCamera("plain"), -5},
                                          {NamedCamera("ptz").ListedIn("no_get_override"), 0},
                                          {NamedCamera("ir"), 0}}) {
        Open(model);
        StoreQword(L"PROC_BRIGHTNESS", StoredControl(-5));
        EXPECT_EQ(Get(kBrightness), expected) << model.name;
    }
    Open(NamedCamera("plain").ListedIn("no_gain"));
    EXPECT_EQ(GetValue(controls(), kGain).hr, E_NOTIMPL);
}

// Catches the ids without a value name sharing one stored value, which a restart would send to each of them.
TEST_F(TransformRequestsTest, AnIdWithoutANameIsNotStored) {
    Open("plain");
    Set(CameraControl(20), 5);
    Start();
    EXPECT_THAT(camera().Requests(Calls("IAMCameraControl::Set")), IsEmpty());
}

// Catches the wrong register or bit for a chip, and a neighbouring bit being lost.
TEST_F(TransformRequestsTest, ColourIsSwitchedOffAsTheChipNeedsIt) {
    const auto writesFor = [this](uint8_t versionHigh, bool withCommandUnit = true) {
        CameraModel model = NamedCamera("plain").WithProfile(KESTRA_JAPAN_CLASS);
        model.state.extendedUnit->erase(CRV_EXT_COLOR_ENABLE_CTL);
        model.state.chip.memory = {
            {0xFE21, 0x01}, {0xFE22, versionHigh}, {0xFD01, 0x81}, {0x8002, 0x03}, {0xFE96, 0x55}};
        if (!withCommandUnit) {
            model.state.commandUnit.reset();
        }
        Open(model);
        Set(kColorEnable, 0);
        return camera().ChipWrites();
    };
    EXPECT_THAT(writesFor(0x41), ElementsAre(ChipWrite{0xFD01, 0x85}));
    EXPECT_THAT(writesFor(0x51), ElementsAre(ChipWrite{0x8002, 0x13}, ChipWrite{0xFE96, 0x55}));
    EXPECT_THAT(camera().DataSet(kVendorCommand), Contains(ByteString{1, 0x8F, 0, 0, 1, 0, 0, 0}));
    EXPECT_THAT(camera().ValuesSet(kVendorData), Contains(0x81));
    EXPECT_THAT(writesFor(0x41, false), IsEmpty());
}

// Catches a photo application that is not recognised, or is still assumed long after.
TEST_F(TransformRequestsTest, AWarmStartSoonAfterAThumbnailIsPhotoMode) {
    Open("plain");
    for (const auto& [pause, line] : {std::pair{100ms, "m_bIsPhotoMode TRUE"}, {600ms, "m_bIsPhotoMode FALSE"}}) {
        std::array<uint8_t, 40> payload{};
        trace.Clear();
        Ask(ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_PHOTOTHUMBNAIL), KSPROPERTY_TYPE_GET, payload);
        clock.Advance(pause);
        Ask(ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_WARMSTART), KSPROPERTY_TYPE_GET, payload);
        EXPECT_TRUE(trace.Has(line));
    }
}

// Catches a client that is told its event is registered when it is not, and an event that never reaches the driver.
TEST_F(TransformRequestsTest, AnEventIsRegisteredRefusedOrPassedOn) {
    Open("plain");
    const auto enable = [this](ULONG id, HANDLE handle, ULONG dataLength = sizeof(KSEVENTDATA)) {
        OwnRequest<KSEVENTDATA> request(KSEVENTSETID_ExtendedCameraControl, id, KSEVENT_TYPE_ENABLE);
        request.payload.EventHandle.Event = handle;
        return controls().KsEvent(&request.property, sizeof(KSEVENT), &request.payload, dataLength,
                                  &request.bytesReturned);
    };
    const Event client(Event::Kind::AutoReset);
    constexpr ULONG kOurs = KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE;
    EXPECT_EQ(enable(kOurs, client.Get()), S_OK);
    EXPECT_EQ(enable(kOurs, reinterpret_cast<HANDLE>(0x7FFC)), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
    EXPECT_EQ(enable(kOurs, client.Get(), 8), E_INVALIDARG);
    EXPECT_THAT(camera().Requests(Calls("KsEvent")), IsEmpty());

    enable(KSPROPERTY_CAMERACONTROL_EXTENDED_ZOOM, client.Get());
    EXPECT_THAT(camera().Requests(Calls("KsEvent")), SizeIs(1));
}

// Catches a short event request of another set being refused for its length when it belongs to the driver, and a
// request too short to hold its set and id being read past its end.
TEST_F(TransformRequestsTest, AShortEventIsRefusedOnlyWhenItIsOurs) {
    Open("plain");
    constexpr ULONG kWhole = sizeof(KSEVENT);
    constexpr ULONG kSetAndId = offsetof(KSEVENT, Flags);
    constexpr HRESULT kTooShort = HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    const struct {
        const GUID* set;
        ULONG length;
        bool withBytesReturned;
        HRESULT expected;
        ULONG bytesReturned;
        bool toDriver;
    } cases[] = {
        {&KSEVENTSETID_CameraEvent, kSetAndId, true, kNoSuchSet, 0, true},
        {&KSEVENTSETID_ExtendedCameraControl, kSetAndId, true, kTooShort, kWhole, false},
        {&KSEVENTSETID_ExtendedCameraControl, kSetAndId, false, E_INVALIDARG, 0, false},
        {&KSEVENTSETID_CameraEvent, kSetAndId - 1, true, kTooShort, kWhole, false},
        {&KSEVENTSETID_CameraEvent, 0, false, E_INVALIDARG, 0, false},
    };
    for (const auto& [set, length, withBytesReturned, expected, bytesReturned, toDriver] : cases) {
        OwnRequest<KSEVENTDATA> request(*set, KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE, KSEVENT_TYPE_ENABLE);
        const BytesAtPageEnd event(&request.property, length);
        const size_t driverCalls = camera().Requests(Calls("KsEvent")).size();
        EXPECT_EQ(controls().KsEvent(event.As<KSEVENT>(), length, &request.payload, sizeof(request.payload),
                                     withBytesReturned ? &request.bytesReturned : nullptr),
                  expected)
            << length;
        EXPECT_EQ(request.bytesReturned, bytesReturned) << length;
        EXPECT_EQ(camera().Requests(Calls("KsEvent")).size(), driverCalls + (toDriver ? 1 : 0)) << length;
    }
}

// Catches a refused event request of ours that is traced with the wrong failure line, or with a closing line that
// only a request refused for its length, with somewhere to write the length it needs, gets.
TEST_F(TransformRequestsTest, ARefusedEventOfOursIsTracedAsItWasRefused) {
    Open("plain");
    const Event client(Event::Kind::AutoReset);
    const struct {
        ULONG length;
        bool withData;
        bool withBytesReturned;
        HRESULT expected;
        int nullptrLines;
        int failedLines;
        const char* closingLine;
    } cases[] = {
        {sizeof(KSEVENT) - 1, true, true, HRESULT_FROM_WIN32(ERROR_MORE_DATA), 0, 1, "return 0x800700EA"},
        {sizeof(KSEVENT) - 1, true, false, E_INVALIDARG, 1, 0, nullptr},
        {sizeof(KSEVENT), false, true, E_INVALIDARG, 0, 1, nullptr},
        {sizeof(KSEVENT), true, true, S_OK, 0, 0, "return 0x00000000"},
    };
    for (const auto& [length, withData, withBytesReturned, expected, nullptrLines, failedLines, closingLine] : cases) {
        SCOPED_TRACE(testing::Message() << length << ' ' << withData << ' ' << withBytesReturned);
        OwnRequest<KSEVENTDATA> request(KSEVENTSETID_ExtendedCameraControl,
                                        KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE, KSEVENT_TYPE_ONESHOT);
        request.payload.EventHandle.Event = client.Get();
        trace.Clear();
        EXPECT_EQ(controls().KsEvent(&request.property, length, withData ? &request.payload : nullptr,
                                     withData ? sizeof(request.payload) : 0,
                                     withBytesReturned ? &request.bytesReturned : nullptr),
                  expected);
        EXPECT_EQ(trace.Count(": nullptr error hr = "), nullptrLines);
        EXPECT_EQ(trace.Count(": failed error hr = "), failedLines);
        const std::vector<std::string> closing = trace.LinesWith("<DMFT> RGBController::KsEvent return ");
        if (closingLine) {
            EXPECT_THAT(closing, ElementsAre(HasSubstr(closingLine)));
        } else {
            EXPECT_THAT(closing, IsEmpty());
        }
    }
}

}  // namespace
}  // namespace cvdmft::test
