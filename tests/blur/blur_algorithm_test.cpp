#include "blur/blur_algorithm.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "host/patch.h"
#include "support/temporary_folder.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

constexpr UsbId kCamera{0xF00D, 0x0031};

// Test processes share one drive C:, so the system's reader is sent to a tuning file of this test's own.
class TuningFile {
public:
    TuningFile() { REPLACE_IMPORT(GetModuleHandleW(nullptr), GetPrivateProfileIntW, Read); }
    ~TuningFile() { REPLACE_IMPORT(GetModuleHandleW(nullptr), GetPrivateProfileIntW, SystemReader()); }

    void Write(const char* text) const { std::ofstream(kName) << text; }

private:
    static constexpr char kName[] = "tuning.ini";

    static decltype(&GetPrivateProfileIntW) SystemReader() {
        return SYSTEM_FUNCTION("kernel32", GetPrivateProfileIntW);
    }

    static UINT WINAPI Read(const wchar_t* section, const wchar_t* key, int fallback, const wchar_t* file) {
        EXPECT_STREQ(file, L"C:\\DMFT_config.ini") << key;
        return SystemReader()(section, key, fallback, std::filesystem::absolute(kName).c_str());
    }

    TemporaryFolder m_folder;
};

class BlurAlgorithmTest : public UnitTest {
protected:
    BlurAlgorithmTest() { key.Create(HKEY_CURRENT_USER, L"camera"); }

    std::optional<uint32_t> StoredMode() const { return ReadRegistryDWORD(key, L"BlurControlMode"); }

    RegistryKey key;
    std::vector<uint8_t> frame = Scene(320, 180).Yuy2(0);
};

// Catches a choice that is lost because it came before the stream, or at the next media type.
TEST_F(BlurAlgorithmTest, ModeIsStoredAndRestored) {
    CBlurAlgorithm algorithm(key, kCamera, {});
    EXPECT_EQ(algorithm.GetBlurControlData(), 1u);
    algorithm.SetBlurControlData(2);
    EXPECT_EQ(algorithm.GetBlurControlData(), 2u);
    EXPECT_EQ(trace.Count("<DMFT> warning :The blur algorithm has not yet started !\n"), 3);
    EXPECT_EQ(trace.Count("[CBlurAlgorithm::GetBlurControlData@450] enter\n"), 2);
    EXPECT_EQ(trace.Count("[CBlurAlgorithm::SetBlurControlData@475] enter\n"), 1);

    algorithm.ChangeMediaType(320, 180);
    EXPECT_EQ(algorithm.GetBlurControlData(), 2u);
    EXPECT_TRUE(trace.Has("<DMFT>RestoreRead BlurControlMode value is 2 \n"));

    algorithm.SetBlurControlData(5);
    EXPECT_EQ(StoredMode(), 5u);
    EXPECT_EQ(algorithm.GetBlurControlData(), 2u);
    algorithm.ChangeMediaType(320, 180);
    EXPECT_EQ(algorithm.GetBlurControlData(), 1u);

    algorithm.SetBlurControlData(3);
    EXPECT_EQ(CBlurAlgorithm(key, kCamera, {}).GetBlurControlData(), 3u);
    EXPECT_TRUE(trace.Has("<DMFT>init BlurControlMode value is 3 \n"));
}

TEST_F(BlurAlgorithmTest, DeviceDataChoosesTheTuningVariant) {
    const DeviceData data = DeviceData::Parse(
        "[modules]\nblur_tuning_1 = F00D:0001\nblur_tuning_3 = F00D:0003\nblur_tuning_glass = F00D:0004\n");
    const std::pair<uint16_t, const char*> cases[] = {
        {1, "Param1]"}, {2, "Param2]"}, {3, "Param3]"}, {4, "Param4_glass]"}};
    for (const auto& [product, reader] : cases) {
        trace.Clear();
        CBlurAlgorithm(key, {0xF00D, product}, data).ChangeMediaType(320, 180);
        EXPECT_TRUE(trace.Has(reader)) << product;
    }
    EXPECT_EQ(StoredMode(), std::nullopt);
}

