#pragma once

#include <string>

#include "imaging/frame.h"

namespace cvdmft {

// Aids for development. Each replaces its file, and gives false if it cannot be written.
bool DumpBufferToFile(const std::wstring& path, ConstBytes bytes);

// Writes a picture as a C array into `folder`. The array, its size and the file are named after the picture's size.
bool DumpBufferAsSource(const std::wstring& folder, FrameSize size, ConstBytes bytes);

}  // namespace cvdmft
