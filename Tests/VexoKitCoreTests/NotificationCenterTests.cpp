/*
 * Tests NotificationCenter. Observers registered under a name receive each post of that name in
 * registration order, with any object carried in std::any. addObserver returns an Observation that
 * ends the registration when destroyed, cancelled or assigned over; moving it keeps the
 * registration. Observers may post, register and cancel while being called, and an Observation can
 * still be cancelled after its center is gone.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Utilities/NotificationCenter.hpp"

namespace vexo {
namespace {

TEST(NotificationCenter, DeliversByNameInRegistrationOrder) {
    NotificationCenter center;
    std::vector<std::string> calls;
    auto first = center.addObserver("a", [&](const Notification& n) {
        calls.push_back("first:" + n.name + ":" + std::to_string(std::any_cast<int>(n.object)));
    });
    auto second = center.addObserver("a", [&](const Notification&) { calls.push_back("second"); });
    auto other = center.addObserver(
        "b", [&](const Notification& n) { calls.push_back(n.object.has_value() ? "b with object" : "b"); });

    center.post("a", 7);
    // A post without an object leaves n.object empty, hence "b".
    center.post("b");
    // A post of "c", a name with no observers, calls nothing.
    center.post("c", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:a:7", "second", "b"}));
}

TEST(NotificationCenter, CancelledObservationsAreNotCalled) {
    NotificationCenter center;
    int count = 0;
    {
        auto scoped = center.addObserver("n", [&](const Notification&) { ++count; });
        center.post("n");
        EXPECT_TRUE(scoped.isActive());
    }
    // scoped was destroyed at the end of the block, so this post leaves count at 1.
    center.post("n");
    EXPECT_EQ(count, 1);

    // An observer that cancels a later one during a post stops it at once.
    NotificationCenter::Observation later;
    auto canceller = center.addObserver("n", [&](const Notification&) { later.cancel(); });
    later = center.addObserver("n", [&](const Notification&) { ++count; });
    // canceller was registered first and cancels later within the same post, so later is never
    // called.
    center.post("n");
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(later.isActive());

    // Moving keeps the registration; assigning over one cancels the old.
    auto moved = center.addObserver("m", [&](const Notification&) { count += 10; });
    NotificationCenter::Observation holder = std::move(moved);
    center.post("m");
    EXPECT_EQ(count, 11);
    // Assigning over holder cancels the +10 observer, so the next post adds only 100: 11+100 =
    // 111.
    holder = center.addObserver("m", [&](const Notification&) { count += 100; });
    center.post("m");
    EXPECT_EQ(count, 111);
}

TEST(NotificationCenter, ObserversMayPostAndRegisterWhileCalled) {
    NotificationCenter center;
    std::vector<std::string> calls;
    std::optional<NotificationCenter::Observation> added;
    auto relay = center.addObserver("outer", [&](const Notification&) {
        calls.push_back("outer");
        center.post("inner");
        if (!added) added = center.addObserver("outer", [&](const Notification&) { calls.push_back("added"); });
    });
    auto inner = center.addObserver("inner", [&](const Notification&) { calls.push_back("inner"); });
    center.post("outer");
    center.post("outer");
    // The nested "inner" post completes before "outer" returns. The observer added during the
    // first post is not called in that post, only in the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer", "inner", "added"}));
}

TEST(NotificationCenter, ObservationsMayOutliveTheirCenter) {
    NotificationCenter::Observation observation;
    {
        NotificationCenter center;
        observation = center.addObserver("n", [](const Notification&) {});
    }
    // The center is already destroyed here; cancel must still work and leave the Observation
    // inactive.
    observation.cancel();
    EXPECT_FALSE(observation.isActive());
}

}  // namespace
}  // namespace vexo