// Catches a file that is not read, a lost sign, and an edit that takes effect too early or too late.
TEST_F(BlurAlgorithmTest, ReadsTheTuningFileForEachStreamAndAFewKeysForEachFrame) {
    const TuningFile file;
    CBlurAlgorithm algorithm(key, kCamera, {});
    file.Write("[DMFT]\nCOMIC_MODE = 1\n[ALGORITHM]\nSKETCH_MODE = 1\nOTSU_OFFSET = -7\n");
    algorithm.ChangeMediaType(320, 180);
    EXPECT_EQ(algorithm.GetBlurControlData(), 2u) << "SKETCH_MODE stands in the wrong section";
    std::vector<uint8_t> darkness(frame.size(), 0);
    EXPECT_TRUE(algorithm.DoBgBlur(darkness.data(), 320, 180, blur::kIrFrame, 0, false, {}));
    EXPECT_TRUE(trace.Has("<BINARIZATION> TH : -7\n"));

    file.Write("[DMFT]\nSKETCH_MODE = 1\n[ALGORITHM]\nIR_DEBUG = 1\n");
    EXPECT_FALSE(algorithm.DoBgBlur(frame.data(), 320, 180, blur::kColourFrame, 0, false, {}));
    EXPECT_THAT(frame, testing::Each(testing::AnyOf(0, 128))) << "the dark IR picture, in grey";
    EXPECT_EQ(algorithm.GetBlurControlData(), 2u);
    algorithm.ChangeMediaType(320, 180);
    EXPECT_EQ(algorithm.GetBlurControlData(), 3u);

    algorithm.SetBlurControlData(1);
    algorithm.ChangeMediaType(320, 180);
    EXPECT_EQ(algorithm.GetBlurControlData(), 1u) << "the user's choice overrides the file";
}

// Catches edges that are swapped on the way in, and a face that is used although its region is not valid.
TEST_F(BlurAlgorithmTest, HandsOverTheFirstValidFace) {
    const FaceBox faces[] = {{.left = 40, .top = 20, .right = 200, .bottom = 100}, {0, 0, 80, 80}};
    CBlurAlgorithm algorithm(key, kCamera, {});
    const std::vector<uint8_t> before = frame;
    EXPECT_FALSE(algorithm.DoBgBlur(frame.data(), 320, 180, 0, 0, true, faces));
    EXPECT_EQ(frame, before);

    algorithm.ChangeMediaType(320, 180);
    EXPECT_TRUE(algorithm.DoBgBlur(frame.data(), 320, 180, 2, 0, true, {}));
    EXPECT_EQ(trace.Count("] ROI not found\n"), 1);
    EXPECT_FALSE(algorithm.DoBgBlur(frame.data(), 320, 180, 0, true, faces));
    EXPECT_TRUE(trace.Has("[Face ROI] m_rcRoi =((10, 50) - (5, 25))"));
    for (const char* line :
         {"[CBlurAlgorithm::DoBgBlur@319] size of vector_rect 2\n", "[CBlurAlgorithm::DoBgBlur@323] ROI not found\n",
          "[CBlurAlgorithm::DoBgBlur@332] [Face ROI] m_rcRoi =((40, 200) - (20, 100))\n\n",
          "[CBlurAlgorithm::DoBgBlur@335] Do scaling down\n",
          "[CBlurAlgorithm::DoBgBlur@342] [Face ROI] m_rcRoi =((10, 50) - (5, 25))\n\n"}) {
        EXPECT_TRUE(trace.Has(line)) << line;
    }
    EXPECT_FALSE(algorithm.DoBgBlur(frame.data(), 320, 180, 0, false, faces));
    EXPECT_THAT(trace.LinesWith("<ROI>  : "),
                testing::ElementsAre(testing::HasSubstr("20 100 40 200"), testing::HasSubstr("-1 -1 -1 -1")));
    EXPECT_NE(frame, before);
}

// Catches a mode change that writes into the engine which a larger media type has just freed.
TEST_F(BlurAlgorithmTest, ModeChangeWaitsForAMediaTypeChange) {
    CBlurAlgorithm algorithm(key, kCamera, {});
    algorithm.ChangeMediaType(320, 180);
    std::jthread property;
    trace.Listen([&](const std::string& line) {
        if (line.find("[<-BgBlur_Exit]") != std::string::npos) {
            property = std::jthread([&] { algorithm.SetBlurControlData(3); });
        }
    });
    algorithm.ChangeMediaType(1280, 720);
    trace.Listen({});
    property.join();
    EXPECT_FALSE(trace.Has("has not yet started"));
    EXPECT_EQ(algorithm.GetBlurControlData(), 3u);
}

}  // namespace
}  // namespace cvdmft::test
