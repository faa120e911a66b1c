// Every kind of camera against every property: which it offers, and that no request can hurt it.
#include <cstring>
#include <random>

#include "support/control_client.h"

namespace cvdmft::test {
namespace {

struct Range {
    LONG minimum = 0;
    LONG maximum = 0;
    LONG defaultValue = 0;
    LONG step = 0;
};

struct Offer {
    Control control;
    ULONG length;
    Range range{};

    bool IsExtended() const { return control.set == kRoiIsp.set; }
};
using Offers = std::vector<Offer>;

Offers operator+(Offers first, const Offers& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Offers kMirrorFlip = {{kVideoMode, 32, {0, 3, 0, 1}}, {VideoControl(0), 32, {0, 3, 0, 1}}};
const Offers kWidePtz = {{kPan, 40, {-16, 16, 0, 1}}, {kTilt, 40, {-16, 16, 0, 1}}, {kZoom, 40, {100, 400, 100, 10}}};
const Offers kNarrowPtz = {{kPan, 40, {-1, 1, 0, 1}}, {kTilt, 40, {-1, 1, 0, 1}}, {kZoom, 40, {0, 10, 0, 1}}};
const Offers kTurn = {{kRoll, 40, {0, 3, 0, 1}}};
const Offers kHide = {{kPrivacy, 40, {0, 1, 0, 1}}};
const Offers kTnr = {{kDenoise, 40, {0, 2, 0, 1}}};
const Offers kGray = {{kColorEnable, 40, {0, 1, 1, 1}}};
const Offers kTint = {{kHue, 40, {-180, 180, 6, 1}}, {kSaturation, 40, {0, 100, 60, 1}}};
const Offers kCustom = {
    {kCustomRotation, 44, {1, 4, 1, 1}}, {kCustomFlip, 44, {0, 1, 0, 1}}, {kCustomMirror, 44, {0, 1, 0, 1}}};
const Offers kBlurring = {{kBlur, 32}, {kBlurMode, 32}};
constexpr Control kFaceAuth = ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_FACEAUTH_MODE);

Offers PowerLine(LONG minimum, LONG maximum, LONG defaultValue) {
    return {{kPowerLine, 40, {minimum, maximum, defaultValue, 1}}};
}

const Offers kRegions = {{kRoiCaps, 96}, {kRoiIsp, 48}};
const Offers kLights = {{kSceneMode, 40}, {kTorchMode, 40}, {kFlashMode, 40}};
const Offers kFocusing = {{kFocusMode, 64}, {kFocusState, 40}};
const Offers kMetering = {{kWhiteBalanceMode, 64}, {kExposureMode, 64}};
const Offers kUsual = kMirrorFlip + kRegions + kLights + kFocusing + kMetering;
const Offers kClass3 = kMirrorFlip + kRegions + kLights;
const Offers kFullClass3 = kClass3 + kWidePtz + kHide + kTurn + kGray;

struct Case {
    std::string name;
    CameraModel model;
    Offers offers;

