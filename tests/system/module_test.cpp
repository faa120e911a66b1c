// The DLL as a COM server: what it exports and imports, how it registers, and its trace provider.
#include "support/system_test.h"
#include "util/handle.h"
#include "util/text.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using ModuleTest = SystemTest;

template <typename T>
const T* At(HMODULE module, DWORD offset) {
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + offset);
}

const IMAGE_NT_HEADERS& HeadersOf(HMODULE module) {
    return *At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
}

template <typename T>
const T* Directory(HMODULE module, int entry) {
    return At<T>(module, HeadersOf(module).OptionalHeader.DataDirectory[entry].VirtualAddress);
}

// Catches MinGW's habit of exporting every symbol, and a runtime or library that was not linked statically.
TEST_F(ModuleTest, ExportsTheFourComFunctionsAndImportsOnlyWindows) {
    const HMODULE dll = machine.Dll();
    EXPECT_EQ(HeadersOf(dll).FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(HeadersOf(dll).OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);

    const auto& exports = *Directory<IMAGE_EXPORT_DIRECTORY>(dll, IMAGE_DIRECTORY_ENTRY_EXPORT);
    std::vector<std::string> names;
    for (const DWORD name : std::span(At<DWORD>(dll, exports.AddressOfNames), exports.NumberOfNames)) {
        names.push_back(At<char>(dll, name));
    }
    EXPECT_THAT(names, ElementsAre("DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"));
    EXPECT_EQ(exports.NumberOfFunctions, 4u);

    for (auto* library = Directory<IMAGE_IMPORT_DESCRIPTOR>(dll, IMAGE_DIRECTORY_ENTRY_IMPORT); library->Name;
         ++library) {
        const std::string name = At<char>(dll, library->Name);
        EXPECT_THAT(ToLower({name.begin(), name.end()}),
                    AnyOf(StartsWith(L"api-ms-win-"),
                          AnyOfArray<std::wstring>({L"advapi32.dll", L"d3d11.dll", L"dxgi.dll", L"kernel32.dll",
                                                    L"mfplat.dll", L"msvcrt.dll", L"ole32.dll"})));
    }
}

// Catches a factory that is leaked by a refusal, and a lock or an object that does not keep the DLL loaded.
TEST_F(ModuleTest, StaysLoadedWhileAFactoryALockOrATransformExists) {
    auto* getClassObject = machine.Export<decltype(DllGetClassObject)>("DllGetClassObject");
    void* refused = &refused;
    EXPECT_EQ(getClassObject(CLSID_VideoProcessorMFT, IID_IClassFactory, &refused), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(getClassObject(kTransformClassId, IID_IMFTransform, &refused), E_NOINTERFACE);
    EXPECT_TRUE(machine.CanUnload());

    const auto factory = [&] {
        ComPtr<IClassFactory> result;
        EXPECT_EQ(getClassObject(kTransformClassId, IID_PPV_ARGS(result.Put())), S_OK);
        EXPECT_FALSE(machine.CanUnload());
        return result;
    };
    EXPECT_EQ(factory()->CreateInstance(factory().Get(), IID_IUnknown, &refused), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory()->CreateInstance(nullptr, IID_IMFSample, &refused), E_NOINTERFACE);
    EXPECT_EQ(factory()->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
    EXPECT_TRUE(machine.CanUnload());

    for (const BOOL lock : {TRUE, TRUE, FALSE}) {
        factory()->LockServer(lock);
    }
    EXPECT_FALSE(machine.CanUnload());
    factory()->LockServer(FALSE);
    EXPECT_TRUE(machine.CanUnload());

    const auto transform = machine.CreateTransform();
    EXPECT_FALSE(machine.CanUnload());
}

TEST_F(ModuleTest, RegistersAndUnregistersItsClass) {
    const std::wstring path = L"Software\\Classes\\CLSID\\{09824200-9A44-4B06-8C74-92D99E09B435}";
    EXPECT_EQ(machine.Export("DllUnregisterServer")(), S_OK);
    ASSERT_EQ(machine.Export("DllRegisterServer")(), S_OK);

    RegistryKey key;
    key.Open(HKEY_LOCAL_MACHINE, path.c_str());
    EXPECT_EQ(ReadRegistrySZ(key, nullptr), L"CvDMFT");
    key.Open(HKEY_LOCAL_MACHINE, (path + L"\\InProcServer32").c_str());
    EXPECT_EQ(ReadRegistrySZ(key, nullptr), machine.DeviceDataPath().replace_filename("CvDMFT.dll").wstring());
    EXPECT_EQ(ReadRegistrySZ(key, L"ThreadingModel"), L"Both");

    EXPECT_EQ(machine.Export("DllUnregisterServer")(), S_OK);
    EXPECT_EQ(key.Open(HKEY_LOCAL_MACHINE, path.c_str()), ERROR_FILE_NOT_FOUND);
}

DWORD Regsvr32(const std::wstring& switches) {
    std::wstring command = L"regsvr32.exe " + switches + L" \"" + BuiltDllPath().wstring() + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        return GetLastError();
    }
    const UniqueHandle process(child.hProcess), thread(child.hThread);
    DWORD exitCode = STILL_ACTIVE;
    WaitForSingleObject(process.get(), INFINITE);
    GetExitCodeProcess(process.get(), &exitCode);
    return exitCode;
}

// The one test in the shared registry, and the one in which the DLL runs without any stand-in.
TEST(Installation, Regsvr32MakesTheClassAvailableToCom) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_EQ(MFStartup(MF_VERSION, MFSTARTUP_LITE), S_OK);
    const auto create = [] {
        ComPtr<IMFDeviceTransform> transform;
        return CoCreateInstance(kTransformClassId, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(transform.Put()));
    };
    EXPECT_EQ(Regsvr32(L"/s"), 0u);
    EXPECT_EQ(create(), S_OK);
    EXPECT_EQ(Regsvr32(L"/s /u"), 0u);
    EXPECT_EQ(create(), REGDB_E_CLASSNOTREG);
    MFShutdown();
    CoUninitialize();
}

// Catches a provider that misses a consumer which was there first, or writes for one that did not ask for lines.
TEST_F(ModuleTest, TracesOnlyAtLevelFourAndAboveWithTheFirstFlag) {
    EXPECT_THAT(trace.Lines(), ElementsAre("message 10"));
    const struct {
        UCHAR level;
        ULONG flags;
        bool traced;
    } cases[] = {{4, 1, true}, {3, 1, false}, {5, 3, true}, {5, 0xFFFFFFFE, false}};
    for (const auto& [level, flags, traced] : cases) {
        trace.Enable(level, flags);
        trace.Clear();
        machine.CreateTransform();
        EXPECT_EQ(trace.Has("[->CCvDMFT::CCvDMFT]\n"), traced) << int{level} << ' ' << flags;
        EXPECT_EQ(trace.Lines().empty(), !traced);
    }
    trace.Enable();
    trace.Disable();
    trace.Clear();
    machine.CreateTransform();
    EXPECT_THAT(trace.Lines(), IsEmpty());
}

// Catches the C99 printf of MinGW, which garbles the strings of the other width.
TEST_F(ModuleTest, TraceLinesHaveTheirForms) {
    Open("plain");
    const std::wstring link = camera().Model().SymbolicLink();
    EXPECT_THAT(trace.Lines(), Contains("<DMFT> Symbolic link=" + std::string(link.begin(), link.end()) + '\n'));

    trace.Clear();
    trace.Listen([this](const std::string& line) { clock.Advance(line.starts_with("<DMFT>") ? 1234ms : 0ms); });
    transform().GetOutputAvailableType(0, 0, nullptr);
    EXPECT_THAT(
        trace.Lines(),
        ElementsAre(MatchesRegex(R"(\[\d\d\d\d\d\]\[\d\d:\d\d:\d\d\d?\]\[->CCvDMFT::GetOutputAvailableType\]\n)"),
                    MatchesRegex(R"(<DMFT> \S*src/transform/\w+\.cpp \d+: nullptr error hr = 0x80070057\n)"),
                    EndsWith("][<-CCvDMFT::GetOutputAvailableType][elapsed 1234 ms]\n")));
}

// Catches a line sent as wide text that is not one of the device strings' lines: its buffer of 255 characters
// cuts a media type in the middle of a value.
TEST_F(ModuleTest, OnlyTheLinesOfDeviceStringsGoOutWide) {
    Open("plain");
    EXPECT_THAT(trace.WideLines(),
                AllOf(Contains(StartsWith("<DMFT> dev_path=")), Contains(StartsWith("wszInstanceID2 = ")),
                      Each(AnyOf(StartsWith("<DMFT> dev_path="), StartsWith("<DMFT> Symbolic link="),
                                 StartsWith("wszVIDPID"), StartsWith("wszInstanceID"),
                                 StartsWith("<DMFT> QueryInterface-> "), StartsWith("<DMFT> KsProperty: K")))));
    EXPECT_THAT(trace.Lines(), IsSupersetOf({"<DMFT>  BIOSVendor:Kestra \n", "<DMFT>  BIOSVersion:K1AB0123 \n"}));

    trace.Clear();
    ComPtr<IMFMediaType> type;
    ASSERT_EQ(transform().GetInputAvailableType(0, 0, type.Put()), S_OK);
    Start(Yuy2());
    ASSERT_EQ(transform().GetOutputCurrentType(0, type.Put()), S_OK);
    Get(kBrightness);
    EXPECT_THAT(trace.LinesWith("IutputType"),
                ElementsAre(AllOf(StartsWith("<DMFT> IutputType[stream=0, typeIndex=0] = MF_MT_"),
                                  HasSubstr(" : MF_MT_FRAME_SIZE=2748779069920  (high: 640 low: 480) : "),
                                  EndsWith(" \n"), SizeIs(Gt(300)))));
    EXPECT_THAT(trace.Lines(),
                IsSupersetOf({"<DMFT> CurrentOutputType[stream=0] = MF_MT_SUBTYPE=MFVideoFormat_YUY2 : "
                              "MF_MT_FRAME_SIZE=2748779069920  (high: 640 low: 480) : MF_MT_SAMPLE_SIZE=614400 : "
                              "MF_MT_FRAME_RATE=128849018881  (high: 30 low: 1) \n",
                              "<DMFT> PropSet=PROPSETID_VIDCAP_VIDEOPROCAMP, Id=0\n"}));
    EXPECT_THAT(trace.WideLines(), ElementsAre(StartsWith("<DMFT> KsProperty: KSPROPERTY_VIDEOPROCAMP_BRIGHTNESS, ")));

    // A property without a name is told by its set, in a narrow line.
    trace.Clear();
    GetValue(controls(), kBlurMode);
    EXPECT_THAT(trace.WideLines(), IsEmpty());
    EXPECT_TRUE(trace.Has("<DMFT> KsProperty: Set={80AAE1AF-2CB5-4A04-80D1-B39459CCED61} Id=1, flags 1\n"));
}

// Catches device data that is looked for anywhere but beside the DLL, and a bad line that spoils the rest.
TEST_F(ModuleTest, ReadsTheDeviceDataBesideIt) {
    CameraModel model = NamedCamera("ptz");
    model.deviceData = "[profiles]\nF00D = seven\n";
    Open(model);
    EXPECT_TRUE(trace.Has("CvDMFT.devices.ini: line 2 is bad"));
    EXPECT_EQ(Get(kZoom), 100);

    FrameServer withoutFile(machine, camera());
    std::filesystem::remove(machine.DeviceDataPath());
    ASSERT_EQ(withoutFile.Initialize(), S_OK);
    EXPECT_EQ(GetValue(withoutFile.Controls(), kZoom).hr, kNoSuchControl);
}

}  // namespace
}  // namespace cvdmft::test
