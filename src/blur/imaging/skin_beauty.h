#pragma once

#include "blur/imaging/packed_image.h"
#include "blur/imaging/scratch.h"

namespace cvdmft::blur {

// Brightens the frame's luma and smooths it where the colour is that of skin. The chroma is not touched.
void skin_beauty(Yuy2Frame frame, Scratch& scratch);

}  // namespace cvdmft::blur