    friend void PrintTo(const Case& kind, std::ostream* stream) { *stream << kind.name; }
};

CameraModel Plain() {
    return NamedCamera("plain");
}

CameraModel WithoutUnits(CameraModel model) {
    model.state.extendedUnit.reset();
    model.state.commandUnit.reset();
    return model;
}

CameraModel WithoutClassicInterfaces(CameraModel model) {
    model.missingInterfaces = {__uuidof(IAMCameraControl), __uuidof(IAMVideoProcAmp)};
    return model;
}

CameraModel WithUnitControls(CameraModel model, std::initializer_list<ULONG> ids) {
    std::erase_if(*model.state.extendedUnit,
                  [ids](const auto& entry) { return std::ranges::count(ids, entry.first) == 0; });
    return model;
}

std::vector<Case> ColourCameras() {
    return {
        {"plain", Plain(), kUsual},
        {"ptz", NamedCamera("ptz"), kUsual + kWidePtz + kTurn},
        {"yuv", NamedCamera("yuv"), kUsual},
        {"privacy", NamedCamera("privacy"), kMirrorFlip + kLights + kFocusing + kHide},
        {"denoise", NamedCamera("denoise"), kUsual + kTnr},
        {"flicker", NamedCamera("flicker"), kUsual + PowerLine(0, 3, 0)},
        {"tracking", NamedCamera("tracking"), kUsual},
        {"blur", NamedCamera("blur"), kUsual + kBlurring},
        {"blur_mjpeg", NamedCamera("blur-mjpeg"), kFullClass3 + PowerLine(0, 3, 3) + kBlurring},
        {"class1", Plain().WithProfile(1, 0x40), kUsual + kWidePtz + kTurn + kTnr + PowerLine(1, 2, 2)},
        {"class2", Plain().WithProfile(2), kUsual},
        {"class3_mains", Plain().WithProfile(3, 0x28), kFullClass3 + PowerLine(1, 2, 1) + kTnr},
        {"class3_deflicker", Plain().WithProfile(3, 0x100), kFullClass3 + PowerLine(0, 3, 0)},
        {"class3_narrow", Plain().WithProfile(3, 0x800000).ListedIn("focus_state_only"),
         kClass3 + kNarrowPtz + Offers{{kFocusState, 40}}},
        {"class5", Plain().WithProfile(5), kUsual + kHide},
        {"class6", Plain().WithProfile(6).ListedIn("default_hue_saturation").OnPcListedIn("hue_saturation"),
         kClass3 + kFocusing + kTnr + kHide + PowerLine(0, 3, 3) + kTint},
        {"class10", Plain().WithProfile(10), kUsual + kWidePtz + kHide + kTurn},
        {"class10_narrow", Plain().WithProfile(10, 0x800000), kUsual + kNarrowPtz},
        {"general_bits", Plain().WithProfile(0, 0x4020000), kUsual + kCustom + kHide},
        {"listed_in", Plain().ListedIn("iso_control").ListedIn("ptz_and_roll"),
         kUsual + kWidePtz + kTurn + Offers{{kIsoMode, 40}}},
        {"listed_out",
         Plain().ListedIn("no_roi_controls").ListedIn("no_white_balance_control").ListedIn("no_exposure_control"),
         kMirrorFlip + kLights + kFocusing},
        {"torch_only", WithUnitControls(Plain(), {CRV_EXT_LED_TORCH_CTL}),
         kMirrorFlip + Offers{{kTorchMode, 40}, {kWhiteBalanceMode, 64}}},
        {"no_units", WithoutUnits(Plain().ListedIn("face_tracking")),
         kMirrorFlip + Offers{{kRoiCaps, 48}, {kRoiIsp, 48}}},
        {"no_interfaces", WithoutClassicInterfaces(NamedCamera("flicker")), kClass3 + kFocusing + PowerLine(0, 3, 0)},
    };
}

std::vector<Control> AllControls() {
    std::vector<Control> controls;
    for (const GUID& set : {kPan.set, kHue.set, kVideoMode.set, kCustomFlip.set, kBlur.set, kRoiIsp.set}) {
        for (ULONG id = 0; id <= 36; ++id) {
            controls.push_back({set, id});
        }
        controls.push_back({set, 0xFFFFFFFF});
    }
    return controls;
}

std::string Name(Control control) {
    return (testing::Message() << "set " << std::hex << control.set.Data1 << std::dec << " id " << control.id)
        .GetString();
}

// Buffers that end where memory ends, with a pattern before them.
class GuardedMemory {
public:
    GuardedMemory() : m_page(static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS))) {
        VirtualAlloc(m_page, kPage, MEM_COMMIT, PAGE_READWRITE);
    }
    ~GuardedMemory() { VirtualFree(m_page, 0, MEM_RELEASE); }

    // Sends the first `length` bytes of `words`, filled up with zeros.
    Reply Ask(IKsControl& target, Control control, ULONG operation, size_t length, Words words = {}) {
        uint8_t* data = m_page + kPage - length;
        words.resize(length / sizeof(uint32_t) + 1);
        std::fill(m_page, data, kPattern);
        std::memcpy(data, words.data(), length);
        const Reply reply = host::Ask(target, control, operation, data, length);
        EXPECT_EQ(std::count(m_page, data, kPattern), data - m_page) << "wrote before the buffer of " << Name(control);
        return reply;
    }

private:
    static constexpr size_t kPage = 4096;
    static constexpr uint8_t kPattern = 0xC5;

    uint8_t* m_page;
};

