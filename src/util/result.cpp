#include "util/result.h"

#include <comdef.h>

#include <new>
#include <stdexcept>

namespace cvdmft {

HRESULT ResultOfCurrentException() noexcept {
    HRESULT hr = S_OK;
    try {
        throw;
    } catch (const _com_error& error) {
        hr = error.Error();
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    } catch (const std::out_of_range&) {
        hr = MF_E_INVALIDINDEX;
    } catch (...) {
        hr = E_FAIL;
    }
    LogFailedError(hr);
    return hr;
}

}  // namespace cvdmft
