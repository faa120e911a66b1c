/*
 * Saves a text in one go, or a plane of labels as decimal numbers; the stream closes with its
 * statement.
 */
#include "blur/segmentation/debug_dump.h"

#include <fstream>

namespace cvdmft::blur {

void write_text_file(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

void write_marker_csv(const std::string& path, PlaneView<const int32_t> markers) {
    write_csv(path, markers, [](int32_t label) { return std::to_string(label); });
}

}  // namespace cvdmft::blur
