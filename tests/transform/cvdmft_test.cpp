// What the transform offers but no interface reaches.
#include "transform/cvdmft.h"

#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using CvDMFTTest = UnitTest;

// Catches a chip write to a firmware that it is not meant for, or that could not be told.
TEST_F(CvDMFTTest, PatchesOnlyTheFirmwareWithTheSignature) {
    CameraModel model = NamedCamera("plain");
    model.state.chip.memory = {{0xC9C4, 0xC2}, {0xC911, 0x01}, {0xC912, 0x22}};
    Camera camera(model);
    ComPtr<IMFAttributes> attributes;
    ASSERT_EQ(MFCreateAttributes(attributes.Put(), 1), S_OK);
    attributes->SetUnknown(MF_DEVICEMFT_CONNECTED_FILTER_KSCONTROL, camera.Source());
    const auto transform = MakeCom<CCvDMFT>();
    ASSERT_EQ(transform->InitializeTransform(attributes.Get()), S_OK);

    EXPECT_EQ(transform->PatchFirmwareRegister(), S_OK);
    camera.Edit([](CameraState& state) { state.chip.memory[0xC911] = 0; });
    camera.Fail(Gets(kVendorData), E_ABORT, {.skip = 1, .count = 1});
    EXPECT_EQ(transform->PatchFirmwareRegister(), E_ABORT);
    EXPECT_THAT(camera.ChipWrites(), IsEmpty());

    EXPECT_EQ(transform->PatchFirmwareRegister(), S_OK);
    EXPECT_THAT(camera.ChipWrites(), ElementsAre(ChipWrite{0xFEBA, 3}));
}

}  // namespace
}  // namespace cvdmft::test
