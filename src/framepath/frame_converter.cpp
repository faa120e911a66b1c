#include "framepath/frame_converter.h"

#include <optional>

#include "imaging/convert_table.h"
#include "util/buffer_lock.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft {
namespace {

// Empty for a compressed format.
std::optional<size_t> RawLength(FrameFormat format) {
    switch (format.code) {
    case FormatCode::YUY2:
        return format.size.Yuy2Length();
    case FormatCode::RGB24:
        return format.size.Rgb24Length();
    case FormatCode::I420:
    case FormatCode::YV12:
    case FormatCode::NV12:
        return format.size.Nv12Length();
    case FormatCode::L8:
        return format.size.Pixels();
    default:
        return std::nullopt;
    }
}

bool IsFrameLength(size_t length, FrameFormat format) {
    return length != 0 && length == RawLength(format).value_or(length);
}

// Some IR cameras send bare luma under the YUY2 type.
bool IsLumaUnderYuy2(size_t length, FrameFormat from, FrameFormat to) {
    return from.code == FormatCode::YUY2 && from == to && length == from.size.Pixels();
}

bool HasConversion(FormatCode from, FormatCode to) {
    return from == to || FindConvertFunction(from, to) != nullptr;
}

void TraceFailure(const char* function, FrameFormat from, size_t length, FormatCode to, bool twoSteps) {
    const auto [width, height] = from.size;
    if (twoSteps) {
        DbgPrintAs(function, "Convert format(f %d,w %d,h %d,frame length %d) to %d error.\n\n", FormatIndex(from.code),
                   width, height, static_cast<int>(length), FormatIndex(to));
    } else {
        DbgPrintAs(function, "<DMFT> Convert format(f %d,w %d,h %d,frame length %d) to %d error.\n\n",
                   FormatIndex(from.code), width, height, static_cast<int>(length), FormatIndex(to));
    }
}

}  // namespace

void WorkBuffers::Reserve(FrameSize size) {
    for (WorkBuffer* buffer : {&resize.unpacked, &resize.resized, &m_pFrameBuf, &m_pTransformFrameBuf}) {
        buffer->Take(size.Rgb24Length());
    }
}

FrameFormat FrameFormatOf(IMFMediaType* type) {
    return {FormatOf(type), FrameSizeOf(type).value_or(FrameSize{})};
}

bool CanPassThroughYuy2(FrameFormat input, FrameFormat output) {
    return input.size.IsValidYuy2() && output.size.IsValidYuy2() && HasConversion(input.code, FormatCode::YUY2) &&
           HasConversion(FormatCode::YUY2, output.code);
}

ConvertSteps SelectConvertSteps(FrameFormat input, FrameFormat output, const DeviceConfig& config) {
    const bool isChainFormat = input == FrameFormat{FormatCode::YUY2, output.size};
    return {.m_bConvertSrcToYuy2 = config.YUVOnly || config.L8Output || !isChainFormat,
            .m_bConvertYuy2ToDst = output.code != FormatCode::YUY2};
}

bool FrameConverter::IsPassThrough(FrameFormat from, FrameFormat to) const {
    return from == to && !(m_config.alwaysResize && CanPassThroughYuy2(from, to));
}

HRESULT FrameConverter::ConvertSampleFormat(ComPtr<IMFSample>& sample, FrameFormat from, FrameFormat to,
                                            FrameSource source) {
    const bool decoded = source == FrameSource::Decoder;
    const Conversion conversion{decoded ? "COutPin::ConvertSampleFormat_Blur" : "COutPin::ConvertSampleFormat", source,
                                from, to};
    const TraceScope trace(conversion.name);
    if (from.code == FormatCode::Unknown || to.code == FormatCode::Unknown) {
        DbgPrint("<DMFT> direct return beacauose froamt is -1\n");
        return S_FALSE;
    }
    if (!from.size.IsValid() || !to.size.IsValid()) {
        return S_FALSE;
    }
    TraceStart(conversion);

    // A decoder's buffer may leave with its gaps, since it can tell the client its pitch.
    const size_t length = FrameLengthOf(*sample);
    if (IsPassThrough(from, to) && (decoded ? length >= RawLength(from) : IsFrameLength(length, from))) {
        return S_OK;
    }
    const ComPtr<IMFMediaBuffer> converted = ConvertToBuffer(*sample, conversion);
    if (!converted) {
        return E_FAIL;
    }
    return decoded ? ReplaceSample(sample, converted.Get()) : ReplaceBuffers(*sample, converted.Get());
}

void FrameConverter::ForgetFrames() {
    m_yuy2Pool.Clear();
    m_otherPool.Clear();
}

void FrameConverter::TraceStart(const Conversion& conversion) {
    const auto& [name, source, from, to] = conversion;
    DbgPrintAs(name, "1\n");
    if (std::exchange(m_targetSize, to.size) != to.size) {
        DbgPrintAs(name, "m_pRMFBuffer re-malloc\n");
        DbgPrintAs(name, "m_pIsWorkBuffer re-malloc\n");
        DbgPrintAs(name, "m_pFrameBuf re-malloc\n");
    }
    m_markers.Trace(name);
    if (source == FrameSource::Decoder) {
        DbgPrintAs(name, "srcWidth %d, srcHeight %d, srcWidth %d, dstHeight %d\n", from.size.width, from.size.height,
                   to.size.width, to.size.height);
    } else {
        DbgPrintAs(name, "orgWidth %d, orgHeight %d, orgWidth %d, dstHeight %d\n", from.size.width, from.size.height,
                   to.size.width, to.size.height);
    }
}

