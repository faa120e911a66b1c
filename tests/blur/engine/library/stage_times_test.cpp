#include "blur/engine/library/stage_times.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace cvdmft::blur {
namespace {

TEST(StageTimes, ReportsReplaceTheFileWithTheMeans) {
    const std::filesystem::path path = testing::TempDir() + "stage_times_" + std::to_string(getpid());
    const auto content = [&] {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    write_rgb_stage_times(path, {1, 0, 0, 0, 0, 0, 0, 0, 5, 6}, 4, 1280, 720);
    EXPECT_THAT(content(), testing::StartsWith("rgb_transfer_time : 0.250000\nskin_enhance_time : 0.000000\n"));
    EXPECT_THAT(
        content(),
        testing::EndsWith("Blending_time : 1.250000\nrgb_transfer_1_time : 1.500000\nWidth : 1280\nHeight : 720\n"));
    write_ir_stage_times(path, {1, 2, 3, 30}, 3);
    EXPECT_EQ(
        content(),
        "ir_transfer_time : 0.333333\nir_diff_time : 0.666667\nbinarization_time : 1.000000\nFind_Head_time : 10.000000\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace cvdmft::blur
