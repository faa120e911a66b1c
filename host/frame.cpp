/*
 * Turns frames between plain values and Media Foundation samples, and pictures from one pixel
 * format to another. One table holds what is known of each format; the text forms, lengths, media
 * types and conversions look it up there. A frame to be fed starts as a YUY2 scene or a grey L8
 * picture, is converted to the stream's format, and becomes a sample with its times, metadata and
 * a life mark. A delivered sample is read back into the same struct, so the two can be compared.
 */
#include "host/frame.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

#include "host/check.h"
#include "imaging/convert.h"
#include "platform/camera_controls.h"
#include "platform/guids.h"
#include "util/buffer_lock.h"
#include "util/com_object.h"
#include "util/media_types.h"

namespace cvdmft::host {
namespace {

struct Format {
    FormatCode code;
    std::string_view name;
    const GUID* subtype;
    int bitsPerPixel;
    ConvertFunction toYuy2;
    ConvertFunction fromYuy2;
};

// The last row is the fallback that Lookup gives for a code without a row of its own, so new
// formats go above it. Zero bits per pixel marks compressed data, whose length does not follow
// from the picture size. A null converter makes a conversion end without bytes; YUY2 needs none,
// being the format in the middle.
const Format kFormats[] = {
    {FormatCode::YUY2, "YUY2", &MFVideoFormat_YUY2, 16, nullptr, nullptr},
    {FormatCode::MJPG, "MJPG", &MFVideoFormat_MJPG, 0, MJPGToYUY2, YUY2ToMJPG},
    {FormatCode::NV12, "NV12", &MFVideoFormat_NV12, 12, NV12ToYUY2, YUY2ToNV12},
    {FormatCode::RGB24, "RGB24", &MFVideoFormat_RGB24, 24, RGB24ToYUY2, YUY2ToRGB24},
    {FormatCode::L8, "L8", &MFVideoFormat_L8, 8, L8ToYUY2, YUY2ToL8},
    {FormatCode::I420, "I420", &MFVideoFormat_I420, 12, nullptr, nullptr},
    {FormatCode::H264, "H264", &MFVideoFormat_H264, 0, nullptr, nullptr},
    {FormatCode::Unknown, "other", &MFVideoFormat_UYVY, 16, nullptr, nullptr},
};

// The search stops short of the last row, and find_if returns that end when nothing matches, so
// the result can be dereferenced for any code.
const Format& Lookup(FormatCode code) {
    return *std::find_if(std::begin(kFormats), std::end(kFormats) - 1,
                         [code](const Format& format) { return format.code == code; });
}

// What a driver allocates for one frame.
size_t BufferLength(const VideoType& type) {
    return FrameLength(type) != 0 ? FrameLength(type) : type.size.Yuy2Length();
}

constexpr GUID kLifeMarkAttribute = "6F0B7C52-1D0E-4B7B-9D63-3C1A5E0D7A01"_guid;
std::atomic<int> g_lifeMarks = 0;

// Lives as long as a sample that has it for an attribute.
class LifeMark final : public ComObject<IUnknown> {
public:
    LifeMark() { ++g_lifeMarks; }
    ~LifeMark() override { --g_lifeMarks; }
};

ComPtr<IMFMediaBuffer> MakeBuffer(ConstBytes bytes, size_t room = 0) {
    ComPtr<IMFMediaBuffer> buffer;
    // `room` only widens the allocation. The length set below stays that of the bytes, so a reader
    // does not take the spare room for data.
    Check(MFCreateMemoryBuffer(static_cast<DWORD>(std::max(bytes.size(), room)), buffer.Put()), "MFCreateMemoryBuffer");
    BufferLock lock(buffer.Get());
    CopyBytes(bytes, lock.Room());
    lock.SetLength(bytes.size());
    return buffer;
}

ComPtr<IMFAttributes> MakeCaptureMetadata(ConstBytes rawStream) {
    ComPtr<IMFAttributes> metadata;
    Check(MFCreateAttributes(metadata.Put(), 1), "MFCreateAttributes");
    metadata->SetUnknown(MF_CAPTURE_METADATA_FRAME_RAWSTREAM, MakeBuffer(rawStream).Get());
    return metadata;
}

ComPtr<IMFAttributes> MakeCaptureMetadata(uint32_t illumination) {
    constexpr ULONG kUsbVideoHeader = 2;
    // The first item is there to be stepped over: its size of 40 counts its 8-byte header and the
    // 32 payload bytes, so a reader that moves on by size finds the illumination item at offset
    // 40. That item takes 16 bytes, header included, which makes 56 in all.
    const struct {
        KSCAMERA_METADATA_ITEMHEADER header;
        std::array<uint8_t, 32> payload;
        KSCAMERA_METADATA_FRAMEILLUMINATION illumination;
    } items{{kUsbVideoHeader, 40}, {}, {{MetadataId_FrameIllumination, 16}, illumination, 0}};
    return MakeCaptureMetadata({reinterpret_cast<const uint8_t*>(&items), sizeof(items)});
}

// As a client does, leaves out the gaps of a buffer that tells its pitch.
ByteString ReadBytes(IMFMediaBuffer* buffer, const VideoType& type) {
    const bool hasOnePlane = type.format == FormatCode::YUY2 || type.format == FormatCode::RGB24;
    const int rowLength = type.size.width * Lookup(type.format).bitsPerPixel / 8;
    // Only a pitch above the row length means gaps; a YUY2 row of 640 pixels has 1280 bytes. A
    // negative pitch, as of a bottom-up picture, falls through to the plain lock. The 2D lock ends
    // with this statement, so the two locks do not overlap.
    if (const Buffer2DLock rows(buffer); rows && hasOnePlane && rows.Pitch() > rowLength) {
        ByteString bytes(FrameLength(type));
        MFCopyImage(bytes.data(), rowLength, rows.FirstRow(), rows.Pitch(), rowLength, type.size.height);
        return bytes;
    }
    const BufferLock lock(buffer);
    return {lock.Data().begin(), lock.Data().end()};
}

ByteString Apply(ConvertFunction convert, ConstBytes source, FrameSize size) {
    constexpr size_t kJpegHeaderRoom = 4096;
    // Made large enough for RGB24 or a JPEG with its headers, then cut to the length that the
    // converter reports. A missing converter or a failed conversion leaves it empty.
    ByteString target(size.Rgb24Length() + kJpegHeaderRoom);
    target.resize(convert ? convert(source, size, target, {}).value_or(0) : 0);
    return target;
}

}  // namespace

std::string ToText(const VideoType& type) {
    return std::string(Lookup(type.format).name) + ':' + std::to_string(type.size.width) + 'x' +
           std::to_string(type.size.height) + (type.rate == VideoType{}.rate ? "" : '@' + std::to_string(type.rate));
}

std::optional<VideoType> ParseVideoType(std::string_view text) {
    const size_t colon = text.find(':');
    const auto* format = std::ranges::find(kFormats, text.substr(0, colon), &Format::name);
    if (colon == text.npos || format == std::end(kFormats)) {
        return std::nullopt;
    }
    VideoType type{format->code};
    char more = 0;
    // Any character after the height fills `more` and makes a third field, so "640x480" passes and
    // "640x480@15" is refused; the rate keeps its default. The limit of five digits keeps each
    // number within an int.
    const int fields = std::sscanf(std::string(text.substr(colon + 1)).c_str(), "%5dx%5d%c", &type.size.width,
                                   &type.size.height, &more);
    return fields == 2 && type.size.IsValidYuy2() ? std::optional(type) : std::nullopt;
}

std::ostream& operator<<(std::ostream& stream, const VideoType& type) {
    return stream << ToText(type);
}

size_t FrameLength(const VideoType& type) {
    // Multiplies before it divides, because 12 bits are not a whole number of bytes: NV12 at
    // 640x480 gives 307200 * 12 / 8 = 460800.
    return type.size.Pixels() * Lookup(type.format).bitsPerPixel / 8;
}

ComPtr<IMFMediaType> MakeMediaType(const VideoType& type) {
    const auto pair = [](uint64_t high, uint64_t low) { return high << 32 | low; };
    ComPtr<IMFMediaType> result;
    Check(MFCreateMediaType(result.Put()), "MFCreateMediaType");
    result->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
    result->SetGUID(MF_MT_SUBTYPE, *Lookup(type.format).subtype);
    result->SetUINT64(MF_MT_FRAME_SIZE, pair(type.size.width, type.size.height));
    result->SetUINT64(MF_MT_FRAME_RATE, pair(type.rate, 1));
    result->SetUINT64(MF_MT_PIXEL_ASPECT_RATIO, pair(1, 1));
    result->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive);
    result->SetUINT32(MF_MT_ALL_SAMPLES_INDEPENDENT, TRUE);
    result->SetUINT32(MF_MT_SAMPLE_SIZE, static_cast<UINT32>(BufferLength(type)));
    return result;
}

