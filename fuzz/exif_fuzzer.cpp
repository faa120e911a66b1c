// The Exif writer with arbitrary texts and values.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "imaging/library/exif_writer.h"

using namespace cvdmft;

// Builds an Exif segment from fuzzed texts and numbers and aborts unless its length field agrees
// with its size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    FuzzedDataProvider input(data, length);
    const auto number = [&] { return input.ConsumeIntegral<uint32_t>(); };
    CExifWriter writer(input.ConsumeBool() ? ExifByteOrder::Motorola : ExifByteOrder::Intel);
    writer.Rebuild({.make = input.ConsumeRandomLengthString(), .model = input.ConsumeRandomLengthString()});
    writer.SetExposureTime({number(), number()});
    writer.SetFNumber({number(), number()});
    writer.SetIsoSpeed(number());

    const ConstBytes segment = writer.Segment();
    // The length is big-endian in either Exif byte order and leaves out the two marker bytes: 0x01
    // 0x10 means 272, for a segment of 274 bytes.
    if (segment[2] * 256u + segment[3] != segment.size() - 2) {
        std::abort();
    }
    return 0;
}
