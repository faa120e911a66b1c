#include "blur/imaging/recip_table.h"

namespace cvdmft::blur {

constinit const RecipTable recip_table = init_recip_table();

}  // namespace cvdmft::blur
