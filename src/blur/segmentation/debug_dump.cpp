#include "blur/segmentation/debug_dump.h"

#include <cstdio>

namespace cvdmft::blur {

void write_text_file(const std::string& path, const std::string& text) {
    if (std::FILE* const file = std::fopen(path.c_str(), "w")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

void write_marker_csv(const std::string& path, PlaneView<const int32_t> markers) {
    write_csv(path, markers, [](int32_t label) { return std::to_string(label); });
}

}  // namespace cvdmft::blur
