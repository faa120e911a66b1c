/*
 * Drives CCvdIRCam and SendDevQualify against a simulated camera and compares the eight-byte
 * command blocks, the data and the chip writes that it records. A command sets its block through
 * kVendorCommand and then moves its data through kVendorData; when either step fails, the idle
 * block must follow. Because a command takes two steps, the chip objects share the fixture's lock.
 * Further tests cover a chip without a camera and the LED tags, which are read from frames built
 * in memory.
 */
#include "device/ir_cam.h"

#include <thread>

#include "device/library/vendor_qualify.h"

#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using namespace testing;

// The block that ends a command after a failed step. Tests expect it right behind the block of the
// command that failed.
const ByteString kIdle{0xFF, 0, 0, 0, 0, 0, 0, 0};

class IrCamTest : public UnitTest {
protected:
    CCvdIRCam Open() { return CCvdIRCam(camera.KsControl(), lock, L"usb#vid_f00d&pid_0050"); }

    Camera camera{NamedCamera("blur")};
    // Open passes this one lock to each chip, so chips on different threads wait for each other.
    CriticalSection lock;
};

// Catches a wrong byte on the wire, and a bank left over from the command before.
TEST_F(IrCamTest, SendsTheChipItsBlocks) {
    CCvdIRCam chip = Open();
    // Drops whatever opening the chip sent, so that the lists below begin with the first command.
    camera.ClearRecord();
    uint8_t byte = 0;
    uint16_t word = 0;
    IrResolution resolution;
    EXPECT_EQ(chip.XMemWrite(0x2000, 0x3F10, 1), S_OK);
    EXPECT_EQ(chip.XMemWrite16(0xC641, 2), S_OK);
    EXPECT_EQ(chip.XMemRead(0x2000, 0x3F10, byte), S_OK);
    EXPECT_EQ(chip.GetHwVer(word), S_OK);
    EXPECT_EQ(chip.SetBGSeg(1), S_OK);
    EXPECT_EQ(chip.GetIRResolution(resolution), S_OK);
    chip.EnableIRMode(false);

    // Bytes 2 and 3 hold the address, low byte first, byte 4 the length, and the last two the
    // bank: 0x2000 and 0x3F10 give 0x10, 0x3F, 1, 0, 0, 0x20. The second block must end in 0, 0,
    // since XMemWrite16 names no bank and the 0x2000 before it must not stay.
    EXPECT_THAT(camera.DataSet(kVendorCommand),
                ElementsAre(ByteString{0, 0x82, 0x10, 0x3F, 1, 0, 0, 0x20}, ByteString{0, 0x82, 0x41, 0xC6, 1, 0, 0, 0},
                            ByteString{0, 0xC2, 0x10, 0x3F, 1, 0, 0, 0x20}, ByteString{0, 0xC2, 0x21, 0xFE, 2, 0, 0, 0},
                            ByteString{1, 0x9E, 0, 0, 1, 0, 0, 0}, ByteString{0, 0xFB, 0, 0, 5, 0, 0, 0},
                            ByteString{0, 0x9F, 0, 0, 0, 0, 0, 0}));
    EXPECT_THAT(camera.ValuesSet(kVendorData), ElementsAre(1, 2, 1, 1));
    EXPECT_EQ(byte, 1);
    EXPECT_EQ(word, 0x1234);
    EXPECT_THAT(resolution, FieldsAre(340, 374, 1));

    EXPECT_EQ(chip.GetFWInfo_VendorCmd(), S_OK);
    EXPECT_THAT(chip.Firmware(), FieldsAre(0xF00D, 0x5800, 0x0100));
    EXPECT_TRUE(chip.IsCvdDev("Corvane"));
    EXPECT_FALSE(chip.IsCvdDev("Corvan"));
    // Seven letters and a zero byte make eight bytes. The exclamation mark takes the place of the
    // zero, so the name must no longer match although its first seven letters do.
    camera.Edit([](CameraState& state) { state.chip.manufacturer = "Corvane!"; });
    EXPECT_FALSE(chip.IsCvdDev("Corvane")) << "the text must end in a zero byte";
    UsbId id;
    EXPECT_EQ(chip.GetVidPid(id), S_OK);
    EXPECT_EQ(id, (UsbId{0xF00D, 0x50}));
}