VideoType Describe(IMFMediaType* type) {
    const FrameRate rate = FrameRateOf(type).value_or(FrameRate{});
    // Whole frames per second only: 30000/1001 becomes 29. A zero denominator gives 0 instead of a
    // division by zero.
    return {FormatOf(type), FrameSizeOf(type).value_or(FrameSize{}),
            rate.denominator != 0 ? rate.numerator / rate.denominator : 0};
}

ComPtr<IMFSample> MakeSample(const Frame& frame) {
    ComPtr<IMFSample> sample;
    Check(MFCreateSample(sample.Put()), "MFCreateSample");
    sample->AddBuffer(MakeBuffer(frame.bytes, FrameLength(frame.type) == 0 ? BufferLength(frame.type) : 0).Get());
    sample->SetUnknown(kLifeMarkAttribute, MakeCom<LifeMark>().Get());
    if (frame.time) {
        sample->SetSampleTime(*frame.time);
    }
    if (frame.duration) {
        sample->SetSampleDuration(*frame.duration);
    }
    if (frame.rawMetadata) {
        sample->SetUnknown(MFSampleExtension_CaptureMetadata, MakeCaptureMetadata(*frame.rawMetadata).Get());
    } else if (frame.illumination) {
        sample->SetUnknown(MFSampleExtension_CaptureMetadata, MakeCaptureMetadata(*frame.illumination).Get());
    }
    return sample;
}

