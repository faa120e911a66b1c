#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/frame.h"

namespace cvdmft::host {

struct Setting {
    std::string control;
    LONG value = 0;
};

struct Options {
    enum class Command { List, Capture };

    Command command = Command::List;
    std::string camera;
    std::optional<VideoType> type;
    std::optional<VideoType> source;
    int frames = 0;
    std::filesystem::path output;
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path irInput;
    std::optional<FaceBox> face;
    std::vector<Setting> settings;
    // DWORD values among the camera's stored settings, written before the DLL is started.
    std::vector<Setting> stored;
    bool realtime = false;
    bool trace = false;
};

// The arguments after the program's name, in UTF-8. Throws one line that says what is offered instead.
Options ParseOptions(std::span<const std::string> arguments);

}  // namespace cvdmft::host