// Mostly the small and the extreme numbers that get past a first check.
Words RandomWords(std::mt19937& random) {
    constexpr uint32_t kTelling[] = {0, 0, 0, 1, 1, 2, 3, 4, 12, 72, 101, 3000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    Words words(64);
    for (uint32_t& word : words) {
        word = random() % 8 == 0 ? static_cast<uint32_t>(random()) : kTelling[random() % std::size(kTelling)];
    }
    return words;
}

class AnyCameraTest : public SystemTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        Open(GetParam().model);
        Start(server().OutputTypes().at(0));
    }

    // A BASICSUPPORT that the camera would refuse: only an offer is answered before it gets there.
    void ExpectOnlyOffersAnswered(const std::function<void(const Offer&)>& describe) {
        constexpr HRESULT kFromDriver = static_cast<HRESULT>(0x80041234);
        for (const Control control : AllControls()) {
            SCOPED_TRACE(Name(control));
            camera().ClearRecord();
            camera().Fail(Asks(control, kBasicSupport), kFromDriver, {.count = 1});
            ByteString data(72, 0x5A);
            const HRESULT hr = host::Ask(controls(), control, kBasicSupport, data.data(), data.size()).hr;
            camera().Mend();

            const auto offer = std::ranges::find(GetParam().offers, control, &Offer::control);
            EXPECT_EQ(hr != kFromDriver, offer != GetParam().offers.end());
            if (hr == kFromDriver) {
                EXPECT_EQ(camera().Requests(Asks(control, kBasicSupport)).at(0).data, ByteString(72, 0x5A));
            } else if (offer != GetParam().offers.end()) {
                describe(*offer);
            }
        }
    }

    // Every value of the camera's keys, name and data: all that the next transform could see of a change.
    std::vector<ByteString> StoredValues() {
        std::vector<ByteString> values;
        for (const RegistryKey& key : {Settings(), PartnerSettings()}) {
            std::ranges::move(StoredValues(key), std::back_inserter(values));
        }
        return values;
    }

    static std::vector<ByteString> StoredValues(HKEY key) {
        std::vector<ByteString> values;
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];
            DWORD nameLength = std::size(name), type = 0;
            ByteString data(1024);
            auto dataLength = static_cast<DWORD>(data.size());
            const LSTATUS status =
                RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &dataLength);
            if (status != ERROR_SUCCESS) {
                EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
                return values;
            }
            data.resize(dataLength);
            values.emplace_back(reinterpret_cast<const uint8_t*>(name),
                                reinterpret_cast<const uint8_t*>(name + nameLength));
            values.push_back(data);
        }
    }

    GuardedMemory memory;
    // Each camera gets payloads of its own, the same in every run.
    std::mt19937 random{static_cast<uint32_t>(std::hash<std::string>{}(GetParam().name))};
};

class ColourCameraTest : public AnyCameraTest {
protected:
    // All that an application or the next transform could see of a change.
    std::vector<ByteString> Snapshot() {
        std::vector<ByteString> snapshot;
        for (const Offer& offer : GetParam().offers) {
            if (offer.IsExtended() && offer.control != kFocusState) {
                ByteString& answer = snapshot.emplace_back(512);
                host::Ask(controls(), offer.control, kGet, answer.data(), answer.size());
            }
        }
        std::ranges::move(StoredValues(), std::back_inserter(snapshot));
        return snapshot;
    }

    // A value beyond the range is clamped, refused or left to the driver; none may bring down a frame.
    void ExpectOutOfRangeHarmless(const Offer& offer) {
        const auto [minimum, maximum, defaultValue, step] = offer.range;
        const bool isClamped = offer.control == kPan || offer.control == kTilt || offer.control == kZoom;
        for (const LONG value : {LONG{minimum - 1}, LONG{maximum + 1}, LONG_MIN, LONG_MAX}) {
            const HRESULT hr = Set(offer.control, value);
            if (isClamped) {
                EXPECT_EQ(hr, S_OK) << value;
                EXPECT_EQ(Get(offer.control), std::clamp(value, minimum, maximum)) << value;
            }
            EXPECT_TRUE(Send(SceneFrame())) << value;
        }
    }

    void ExpectRange(const Offer& offer) {
        const auto [minimum, maximum, defaultValue, step] = offer.range;
        std::array<LONG, 18> reply{};
        ASSERT_EQ(Ask(offer.control, kBasicSupport, reply).hr, S_OK);
        EXPECT_THAT(std::span(reply).last(4), testing::ElementsAre(step, 0, minimum, maximum));
        ASSERT_EQ(Ask(offer.control, kDefaultValues, reply).hr, S_OK);
        EXPECT_EQ(reply[14], defaultValue);
    }

    void ExpectLegacyRoundTrip(const Offer& offer) {
        const Reply reply = memory.Ask(controls(), offer.control, kGet, 200);
        EXPECT_EQ(reply.hr, S_OK);
        EXPECT_EQ(reply.bytesReturned, offer.length);
        const Range values = offer.control == kBlurMode ? Range{1, 3}
                             : offer.control == kBlur   ? Range{0, 1}
                                                        : offer.range;
        for (const LONG value : {values.maximum, values.minimum}) {
            EXPECT_EQ(Set(offer.control, value), S_OK);
            const bool isCommand = offer.control == kDenoise || offer.control == VideoControl(0) ||
                                   (offer.control == kPowerLine && GetParam().model.profile->Has(SUB_AutoFlicker));
            EXPECT_TRUE(isCommand || Get(offer.control) == value) << value;
        }
    }

