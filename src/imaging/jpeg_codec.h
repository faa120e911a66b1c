// Owns one libjpeg compressor or decompressor and turns its errors into exceptions.
#pragma once

// jpeglib.h uses FILE without declaring it.
#include <cstdio>

#include <jpeglib.h>

namespace cvdmft {

// libjpeg's error handler must not return. Unlike longjmp, an exception runs our destructors, and it passes through
// the library's C frames because both x86-64 ABIs give every function unwind tables.
struct JpegError {};

template <typename Info>
class JpegCodec {
public:
    JpegCodec() {
        info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = [](j_common_ptr) { throw JpegError{}; };
        m_errors.output_message = [](j_common_ptr) {};
    }
    ~JpegCodec() { jpeg_destroy(common()); }

    JpegCodec(const JpegCodec&) = delete;
    JpegCodec& operator=(const JpegCodec&) = delete;

    // Rows that live until the picture is finished.
    JSAMPARRAY AllocateRows(JDIMENSION length, int count) {
        return info.mem->alloc_sarray(common(), JPOOL_IMAGE, length, count);
    }

    Info info{};

private:
    j_common_ptr common() { return reinterpret_cast<j_common_ptr>(&info); }

    jpeg_error_mgr m_errors{};
};

}  // namespace cvdmft
