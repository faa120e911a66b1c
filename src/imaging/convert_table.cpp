/*
 * Builds the table of converters at compile time and looks them up by source and target format.
 * YUY2 is the hub: apart from the packed layout, each conversion starts or ends there, and other
 * pairs have no cell of their own.
 */
#include "imaging/convert_table.h"

#include "imaging/convert_special.h"

namespace cvdmft {
namespace {

// Two layouts have cells but no FormatCode.
constexpr int kSecondNv12Index = 9;
constexpr int kPacked420Index = 11;

constexpr ConvertTable InitConvertFunctionTable() {
    constexpr int yuy2 = FormatIndex(FormatCode::YUY2);
    constexpr int mjpg = FormatIndex(FormatCode::MJPG);
    constexpr int rgb24 = FormatIndex(FormatCode::RGB24);
    constexpr int nv12 = FormatIndex(FormatCode::NV12);
    constexpr int l8 = FormatIndex(FormatCode::L8);

    // The braces set each cell to null, which is how a missing conversion is told from a present
    // one.
    ConvertTable table{};
    table[yuy2][mjpg] = YUY2ToMJPG;
    table[yuy2][rgb24] = YUY2ToRGB24;
    table[yuy2][nv12] = YUY2ToNV12;
    table[yuy2][l8] = YUY2ToL8;
    table[yuy2][kSecondNv12Index] = YUY2ToNV12;
    table[mjpg][yuy2] = MJPGToYUY2;
    table[rgb24][yuy2] = RGB24ToYUY2;
    table[nv12][yuy2] = NV12ToYUY2;
    table[l8][yuy2] = L8ToYUY2;
    table[kSecondNv12Index][yuy2] = NV12ToYUY2;
    table[kPacked420Index][rgb24] = Packed420ToRGB24;
    return table;
}

bool HasIndex(FormatCode format) {
    // Both bounds matter, because the array does not check its index: 19 is the last one that may
    // pass.
    return format >= FormatCode::YUY2 && FormatIndex(format) < kFormatIndexCount;
}

}  // namespace

constinit const ConvertTable ConvertFunctionTable = InitConvertFunctionTable();

ConvertFunction FindConvertFunction(FormatCode source, FormatCode target) {
    return HasIndex(source) && HasIndex(target) ? ConvertFunctionTable[FormatIndex(source)][FormatIndex(target)]
                                                : nullptr;
}

}  // namespace cvdmft
