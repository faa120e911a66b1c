// Members of the denoiser that nothing calls at present.
#include "processors/denoise/tnr_algorithm.h"

namespace cvdmft {

void CTNRAlgorithm::ReturnPools() {
    ReleasePools();
}

}  // namespace cvdmft
