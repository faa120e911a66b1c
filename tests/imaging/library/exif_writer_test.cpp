#include "imaging/library/exif_writer.h"

#include <gtest/gtest.h>

namespace cvdmft::test {
namespace {

using namespace std::string_literals;

std::string TextOf(const CExifWriter& writer) {
    return {writer.Segment().begin(), writer.Segment().end()};
}

// Catches any misplaced field, and text that is swapped like a number.
TEST(ExifWriter, MotorolaSegment) {
    EXPECT_EQ(TextOf(CExifWriter(ExifByteOrder::Motorola)),
              "\xFF\xE1\0\xA7"
              "Exif\0\0MM\0\x2A\0\0\0\x08"
              "\0\x03"
              "\x01\x0F\0\x02\0\0\0\x1C\0\0\0\x32"
              "\x01\x10\0\x02\0\0\0\x0B\0\0\0\x4E"
              "\x87\x69\0\x04\0\0\0\x01\0\0\0\x59"
              "\0\0\0\0"
              "Corvane Imaging Corporation\0USB WebCam\0"
              "\0\x04"
              "\x90\0\0\x07\0\0\0\x04"
              "0230"
              "\x82\x9A\0\x05\0\0\0\x01\0\0\0\x8F"
              "\x88\x27\0\x04\0\0\0\x01\0\0\0\xC8"
              "\x82\x9D\0\x05\0\0\0\x01\0\0\0\x97"
              "\0\0\0\0"
              "\0\0\0\x01\0\0\0\x3C"
              "\0\0\x25\0\0\0\x10\0"s);
}

// Catches a little-endian segment length, and a rational reversed as a whole.
TEST(ExifWriter, IntelSegment) {
    const std::string segment = TextOf(CExifWriter(ExifByteOrder::Intel));
    EXPECT_EQ(segment.substr(0, 32),
              "\xFF\xE1\0\xA7"
              "Exif\0\0II\x2A\0\x08\0\0\0\x03\0\x0F\x01\x02\0\x1C\0\0\0\x32\0\0\0"s);
    EXPECT_EQ(segment.substr(153), "\x01\0\0\0\x3C\0\0\0\0\x25\0\0\0\x10\0\0"s);
}

// Catches setters that rely on the offsets of the default texts, or on one byte order.
TEST(ExifWriter, SettersEqualARebuild) {
    for (const ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola}) {
        ExifValues values{.make = "Abc", .model = std::string(200, 'm')};
        CExifWriter changed(order);
        changed.Rebuild(values);
        changed.SetExposureTime(values.exposureTime = {3, 1000});
        changed.SetFNumber(values.fNumber = {28, 10});
        changed.SetIsoSpeed(values.isoSpeed = 400);

        CExifWriter rebuilt(order);
        rebuilt.Rebuild(values);
        EXPECT_EQ(TextOf(changed), TextOf(rebuilt));
        // A text of four bytes lies in its record, and a long one is cut.
        EXPECT_EQ(TextOf(changed).substr(28, 4), "Abc\0"s);
        EXPECT_EQ(changed.Segment().size(), 169u - 28 - 11 + 100);

        changed.FreeBuffers();
        changed.SetIsoSpeed(100);
        EXPECT_TRUE(changed.Segment().empty());
    }
}

}  // namespace
}  // namespace cvdmft::test