// Catches data that follows a failed command step, which the chip would write to the address before.
TEST_F(IrCamTest, AFailedStepEndsWithTheIdleBlock) {
    const CCvdIRCam chip = Open();
    // Leaves 0x1000 as the last address the chip was given. If data were still sent after the
    // failed command below, the 2 would land there.
    chip.XMemWrite16(0x1000, 1);
    // The command step fails in the first round and the data step in the second. The failure is
    // used up after one request, so the idle block itself gets through.
    for (const Control step : {kVendorCommand, kVendorData}) {
        camera.ClearRecord();
        camera.Fail(Sets(step), E_ABORT, {.count = 1});
        EXPECT_EQ(chip.XMemWrite16(0x2000, 2), E_ABORT);
        EXPECT_THAT(camera.ChipWrites(), IsEmpty());
        // The first block is the command's own, which is recorded even when setting it fails.
        EXPECT_THAT(camera.DataSet(kVendorCommand), ElementsAre(_, kIdle));
    }
    EXPECT_TRUE(trace.Has("<DMFT> 0 cmdXMemWrite set fail, hr=0x80004004"));

    // A failed read must leave the caller's value alone, hence the 7.
    uint8_t value = 7;
    camera.Fail(Gets(kVendorData));
    EXPECT_EQ(chip.XMemRead(0, 0x1000, value), E_FAIL);
    EXPECT_EQ(value, 7);
}

// Catches a camera with the third unit that is sent the IR mode, or whose frames are read for the chroma tag.
TEST_F(IrCamTest, AThirdUnitTakesTheLumaTagAndNoIrMode) {
    camera.Edit([](CameraState& state) {
        // Giving the camera a third unit is what switches the chip to the luma tag. Mode 0 would
        // otherwise allow the chroma tag.
        state.thirdUnit = state.commandUnit;
        state.chip.uvTagMode = 0;
    });
    const CCvdIRCam chip = Open();
    ASSERT_TRUE(chip.HasThirdXU());
    camera.ClearRecord();
    chip.EnableIRMode(true);
    EXPECT_THAT(camera.Requests(), IsEmpty());

    ByteString frame(32, 128);  // The chroma tag of a lit frame, which is not to be read here.
    // The tag is the lowest bit of each luma value, first value in the highest bit. Byte 2 is the
    // second luma value in YUY2, which gives 0x4000, but the third in L8, which gives 0x2000.
    frame[2] = 129;
    EXPECT_EQ(chip.GetIRLEDFlag(frame, CCvdIRCam::kFrameYUY2), 0x4000);
    EXPECT_EQ(chip.GetIRLEDFlag(frame, CCvdIRCam::kFrameL8), 0x2000);
}

// Catches a status read that goes on past a failed chunk, or keeps the identity of a read that did not finish.
TEST_F(IrCamTest, AFailedStatusChunkEndsTheFirmwareRead) {
    CCvdIRCam chip = Open();
    camera.ClearRecord();
    // Three chunks arrive and the fourth, index 3, fails. Nothing may be asked after it but the
    // idle block, and the firmware fields stay 0 in spite of the chunks that came.
    camera.Fail(Gets(kVendorData), E_ABORT, {.skip = 3, .count = 1});
    EXPECT_EQ(chip.GetFWInfo_VendorCmd(), E_ABORT);
    const auto chunk = [](uint8_t index) { return ByteString{0, 0xCD, index, 0, 8, 0, 0, 0}; };
    EXPECT_THAT(camera.DataSet(kVendorCommand), ElementsAre(chunk(0), chunk(1), chunk(2), chunk(3), kIdle));
    EXPECT_THAT(chip.Firmware(), FieldsAre(0, 0, 0));
    EXPECT_TRUE(trace.Has("<DMFT> cmdDevStatus 0x0B fail, hr=0x80004004\n"));
}

