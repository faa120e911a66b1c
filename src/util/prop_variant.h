#pragma once

#include "platform/win32.h"

namespace cvdmft {

// Makes a variant empty without freeing what it may hold.
inline HRESULT ClearPropVariant(PROPVARIANT& value) {
    value = {};
    return S_OK;
}

// A variant that frees what it holds.
struct PropVariant : PROPVARIANT {
    PropVariant() { ClearPropVariant(*this); }
    ~PropVariant() { PropVariantClear(this); }

    PropVariant(const PropVariant&) = delete;
    PropVariant& operator=(const PropVariant&) = delete;
};

}  // namespace cvdmft
