// Owns one libjpeg compressor or decompressor and turns its errors into a jump back to the step that was running.
#pragma once

// jpeglib.h uses FILE without declaring it.
#include <cstdio>

#include <jpeglib.h>

namespace cvdmft {

// libjpeg's error handler must not return. It jumps, as the library expects, because a C++ exception would make the
// threads library take a TLS slot that outlives the DLL (docs/architecture.md). The builtin jump only restores the
// registers: the C runtime's longjmp on Windows runs the system unwinder, which calls the C++ runtime for our frames.
struct JpegErrors {
    jpeg_error_mgr manager{};
    void* landing[5]{};
};

// For the error handler and for the callbacks that refuse what the library would let pass. It skips the library's
// frames and ours down to the running step, so none of them may hold an object with a destructor.
[[noreturn]] inline void GiveUpJpeg(j_common_ptr common) {
    __builtin_longjmp(reinterpret_cast<JpegErrors*>(common->err)->landing, 1);
}

template <typename Info>
class JpegCodec {
public:
    JpegCodec() {
        info.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = GiveUpJpeg;
        m_errors.manager.output_message = [](j_common_ptr) {};
    }
    ~JpegCodec() { jpeg_destroy(common()); }

    JpegCodec(const JpegCodec&) = delete;
    JpegCodec& operator=(const JpegCodec&) = delete;

    // Whether `step` ran to its end; every call into the library goes through here. The jump lands in this frame,
    // which must therefore not be inlined (the compiler would refuse anyway). Nothing is read here after a jump, and
    // callers read what the step changed only after it ran to its end, so no local needs to be volatile.
    template <typename Step>
    [[gnu::noinline]] bool Run(const Step& step) {
        if (__builtin_setjmp(m_errors.landing) != 0) {
            return false;
        }
        step();
        return true;
    }

    // Rows that live until the picture is finished.
    JSAMPARRAY AllocateRows(JDIMENSION length, int count) {
        return info.mem->alloc_sarray(common(), JPOOL_IMAGE, length, count);
    }

    Info info{};

private:
    j_common_ptr common() { return reinterpret_cast<j_common_ptr>(&info); }

    JpegErrors m_errors;
};

}  // namespace cvdmft