Frame ReadSample(IMFSample& sample, const VideoType& type) {
    Frame frame{.type = type};
    ComPtr<IMFMediaBuffer> buffer;
    sample.ConvertToContiguousBuffer(buffer.Put());
    frame.bytes = ReadBytes(buffer.Get(), type);

    if (LONGLONG time = 0; SUCCEEDED(sample.GetSampleTime(&time))) {
        frame.time = time;
    }
    if (LONGLONG duration = 0; SUCCEEDED(sample.GetSampleDuration(&duration))) {
        frame.duration = duration;
    }
    UINT32 discontinuity = 0;
    sample.GetUINT32(MFSampleExtension_Discontinuity, &discontinuity);
    frame.discontinuity = discontinuity != 0;

    ComPtr<IMFAttributes> metadata;
    sample.GetUnknown(MFSampleExtension_CaptureMetadata, IID_PPV_ARGS(metadata.Put()));
    frame.hasMetadata = metadata != nullptr;
    if (UINT64 lit = 0; metadata && SUCCEEDED(metadata->GetUINT64(MF_CAPTURE_METADATA_FRAME_ILLUMINATION, &lit))) {
        frame.lit = lit;
    }
    return frame;
}

int LiveSamples() {
    return g_lifeMarks;
}

// Goes by way of YUY2, so that each format needs converters for that one only: MJPG to NV12 runs
// MJPGToYUY2 and then YUY2ToNV12. Faces, times and flags stay those of the source.
Frame Convert(const Frame& frame, FormatCode format) {
    Frame result = frame;
    result.type.format = format;
    if (format == frame.type.format) {
        return result;
    }
    if (frame.type.format != FormatCode::YUY2) {
        result.bytes = Apply(Lookup(frame.type.format).toYuy2, result.bytes, frame.type.size);
    }
    if (format != FormatCode::YUY2) {
        result.bytes = Apply(Lookup(format).fromYuy2, result.bytes, frame.type.size);
    }
    return result;
}

Frame ColourFrame(const Scene& scene, int number, const VideoType& type) {
    return Convert({{FormatCode::YUY2, type.size, type.rate}, scene.Yuy2(number), {scene.Face(number)}}, type.format);
}

Frame InfraredFrame(ByteString luma, const VideoType& type) {
    // `luma` is taken as one byte per pixel of the type's size. The flags are what
    // FrameServer::Send tells an IR frame by.
    return Convert({{FormatCode::L8, type.size, type.rate}, std::move(luma), {}, kIrFrameFlags}, type.format);
}

void StampLumaTag(Frame& frame, uint16_t word) {
    // In YUY2 every other byte is luma, so the 16 bits reach up to offset 30. The highest bit goes
    // first: 0x8001 sets the lowest bit of luma bytes 0 and 15 and clears it in those between. A
    // frame too short for the word makes `at` throw.
    const size_t step = frame.type.format == FormatCode::L8 ? 1 : 2;
    for (size_t bit = 0; bit < 16; ++bit) {
        uint8_t& luma = frame.bytes.at(bit * step);
        luma = static_cast<uint8_t>((luma & ~1) | (word >> (15 - bit) & 1));
    }
}

void StampChromaTag(Frame& frame, bool ledOn) {
    // The odd bytes of YUY2 are chroma: here U and V of the first two pixel pairs.
    for (const size_t chroma : {1, 3, 5, 7}) {
        frame.bytes.at(chroma) = ledOn ? 128 : 0;
    }
}

}  // namespace cvdmft::host
