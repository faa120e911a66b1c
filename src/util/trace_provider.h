#pragma once

namespace cvdmft {

// The software-trace provider behind util/trace.h. For the module's load and unload only.
void RegisterTraceProvider();
void UnregisterTraceProvider();

}  // namespace cvdmft
