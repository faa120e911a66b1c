#include "processors/face_regions.h"

#include <algorithm>
#include <tuple>

#include "imaging/geometry.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr const char* kFuse = "VP_FaceTracking::FuseMultiFaces";
constexpr const char* kCompare = "VP_FaceTracking::CompareROIRegion";
constexpr const char* kRevise = "VP_FaceTracking::ReviseROIRegion";
constexpr const char* kResize = "VP_FaceTracking::ResizeROIImage";

constexpr float kRoomAroundFace = 2.5f;
constexpr double kExtraHeight = 1.5;
constexpr int kSimilarPercent = 80;

FramingRect Union(FramingRect a, FramingRect b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

FramingRect Intersection(FramingRect a, FramingRect b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

FramingRect ClampToFrame(FramingRect rect, FrameSize size) {
    const auto x = [&](int value) { return std::clamp(value, 0, size.width - 1); };
    const auto y = [&](int value) { return std::clamp(value, 0, size.height - 1); };
    return {x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
}

// From the first pixel to the last, so one less than their number.
struct Extent {
    explicit Extent(FramingRect rect) : width(rect.right - rect.left), height(rect.bottom - rect.top) {}

    bool IsPoint() const { return width == 0 && height == 0; }
    bool HasArea() const { return width > 0 && height > 0; }
    bool HasNoSide() const { return width < 1 && height < 1; }
    int Area() const { return width * height; }

    int width;
    int height;
};

bool AreComparable(Extent previous, Extent current) {
    if (previous.IsPoint() && current.IsPoint()) {
        DbgPrintAs(kCompare, "ROI area is 0\n");
    } else if (previous.HasNoSide() && current.HasNoSide()) {
        DbgPrintAs(kCompare, "ROI coordinate invalid\n");
    } else if (current.IsPoint()) {
        DbgPrintAs(kCompare, "cur ROI area is 0\n");
    } else {
        return true;
    }
    return false;
}

RegionChange CompareAreas(int coverArea, int preArea, int curArea) {
    if (preArea == 0) {
        DbgPrintAs(kCompare, "preArea is 0\n\n");
        return curArea != 0 ? RegionChange::Different : RegionChange::Invalid;
    }
    if (curArea == 0) {
        DbgPrintAs(kCompare, "curArea is 0\n\n");
        return RegionChange::Invalid;
    }
    DbgPrintAs(kCompare, "coverArea %d, preArea %d, curArea %d\n", coverArea, preArea, curArea);
    if (int64_t{coverArea} * 100 / std::max(preArea, curArea) >= kSimilarPercent) {
        DbgPrintAs(kCompare, "Similar ROI\n");
        return RegionChange::Similar;
    }
    DbgPrintAs(kCompare, "DIFF ROI\n");
    return RegionChange::Different;
}

// Gives the ends of a stretch of `length` around the middle of `first` and `last`, pushed back from the frame's edges.
std::pair<int, int> SpreadAround(int first, int last, int length, int side) {
    const int centre = (first + last) / 2;
    const int half = length / 2;
    if (centre < half) {
        return {0, length};
    }
    if (side - centre < half) {
        return {side - length, side - 1};
    }
    return {centre - half, centre + half};
}

}  // namespace

FramingRect ExpandROI(FrameSize size, FaceBox face, float factor) {
    const int x = (face.left + face.right) / 2;
    const int y = (face.top + face.bottom) / 2;
    const int halfWidth = static_cast<int>(static_cast<float>(face.right - face.left + 1) * factor) / 2;
    const int halfHeight = static_cast<int>(static_cast<float>(face.bottom - face.top + 1) * factor * kExtraHeight) / 2;
    return Intersection({x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight}, FramingRect::Whole(size));
}

std::optional<FramingRect> FuseMultiFaces(FrameSize size, std::span<const FaceBox> faces) {
    if (faces.empty()) {
        DbgPrintAs(kFuse, "Face not found\n");
        return std::nullopt;
    }
    FramingRect region{faces[0].left, faces[0].top, faces[0].right, faces[0].bottom};
    for (const FaceBox& face : faces) {
        region = Union(region, ExpandROI(size, face, kRoomAroundFace));
    }
    region = ClampToFrame(region, size);
    DbgPrintAs(kFuse, "Fused ROI: (%d, %d), (%d, %d)\n", CORNERS_OF(region));
    return region;
}

RegionChange CompareROIRegion(FramingRect previous, FramingRect current) {
    const Extent before(previous);
    const Extent after(current);
    if (!AreComparable(before, after)) {
        return RegionChange::Invalid;
    }
    if (previous == current) {
        DbgPrintAs(kCompare, "same ROI\n");
        return RegionChange::Similar;
    }
    if (after.HasArea() && before.HasNoSide()) {
        return RegionChange::Different;
    }
    const FramingRect cover = Intersection(previous, current);
    if (!Extent(cover).HasArea()) {
        DbgPrintAs(kCompare, "ROI is no overlap, (%d, %d), (%d, %d)\n\n", CORNERS_OF(cover));
        return RegionChange::Different;
    }
    DbgPrintAs(kCompare, "valid region, (%d, %d), (%d, %d)\n\n", CORNERS_OF(cover));
    return CompareAreas(Extent(cover).Area(), before.Area(), after.Area());
}

FramingRect ReviseROIRegion(FrameSize size, FramingRect region) {
    const double ratio = static_cast<double>(size.width) / size.height;
    const double width = region.right - region.left + 1;
    const double height = region.bottom - region.top + 1;
    DbgPrintAs(kRevise, "ImageRatio %f\n", ratio);
    DbgPrintAs(kRevise, "original coordinate: (%d, %d), (%d, %d)\n", CORNERS_OF(region));
    if (width / height >= ratio) {
        const int extended = static_cast<int>(width / ratio);
        std::tie(region.top, region.bottom) = SpreadAround(region.top, region.bottom, extended, size.height);
        DbgPrintAs(kRevise, "Height Expansion:ExtendedHeight %d, coordinate: (%d, %d), (%d, %d)\n", extended,
                   CORNERS_OF(region));
    } else {
        const int extended = static_cast<int>(height * ratio);
        std::tie(region.left, region.right) = SpreadAround(region.left, region.right, extended, size.width);
        DbgPrintAs(kRevise, "Width Expansion:ExtendedWidth %d, coordinate: (%d, %d), (%d, %d)\n", extended,
                   CORNERS_OF(region));
    }
    return region;
}

void ResizeROIImage(Bytes frame, Bytes work, FrameSize size, FramingRect view) {
    view = Intersection(view, FramingRect::Whole(size));
    const int x = RoundDownToEven(view.left);
    const int y = RoundDownToEven(view.top);
    const FrameRect crop{x, y, RoundDownToEven(view.right - x + 1), RoundDownToEven(view.bottom - y + 1)};
    const PixelStatus status =
        view == FramingRect::Whole(size) ? PixelStatus::Ok : EnlargeRegionYUY2(frame, work, size, crop);
    if (status == PixelStatus::Ok) {
        DbgPrintAs(kResize, "---resize ok---\n\n");
    } else {
        DbgPrintAs(kResize, "---resize error, %d---\n\n", static_cast<int>(status));
    }
}

}  // namespace cvdmft
