#include "blur/engine/library/stage_times.h"

#include <algorithm>
#include <fstream>
#include <span>

namespace cvdmft::blur {
namespace {

constexpr const char* kIrLabels[] = {"ir_transfer_time", "ir_diff_time", "binarization_time", "Find_Head_time"};
constexpr const char* kRgbLabels[] = {
    "rgb_transfer_time", "skin_enhance_time", "roi_hair_enhance_time", "fg_process_time", "depth_create_time",
    "fg_process_1_time", "BG_Blur_time",      "Special_Process_time",  "Blending_time",   "rgb_transfer_1_time"};

void write_means(std::ostream& file, std::span<const char* const> labels, std::span<const double> totals, int frames) {
    for (size_t stage = 0; stage < labels.size(); ++stage) {
        file << labels[stage] << " : " << std::fixed << totals[stage] / std::max(frames, 1) << '\n';
    }
}

}  // namespace

void write_ir_stage_times(const std::filesystem::path& path, const std::array<double, 4>& totals, int frames) {
    std::ofstream file(path);
    write_means(file, kIrLabels, totals, frames);
}

void write_rgb_stage_times(const std::filesystem::path& path, const std::array<double, 10>& totals, int frames,
                           int width, int height) {
    std::ofstream file(path);
    write_means(file, kRgbLabels, totals, frames);
    file << "Width : " << width << "\nHeight : " << height << '\n';
}

}  // namespace cvdmft::blur
