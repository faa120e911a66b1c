/*
 * Takes one handler through registering, signalling and removing an event, first as a one-shot and
 * then as a regular one. The steps build on each other: the one-shot has to be used up before the
 * same event data can be registered again. The client event resets itself, so each successful wait
 * proves a new signal.
 */
#include "controllers/dmft_event_handler.h"

#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

// Catches a one-shot event that fires twice, a regular one that fires once, and a registration that is doubled.
TEST(EventHandler, KeepsOneShotAndRegularEventsApart) {
    constexpr HRESULT kNotFound = __HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    constexpr HRESULT kDoubled = __HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    const Event client(Event::Kind::AutoReset);
    OwnRequest<KSEVENTDATA> request(KSEVENTSETID_ExtendedCameraControl, 12, KSEVENT_TYPE_ONESHOT);
    request.payload.EventHandle.Event = client.Get();
    CDMFTEventHandler events;

    EXPECT_EQ(events.RegisterEvent(request.View()), S_OK);
    EXPECT_EQ(events.RegisterEvent(request.View()), kDoubled);
    EXPECT_EQ(events.SignalRegularEvent(12), kNotFound);
    EXPECT_EQ(events.SignalOneShotEvent(12), S_OK);
    EXPECT_TRUE(client.Wait(0));
    EXPECT_EQ(events.SignalOneShotEvent(12), kNotFound);

    // The one-shot bit stays set beside this one, and the registration still counts as regular.
    request.property.Flags |= KSEVENT_TYPE_ENABLE;
    EXPECT_EQ(events.RegisterEvent(request.View()), S_OK);
    EXPECT_EQ(events.RegisterEvent(request.View()), kDoubled);
    for (int count = 0; count < 2; ++count) {
        EXPECT_EQ(events.SignalRegularEvent(12), S_OK);
        EXPECT_TRUE(client.Wait(0));
    }
    // The request has no property, only the event data, and that alone finds the registration to
    // remove.
    const KsRequest disable{.data = &request.payload};
    EXPECT_EQ(events.RegisterEvent(disable), S_OK);
    EXPECT_EQ(events.RegisterEvent(disable), kNotFound);

    KsRequest cut = request.View();
    // 16 bytes cover the set's GUID but not the id and flags behind it; the full 24 are reported
    // back.
    cut.propertyLength = 16;
    EXPECT_EQ(events.RegisterEvent(cut), HRESULT_FROM_WIN32(ERROR_MORE_DATA));
    EXPECT_EQ(request.bytesReturned, 24u);
}

}  // namespace
}  // namespace cvdmft::test
