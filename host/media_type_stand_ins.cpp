#include "host/media_type_stand_ins.h"

#include "host/frame.h"
#include "host/patch.h"
#include "util/media_types.h"

#include <amvideo.h>

namespace cvdmft::host {
namespace {

constexpr int kGetRepresentationSlot = 36;
constexpr int kFreeRepresentationSlot = 37;
constexpr LONGLONG kUnitsPerSecond = 10'000'000;

struct Representation {
    AM_MEDIA_TYPE type{};
    VIDEOINFOHEADER video{};
};

HRESULT WINAPI GetRepresentation(IMFMediaType* self, GUID kind, void** out) {
    const VideoType type = Describe(self);
    if (kind != AM_MEDIA_TYPE_REPRESENTATION || !type.size.IsValid()) {
        return MF_E_UNSUPPORTED_REPRESENTATION;
    }
    auto representation = std::make_unique<Representation>();
    auto& [am, video] = *representation;
    const auto length = static_cast<ULONG>(FrameLength(type));

    am.majortype = MEDIATYPE_Video;
    am.subtype = SubtypeOf(self);
    am.bFixedSizeSamples = length != 0;
    am.lSampleSize = length;
    am.formattype = FORMAT_VideoInfo;
    am.cbFormat = sizeof(video);
    am.pbFormat = reinterpret_cast<BYTE*>(&video);

    video.AvgTimePerFrame = type.rate != 0 ? kUnitsPerSecond / type.rate : 0;
    video.bmiHeader.biSize = sizeof(video.bmiHeader);
    video.bmiHeader.biWidth = type.size.width;
    video.bmiHeader.biHeight = type.size.height;
    video.bmiHeader.biPlanes = 1;
    video.bmiHeader.biBitCount = static_cast<WORD>(length * size_t{8} / type.size.Pixels());
    video.bmiHeader.biCompression = am.subtype.Data1;
    video.bmiHeader.biSizeImage = length;

    *out = representation.release();
    return S_OK;
}

HRESULT WINAPI FreeRepresentation(IMFMediaType*, GUID, void* representation) {
    const std::unique_ptr<Representation> owned(static_cast<Representation*>(representation));
    return S_OK;
}

// Wine loses the subtype and the frame rate.
HRESULT WINAPI InitFromAmType(IMFMediaType* type, const AM_MEDIA_TYPE* am) {
    const HRESULT hr = SYSTEM_FUNCTION("mfplat", MFInitMediaTypeFromAMMediaType)(type, am);
    if (SUCCEEDED(hr) && am->formattype == FORMAT_VideoInfo) {
        type->SetGUID(MF_MT_SUBTYPE, am->subtype);
        if (const LONGLONG interval = reinterpret_cast<const VIDEOINFOHEADER*>(am->pbFormat)->AvgTimePerFrame) {
            type->SetUINT64(MF_MT_FRAME_RATE, static_cast<UINT64>(kUnitsPerSecond / interval) << 32 | 1);
        }
    }
    return hr;
}

}  // namespace

void InstallMediaTypeStandIns(HMODULE module) {
    const ComPtr<IMFMediaType> anyType = MakeMediaType({});
    ReplaceMethod(anyType.Get(), kGetRepresentationSlot, reinterpret_cast<void*>(GetRepresentation));
    ReplaceMethod(anyType.Get(), kFreeRepresentationSlot, reinterpret_cast<void*>(FreeRepresentation));
    REPLACE_IMPORT(module, MFInitMediaTypeFromAMMediaType, InitFromAmType);
}

}  // namespace cvdmft::host
