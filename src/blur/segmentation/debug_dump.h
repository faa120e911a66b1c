// Text files for looking at the engine's intermediate results. A file that cannot be written is skipped.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/plane.h"

namespace cvdmft::blur {

inline constexpr char kDebugFolder[] = "D:\\";

// Replaces the file.
void write_text_file(const std::string& path, const std::string& text);

// One line for each row, with the texts that `format` gives for the samples separated by commas.
template <typename T, typename Format>
void write_csv(const std::string& path, PlaneView<const T> plane, Format format) {
    std::string text;
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            text += x > 0 ? "," : "";
            text += format(plane.at(x, y));
        }
        text += '\n';
    }
    write_text_file(path, text);
}

void write_marker_csv(const std::string& path, PlaneView<const int32_t> markers);

}  // namespace cvdmft::blur
