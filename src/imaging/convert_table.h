#pragma once

#include <array>

#include "imaging/convert.h"
#include "util/format_code.h"

namespace cvdmft {

inline constexpr int kFormatIndexCount = 20;
using ConvertTable = std::array<std::array<ConvertFunction, kFormatIndexCount>, kFormatIndexCount>;

// By the FormatIndex of source and target. All cameras of the process share it, so it is a constant: it needs no
// initialisation and no lock, and nothing one stream does can change another's converter.
extern const ConvertTable ConvertFunctionTable;

// Null if there is no direct conversion, or a format is unknown.
ConvertFunction FindConvertFunction(FormatCode source, FormatCode target);

}  // namespace cvdmft