ComPtr<IMFMediaBuffer> FrameConverter::ConvertToBuffer(IMFSample& sample, const Conversion& conversion) {
    const auto& [name, source, from, to] = conversion;
    const bool twoDimensional =
        source == FrameSource::Decoder && (to.code == FormatCode::YUY2 || to.code == FormatCode::RGB24);
    const auto fill = [&](ConstBytes frame) {
        return twoDimensional ? Fill2DBuffer(frame, conversion) : FillMemoryBuffer(frame, conversion);
    };
    // Locking a two-dimensional buffer as one run of bytes may copy it.
    if (source == FrameSource::Decoder && IsFrameLength(FrameLengthOf(sample), from)) {
        const Buffer2DLock rows(FirstBufferOf(sample).Get());
        if (rows && rows.Pitch() == from.size.width * 2) {
            return fill({rows.FirstRow(), from.size.Yuy2Length()});
        }
    }
    const BufferLock frame = LockFrame(sample, {name});
    return frame ? fill(frame.Data()) : nullptr;
}

ComPtr<IMFMediaBuffer> FrameConverter::FillMemoryBuffer(ConstBytes frame, const Conversion& conversion) {
    const size_t room = RawLength(conversion.to).value_or(conversion.to.size.Rgb24Length());
    BufferLock target(PoolFor(conversion.to).TakeMemoryBuffer(static_cast<DWORD>(room)).Get());
    const ConvertResult length = target ? ConvertPixels(frame, target.Room(), conversion) : std::nullopt;
    if (!length) {
        return nullptr;
    }
    target.SetLength(*length);
    return target.Buffer();
}

ComPtr<IMFMediaBuffer> FrameConverter::Fill2DBuffer(ConstBytes frame, const Conversion& conversion) {
    const FrameFormat to = conversion.to;
    const GUID subtype = to.code == FormatCode::YUY2 ? MFVideoFormat_YUY2 : MFVideoFormat_RGB24;
    ComPtr<IMFMediaBuffer> buffer = PoolFor(to).Take2DBuffer(to.size.width, to.size.height, subtype.Data1);
    const Buffer2DLock rows(buffer.Get());
    if (!rows) {
        return nullptr;
    }
    const size_t length = *RawLength(to);
    const LONG rowLength = static_cast<LONG>(length / to.size.height);
    const bool hasGaps = rows.Pitch() != rowLength;
    const Bytes target = hasGaps ? m_work.m_pFrameBuf.Take(length) : Bytes(rows.FirstRow(), length);
    if (!ConvertPixels(frame, target, conversion)) {
        return nullptr;
    }
    if (hasGaps) {
        MFCopyImage(rows.FirstRow(), rows.Pitch(), target.data(), rowLength, rowLength, to.size.height);
    }
    buffer->SetCurrentLength(static_cast<DWORD>(length));
    return buffer;
}

ConvertResult FrameConverter::ConvertPixels(ConstBytes frame, Bytes target, const Conversion& conversion) {
    const auto& [name, source, from, to] = conversion;
    if (IsLumaUnderYuy2(frame.size(), from, to)) {
        return Y8ToYUY2(frame, from.size, target);
    }
    const ConvertOptions options = m_markers.OptionsFor(source);
    const bool fits = IsFrameLength(frame.size(), from);
    if (from.size != to.size || m_config.alwaysResize) {
        const ConvertResult length = fits ? ResizeImage(frame, from, target, to, m_work.resize, options) : std::nullopt;
        if (!length) {
            DbgPrint("<DMFT> ResizeImage Convert format(f %d,w %d,h %d,frame length %d) to %d error.\n",
                     FormatIndex(from.code), from.size.width, from.size.height, static_cast<int>(frame.size()),
                     FormatIndex(to.code));
        }
        return length;
    }
    if (from.code == FormatCode::MJPG && to.code == FormatCode::RGB24) {
        return ConvertJpegToRgb24(frame, target, conversion);
    }
    const ConvertFunction convert = FindConvertFunction(from.code, to.code);
    const ConvertResult length = fits && convert ? convert(frame, from.size, target, options) : std::nullopt;
    if (!length) {
        TraceFailure(name, from, frame.size(), to.code, false);
    }
    return length;
}

ConvertResult FrameConverter::ConvertJpegToRgb24(ConstBytes frame, Bytes target, const Conversion& conversion) {
    const auto& [name, source, from, to] = conversion;
    DbgPrintAs(name, "should to do two step for jpeg change to rgb24.\n\n");
    const Bytes yuy2 = m_work.resize.unpacked.Take(from.size.Yuy2Length());
    if (!MJPGToYUY2(frame, from.size, yuy2)) {
        TraceFailure(name, from, frame.size(), FormatCode::YUY2, true);
        return std::nullopt;
    }
    const ConvertResult length = YUY2ToRGB24(yuy2, from.size, target, m_markers.OptionsFor(source));
    if (!length) {
        TraceFailure(name, {FormatCode::YUY2, from.size}, yuy2.size(), to.code, true);
    }
    return length;
}

}  // namespace cvdmft
