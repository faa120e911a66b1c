// Builds the Exif APP1 segment of a JPEG: make and model, Exif version, exposure time, ISO speed and f-number.
#pragma once

#include <string>
#include <vector>

#include "imaging/frame.h"

namespace cvdmft {

enum class ExifByteOrder { Intel = 0, Motorola = 1 };

struct ExifRational {
    uint32_t numerator;
    uint32_t denominator;
};

struct ExifValues {
    // Both are cut to 99 characters.
    std::string make = "Corvane Imaging Corporation";
    std::string model = "USB WebCam";
    ExifRational exposureTime{1, 60};
    uint32_t isoSpeed = 200;
    ExifRational fNumber{9472, 4096};
};

struct ExifEntry;

class CExifWriter {
public:
    explicit CExifWriter(ExifByteOrder byteOrder);

    // From the APP1 marker on; valid until Rebuild or FreeBuffers.
    ConstBytes Segment() const { return m_segment; }

    void Rebuild(const ExifValues& values);
    void FreeBuffers();

    // These change the built segment in place, and do nothing after FreeBuffers.
    void SetExposureTime(ExifRational seconds);
    void SetFNumber(ExifRational fNumber);
    void SetIsoSpeed(uint32_t speed);

private:
    void Build(const ExifValues& values);
    void WriteApp1Header();
    void BuildIfds(const ExifValues& values);
    static std::vector<ExifEntry> BuildExifIfd(const ExifValues& values);
    void WriteIfd(std::vector<ExifEntry> entries);
    void WriteSubIfd(std::vector<ExifEntry> entries);
    void SwapEntry(ExifEntry& entry) const;

    // These give offsets in the segment, or 0 for a tag that is not there.
    size_t FindRecord(size_t ifd, uint16_t tag) const;
    size_t FindEntryValue(uint16_t tag) const;
    void Overwrite(ExifEntry entry);

    // Numbers in the segment's byte order.
    void Append(uint32_t value, size_t size);
    void Store(size_t offset, uint32_t value, size_t size);
    uint32_t Load(size_t offset, size_t size) const;
    void ToByteOrder(Bytes field) const;

    ExifByteOrder m_byteOrder;
    std::vector<uint8_t> m_segment;
};

}  // namespace cvdmft
