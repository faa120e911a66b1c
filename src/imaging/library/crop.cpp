#include "imaging/resize.h"
#include "util/trace.h"

namespace cvdmft {

bool CropYUY2(ConstBytes source, FrameSize sourceSize, Bytes target, FrameSize targetSize) {
    const bool sameWidth = sourceSize.width == targetSize.width;
    const bool sameHeight = sourceSize.height == targetSize.height;
    if (!sameWidth && !sameHeight) {
        DbgPrint("<DMFT> Crop height and width not equal (%d,%d) to (%d,%d).\n", sourceSize.width, sourceSize.height,
                 targetSize.width, targetSize.height);
        return false;
    }
    if (sameHeight && targetSize.width >= sourceSize.width) {
        DbgPrint("<DMFT> Crop height %d equal, but dest width %d> src width %d.\n", sourceSize.height, targetSize.width,
                 sourceSize.width);
        return false;
    }
    if (sameWidth && targetSize.height >= sourceSize.height) {
        DbgPrint("<DMFT> Crop width %d equal, but dest height %d> src height %d.\n", sourceSize.width,
                 targetSize.height, sourceSize.height);
        return false;
    }
    return CropResizeYUY2(source, sourceSize, target, targetSize);
}

}  // namespace cvdmft
