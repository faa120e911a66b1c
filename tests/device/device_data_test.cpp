/*
 * Feeds configuration text to DeviceData::Parse and device paths to ParseVidPid and
 * OpenPersistenceKeys, then checks the answers. The first test parses one text with several
 * sections and puts many questions to the result. The second parses one faulty line at a time,
 * followed by a good section, so that both the skipping and the recovery show; the trace tells
 * which line was refused.
 */
#include "device/device_data.h"

#include "device/persistence_keys.h"
#include "device/usb_path.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using DeviceDataTest = UnitTest;

// Catches a list that matches too much or too little, and a file as a Windows editor saves it being refused.
TEST_F(DeviceDataTest, ReadsEverySection) {
    // The text opens with the UTF-8 byte order mark and mixes CRLF with bare LF, so the first
    // section header must be found behind the mark.
    const DeviceData data = DeviceData::Parse(
        "\xEF\xBB\xBF[profiles]\r\n"
        "F00D:0007 = 7, 0x00000401 ; a comment\r\n"
        "F00D:0007 = 3, 0\r\n"
        "[modules]\r\n"
        "ptz = F00D:0020, *:00aB\r\n"
        "ptz = F00D:0021:7101\r\n"
        "[bios]\n blur = K1, K2AB\n"
        "[chip]\nchip_vendor = F00D\nmanufacturer = Example\nesd_recovery_c = 5802, 5803");

    // The id has two profile lines and the first one wins. Its first number goes above the low 32
    // bits: 7 and 0x401 give 0x7'00000401.
    EXPECT_EQ(data.LookupCustomization({0xF00D, 7}).Word(), 0x7'00000401u);
    // An id without a profile yields 1, which the next test uses as the sign that a bad line left
    // nothing behind.
    EXPECT_EQ(data.LookupCustomization({0xF00E, 7}).Word(), 1u);
    EXPECT_TRUE(data.Lists(ModuleList::Ptz, {0xF00D, 0x20}));
    EXPECT_FALSE(data.Lists(ModuleList::Ptz, {0xF00E, 0x20}));
    EXPECT_FALSE(data.Lists(ModuleList::Roll, {0xF00D, 0x20}));
    // The star stands for any vendor, so 0x1234 matches, and the hex digits may be in either case.
    EXPECT_TRUE(data.Lists(ModuleList::Ptz, {0x1234, 0xAB}));
    EXPECT_TRUE(data.Lists(ModuleList::Ptz, {0xF00D, 0x21}, 0x7101));
    EXPECT_FALSE(data.Lists(ModuleList::Ptz, {0xF00D, 0x21}, 0x7102));
    EXPECT_THAT(data.BiosPrefixes(BiosList::Blur), ElementsAre(L"K1", L"K2AB"));
    EXPECT_TRUE(data.IsMakersChipVendor(0xF00D));
    EXPECT_FALSE(data.IsMakersUsbVendor(0));
    EXPECT_EQ(data.ManufacturerText(), "Example");
    EXPECT_EQ(data.EsdRecoveryFor(0x5803), EsdRecovery::C);
    EXPECT_EQ(data.EsdRecoveryFor(0x5804), std::nullopt);
    EXPECT_FALSE(trace.Has("is bad"));
}

// Catches half of a bad line being used, or a bad line hiding the good ones after it.
TEST_F(DeviceDataTest, SkipsABadLineWholeAndSaysWhich) {
    for (const std::string bad :
         {"[modules]\nptz = F00D:0001, nonsense", "[modules]\nptz = F00D:0001,", "[modules]\nptz = F00D:10001",
          "[modules]\nptzz = F00D:0001", "[modules]\nptz F00D:0001", "[profiles]\nF00D:0001 = 256, 0",
          "[profiles]\n*:0001 = 7, 0", "[profiles]\nF00D:0001 = 7", "[bios]\nblur = K1,,K2", "\nptz = F00D:0001",
          "\n[other]"}) {
        SCOPED_TRACE(bad);
        trace.Clear();
        const DeviceData data = DeviceData::Parse(bad + "\n[modules]\nroll = F00D:0001\n");
        EXPECT_THAT(trace.LinesWith("is bad"), ElementsAre(HasSubstr("line 2 ")));
        // The first text names F00D:0001 correctly before the nonsense, so a match here would mean
        // that half of the line was kept.
        EXPECT_FALSE(data.Lists(ModuleList::Ptz, {0xF00D, 1}));
        EXPECT_EQ(data.LookupCustomization({0xF00D, 1}).Word(), 1u);
        EXPECT_THAT(data.BiosPrefixes(BiosList::Blur), IsEmpty());
        EXPECT_TRUE(data.Lists(ModuleList::Roll, {0xF00D, 1}));
    }
}

// Catches a read past the end of a path that breaks off.
TEST_F(DeviceDataTest, ShortAndOddDevicePathsAreSafe) {
    EXPECT_EQ(ParseVidPid(L"usb#vid_f00d&pid_0a1b&mi_00"), (UsbId{0xF00D, 0x0A1B}));
    EXPECT_EQ(ParseVidPid(L"VID_F00D&PID_1"), (UsbId{0xF00D, 1}));
    EXPECT_EQ(ParseVidPid(L"VID_F00D"), std::nullopt);
    for (std::wstring path : {L"", L"VID_", L"usb#vid_f00d", L"usb#vid_f00d##", L"###", L"root#image#0000#{}"}) {
        EXPECT_EQ(HKEY{OpenPersistenceKeys(path).own}, nullptr);
    }
}

}  // namespace
}  // namespace cvdmft::test