// Catches a chip without a camera that reaches for a unit or a lock that it does not have.
TEST_F(IrCamTest, AChipWithoutACameraRefusesEveryCommand) {
    camera.ClearRecord();
    {
        // The inner block destroys the chip before the record is checked, so a request sent by its
        // destructor would be noticed as well.
        CCvdIRCam chip;
        // Outputs start at 7, so that a refused call which still writes to them is caught further
        // down.
        uint8_t byte = 7;
        uint16_t word = 7;
        uint32_t mode = 7;
        IrResolution resolution{7, 7, 7};
        UsbId id{7, 7};
        EXPECT_EQ(chip.XMemWrite(0x2000, 0x3F10, 1), E_FAIL);
        EXPECT_EQ(chip.XMemRead(0x2000, 0x3F10, byte), E_FAIL);
        EXPECT_EQ(chip.GetHwVer(word), E_FAIL);
        EXPECT_EQ(chip.GetIRInfo(word), E_FAIL);
        EXPECT_EQ(chip.GetIRResolution(resolution), E_FAIL);
        EXPECT_EQ(chip.IsSupportUVTag(mode), E_FAIL);
        EXPECT_EQ(chip.IsMJPEGSupportUVTag(resolution, mode), E_FAIL);
        EXPECT_EQ(chip.SetBGSeg(1), E_FAIL);
        EXPECT_EQ(chip.GetBGSeg(byte), E_FAIL);
        // This read answers E_NOTIMPL where the calls around it answer E_FAIL, and StopIRPreview
        // below succeeds because there is nothing to stop. Callers may tell these apart.
        EXPECT_EQ(chip.GetFWInfo_VendorCmd(), E_NOTIMPL);
        EXPECT_EQ(chip.GetVidPid(id), E_FAIL);
        EXPECT_FALSE(chip.IsCvdDev("Corvane"));
        EXPECT_FALSE(chip.IsSupportIR());
        EXPECT_FALSE(chip.IsSupportBlurControl());
        EXPECT_FALSE(chip.HasThirdXU());
        chip.EnableIRMode(true);
        EXPECT_EQ(chip.StopIRPreview(), S_OK);
        EXPECT_EQ(byte, 7);
        EXPECT_EQ(word, 7);
        EXPECT_EQ(mode, 7u);
        EXPECT_THAT(resolution, FieldsAre(7, 7, 7));
        EXPECT_EQ(id, (UsbId{7, 7}));
        EXPECT_THAT(chip.Firmware(), FieldsAre(0, 0, 0));
        EXPECT_THAT(std::tuple(chip.ReservedCount(), chip.ReservedFlagA(), chip.ReservedFlagB(), chip.ReservedValueA(),
                               chip.ReservedValueB()),
                    FieldsAre(1u, false, false, 0u, 0u));
    }
    EXPECT_THAT(camera.Requests(), IsEmpty());
}

// Catches a qualify command that judges the reply, which is its caller's business, or leaves a failure unmarked.
TEST_F(IrCamTest, AHeldUnitIsQualifiedWithoutLookingAtTheReply) {
    const std::unique_ptr<CrvExtUnit> unit = CrvExtUnit::Open(camera.KsControl(), kVendorCommandUnit);
    ASSERT_TRUE(unit);
    // A foreign name in the reply must not change the result: S_OK only says that both steps went
    // through.
    camera.Edit([](CameraState& state) { state.chip.manufacturer = "Someone"; });
    camera.ClearRecord();
    EXPECT_EQ(SendDevQualify({lock, unit.get()}), S_OK);
    EXPECT_THAT(camera.DataSet(kVendorCommand), ElementsAre(ByteString{0, 0xD0, 0, 0, 8, 0, 0, 0}));
    EXPECT_THAT(camera.Requests(Gets(kVendorData)), SizeIs(1));

    for (const Control step : {kVendorCommand, kVendorData}) {
        camera.ClearRecord();
        // The command is set but the reply is fetched, so the second round has to fail a get, not
        // a set.
        camera.Fail(step == kVendorCommand ? Sets(step) : Gets(step), E_ABORT, {.count = 1});
        EXPECT_EQ(SendDevQualify({lock, unit.get()}), E_ABORT);
        EXPECT_THAT(camera.DataSet(kVendorCommand), ElementsAre(_, kIdle));
    }
    EXPECT_TRUE(trace.Has("<DMFT> cmdDevQualify set data fail, hr=0x80004004\n"));
    EXPECT_TRUE(trace.Has("<DMFT> cvdFlag Get data fail, hr=0x80004004\n"));

    camera.ClearRecord();
    EXPECT_EQ(SendDevQualify({lock, nullptr}), E_FAIL);
    EXPECT_THAT(camera.Requests(), IsEmpty());
}

