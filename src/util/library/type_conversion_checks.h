// What a converter asks about two media types before it takes them on.
#pragma once

#include "util/media_types.h"

namespace cvdmft {

// Compares the pictures that two types describe, whatever their formats.
HRESULT CompareMediaTypes(IMFMediaType* first, IMFMediaType* second, bool& equal);

HRESULT CopyMissingAttributes(IMFAttributes* source, IMFAttributes* target);

bool IsUncompressedVideoSubtype(const GUID& subtype);

struct XvpConversionFlags {
    bool jpegTarget = false;
    bool conversionNeeded = true;
};

HRESULT GetXvpConversionFlags(IMFMediaType* input, IMFMediaType* output, XvpConversionFlags& flags);

}  // namespace cvdmft
