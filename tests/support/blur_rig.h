// Drives the blur engine as CBlurAlgorithm does, with a tuning file in memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blur/engine/bg_blur.h"
#include "blur/engine/mempool.h"
#include "blur/engine/param.h"
#include "blur/imaging/packed_image.h"

namespace cvdmft::test {

// The keys of the tuning file, whatever their section.
using TuningKeys = std::map<std::wstring, int, std::less<>>;

// An IR picture as the camera sends it: in the luma of a YUY2 frame.
inline std::vector<uint8_t> IrFrameOf(ConstPlane infrared) {
    std::vector<uint8_t> frame(2 * infrared.size());
    blur::y_to_gray_yuy2(infrared, {frame.data(), infrared.width, infrared.height});
    return frame;
}

class BlurRig {
public:
    BlurRig(int width, int height, TuningKeys tuning = {})
        : keys(std::move(tuning)),
          handle([this](const wchar_t*, const wchar_t* key, int fallback, const wchar_t* file) {
              const auto found = keys.find(std::wstring_view(key));
              return found != keys.end() && std::wstring_view(file) == blur::kTuningFile ? found->second : fallback;
          }) {
        Start(width, height);
    }

    void Start(int width, int height) {
        blur::BgBlur_StartStream(handle, static_cast<uint32_t>(width), static_cast<uint32_t>(height), {});
    }

    // Gives whether the frame is to be dropped.
    bool Run(auto&& yuy2, int32_t index, std::optional<FaceBox> face = {}, uint32_t illumination = 0) {
        if (face) {
            param().face_roi = blur::to_face_roi(*face);
        }
        blur::BgBlurFrame frame{std::to_address(yuy2.begin()), handle.width, handle.height, index, illumination};
        blur::BgBlur_SetFrameIndex(handle, frame);
        blur::BgBlur_Run(handle, frame);
        return frame.result == 1;
    }

    blur::BgBlurParam& param() { return *handle.param; }
    blur::Mempool& mempool() { return *handle.mempool; }

    // Where the last colour frame stayed sharp.
    ConstPlane Mask() const {
        return {handle.mempool->fg_mask_out, static_cast<int>(handle.width), static_cast<int>(handle.height)};
    }

    TuningKeys keys;
    blur::BgBlurHandle handle;
};

}  // namespace cvdmft::test
