/*
 * Holds the table of workloads, each a camera with its control settings and what a run has to show
 * for it, and finds one by name. An entry names just what departs from the defaults, which ask for
 * one processor and a changed picture. The camera of the heaviest one is a named model altered
 * further, so it is built in a function of its own.
 */
#include "bench/dll/workloads.h"

#include <algorithm>
#include <stdexcept>

namespace cvdmft::bench {
namespace {

using namespace host;

constexpr Setting kZoomTwice{kZoom, 200};
constexpr Setting kQuarterTurn{kRoll, 1};
constexpr Setting kMirror{kVideoMode, KS_VideoControlFlag_FlipHorizontal};
constexpr Setting kBlurOn{kBlur, 1};
constexpr Setting kDeflicker{kPowerLine, 0};

// No other class has the decoder, the geometry and the denoiser together. Privacy would cut the chain short.
Workload HeaviestChain() {
    CameraModel camera = NamedCamera("blur-mjpeg");
    camera.WithProfile(KESTRA_JAPAN_CLASS, SUB_AutoFlicker | SUB_TNR40).ListedIn("face_tracking");
    return {.name = "heaviest",
            .camera = camera,
            .settings = {kBlurOn, kZoomTwice, kQuarterTurn, kMirror, kDeflicker},
            .processors = 8,
            .showsFaceOutline = true,
            .realtime = true};
}

std::vector<Workload> Workloads() {
    return {
        {.name = "pass", .camera = NamedCamera("plain"), .processors = 0, .outcome = Outcome::Unchanged},
        {.name = "decode", .camera = NamedCamera("yuv"), .processors = 0},
        {.name = "zoom", .camera = NamedCamera("ptz"), .settings = {kZoomTwice}},
        {.name = "roll", .camera = NamedCamera("ptz"), .settings = {kQuarterTurn}},
        {.name = "mirror", .camera = NamedCamera("plain"), .settings = {kMirror}},
        {.name = "privacy", .camera = NamedCamera("privacy"), .settings = {{kPrivacy, 1}}},
        {.name = "deflicker",
         .camera = NamedCamera("flicker"),
         .settings = {kDeflicker},
         .outcome = Outcome::Unchanged},
        {.name = "framing", .camera = NamedCamera("tracking")},
        {.name = "outline", .camera = NamedCamera("plain"), .showsFaceOutline = true},
        {.name = "denoise", .camera = NamedCamera("denoise"), .outcome = Outcome::LessNoise},
        {.name = "blur", .camera = NamedCamera("blur"), .settings = {kBlurOn}},
        HeaviestChain(),
    };
}

}  // namespace

// The value does not matter: kDeflicker sets kPowerLine to 0 and still counts as setting it.
bool Workload::Sets(Control control) const {
    return std::ranges::find(settings, control, &Setting::control) != settings.end();
}

Workload NamedWorkload(std::string_view name) {
    std::string names;
    for (const Workload& workload : Workloads()) {
        if (workload.name == name) {
            // Returned by value, as the table lives no longer than the loop.
            return workload;
        }
        // Names passed over are gathered, so that a failed search can list the whole table.
        names.append(" ").append(workload.name);
    }
    throw std::runtime_error("no workload is called '" + std::string(name) + "'; offered:" + names);
}

}  // namespace cvdmft::bench
