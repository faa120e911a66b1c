// The recovery of a stalled camera, through the DLL.
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kPoll = "m_FrameStopPollingCount = ";
constexpr std::string_view kRecovery = "Apply ESD frame stop solution";

class FrameStopTest : public SystemTest {
protected:
    // The tests wait through up to a few hundred polls, so the waits are shortened before a camera
    // is opened.
    FrameStopTest() { clock.ShortenWaits(50); }

    void Begin(const Chip& chip = {}) {
        CameraModel model = NamedCamera("plain").WithProfile(KESTRA_JAPAN_CLASS);
        model.state.chip = chip;
        Open(model);
        Start(Yuy2(320, 240));
        // Opening and starting leave writes and trace lines of their own. Both records are emptied
        // here so that the tests see just what follows.
        camera().ClearRecord();
        trace.Clear();
    }

    // The count that the poll before each recovery has traced.
    std::vector<int> CountsAtRecovery() const {
        // A poll line updates the count and a recovery line stores the latest one. A recovery with
        // no poll before it would show as -1.
        std::vector<int> counts;
        int count = -1;
        for (const std::string& line : trace.Lines()) {
            if (const size_t at = line.find(kPoll); at != std::string::npos) {
                count = std::stoi(line.substr(at + kPoll.size()));
            } else if (line.find(kRecovery) != std::string::npos) {
                counts.push_back(count);
            }
        }
        return counts;
    }
};

TEST_F(FrameStopTest, EachChipGetsItsOwnWritesAndAForeignOneNone) {
    const struct {
        uint16_t vendor;
        uint16_t product;
        std::vector<ChipWrite> writes;
    } cases[] = {
        {0xF00D, 0x5801, {{0x401E00DC, 0}}},
        {0xF00D, 0x5800, {{0xFF17, 0}}},
        {0xF00D, 0x5802, {{0xFF17, 15}, {0xFF18, 15}}},
        {0xF00D, 0x5803, {}},
        {0xBEEF, 0x5800, {}},
    };
    // The recovery line is awaited for the last two chips as well, so their empty lists mean that
    // a recovery ran without writing to the chip.
    for (const auto& [vendor, product, writes] : cases) {
        Chip chip;
        chip.vendor = vendor;
        chip.product = product;
        Begin(chip);
        Process(SceneFrame());
        ASSERT_TRUE(trace.WaitFor(kRecovery));
        Stop();
        EXPECT_EQ(camera().ChipWrites(), writes) << std::hex << vendor << ':' << product;
    }
}

TEST_F(FrameStopTest, ALastingStallIsTreatedAtThe17thPollOfEvery201) {
    Begin();
    Process(SceneFrame());
    ASSERT_TRUE(trace.WaitFor(kRecovery, 2));
    Stop();
    // The count starts at 0, so 16 is the 17th poll. It runs to 200 and starts over, which makes
    // 201 polls a round and puts the second recovery at 16 again.
    EXPECT_THAT(CountsAtRecovery(), ElementsAre(16, 16));
    EXPECT_EQ(trace.Count("m_FrameStopPollingCount = 200\n"), 1);
    EXPECT_EQ(trace.Count("m_FrameStopPollingCount = 201\n"), 0);
}

// The watch is held at each poll until a frame has been sent, so that a busy machine cannot fake a stall.
TEST_F(FrameStopTest, ACameraThatDeliversOrDoesNotStreamIsLeftAlone) {
    Begin();
    // Shared with the listener, which may still be called after the test body has ended.
    const auto frames = std::make_shared<std::atomic<int>>(0);
    trace.Listen([frames, polls = 0](const std::string& line) mutable {
        if (line.find(kPoll) != std::string::npos) {
            // The first poll passes once one frame is counted, the second once two are, and so on,
            // so no poll overtakes the frames.
            Eventually([&] { return *frames > polls; });
            ++polls;
        }
    });
    const Frame frame = SceneFrame();
    while (*frames < 40) {
        Process(frame);
        ASSERT_TRUE(trace.WaitFor(kPoll, ++*frames));
    }
    ASSERT_EQ(transform().ProcessMessage(MFT_MESSAGE_NOTIFY_END_OF_STREAM, 0), S_OK);
    *frames = INT_MAX;
    // The count at its maximum lets the polls run freely. The 40 further ones without a frame go
    // well past the 17th, and still nothing is treated because the stream has ended.
    ASSERT_TRUE(trace.WaitFor(kPoll, 80));
    EXPECT_THAT(CountsAtRecovery(), IsEmpty());
}

}  // namespace
}  // namespace cvdmft::test
