#include "util/media_types.h"

#include "support/unit_test.h"
#include "util/debug_text.h"
#include "util/library/type_conversion_checks.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using MediaTypesTest = UnitTest;

// Catches the two sides of a relation being swapped, and a sample size that is overlooked.
TEST_F(MediaTypesTest, RelatesTwoTypes) {
    const auto relate = [](IMFMediaType* second) {
        MediaTypeRelation relation{};
        const HRESULT hr = GetMediaTypeRelation(MakeMediaType(Yuy2(1280, 720)).Get(), second, relation);
        return std::pair(hr, static_cast<int>(relation));
    };
    const auto same = MakeMediaType(Yuy2(1280, 720));
    EXPECT_EQ(relate(same.Get()), std::pair(S_OK, 2));
    EXPECT_EQ(relate(MakeMediaType(Yuy2(640, 480)).Get()), std::pair(S_OK, 1));
    EXPECT_EQ(relate(MakeMediaType(Yuy2(640, 800)).Get()), std::pair(S_OK, 0));
    EXPECT_EQ(relate(MakeMediaType(Mjpg(640, 480)).Get()), std::pair(S_OK, 0));
    EXPECT_EQ(relate(nullptr), std::pair(S_OK, 3));
    same->SetUINT32(MF_MT_SAMPLE_SIZE, 1);
    EXPECT_EQ(relate(same.Get()), std::pair(S_FALSE, 3));
    same->DeleteItem(MF_MT_FRAME_SIZE);
    EXPECT_EQ(relate(same.Get()), std::pair(MF_E_ATTRIBUTENOTFOUND, 3));
}

// Catches rates compared by their digits, and an aperture of the whole frame taken for a crop.
TEST_F(MediaTypesTest, ComparesPicturesNotTheirSpelling) {
    const auto other = MakeMediaType(Mjpg());
    const auto isEqual = [&] {
        bool equal = false;
        return CompareMediaTypes(MakeMediaType(Yuy2()).Get(), other.Get(), equal) == S_OK && equal;
    };
    const auto setAperture = [&](LONG height) {
        const MFVideoArea area{{}, {}, {640, height}};
        other->SetBlob(MF_MT_MINIMUM_DISPLAY_APERTURE, reinterpret_cast<const UINT8*>(&area), sizeof(area));
    };
    other->SetUINT64(MF_MT_FRAME_RATE, 60ull << 32 | 2);
    setAperture(360);
    EXPECT_FALSE(isEqual());
    setAperture(480);
    EXPECT_TRUE(isEqual());
    other->SetUINT32(MF_MT_VIDEO_ROTATION, 90);
    EXPECT_FALSE(isEqual());

    const auto target = MakeMediaType(Yuy2());
    EXPECT_EQ(CopyMissingAttributes(other.Get(), target.Get()), S_OK);
    EXPECT_EQ(MFGetAttributeUINT32(target.Get(), MF_MT_VIDEO_ROTATION, 0), 90u);
    EXPECT_EQ(FormatOf(target.Get()), FormatCode::YUY2);
}

// Catches a subtype that is built wrongly from its code.
TEST_F(MediaTypesTest, KnowsItsSubtypes) {
    EXPECT_EQ(GetFormatCode(MFImageFormat_JPEG), FormatCode::MJPG);
    EXPECT_EQ(GetFormatCode("31435641-0000-0010-8000-00AA00389B71"_guid), FormatCode::AVC1);
    EXPECT_EQ(GetFormatCode(MFVideoFormat_IYUV), FormatCode::Unknown);
    EXPECT_TRUE(IsUncompressedVideoSubtype(MFVideoFormat_v210));
    EXPECT_TRUE(IsUncompressedVideoSubtype(MFVideoFormat_RGB8));
    EXPECT_FALSE(IsUncompressedVideoSubtype(MFVideoFormat_MJPG));
}

// Catches text that the C99 printf would garble, and a dump that does not stop at a missing key.
TEST_F(MediaTypesTest, RendersTypesAndRequestsAsText) {
    const auto type = MakeMediaType(Yuy2());
    type->DeleteItem(MF_MT_SAMPLE_SIZE);
    EXPECT_STREQ(MediaTypePrinter(type.Get()).DumpKeyAttributes(),
                 "MF_MT_SUBTYPE=MFVideoFormat_YUY2 : MF_MT_FRAME_SIZE=2748779069920  (high: 640 low: 480)");

    type->DeleteAllItems();
    type->SetString(MF_XVP_DISABLE_FRC, L"text");
    EXPECT_STREQ(MediaTypePrinter(type.Get()).DumpAll(), "{2C0AFA19-7A97-4D5A-9EE8-16D4FC518D8C}=text");
    trace.Clear();
    DumpAttributes(*type);
    DumpHex(ByteString{1, 2, 0xAB}, 2);
    EXPECT_THAT(trace.Lines(), ElementsAre(StartsWith("<DMFT> count=1"), "<DMFT> Attribute_",
                                           "guid={2C0AFA19-7A97-4D5A-9EE8-16D4FC518D8C}", " type=STRING value=text", _,
                                           StartsWith("<DMFT> 01 02 "), StartsWith("<DMFT> AB ")));

    const auto name = [](const GUID& set, ULONG id) { return GetKsPropertyName(OwnRequest<int>(set, id, 0).property); };
    EXPECT_STREQ(name(KSPROPERTYSETID_ExtendedCameraControl, 35), L"KSPROPERTY_CAMERACONTROL_EXTENDED_FACEAUTH_MODE");
    EXPECT_EQ(name(KSPROPERTYSETID_ExtendedCameraControl, 38), nullptr);
    EXPECT_STREQ(name(KSPROPERTYSETID_ExtendedCameraControl, 39), L"Unk_Prop_Id");
    EXPECT_STREQ(name(PROPSETID_VIDCAP_VIDEOPROCAMP, 13), L"KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY");
    EXPECT_EQ(GetGUIDName(PINNAME_IMAGE), L"PINNAME_IMAGE");
    EXPECT_EQ(GetAttributeName(PINNAME_IMAGE), nullptr);
}

}  // namespace
}  // namespace cvdmft::test
