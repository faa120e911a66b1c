#pragma once

#include "host/camera.h"

namespace cvdmft::host {

// The COM objects through which `camera` is reached. The camera owns them.
ComPtr<IMFTransform> MakeCameraSource(Camera& camera);

// The references on such a source and its streams besides their owner's.
int ForeignReferences(IMFTransform& source);

}  // namespace cvdmft::host
