#include "device/library/vendor_qualify.h"

namespace cvdmft {

HRESULT SendDevQualify(const VendorUnitHolder& holder) {
    VendorData reply;
    return VendorChannel(holder.unit, holder.commandLock).ReadManufacturer(reply);
}

}  // namespace cvdmft
