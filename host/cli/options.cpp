/*
 * Turns the command line into Options. ParseOptions takes the command word, then looks up each
 * option in kOptions, whose entry converts the argument and stores it, and at the end checks that
 * nothing required is absent. The help text is built from the same table, so a new entry is both
 * parsed and listed. Errors leave as a runtime_error with one line.
 */
#include "host/cli/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace cvdmft::host {
namespace {

[[noreturn]] void Refuse(const std::string& text, const std::string& offered) {
    throw std::runtime_error("'" + text + "' is refused; offered: " + offered);
}

int ParseNumber(const std::string& text, int minimum, const std::string& offered) {
    int number = 0;
    // Takes no leading space or plus sign, and reports a number too large for an int as an error.
    // For "12x" it stops at the x, which the test for the closing zero then refuses.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || *end != '\0' || number < minimum) {
        Refuse(text, offered);
    }
    return number;
}

std::filesystem::path PathOf(const std::string& text) {
    // The u8string makes the path read these bytes as UTF-8 and not in the system's code page.
    return std::u8string(text.begin(), text.end());
}

VideoType ParseType(const std::string& text) {
    const auto type = ParseVideoType(text);
    if (!type) {
        Refuse(text, "FORMAT:WxH with an even width and one of YUY2 MJPG NV12 RGB24 L8");
    }
    return *type;
}

FaceBox ParseFace(const std::string& text) {
    int x = 0, y = 0, width = 0, height = 0;
    char more = 0;
    // The last %c catches anything after the fourth number: "1,2,3,4x" converts five fields and is
    // refused. Five characters a number keep the sums below far from overflow.
    if (std::sscanf(text.c_str(), "%5d,%5d,%5d,%5d%c", &x, &y, &width, &height, &more) != 4 || std::min(x, y) < 0 ||
        std::min(width, height) <= 0) {
        Refuse(text, "X,Y,W,H in pixels");
    }
    // From a corner and a size to two corners: 10,20,30,40 becomes 10, 20, 40, 60.
    return {x, y, x + width, y + height};
}

Setting ParseSetting(const std::string& text, const std::string& form) {
    const size_t equals = text.find('=');
    // The first equals sign divides the text, and a name must stand before it.
    if (equals == text.npos || equals == 0) {
        Refuse(text, form);
    }
    // INT_MIN means no lower limit here. For --set, the range is checked later by Apply, against
    // what the transform offers.
    return {text.substr(0, equals), ParseNumber(text.substr(equals + 1), INT_MIN, "a whole number")};
}

struct Option {
    std::string_view name;
    std::string_view argument;  // Empty for a switch.
    void (*take)(Options&, const std::string&);
};

// The options that append, --input, --set and --store, may be repeated and keep their order; for
// the others the last one wins.
const Option kOptions[] = {
    {"--camera", "NAME", [](Options& to, const std::string& text) { to.camera = text; }},
    {"--type", "FORMAT:WxH", [](Options& to, const std::string& text) { to.type = ParseType(text); }},
    {"--frames", "N", [](Options& to, const std::string& text) { to.frames = ParseNumber(text, 1, "1 or more"); }},
    {"--output", "FILE", [](Options& to, const std::string& text) { to.output = PathOf(text); }},
    {"--source", "FORMAT:WxH", [](Options& to, const std::string& text) { to.source = ParseType(text); }},
    {"--input", "FILE", [](Options& to, const std::string& text) { to.inputs.push_back(PathOf(text)); }},
    {"--ir-input", "FILE", [](Options& to, const std::string& text) { to.irInput = PathOf(text); }},
    {"--face", "X,Y,W,H", [](Options& to, const std::string& text) { to.face = ParseFace(text); }},
    {"--set", "CONTROL=VALUE",
     [](Options& to, const std::string& text) { to.settings.push_back(ParseSetting(text, "CONTROL=VALUE")); }},
    {"--store", "NAME=VALUE",
     [](Options& to, const std::string& text) { to.stored.push_back(ParseSetting(text, "NAME=VALUE")); }},
    {"--realtime", "", [](Options& to, const std::string&) { to.realtime = true; }},
    {"--trace", "", [](Options& to, const std::string&) { to.trace = true; }},
};

std::string OfferedOptions() {
    std::string text;
    for (const Option& option : kOptions) {
        text.append(text.empty() ? "" : ", ").append(option.name);
        text.append(option.argument.empty() ? "" : " ").append(option.argument);
    }
    return text;
}

bool IsComplete(const Options& options) {
    // A list needs only the camera. Zero frames means that --frames was not given, since its
    // parser refuses anything below 1.
    return !options.camera.empty() && (options.command == Options::Command::List ||
                                       (options.type && options.frames > 0 && !options.output.empty()));
}

}  // namespace

Options ParseOptions(std::span<const std::string> arguments) {
    const std::runtime_error usage(
        "offered: list --camera NAME; capture --camera NAME --type FORMAT:WxH --frames N --output FILE; options: " +
        OfferedOptions());
    if (arguments.empty() || (arguments[0] != "list" && arguments[0] != "capture")) {
        throw usage;
    }
    Options options;
    options.command = arguments[0] == "list" ? Options::Command::List : Options::Command::Capture;
    // The loop has no step of its own, because a switch uses up one argument and any other option
    // two.
    for (auto next = arguments.begin() + 1; next != arguments.end();) {
        const std::string& name = *next++;
        const auto* option = std::ranges::find(kOptions, name, &Option::name);
        // An option that lacks its argument is refused just like an unknown one. Whatever follows
        // is taken as the argument, even if it looks like an option: after --output, "--trace" is
        // a file name.
        if (option == std::end(kOptions) || (!option->argument.empty() && next == arguments.end())) {
            Refuse(name, OfferedOptions());
        }
        option->take(options, option->argument.empty() ? std::string() : *next++);
    }
    if (!IsComplete(options)) {
        throw usage;
    }
    return options;
}

}  // namespace cvdmft::host
