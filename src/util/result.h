// Status codes, the two failure lines of the trace and the boundary that no exception crosses.
#pragma once

#include "platform/win32.h"
#include "util/trace.h"

namespace cvdmft {

// A controller or property leaves the request to the driver.
inline constexpr HRESULT DMFT_E_NOT_HANDLED = static_cast<HRESULT>(0x8FFFFFFF);
// The frame was dropped or consumed without output. The frame server is told S_OK.
inline constexpr HRESULT DMFT_E_FRAME_DROPPED = static_cast<HRESULT>(0x8FFFFFFE);

#define LogNullptrError(hr) DbgPrint("<DMFT> %S %d: nullptr error hr = 0x%08X\n", L"" __FILE__, __LINE__, hr)
#define LogFailedError(hr) DbgPrint("<DMFT> %S %d: failed error hr = 0x%08X\n", L"" __FILE__, __LINE__, hr)

#define RETURN_IF_NULL(pointer, hr) \
    do {                            \
        if (!(pointer)) {           \
            LogNullptrError(hr);    \
            return hr;              \
        }                           \
    } while (false)

#define RETURN_IF_FAILED(call)                                       \
    do {                                                             \
        if (const HRESULT callResult = (call); FAILED(callResult)) { \
            LogFailedError(callResult);                              \
            return callResult;                                       \
        }                                                            \
    } while (false)

#define RETURN_FAILURE(hr)  \
    do {                    \
        LogFailedError(hr); \
        return hr;          \
    } while (false)

// The status for the exception that is being handled.
HRESULT ResultOfCurrentException() noexcept;

// Runs `body` where an exception must not get out: in a COM method, a callback or a thread.
template <typename Body>
HRESULT ExceptionBoundary(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return ResultOfCurrentException();
    }
}

}  // namespace cvdmft
