#include "imaging/library/exif_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace cvdmft {

enum class ExifType : uint16_t { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7 };

struct ExifEntry {
    uint16_t tag;
    ExifType type;
    uint32_t count;
    // Little-endian until SwapEntry.
    std::vector<uint8_t> value;
};

namespace {

constexpr uint16_t kMakeTag = 0x010F;
constexpr uint16_t kModelTag = 0x0110;
constexpr uint16_t kExposureTimeTag = 0x829A;
constexpr uint16_t kFNumberTag = 0x829D;
constexpr uint16_t kExifPointerTag = 0x8769;
constexpr uint16_t kIsoSpeedTag = 0x8827;
constexpr uint16_t kExifVersionTag = 0x9000;

constexpr std::string_view kExifVersion = "0230";
constexpr size_t kMaxTextLength = 99;
constexpr uint16_t kTiffMagic = 42;

// Offsets inside the Exif data count from the TIFF header.
constexpr size_t kTiffStart = 10;
constexpr uint32_t kIfd0Offset = 8;

// A record is tag, type, count, and the value or its offset.
constexpr size_t kRecordSize = 12;
constexpr size_t kTypeField = 2;
constexpr size_t kValueField = 8;
constexpr size_t kValueFieldSize = 4;

// The size of the numbers that a value is made of.
size_t NumberSize(ExifType type) {
    return type == ExifType::Long || type == ExifType::Rational ? 4 : type == ExifType::Short ? 2 : 1;
}

// 0 for an undefined value, which always stays in its record.
size_t ExifEntryDataSize(const ExifEntry& entry) {
    const size_t numbers = entry.type == ExifType::Undefined ? 0 : entry.type == ExifType::Rational ? 2 : 1;
    return entry.count * numbers * NumberSize(entry.type);
}

void ReverseBytes(Bytes field) {
    std::reverse(field.begin(), field.end());
}

template <typename T>
ExifEntry NumberEntry(uint16_t tag, ExifType type, T number) {
    ExifEntry entry{tag, type, 1, std::vector<uint8_t>(sizeof number)};
    std::memcpy(entry.value.data(), &number, sizeof number);
    return entry;
}

ExifEntry TextEntry(uint16_t tag, std::string_view text) {
    text = text.substr(0, kMaxTextLength);
    std::vector<uint8_t> value(text.size() + 1);
    std::copy(text.begin(), text.end(), value.begin());
    return {tag, ExifType::Ascii, static_cast<uint32_t>(value.size()), value};
}

}  // namespace

CExifWriter::CExifWriter(ExifByteOrder byteOrder) : m_byteOrder(byteOrder) {
    Build({});
}

void CExifWriter::Rebuild(const ExifValues& values) {
    FreeBuffers();
    Build(values);
}

void CExifWriter::FreeBuffers() {
    m_segment = std::vector<uint8_t>();
}

void CExifWriter::SetExposureTime(ExifRational seconds) {
    Overwrite(NumberEntry(kExposureTimeTag, ExifType::Rational, seconds));
}

void CExifWriter::SetFNumber(ExifRational fNumber) {
    Overwrite(NumberEntry(kFNumberTag, ExifType::Rational, fNumber));
}

void CExifWriter::SetIsoSpeed(uint32_t speed) {
    Overwrite(NumberEntry(kIsoSpeedTag, ExifType::Long, speed));
}

void CExifWriter::Build(const ExifValues& values) {
    WriteApp1Header();
    BuildIfds(values);
    // The length belongs to the JPEG stream, so it is big-endian in either byte order.
    const size_t length = m_segment.size() - 2;
    m_segment[2] = static_cast<uint8_t>(length >> 8);
    m_segment[3] = static_cast<uint8_t>(length);
}

void CExifWriter::WriteApp1Header() {
    const uint8_t mark = m_byteOrder == ExifByteOrder::Motorola ? 'M' : 'I';
    m_segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0, mark, mark};
    Append(kTiffMagic, 2);
    Append(kIfd0Offset, 4);
}

void CExifWriter::BuildIfds(const ExifValues& values) {
    WriteIfd({TextEntry(kMakeTag, values.make), TextEntry(kModelTag, values.model),
              NumberEntry(kExifPointerTag, ExifType::Long, uint32_t{0})});
    WriteSubIfd(BuildExifIfd(values));
}

