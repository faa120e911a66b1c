// The JPEG decoder and the marker routines on arbitrary streams, and on good streams with arbitrary damage.
#include <fuzzer/FuzzedDataProvider.h>

#include "imaging/convert.h"
#include "imaging/jpeg_markers.h"
#include "tests/support/plain_jpeg.h"

using namespace cvdmft;
using namespace cvdmft::test;

namespace {

// Feeds one byte string to the header check, the marker routines and the decoder, whose results
// are ignored, so only a crash counts. The bytes are the input itself or a good JPEG that
// DamagedStream overwrites and cuts short. Neither side of this size is a multiple of 8, so the
// last blocks are only partly picture.
constexpr FrameSize kSize{38, 21};

// Starting from these, the fuzzer needs no corpus to get past the header.
std::vector<Frame> GoodStreams() {
    std::vector<Frame> streams;
    for (const JpegStyle style : {JpegStyle{},
                                  {.lumaDown = 2, .restartInterval = 2},
                                  {.lumaAcross = 1},
                                  {.progressive = true},
                                  {JCS_GRAYSCALE},
                                  {JCS_CMYK}}) {
        streams.push_back(EncodePlainly(PaintYuy2(kSize, Waves), kSize, style));
    }
    return streams;
}

Frame DamagedStream(FuzzedDataProvider& input) {
    // Encoded once per process, as doing it for each input would slow the fuzzer.
    static const std::vector<Frame> streams = GoodStreams();
    Frame jpeg = streams[input.ConsumeIntegralInRange<size_t>(0, streams.size() - 1)];
    // Drawn before the loop, which uses up the input.
    const size_t cut = input.ConsumeIntegralInRange<size_t>(0, jpeg.size());
    while (input.remaining_bytes() > 0) {
        const size_t offset = input.ConsumeIntegralInRange<size_t>(0, jpeg.size() - 1);
        jpeg[offset] = input.ConsumeIntegral<uint8_t>();
    }
    return {jpeg.begin(), jpeg.end() - cut};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    FuzzedDataProvider input(data, length);
    const Frame jpeg = input.ConsumeBool() ? input.ConsumeRemainingBytes<uint8_t>() : DamagedStream(input);
    CheckJpegHeader(jpeg);
    FindJpegRestartInterval(jpeg);
    HasJpegEndMarker(jpeg);
    Frame yuy2(kSize.Yuy2Length());
    // The decoder is told kSize whatever the header says, so disagreeing sizes are tried too.
    MJPGToYUY2(jpeg, kSize, yuy2);
    return 0;
}
