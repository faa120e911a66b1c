/*
 * Checks CrvExtUnit against a simulated camera whose extended unit has controls 1, 2, 4 and 32,
 * which are 1, 2, 3 and 8 bytes long. The tests open the unit through the camera's KsControl, then
 * compare returned values, the bytes the camera received or the requests it recorded. To test
 * failures they make the camera refuse a request or answer with false sizes.
 */
#include "device/ext_unit.h"

#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using namespace testing;

constexpr HRESULT kNotFound = __HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

class ExtUnitTest : public UnitTest {
protected:
    static CameraModel Model() {
        CameraModel model = NamedCamera("plain");
        // NumberControl takes length, value, minimum, maximum and, for control 2, the step. The
        // value of control 32 is 1 << 40, which a read cut to 32 bits would turn into 0.
        model.state.extendedUnit = ExtensionUnit{{1, NumberControl(1, 5, 0, 9)},
                                                 {2, NumberControl(2, -1, -300, 300, 10)},
                                                 {4, {ByteString{1, 2, 3}}},
                                                 {32, NumberControl(8, 1LL << 40, 0, 1LL << 41)}};
        // Control 1 can only be read, so setting it must be refused below.
        model.state.extendedUnit->at(1).access = KSPROPERTY_TYPE_GET;
        return model;
    }

    std::unique_ptr<CrvExtUnit> Open() { return CrvExtUnit::Open(camera.KsControl(), kExtendedUnit); }

    Camera camera{Model()};
};

// Catches a lost sign, a transfer of another length than the control's, and a request that should not be sent.
TEST_F(ExtUnitTest, TransfersEachControlAtItsOwnLength) {
    const auto unit = Open();
    ASSERT_TRUE(unit);
    int64_t value = 0;
    EXPECT_EQ(unit->GetControlValue(2, value), S_OK);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(unit->GetControlValue(32, value), S_OK);
    EXPECT_EQ(value, 1LL << 40);
    // Two bytes are sent, low byte first: 0xAB0102 loses its 0xAB and goes out as 2, 1.
    EXPECT_EQ(unit->SetControlValue(2, 0xAB0102), S_OK);
    EXPECT_THAT(camera.DataSet(UnitControl(2)), ElementsAre(ByteString{2, 1}));

    XUControlRange<int64_t> range;
    EXPECT_EQ(unit->GetControlRange(2, range), S_OK);
    EXPECT_THAT(range, FieldsAre(-300, 300, 10, -1));
    // The reply holds step, minimum and maximum in that order. As signed bytes, 2, 0xFF, 7 become
    // step 2, minimum -1 and maximum 7, and the default stays 0.
    EXPECT_THAT(unit->ToRange(1, ByteString{2, 0xFF, 7}), FieldsAre(-1, 7, 2, 0));

    // The calls from here on must be refused before anything is sent, which the empty record
    // proves. Control 4 has three bytes: too many for the buffer, and no length that is read as a
    // number.
    camera.ClearRecord();
    std::array<uint8_t, 2> tooShort;
    EXPECT_EQ(unit->GetControl(4, tooShort), E_FAIL);
    EXPECT_EQ(unit->GetControlValue(4, value), E_FAIL);
    EXPECT_EQ(unit->SetControlValue(1, 0), kNotFound);
    EXPECT_EQ(unit->GetControlValue(3, value), kNotFound);
    EXPECT_EQ(unit->GetControlValue(99, value), kNotFound);
    EXPECT_THAT(camera.Requests(), IsEmpty());
    EXPECT_FALSE(CrvExtUnit::Open(camera.KsControl(), kThirdUnit));
}

// Catches a retry that counts the learnt controls again and so stops before it reaches the one that failed.
TEST_F(ExtUnitTest, AControlThatFailsAtFirstIsLearntByARetry) {
    camera.Fail(Asks(UnitControl(32), KSPROPERTY_TYPE_GET), E_FAIL, {.count = 2});
    EXPECT_EQ(Open()->GetControlLength(32), 8u);

    // This failure lasts, so Open asks five times, then goes on without control 4 and still keeps
    // control 32.
    camera.Fail(Asks(UnitControl(4), KSPROPERTY_TYPE_GET));
    camera.ClearRecord();
    const auto unit = Open();
    EXPECT_FALSE(unit->HasControl(4));
    EXPECT_TRUE(unit->HasControl(32));
    EXPECT_THAT(camera.Requests(Asks(UnitControl(4), KSPROPERTY_TYPE_GET)), SizeIs(5));
}

// Catches sizes inside a reply being believed over the number of bytes that came.
TEST_F(ExtUnitTest, DoesNotTrustTheSizesInAReply) {
    const auto reply = [](uint8_t fill, ULONG returned) {
        return [=](const KsRequest& request) {
            std::ranges::fill(request.Bytes(), fill);
            *request.bytesReturned = returned;
            return S_OK;
        };
    };
    // Opened while the camera still answers properly, so that this unit knows control 2 when the
    // range is asked for.
    const auto unit = Open();
    for (const auto& [fill, returned] : {std::pair<uint8_t, ULONG>{0xFF, 0xFFFFFFFF}, {0, 0}, {1, 19}}) {
        camera.Mend();
        camera.Intercept(Asks(UnitControl(0), KSPROPERTY_TYPE_GET), reply(fill, returned));
        EXPECT_FALSE(Open());

        camera.Intercept(Asks(UnitControl(2), KSPROPERTY_TYPE_BASICSUPPORT), reply(fill, returned));
        // The sevens show whether the range was reset: a reply that cannot be used must leave
        // zeros, not old values.
        XUControlRange<int64_t> range{7, 7, 7, 7};
        unit->GetControlRange(2, range);
        EXPECT_THAT(range, FieldsAre(0, 0, 0, 0));
    }
}

}  // namespace
}  // namespace cvdmft::test
