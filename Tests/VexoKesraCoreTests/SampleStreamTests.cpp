/*
 * Tests SampleStream's fan-out of published snapshots to subscribers, together with the
 * HardwareProfile the stream was built with. Subscribing, publishing and unsubscribing are
 * interleaved so that the order of the `seen` log shows when each subscriber joined and left.
 * `latest()` starts as null and then holds the most recent publish. A second test has a subscriber
 * unsubscribe itself and publish again from inside its own callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKesraCore/Services/SampleStream.hpp"

namespace vexo {
namespace {

// Builds a placeholder snapshot whose only distinguishing field is its timestamp, so the callbacks
// can tell deliveries apart by the seconds value.
SystemKesraSnapshot snapshotAtUnixSeconds(double seconds) {
    return SystemKesraSnapshot::placeholder(dateFromUnixSeconds(seconds));
}

TEST(SampleStream, EverySubscriberGetsEachSnapshotInOrderUntilItLeaves) {
    SampleStream stream(HardwareProfile{.modelName = "Stream Test"});
    EXPECT_EQ(stream.latest(), nullptr);

    std::vector<std::string> seen;
    // The first subscriber also records the profile's model name, which shows that the profile
    // given to the constructor reaches every callback.
    const auto first = stream.subscribe([&](const HardwareProfile& profile, const SystemKesraSnapshot& s) {
        seen.push_back("first " + profile.modelName + " " + std::to_string(unixSeconds(s.timestamp)));
    });
    stream.publish(snapshotAtUnixSeconds(10));
    const auto second = stream.subscribe([&](const HardwareProfile&, const SystemKesraSnapshot& s) {
        seen.push_back("second " + std::to_string(unixSeconds(s.timestamp)));
    });
    stream.publish(snapshotAtUnixSeconds(20));
    stream.unsubscribe(first);
    stream.unsubscribe(first);  // already gone: ignored
    stream.publish(snapshotAtUnixSeconds(30));
    stream.unsubscribe(second);
    stream.publish(snapshotAtUnixSeconds(40));

    // The publish at 10 reaches only the first subscriber and the one at 40 reaches nobody. Each
    // publish that has several listeners delivers to them in subscription order.
    EXPECT_EQ(seen, (std::vector<std::string>{"first Stream Test 10.000000", "first Stream Test 20.000000",
                                              "second 20.000000", "second 30.000000"}));
    ASSERT_NE(stream.latest(), nullptr);
    EXPECT_EQ(stream.latest()->timestamp, dateFromUnixSeconds(40));
}

TEST(SampleStream, ASubscriberMayLeaveAndPublishFromItsOwnCall) {
    SampleStream stream(HardwareProfile{});
    int calls = 0;
    SampleStream::SubscriptionID id = 0;
    // `id` is captured by reference, so the callback sees the value assigned after subscribe
    // returns.
    id = stream.subscribe([&](const HardwareProfile&, const SystemKesraSnapshot&) {
        ++calls;
        stream.unsubscribe(id);
        stream.publish(snapshotAtUnixSeconds(2));  // no lock is held: this neither deadlocks nor reaches it again
    });
    stream.publish(snapshotAtUnixSeconds(1));
    EXPECT_EQ(calls, 1);
    // The nested publish still becomes `latest()`, even though no subscriber remains to receive
    // it.
    EXPECT_EQ(stream.latest()->timestamp, dateFromUnixSeconds(2));
}

}  // namespace
}  // namespace vexo