// Catches the steps of two commands interleaving.
TEST_F(IrCamTest, CommandsOfTwoObjectsDoNotMix) {
    // Each thread opens its own chip and writes its mark as both address and value. Steps that mix
    // would pair address 1 with value 2, which matches neither allowed write.
    const auto writeMany = [this](uint8_t mark) {
        const CCvdIRCam chip = Open();
        for (int count = 0; count < 300; ++count) {
            chip.XMemWrite16(mark, mark);
        }
    };
    {
        // The threads are joined at the end of this block, so the writes are counted only after
        // both have finished.
        const std::jthread first(writeMany, 1);
        const std::jthread second(writeMany, 2);
    }
    EXPECT_THAT(camera.ChipWrites(), AllOf(SizeIs(600), Each(AnyOf(ChipWrite{1, 1}, ChipWrite{2, 2}))));
}

// Catches a limit of the chroma tag that is off by one, and a luma tag that is read past a short frame.
TEST_F(IrCamTest, ReadsTheLedTags) {
    struct Case {
        uint8_t mode;
        std::array<uint8_t, 4> chroma;
        uint16_t flag;
    };
    // In mode 0 four values of exactly 128 give 0x8000 and four below 128 give 0x4000. In mode 2
    // the first answer covers 112 to 144 and the second four values below 112. A mixture such as
    // 111, 112, 112, 112 gives 0.
    for (const Case& row : {Case{0, {128, 128, 128, 128}, 0x8000},
                            {0, {127, 0, 127, 127}, 0x4000},
                            {0, {128, 128, 129, 128}, 0},
                            {2, {112, 144, 128, 128}, 0x8000},
                            {2, {111, 111, 111, 111}, 0x4000},
                            {2, {111, 112, 112, 112}, 0},
                            {2, {145, 128, 128, 128}, 0}}) {
        camera.Edit([&](CameraState& state) { state.chip.uvTagMode = row.mode; });
        // Chroma is in the odd bytes of YUY2. The zeros added by the resize do not change the
        // answer, so only the first four chroma values count, yet a frame of 15 bytes is refused.
        ByteString frame{0, row.chroma[0], 0, row.chroma[1], 0, row.chroma[2], 0, row.chroma[3]};
        frame.resize(16);
        // Opened anew for each row, after the mode was changed, so that no chip carries over the
        // mode of the row before.
        const CCvdIRCam chip = Open();
        EXPECT_EQ(chip.GetIRLEDFlag(frame, CCvdIRCam::kFrameYUY2), row.flag);
        EXPECT_EQ(chip.GetIRLEDFlag(std::span(frame).first(15), CCvdIRCam::kFrameYUY2), 0);
    }

    // Sixteen luma values of YUY2 end at byte 30, so 31 bytes are just enough and 30 give 0. Bytes
    // 0, 2 and 30 are values 0, 1 and 15, which set 0x8000, 0x4000 and 1. In L8 bytes 0 and 2 set
    // 0x8000 and 0x2000, and byte 30 lies beyond the tag.
    ByteString frame(31, 0xFE);
    frame[0] = frame[2] = frame[30] = 1;
    EXPECT_EQ(CCvdIRCam::GetIRLEDFlag_Ytag(frame, CCvdIRCam::kFrameYUY2), 0xC001);
    EXPECT_EQ(CCvdIRCam::GetIRLEDFlag_Ytag(frame, CCvdIRCam::kFrameL8), 0xA000);
    EXPECT_EQ(CCvdIRCam::GetIRLEDFlag_Ytag(std::span(frame).first(30), CCvdIRCam::kFrameYUY2), 0);
}

}  // namespace
}  // namespace cvdmft::test
