#include "processors/privacy_picture.h"

#include <algorithm>
#include <new>

#include "imaging/jpeg_markers.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr const char* kProcess = "VP_Privacy::Process";

constexpr FrameSize kFirstSetFallback{1280, 720};
constexpr FrameSize kSecondSetFallback{640, 480};

// In a tiny JPEG the tables outweigh the pixels.
constexpr size_t kRoomForJpegTables = 1024;

struct RestartMarker {
    uint32_t flag = JpegMarkerState::kAbsent;
    uint32_t interval = 0;
};

// Raw pixels are not searched: whatever looked like an interval among them would go out with the picture.
RestartMarker CheckJpegRestartMarker(ConstBytes data) {
    const std::optional<uint16_t> interval = StartsAsJpeg(data) ? FindJpegRestartInterval(data).interval : std::nullopt;
    if (!interval) {
        return {};
    }
    DbgPrint("JPEG restart marker interval is %d.\n", *interval);
    return {JpegMarkerState::kPresent, *interval};
}

}  // namespace

bool PrivacyPicture::Prepare(ConstBytes frame, const Request& request) try {
    DbgPrintAs(kProcess, "enter\n");
    // A camera's frame of a JPEG type that is no JPEG, such as one of the type before a change that a driver still
    // delivers, would teach that the camera has no restart markers, and the picture would lack them from then on.
    const bool isJpeg = request.format.code == FormatCode::MJPG;
    const bool isRawForJpeg = isJpeg && request.mayPassImage && !StartsAsJpeg(frame);
    if (frame.empty() || !request.format.size.IsValid() || isRawForJpeg) {
        DbgPrintAs(kProcess, "input parameter invalid\n");
        return false;
    }
    LearnRestartMarker(frame, request.format);

    // Another pin may have learnt the marker; to an RGB24 conversion its flag would mean "top-down".
    const Recipe recipe =
        isJpeg ? Recipe{request, m_camera.m_JpegMarkerFlag, m_camera.restartInterval} : Recipe{request};
    if (m_recipe != recipe) {
        // Left empty if the attempt throws: a lack of memory may pass, so the next frame tries again.
        m_recipe.reset();
        m_made = Make(recipe);
        m_recipe = recipe;
    }
    return m_made;
} catch (const std::bad_alloc&) {
    DbgPrintAs(kProcess, "WorkBuf is NULL\n");
    return false;
}

void PrivacyPicture::LearnRestartMarker(ConstBytes frame, FrameFormat output) {
    if (m_camera.m_convertFlags.exchange(false)) {
        m_camera.m_JpegMarkerFlag = JpegMarkerState::kNotLearnt;
    }
    if (m_camera.m_JpegMarkerFlag == JpegMarkerState::kNotLearnt && output.code == FormatCode::MJPG) {
        const RestartMarker marker =
            CheckJpegRestartMarker(frame.first(std::min(frame.size(), output.size.Rgb24Length())));
        m_camera.restartInterval = marker.interval;
        m_camera.m_JpegMarkerFlag = marker.flag;
    }
    DbgPrintAs(kProcess, "Jpeg marker: Flag %d, interval %d of device\n", m_camera.m_JpegMarkerFlag.load(),
               m_camera.restartInterval.load());
}

std::optional<PrivacyImage> PrivacyPicture::ChooseImage(FrameSize size) const {
    const auto imageSet = m_firstImageSet ? GetPrivacyJpeg : GetPrivacyJpeg2;
    std::optional<PrivacyImage> image = imageSet(size);
    return image ? image : imageSet(m_firstImageSet ? kFirstSetFallback : kSecondSetFallback);
}

bool PrivacyPicture::Make(const Recipe& recipe) {
    const FrameSize size = recipe.format.size;
    const std::optional<PrivacyImage> image = ChooseImage(size);
    if (!image) {
        return false;
    }
    DbgPrintAs(kProcess, "JpegImageWidth %d, device width %d, JpegImageHeight %d, device height %d\n",
               image->size.width, size.width, image->size.height, size.height);
    const bool matches = recipe.mayPassImage && image->size == size && recipe.format.code == FormatCode::MJPG;
    return matches ? MakeFromMatchingImage(*image, recipe) : MakeFromOtherImage(*image, recipe);
}

bool PrivacyPicture::MakeFromMatchingImage(const PrivacyImage& image, const Recipe& recipe) {
    DbgPrintAs(kProcess, "origin jpeg image ok\n");
    const RestartMarker before = CheckJpegRestartMarker(image.jpeg);
    DbgPrintAs(kProcess, "Privacy Jpeg interval %d, origin jpeg image interval %d, Privacy Flag %d\n", before.interval,
               recipe.interval, before.flag);
    if (before.interval == recipe.interval && recipe.markerFlag == JpegMarkerState::kPresent) {
        m_bytes = image.jpeg;
        return true;
    }
    DbgPrintAs(kProcess, "The interval of privacy image is not same with origin jpeg image of device.\n");
    if (!Convert(image, recipe)) {
        DbgPrintAs(kProcess, "Resize image in changge privacy interval fail\n");
        return false;
    }
    const RestartMarker after = CheckJpegRestartMarker(m_bytes);
    DbgPrintAs(kProcess, "Privacy Jpeg interval %d after resize1, origin jpeg image interval %d, Privacy Flag %d\n",
               after.interval, recipe.interval, after.flag);
    return true;
}

bool PrivacyPicture::MakeFromOtherImage(const PrivacyImage& image, const Recipe& recipe) {
    if (!Convert(image, recipe)) {
        DbgPrintAs(kProcess, "Resize image fail\n");
        return false;
    }
    const RestartMarker after = CheckJpegRestartMarker(m_bytes);
    DbgPrintAs(kProcess,
               "Privacy Jpeg interval %d after resize2, origin jpeg image interval %d, Privacy Flag %d when weight "
               "dismatch\n",
               after.interval, recipe.interval, after.flag);
    DbgPrintAs(kProcess, "Resize image ok, dataBufLen %d\n", static_cast<int>(m_bytes.size()));
    return true;
}

bool PrivacyPicture::Convert(const PrivacyImage& image, const Recipe& recipe) {
    std::vector<uint8_t> converted(recipe.format.size.Rgb24Length() + kRoomForJpegTables);
    ResizeWork work;
    const ConvertResult length = ResizeImage(image.jpeg, {FormatCode::MJPG, image.size}, converted, recipe.format, work,
                                             {recipe.markerFlag | recipe.flags, recipe.interval});
    if (length) {
        m_bytes.assign(converted.data(), converted.data() + *length);
    }
    return length.has_value();
}

}  // namespace cvdmft