    // An application sends back what it has read.
    void ExpectExtendedRoundTrip(const Offer& offer) {
        Words first(offer.length / sizeof(uint32_t));
        const Reply read = AskWords(controls(), offer.control, kGet, first);
        ASSERT_EQ(read.hr, S_OK);
        EXPECT_EQ(read.bytesReturned, offer.length);
        EXPECT_EQ(first[0], 1u) << "the version";
        Words second = first;
        EXPECT_EQ(AskWords(controls(), offer.control, kBasicSupport, second).hr, E_NOTIMPL);
        if (offer.control == kFocusMode) {
            first[12] = second[12] = first[9];  // The least position, which is valid even where none could be read.
        }
        EXPECT_EQ(AskWords(controls(), offer.control, kSet, second).hr, offer.control == kRoiCaps ? E_NOTIMPL : S_OK);
        EXPECT_EQ(AskWords(controls(), offer.control, kGet, second).hr, S_OK);
        EXPECT_EQ(second[4], first[4]) << "the flags";
    }

    void ExpectTooShort(const Offer& offer, ULONG operation) {
        const bool asksForMore = offer.IsExtended() || offer.control.set == kBlur.set;
        const ULONG needed = offer.control.set == kCustomFlip.set && operation == kSet ? 28 : offer.length;
        for (ULONG length = 0; length < needed; ++length) {
            const Reply reply = memory.Ask(controls(), offer.control, operation, length);
            EXPECT_EQ(reply.hr, asksForMore ? kMoreData : length == 0 ? kNoBuffer : kShortBuffer) << length;
            EXPECT_EQ(reply.bytesReturned, needed) << length;
        }
        if (offer.control.set != kBlur.set) {
            const Reply reply = host::Ask(controls(), offer.control, operation, nullptr, 200);
            EXPECT_EQ(reply.hr, asksForMore ? kMoreData : kNoBuffer);
            EXPECT_EQ(reply.bytesReturned, needed);
        }
    }
};

// Catches a property that a class gains or loses, a wrong range, and a request that is altered on its way.
TEST_P(ColourCameraTest, AnswersWhatItOffersAndLeavesTheRestToTheDriver) {
    ExpectOnlyOffersAnswered([this](const Offer& offer) {
        if (!offer.IsExtended()) {
            ExpectRange(offer);
        }
    });
}

TEST_P(ColourCameraTest, GivesBackWhatWasSet) {
    for (const Offer& offer : GetParam().offers) {
        SCOPED_TRACE(Name(offer.control));
        offer.IsExtended() ? ExpectExtendedRoundTrip(offer) : ExpectLegacyRoundTrip(offer);
    }
}

// Catches a value beyond the range that crops outside the frame, or that a processor or the camera trips over.
TEST_P(ColourCameraTest, SurvivesValuesOutOfRange) {
    for (const Offer& offer : GetParam().offers) {
        if (!offer.IsExtended() && offer.range.maximum > offer.range.minimum) {
            SCOPED_TRACE(Name(offer.control));
            ExpectOutOfRangeHarmless(offer);
        }
    }
}

// Catches a handler that looks at its data before it has looked at the pointer and the length.
TEST_P(ColourCameraTest, RefusesShortDataWithTheNeededSize) {
    camera().ClearRecord();
    for (const Offer& offer : GetParam().offers) {
        SCOPED_TRACE(Name(offer.control));
        ExpectTooShort(offer, kGet);
        ExpectTooShort(offer, kSet);
    }
    EXPECT_EQ(TakeWrites(camera()), Writes{});
}

// Catches a value that is kept, stored or sent before it is validated.
TEST_P(ColourCameraTest, IsNotChangedByARefusedExtendedSet) {
    auto before = Snapshot();
    for (const Offer& offer : GetParam().offers) {
        for (int round = 0; round < 16 && offer.IsExtended(); ++round) {
            SCOPED_TRACE(Name(offer.control) + " round " + std::to_string(round));
            camera().ClearRecord();
            if (SUCCEEDED(memory.Ask(controls(), offer.control, kSet, 160, RandomWords(random)).hr)) {
                before = Snapshot();
            } else {
                ASSERT_EQ(TakeWrites(camera()), Writes{});
                ASSERT_EQ(Snapshot(), before);
            }
        }
    }
}

