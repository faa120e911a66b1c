// Frames and their types as plain values, and their Media Foundation forms.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene.h"
#include "util/com_ptr.h"
#include "util/face_box.h"
#include "util/format_code.h"
#include "util/frame_size.h"

namespace cvdmft::host {

using ByteString = std::vector<uint8_t>;

struct VideoType {
    FormatCode format = FormatCode::YUY2;
    FrameSize size{640, 480};
    uint32_t rate = 30;

    bool operator==(const VideoType&) const = default;
};

// "YUY2:640x480", with "@15" after it for a rate other than 30.
std::string ToText(const VideoType& type);
std::optional<VideoType> ParseVideoType(std::string_view text);
std::ostream& operator<<(std::ostream& stream, const VideoType& type);

// The length of a whole frame; 0 for a compressed format.
size_t FrameLength(const VideoType& type);

ComPtr<IMFMediaType> MakeMediaType(const VideoType& type);
VideoType Describe(IMFMediaType* type);

// The illumination flags of an IR frame between colour frames.
inline constexpr uint32_t kIrFrameFlags = 2;

struct Frame {
    VideoType type{};
    ByteString bytes{};
    // The faces that the face detector is to find while the camera shows this frame.
    std::vector<FaceBox> faces{};
    // The flags of the illumination item in the raw metadata. Empty: the sample has no capture metadata.
    std::optional<uint32_t> illumination = 0;
    // If set, the raw metadata as it stands, in place of the items that carry `illumination`.
    std::optional<ByteString> rawMetadata{};
    std::optional<LONGLONG> time{};
    std::optional<LONGLONG> duration{};

    // Of a delivered frame only: its discontinuity mark, whether it has capture metadata, and
    // MF_CAPTURE_METADATA_FRAME_ILLUMINATION.
    bool discontinuity = false;
    bool hasMetadata = false;
    std::optional<uint64_t> lit{};
};

ComPtr<IMFSample> MakeSample(const Frame& frame);
Frame ReadSample(IMFSample& sample, const VideoType& type);
// How many samples of MakeSample, and samples that were given their attributes, are still alive.
int LiveSamples();

// The same picture in another format. RGB24 is bottom-up. Without bytes if the frame is not what its type says.
Frame Convert(const Frame& frame, FormatCode format);

// A frame of the scene, with its face. `scene` is of the type's size.
Frame ColourFrame(const Scene& scene, int number, const VideoType& type);
// The IR frame that a camera interleaves with its colour frames: grey, in the stream's own format.
Frame InfraredFrame(ByteString luma, const VideoType& type);

// Stamps the state of the IR LED into a YUY2 or L8 frame as the chip does: a word in the lowest bits of the first
// 16 luma bytes, or (YUY2 only) on or off in the first four chroma bytes.
void StampLumaTag(Frame& frame, uint16_t word);
void StampChromaTag(Frame& frame, bool ledOn);

}  // namespace cvdmft::host
