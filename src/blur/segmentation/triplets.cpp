#include "blur/segmentation/triplets.h"

#include "imaging/vectorize.h"

namespace cvdmft::blur {

void planes_to_triplets(ConstYuvPlanes planes, TripletPlane image) {
    Vectorized([=] {
        for (size_t i = 0; i < image.size(); ++i) {
            image[i][0] = planes.y[i];
            image[i][1] = planes.u[i];
            image[i][2] = planes.v[i];
        }
    });
}

}  // namespace cvdmft::blur
