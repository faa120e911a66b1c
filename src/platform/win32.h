// The Windows headers, in the one order in which MinGW's compile together.
#pragma once

// clang-format off
#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mferror.h>
#include <mftransform.h>
#include <strmif.h>
#include <uuids.h>
#include <ks.h>
#include <ksmedia.h>
#include <ksproxy.h>
// clang-format on

#include <cstddef>

// A GUID from its text without braces: "28F54685-06FD-11D2-B27A-00A0C9223196"_guid.
consteval GUID operator""_guid(const char* text, size_t) {
    const auto hex = [&text](int digits) {
        unsigned value = 0;
        for (text += *text == '-' ? 1 : 0; digits > 0; --digits, ++text) {
            value = value * 16 + static_cast<unsigned>(*text <= '9' ? *text - '0' : *text - 'A' + 10);
        }
        return value;
    };
    GUID guid{hex(8), static_cast<USHORT>(hex(4)), static_cast<USHORT>(hex(4)), {}};
    for (BYTE& byte : guid.Data4) {
        byte = static_cast<BYTE>(hex(2));
    }
    return guid;
}

// Makes __uuidof and IID_PPV_ARGS work for an interface. Use at global scope.
#define ATTACH_INTERFACE_ID(type, id)                                                                      \
    __CRT_UUID_DECL(type, (id).Data1, (id).Data2, (id).Data3, (id).Data4[0], (id).Data4[1], (id).Data4[2], \
                    (id).Data4[3], (id).Data4[4], (id).Data4[5], (id).Data4[6], (id).Data4[7])

ATTACH_INTERFACE_ID(IKsControl, "28F54685-06FD-11D2-B27A-00A0C9223196"_guid)
