#pragma once

#include "util/com_ptr.h"

namespace cvdmft {

// Move the rows of a YUY2 frame within its own two-dimensional buffer: Remove closes the gaps between them, and
// Recover opens them again. A buffer without gaps is left as it is.
HRESULT RemovePitchImageSample_Blur(IMFSample& sample, IMFMediaType* type);
HRESULT RecoverPitchImageSample_Blur(IMFSample& sample, IMFMediaType* type);

// Makes the buffers of `from`, which keeps them too, the only ones of `to`.
HRESULT CopySampleBuffers(IMFSample& to, IMFSample& from);

}  // namespace cvdmft
