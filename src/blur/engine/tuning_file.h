// Access to the engine's tuning files.
#pragma once

#include <algorithm>
#include <functional>

namespace cvdmft::blur {

// Gives the integer that an ini file holds under a key, or `fallback` if the file, section or key is missing.
using TuningReader = std::function<int(const wchar_t* section, const wchar_t* key, int fallback, const wchar_t* file)>;

struct TuningSection {
    const wchar_t* file;
    const wchar_t* name;
};

inline constexpr const wchar_t* kTuningFile = L"C:\\DMFT_config.ini";
inline constexpr TuningSection kDmftSection{kTuningFile, L"DMFT"};
inline constexpr TuningSection kAlgorithmSection{kTuningFile, L"ALGORITHM"};

// No drive has this name, which pins the keys that are looked up here to their defaults.
inline constexpr TuningSection kPinnedSection{L"AB:\\DMFT_config.ini", L"ALGORITHM"};

// Beyond the useful range of every key, and small enough that a value times a pixel fits an int.
inline constexpr int kTuningLimit = 1 << 22;

inline int read_tuning(const TuningReader& reader, TuningSection section, const wchar_t* key, int fallback) {
    const int value = reader ? reader(section.name, key, fallback, section.file) : fallback;
    return std::clamp(value, -kTuningLimit, kTuningLimit);
}

}  // namespace cvdmft::blur