std::vector<ExifEntry> CExifWriter::BuildExifIfd(const ExifValues& values) {
    return {{kExifVersionTag, ExifType::Undefined, kExifVersion.size(), {kExifVersion.begin(), kExifVersion.end()}},
            NumberEntry(kExposureTimeTag, ExifType::Rational, values.exposureTime),
            NumberEntry(kIsoSpeedTag, ExifType::Long, values.isoSpeed),
            NumberEntry(kFNumberTag, ExifType::Rational, values.fNumber)};
}

// Appends the records, the offset of a next IFD that there is not, and the values too long for their records.
void CExifWriter::WriteIfd(std::vector<ExifEntry> entries) {
    Append(static_cast<uint32_t>(entries.size()), 2);
    const size_t dataOffset = m_segment.size() - kTiffStart + entries.size() * kRecordSize + 4;
    std::vector<uint8_t> data;
    for (ExifEntry& entry : entries) {
        SwapEntry(entry);
        Append(entry.tag, 2);
        Append(static_cast<uint16_t>(entry.type), 2);
        Append(entry.count, 4);
        if (ExifEntryDataSize(entry) > kValueFieldSize) {
            Append(static_cast<uint32_t>(dataOffset + data.size()), kValueFieldSize);
            data.insert(data.end(), entry.value.begin(), entry.value.end());
        } else {
            entry.value.resize(kValueFieldSize);
            m_segment.insert(m_segment.end(), entry.value.begin(), entry.value.end());
        }
    }
    Append(0, 4);
    m_segment.insert(m_segment.end(), data.begin(), data.end());
}

void CExifWriter::WriteSubIfd(std::vector<ExifEntry> entries) {
    Store(FindRecord(kTiffStart + kIfd0Offset, kExifPointerTag) + kValueField,
          static_cast<uint32_t>(m_segment.size() - kTiffStart), kValueFieldSize);
    WriteIfd(std::move(entries));
}

void CExifWriter::SwapEntry(ExifEntry& entry) const {
    const size_t size = NumberSize(entry.type);
    for (size_t offset = 0; offset < entry.value.size(); offset += size) {
        ToByteOrder(Bytes(entry.value).subspan(offset, size));
    }
}

size_t CExifWriter::FindRecord(size_t ifd, uint16_t tag) const {
    for (size_t index = 0; index < Load(ifd, 2); ++index) {
        const size_t record = ifd + 2 + index * kRecordSize;
        if (Load(record, 2) == tag) {
            return record;
        }
    }
    return 0;
}

size_t CExifWriter::FindEntryValue(uint16_t tag) const {
    if (m_segment.empty()) {
        return 0;
    }
    const auto pointedAt = [&](size_t record) { return kTiffStart + Load(record + kValueField, kValueFieldSize); };
    const size_t record = FindRecord(pointedAt(FindRecord(kTiffStart + kIfd0Offset, kExifPointerTag)), tag);
    if (record == 0) {
        return 0;
    }
    const auto type = static_cast<ExifType>(Load(record + kTypeField, 2));
    return type == ExifType::Rational ? pointedAt(record) : record + kValueField;
}

void CExifWriter::Overwrite(ExifEntry entry) {
    if (const size_t offset = FindEntryValue(entry.tag)) {
        SwapEntry(entry);
        std::copy(entry.value.begin(), entry.value.end(), &m_segment[offset]);
    }
}

void CExifWriter::Append(uint32_t value, size_t size) {
    m_segment.resize(m_segment.size() + size);
    Store(m_segment.size() - size, value, size);
}

void CExifWriter::Store(size_t offset, uint32_t value, size_t size) {
    std::memcpy(&m_segment[offset], &value, size);
    ToByteOrder({&m_segment[offset], size});
}

uint32_t CExifWriter::Load(size_t offset, size_t size) const {
    uint32_t value = 0;
    std::memcpy(&value, &m_segment[offset], size);
    ToByteOrder({reinterpret_cast<uint8_t*>(&value), size});
    return value;
}

void CExifWriter::ToByteOrder(Bytes field) const {
    if (m_byteOrder == ExifByteOrder::Motorola) {
        ReverseBytes(field);
    }
}

}  // namespace cvdmft
