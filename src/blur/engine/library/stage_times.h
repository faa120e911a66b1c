// Reports of the mean time that each stage takes for a frame. A file that cannot be written is skipped.
#pragma once

#include <array>
#include <filesystem>

namespace cvdmft::blur {

// The totals are those of ir_transfer, ir_diff, binarization and Find_Head.
void write_ir_stage_times(const std::filesystem::path& path, const std::array<double, 4>& totals, int frames);

// The totals are those of rgb_transfer and of the nine stages from skin_enhance on.
void write_rgb_stage_times(const std::filesystem::path& path, const std::array<double, 10>& totals, int frames,
                           int width, int height);

}  // namespace cvdmft::blur
