#include "blur/imaging/packed_image.h"

#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {

void yuy2_extract_y(ConstYuy2Frame frame, Plane luma) {
    for_each_index(frame.pixel_count(), [=](size_t i) { luma[i] = frame.data[2 * i]; });
}

void yuy2_put_y(ConstPlane luma, Yuy2Frame frame) {
    for_each_index(frame.pixel_count(), [=](size_t i) { frame.data[2 * i] = luma[i]; });
}

void split_yuy2(ConstYuy2Frame frame, YuvPlanes planes) {
    const size_t count = frame.pixel_count();
    for_each_index(count / 2, [=](size_t pair) { write_pair(planes, pair, read_pair(frame, pair)); });
    if (count % 2 != 0) {
        planes.y[count - 1] = *frame.pixel(count - 1);
        planes.u[count - 1] = planes.v[count - 1] = kNeutralChroma;
    }
}

void pack_yuy2(ConstYuvPlanes planes, Yuy2Frame frame) {
    const size_t count = frame.pixel_count();
    for_each_index(count / 2, [=](size_t pair) { write_pair(frame, pair, read_pair(planes, pair)); });
    if (count % 2 != 0) {
        *frame.pixel(count - 1) = planes.y[count - 1];
    }
}

void y_to_gray_yuy2(ConstPlane luma, Yuy2Frame frame) {
    for_each_index(frame.pixel_count(), [=](size_t i) {
        frame.data[2 * i] = luma[i];
        frame.data[2 * i + 1] = kNeutralChroma;
    });
}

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
