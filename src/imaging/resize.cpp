/*
 * Changes a frame's size and format with YUY2 as the meeting point: the source is unpacked to it,
 * cropped or stretched there, and packed into the target format. Steps with nothing to do are
 * skipped, so a YUY2 source is read in place and a YUY2 target is written directly. A failed step
 * ends the work, except that a failed packing still leaves a picture in the target. The two work
 * buffers are separate because one call can need both at once, at different sizes.
 */
#include "imaging/resize.h"

#include "imaging/convert_table.h"
#include "imaging/scale.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

bool IsCropOrCopy(FrameSize from, FrameSize to) {
    // One side must match and the other must not grow, so equal sizes count as well. From
    // 1280x720, 960x720 is cropped, while 640x360 changes both sides and is stretched.
    return (from.width == to.width && from.height >= to.height) || (from.height == to.height && from.width >= to.width);
}

bool Unpack(ConstBytes source, FrameFormat format, Bytes yuy2, ConvertOptions options) {
    if (format.code == FormatCode::Unknown) {
        DbgPrint("<DMFT> ResizeImage: source format error.\n");
        return false;
    }
    const ConvertFunction convert = FindConvertFunction(format.code, FormatCode::YUY2);
    if (convert == nullptr) {
        DbgPrint("<DMFT> Can't convert from format 0x%X to format YUY2 because of no convert function.\n",
                 FormatIndex(format.code));
        return false;
    }
    if (!convert(source, format.size, yuy2, options)) {
        DbgPrint("<DMFT> Convert format(f %d,w %d,h %d,frame length %d) to YUY2 error.\n", FormatIndex(format.code),
                 format.size.width, format.size.height, static_cast<int>(source.size()));
        return false;
    }
    return true;
}

ConvertResult Pack(ConstBytes yuy2, Bytes target, FrameFormat format, ConvertOptions options) {
    if (format.code == FormatCode::YUY2) {
        // ResizeImage passed the target itself as the YUY2 buffer, so the picture is already in
        // place and only its length is due.
        return yuy2.size();
    }
    if (format.code == FormatCode::Unknown) {
        DbgPrint("<DMFT> ResizeImage: destination format error.\n");
        return std::nullopt;
    }
    const ConvertFunction convert = FindConvertFunction(FormatCode::YUY2, format.code);
    if (convert == nullptr) {
        DbgPrint("<DMFT> Can't convert from format YUY2 to format 0x%X because of no convert function.\n",
                 FormatIndex(format.code));
        return std::nullopt;
    }
    const ConvertResult length = convert(yuy2, format.size, target, options);
    if (!length) {
        DbgPrint("<DMFT> Convert YUY2 format to (f %d,w %d,h %d,frame length %d) error.\n", FormatIndex(format.code),
                 format.size.width, format.size.height, static_cast<int>(yuy2.size()));
    }
    return length;
}

// An impossible size gets no memory, and is refused by the routine that is handed the buffer.
Bytes TakeYuy2(WorkBuffer& buffer, FrameSize size) {
    return buffer.Take(size.IsValid() ? size.Yuy2Length() : 0);
}

bool ToYuy2OfSize(ConstBytes source, FrameFormat format, Bytes target, FrameSize targetSize, WorkBuffer& work,
                  ConvertOptions options) {
    if (format.code == FormatCode::YUY2) {
        return CropResizeYUY2(source, format.size, target, targetSize);
    }
    // Without a change of size the conversion can write straight to the target, and `work` stays
    // untouched.
    if (format.size == targetSize) {
        return Unpack(source, format, target, options);
    }
    const Bytes unpacked = TakeYuy2(work, format.size);
    return Unpack(source, format, unpacked, options) && CropResizeYUY2(unpacked, format.size, target, targetSize);
}

}  // namespace

bool CropResizeYUY2(ConstBytes source, FrameSize sourceSize, Bytes target, FrameSize targetSize) {
    if (!HoldsYuy2(source, sourceSize) || !HoldsYuy2(target, targetSize)) {
        DbgPrint("<DMFT> ippiResizeYUV422_8u_C2R failed %s\n", StatusText(PixelStatus::BadSize));
        return false;
    }
    if (IsCropOrCopy(sourceSize, targetSize)) {
        // A crop has to start on a whole pair, or Cb and Cr would trade places: from 1280 to 854
        // pixels, 426 / 2 = 213 becomes 212. Each row carries its own chroma, so the vertical
        // start needs no rounding.
        const FrameRect centre{RoundDownToEven((sourceSize.width - targetSize.width) / 2),
                               (sourceSize.height - targetSize.height) / 2, targetSize.width, targetSize.height};
        CopyYuy2Region(Yuy2Bytes(source, sourceSize), centre, target);
    } else {
        StretchYuy2(Yuy2Bytes(source, sourceSize), Yuy2Bytes(target, targetSize));
    }
    return true;
}

ConvertResult ResizeImage(ConstBytes source, FrameFormat sourceFormat, Bytes target, FrameFormat targetFormat,
                          ResizeWork& work, ConvertOptions options) {
    DbgPrint("<DMFT> ResizeImage enter\n");
    const Bytes resized = targetFormat.code == FormatCode::YUY2 ? target : TakeYuy2(work.resized, targetFormat.size);
    if (!ToYuy2OfSize(source, sourceFormat, resized, targetFormat.size, work.unpacked, options)) {
        return std::nullopt;
    }
    const ConstBytes picture = resized.first(targetFormat.size.Yuy2Length());
    const ConvertResult length = Pack(picture, target, targetFormat, options);
    if (!length) {
        // Pack cannot fail for a YUY2 target, so `picture` lies in the work buffer here and is not
        // copied onto itself.
        std::copy_n(picture.begin(), std::min(picture.size(), target.size()), target.begin());
    }
    return length;
}

}  // namespace cvdmft
