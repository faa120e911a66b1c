/*
 * Lets the command line read and set controls by name. The table ties each name to a control, and
 * BoundsOf asks the transform whether it answers for that control and in what range. Listing and
 * setting both rely on BoundsOf, so what is listed is also what Apply accepts.
 */
#include "host/cli/named_controls.h"

#include <algorithm>
#include <stdexcept>

#include "host/check.h"
#include "host/controls.h"

namespace cvdmft::host {
namespace {

struct Bounds {
    LONG minimum;
    LONG maximum;
};

struct NamedControl {
    std::string_view name;
    Control control;
    // For a control that does not describe its own.
    std::optional<Bounds> bounds{};
    // For a switch that is one bit of its control's value.
    LONG bit = 0;
};

// The names mirror and flip are two bits of one control, which is why they carry a bit and bounds
// of their own.
const NamedControl kControls[] = {
    {"pan", kPan},
    {"tilt", kTilt},
    {"zoom", kZoom},
    {"roll", kRoll},
    {"mirror", kVideoMode, Bounds{0, 1}, KS_VideoControlFlag_FlipHorizontal},
    {"flip", kVideoMode, Bounds{0, 1}, KS_VideoControlFlag_FlipVertical},
    {"privacy", kPrivacy},
    {"powerline", kPowerLine},
    {"blur", kBlur, Bounds{0, 1}},
    {"blur-mode", kBlurMode, Bounds{1, 3}},
};

// Empty for a control that is not offered.
std::optional<Bounds> BoundsOf(IKsControl& target, const NamedControl& named) {
    // Stricter than FAILED: a success code other than S_OK also counts as not offered.
    if (GetValue(target, named.control).hr != S_OK) {
        return std::nullopt;
    }
    if (named.bounds) {
        return named.bounds;
    }
    // The reply to a basic support request: a description, a header for its members, then one
    // stepped range. The layout must match, since the bounds are read from the last part.
    struct {
        KSPROPERTY_DESCRIPTION description;
        KSPROPERTY_MEMBERSHEADER header;
        KSPROPERTY_STEPPING_LONG range;
    } support{};
    if (FAILED(Ask(target, named.control, KSPROPERTY_TYPE_BASICSUPPORT, support).hr)) {
        return std::nullopt;
    }
    return Bounds{support.range.Bounds.SignedMinimum, support.range.Bounds.SignedMaximum};
}

}  // namespace

std::vector<std::string> OfferedControls(IKsControl& target) {
    std::vector<std::string> offered;
    for (const NamedControl& named : kControls) {
        if (const auto bounds = BoundsOf(target, named)) {
            offered.push_back(std::string(named.name) + '=' + std::to_string(bounds->minimum) + ".." +
                              std::to_string(bounds->maximum));
        }
    }
    return offered;
}

void Apply(IKsControl& target, const Setting& setting) {
    const auto* named = std::ranges::find(kControls, setting.control, &NamedControl::name);
    // An unknown name has no bounds, and so is refused in the same way as a control that is not
    // offered.
    const auto bounds = named != std::end(kControls) ? BoundsOf(target, *named) : std::nullopt;
    if (!bounds || setting.value < bounds->minimum || setting.value > bounds->maximum) {
        std::string line = "'" + setting.control + '=' + std::to_string(setting.value) + "' is refused; offered:";
        for (const std::string& offered : OfferedControls(target)) {
            line += ' ' + offered;
        }
        throw std::runtime_error(line);
    }
    // A switch must leave its neighbour's bit alone, so the present value is read, the bit cleared
    // and then set anew. With mirror on (1), flip=1 gives (1 & ~2) | 1 * 2 = 3. The bounds of 0
    // and 1 keep the product within that one bit.
    const LONG value = named->bit == 0
                           ? setting.value
                           : (GetValue(target, named->control).value & ~named->bit) | setting.value * named->bit;
    Check(SetValue(target, named->control, value), "setting " + setting.control);
}

}  // namespace cvdmft::host
