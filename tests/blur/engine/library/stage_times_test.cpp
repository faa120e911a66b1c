#include "blur/engine/library/stage_times.h"

#include <gmock/gmock.h>

#include <string>

#include "support/temporary_folder.h"

namespace cvdmft::blur {
namespace {

TEST(StageTimes, ReportsReplaceTheFileWithTheMeans) {
    const test::TemporaryFolder folder;
    const std::string path = "times.txt";
    write_rgb_stage_times(path, {1, 0, 0, 0, 0, 0, 0, 0, 5, 6}, 4, 1280, 720);
    EXPECT_THAT(folder.Read(path), testing::StartsWith("rgb_transfer_time : 0.250000\nskin_enhance_time : 0.000000\n"));
    EXPECT_THAT(
        folder.Read(path),
        testing::EndsWith("Blending_time : 1.250000\nrgb_transfer_1_time : 1.500000\nWidth : 1280\nHeight : 720\n"));
    write_ir_stage_times(path, {1, 2, 3, 30}, 3);
    EXPECT_EQ(
        folder.Read(path),
        "ir_transfer_time : 0.333333\nir_diff_time : 0.666667\nbinarization_time : 1.000000\nFind_Head_time : 10.000000\n");
}

}  // namespace
}  // namespace cvdmft::blur