// Catches any access beyond the buffer, by the trace too, and a value that brings down a later frame.
TEST_P(AnyCameraTest, SurvivesAnyRequest) {
    for (const Control control : AllControls()) {
        for (const ULONG operation : {kGet, kSet, kGet | kSet, kBasicSupport, kDefaultValues, 0ul}) {
            host::Ask(controls(), control, operation, nullptr, 0);
            host::Ask(controls(), control, operation, nullptr, 200);
            for (const size_t length : {0, 3, 4, 24, 27, 28, 31, 32, 39, 40, 44, 49, 60, 64, 72, 95, 107, 112, 256}) {
                const Reply reply = memory.Ask(controls(), control, operation, length, RandomWords(random));
                EXPECT_TRUE(FAILED(reply.hr) || reply.bytesReturned <= length) << Name(control) << ", " << length;
            }
        }
        if (std::ranges::count(GetParam().offers, control, &Offer::control) > 0 && control.set != kRoiIsp.set) {
            Send(SceneFrame());
        }
        camera().ClearRecord();
        trace.Clear();
    }
}

// The controls that the IR controller answers itself, when the driver does not know face authentication.
class IrCameraTest : public AnyCameraTest {
protected:
    static constexpr ULONG kFlags = 4;
    static constexpr ULONG kValue = 8;

    Words Read(Control control) {
        Words words(10);
        EXPECT_THAT(AskWords(controls(), control, kGet, words), testing::FieldsAre(S_OK, 40u));
        EXPECT_EQ(words[0], 1u) << "the version";
        return words;
    }
};

TEST_P(IrCameraTest, AnswersWhatItOffersAndLeavesTheRestToTheDriver) {
    ExpectOnlyOffersAnswered([this](const Offer& offer) {
        Words access(1);
        EXPECT_EQ(AskWords(controls(), offer.control, kBasicSupport, access).hr, S_OK);
        EXPECT_EQ(access[0], offer.control == kTorchMode ? kGet | kSet : 0u);
    });
}

TEST_P(IrCameraTest, GivesBackWhatWasSet) {
    for (const Offer& offer : GetParam().offers) {
        SCOPED_TRACE(Name(offer.control));
        for (const uint32_t flags : {2u, 1u}) {
            Words words = Read(offer.control);
            words[kFlags] = flags;
            words[kValue] = 0x30 + flags;
            EXPECT_EQ(AskWords(controls(), offer.control, kSet, words).hr, S_OK);
            const Words answer = Read(offer.control);
            EXPECT_EQ(answer[kFlags], flags);
            EXPECT_EQ(answer[kValue], offer.control == kTorchMode ? 0x30 + flags : 0u);
        }
    }
}

// Catches a handler that looks at its data before it has looked at the pointer and the length, or keeps a refusal.
TEST_P(IrCameraTest, RefusesShortDataWithTheNeededSize) {
    const auto before = StoredValues();
    camera().ClearRecord();
    for (const Offer& offer : GetParam().offers) {
        for (const ULONG operation : {kGet, kSet}) {
            SCOPED_TRACE(Name(offer.control) + (operation == kGet ? " GET" : " SET"));
            for (ULONG length = 0; length < offer.length; ++length) {
                const Reply reply = memory.Ask(controls(), offer.control, operation, length, {1, 0, 40, 0, 2, 0, 0});
                EXPECT_EQ(reply.hr, kMoreData) << length;
                EXPECT_EQ(reply.bytesReturned, offer.length) << length;
            }
            EXPECT_EQ(host::Ask(controls(), offer.control, operation, nullptr, 200).hr, E_INVALIDARG);
        }
    }
    EXPECT_EQ(TakeWrites(camera()), Writes{});
    EXPECT_EQ(StoredValues(), before);
    EXPECT_EQ(Read(kFaceAuth)[kFlags], 1u);
}

CameraModel EyeTracker() {
    CameraModel model = NamedCamera("ir");
    model.state = Plain().state;
    return model;
}

std::vector<Case> IrCameras() {
    return {{"ir", NamedCamera("ir"), {{kFaceAuth, 40}}},
            {"ir_with_led", EyeTracker(), {{kFaceAuth, 40}, {kTorchMode, 40}}}};
}

std::vector<Case> AllCameras() {
    std::vector<Case> cases = ColourCameras();
    std::ranges::copy(IrCameras(), std::back_inserter(cases));
    cases.push_back({"manual_exposure", Plain().ListedIn("manual_exposure_classic"), {}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Controls, ColourCameraTest, testing::ValuesIn(ColourCameras()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Controls, IrCameraTest, testing::ValuesIn(IrCameras()), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Controls, AnyCameraTest, testing::ValuesIn(AllCameras()), testing::PrintToStringParamName());

}  // namespace
}  // namespace cvdmft::test
