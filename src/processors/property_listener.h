#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32.h"
#include "processors/denoise/tnr_params.h"
#include "util/lock.h"

namespace cvdmft {

// The record that the denoise control writes and the denoise processors work from, each under `lock`.
struct SharedDenoiseParams {
    CriticalSection lock;
    TNRTotalParams record{};
};

struct PropertyRange {
    int64_t minimum = 0;
    int64_t maximum = 100;
    int64_t defaultValue = 50;
    int64_t step = 1;
};

// A property as it stands after a change.
struct PropertyChange {
    bool Is(const GUID& otherSet, ULONG otherId) const { return id == otherId && set == otherSet; }
    bool IsDefault() const { return value == range.defaultValue; }

    GUID set{};
    ULONG id = 0;
    int64_t value = 0;
    PropertyRange range;
    std::shared_ptr<SharedDenoiseParams> denoise;  // Of the denoise control only.
};

class INotifyPropertyChange {
public:
    // Called with the property lock held, after every successful SET and whenever the property is initialised.
    virtual void OnPropertyChange(const PropertyChange& change) = 0;

protected:
    ~INotifyPropertyChange() = default;
};

}  // namespace cvdmft
