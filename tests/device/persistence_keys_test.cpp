/*
 * Checks which registry keys the device path of a camera interface leads to, and how values are
 * written and read there. InitHardwareKey works below the system's USB key and OpenPersistenceKeys
 * falls back to the user's keys when that is missing; both give a key for the interface itself and
 * one for its partner. The tests write a Probe value through these handles and read it back by
 * full path or from the partner's side, which shows that both reach the same key.
 */
#include "device/persistence_keys.h"

#include "support/unit_test.h"
#include "util/text.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using PersistenceKeysTest = UnitTest;

const std::wstring kUsb = L"SYSTEM\\CurrentControlSet\\Enum\\USB\\";
const std::wstring kSoftware = L"SOFTWARE\\Corvane\\DMFT\\";
// Follows from the device path in upper case, with the # between its parts turned into a
// backslash. The partner differs in two places: MI_00 becomes MI_02 and the final 0000 becomes
// 0002.
const std::wstring kColour = L"VID_F00D&PID_0A1B&MI_00\\6&2F9E5C1&0&0000\\Device Parameters\\CrvSaveProperty";
const std::wstring kIr = L"VID_F00D&PID_0A1B&MI_02\\6&2F9E5C1&0&0002\\Device Parameters\\CrvSaveProperty";

// The interfaces of one camera, in the lower case in which some paths come.
const std::wstring kColourPath =
    L"\\\\?\\usb#vid_f00d&pid_0a1b&mi_00#6&2f9e5c1&0&0000#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global";
const std::wstring kIrPath =
    L"\\\\?\\usb#vid_f00d&pid_0a1b&mi_02#6&2f9e5c1&0&0002#{24e552d7-6523-47f7-a647-d3465bf1f5ca}\\global";

// The result of Open is not checked, because a key that did not open reads as no value.
std::optional<uint32_t> ProbeAt(HKEY root, const std::wstring& path) {
    RegistryKey key;
    key.Open(root, path.c_str());
    return ReadRegistryDWORD(key, L"Probe");
}

// Makes only the device's key, without an instance below it. The temporary handle closes at once
// and the key stays.
void CreateDevice(const std::wstring& name) {
    RegistryKey().Create(HKEY_LOCAL_MACHINE, (kUsb + name).c_str());
}

// Catches a partner named by the wrong digit, a path left in the caller's case, and chains walked one after the other.
TEST_F(PersistenceKeysTest, EachInterfaceFindsItsOwnKeyAndItsPartners) {
    // Both devices must exist beforehand, since a missing one is not created. The levels below
    // them are.
    CreateDevice(L"VID_F00D&PID_0A1B&MI_00");
    CreateDevice(L"VID_F00D&PID_0A1B&MI_02");
    std::wstring path = kColourPath;
    PersistenceKeys colour;
    ASSERT_TRUE(InitHardwareKey(path, colour));
    EXPECT_EQ(path, ToUpper(kColourPath));
    // Both chains go down in step, own key before partner at each level.
    EXPECT_THAT(trace.LinesWith("create "),
                ElementsAre("create key InstanceID \n", "create key InstanceID2 \n", "create Parameters \n",
                            "create Parameters2 \n", "create SaveProperty \n", "create SaveProperty2 \n"));
    WriterRegistryDWORD(colour.own, L"Probe", 1);
    WriterRegistryDWORD(colour.partner, L"Probe", 2);
    EXPECT_EQ(ProbeAt(HKEY_LOCAL_MACHINE, kUsb + kColour), 1u);
    EXPECT_EQ(ProbeAt(HKEY_LOCAL_MACHINE, kUsb + kIr), 2u);

    // Seen from the other interface the roles are swapped, so its own key holds the 2 that was
    // written as partner above.
    path = kIrPath;
    PersistenceKeys ir;
    ASSERT_TRUE(InitHardwareKey(path, ir));
    EXPECT_EQ(ReadRegistryDWORD(ir.own, L"Probe"), 2u);
    EXPECT_EQ(ReadRegistryDWORD(ir.partner, L"Probe"), 1u);
}

// Catches a partner device made up under the system's keys, and a camera without them whose values are lost.
TEST_F(PersistenceKeysTest, FallsBackToTheUsersKeysAndInventsNoDevice) {
    std::wstring path = kColourPath;
    // No device has been created yet, so the system's USB key is missing and both keys come from
    // HKEY_CURRENT_USER.
    PersistenceKeys keys = OpenPersistenceKeys(path);
    EXPECT_TRUE(trace.Has("open key SYSTEM\\CurrentControlSet\\Enum\\USB fail \n"));
    WriterRegistryDWORD(keys.own, L"Probe", 1);
    WriterRegistryDWORD(keys.partner, L"Probe", 2);
    EXPECT_EQ(ProbeAt(HKEY_CURRENT_USER, kSoftware + kColour), 1u);
    EXPECT_EQ(ProbeAt(HKEY_CURRENT_USER, kSoftware + kIr), 2u);

    CreateDevice(L"VID_F00D&PID_0A1B&MI_00");
    trace.Clear();
    // Lets go of the fallback keys, so that a handle found below can only come from
    // InitHardwareKey.
    keys = {};
    ASSERT_TRUE(InitHardwareKey(path, keys));
    EXPECT_NE(HKEY{keys.own}, nullptr);
    // One device is enough for success: the partner stays null, and the last check proves that no
    // key was made for it.
    EXPECT_EQ(HKEY{keys.partner}, nullptr);
    EXPECT_TRUE(trace.Has("Open key VIDPID2 fail\n"));
    RegistryKey partner;
    EXPECT_EQ(partner.Open(HKEY_LOCAL_MACHINE, (kUsb + L"VID_F00D&PID_0A1B&MI_02").c_str()), ERROR_FILE_NOT_FOUND);
}

// Catches a read that checks the value's type, or one that claims a value that it did not find.
TEST_F(PersistenceKeysTest, ValuesAreReadWhateverTheirType) {
    RegistryKey key;
    key.Create(HKEY_CURRENT_USER, L"Values");
    trace.Clear();
    EXPECT_EQ(ReadRegistryDWORD(nullptr, L"Missing"), std::nullopt);
    EXPECT_EQ(ReadRegistryDWORD(key, L"Missing"), std::nullopt);
    EXPECT_THAT(trace.Lines(), IsEmpty());
    EXPECT_EQ(ReadRegistryQWord(key, L"Missing"), std::nullopt);
    EXPECT_THAT(trace.Lines(), ElementsAre("<DMFT> ReadRegistryQWord failed\n"));

    WriterRegistryDWORD(key, L"Short", 0x12345678);
    // Four stored bytes fill the lower half of the result and the upper half is zero.
    EXPECT_EQ(ReadRegistryQWord(key, L"Short"), 0x12345678u);
    WriterRegistryQWord(key, L"Long", 0x100000002);
    // Eight bytes do not fit into a DWORD. The read must report no value, not the lower half, 2.
    EXPECT_EQ(ReadRegistryDWORD(key, L"Long"), std::nullopt);

    WriterRegistrySZ(key, L"Empty", L"");
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"Empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    // The size counts bytes: an empty text is stored as its closing wide zero.
    EXPECT_EQ(size, 2u);
}

}  // namespace
}  // namespace cvdmft::test
