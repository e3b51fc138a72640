/*
 * Checks the notification centres that carry a name and an object text from a poster to observers.
 * The fake centre is checked right after posting, with no wait. The Linux centre routes over a
 * D-Bus bus, so those tests wait on an Inbox, because deliveries arrive on another thread. Tests
 * that need the user's session bus skip when DBUS_SESSION_BUS_ADDRESS is unset. The bus-loss test
 * starts a private bus of its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"
#include "Support/PrivateSessionBus.hpp"

namespace vexo::platform {
namespace {

/// Collects deliveries and waits for them.
struct Inbox {
    std::mutex mutex;
    std::condition_variable changed;
    // Name and object of each delivery, in arrival order. It is guarded by mutex because the Linux
    // handlers run off the test thread.
    std::vector<std::pair<std::string, std::string>> items;

    // The handler captures this Inbox by pointer, so the Inbox must outlive every observation that
    // holds the handler.
    DistributedNotificationCenter::Handler handler() {
        return [this](const std::string& name, const std::string& object) {
            std::lock_guard lock(mutex);
            items.emplace_back(name, object);
            // Wakes every waitFor caller, which then rechecks the count under the lock.
            changed.notify_all();
        };
    }
    // Returns true once at least count deliveries have arrived, or false if the limit passes
    // first. The negative tests pass a short limit to show that nothing more came.
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return items.size() >= count; });
    }
    std::size_t size() {
        std::lock_guard lock(mutex);
        return items.size();
    }
};

// The post of "b" has no observer, and the second post of "a" comes after cancel and reaches none.
// posted() still lists all three posts, in order.
TEST(FakeDistributedNotificationCenter, DeliversByNameUntilCancelled) {
    FakeDistributedNotificationCenter center;
    Inbox inbox;
    auto observation = center.addObserver("a", inbox.handler());
    center.post("a", "mini");
    center.post("b", "");
    observation.cancel();
    center.post("a", "studio");
    using Posted = FakeDistributedNotificationCenter::Posted;
    EXPECT_EQ(inbox.items, (std::vector<std::pair<std::string, std::string>>{{"a", "mini"}}));
    EXPECT_EQ(center.posted(), (std::vector<Posted>{{"a", "mini"}, {"b", ""}, {"a", "studio"}}));
}

TEST(LinuxDistributedNotificationCenter, MatchRuleNamesTheSignalAndQuotesTheName) {
    EXPECT_EQ(LinuxDistributedNotificationCenter::matchRule("com.morvane.suite.telemetryUpdated"),
              "type='signal',path='/com/morvane/DistributedNotification',interface='com.morvane."
              "DistributedNotification',member='Posted',arg0='com.morvane.suite.telemetryUpdated'");
    // A quote inside the name is closed, escaped with a backslash and reopened, so "it's" becomes
    // 'it'\''s'. That way the quote cannot end the arg0 value early.
    EXPECT_TRUE(LinuxDistributedNotificationCenter::matchRule("it's").ends_with("arg0='it'\\''s'"));
}

// An address with no bus behind it must not throw. addObserver hands back an inactive observation,
// and post returns without delivering.
TEST(LinuxDistributedNotificationCenter, WithoutABusPostingDoesNothingAndObserversNeverFire) {
    LinuxDistributedNotificationCenter center("unix:path=/nonexistent/vexo-test-bus");
    Inbox inbox;
    auto observation = center.addObserver("a", inbox.handler());
    EXPECT_FALSE(observation.isActive());
    center.post("a", "");
    EXPECT_EQ(inbox.size(), 0u);
}

TEST(LinuxDistributedNotificationCenter, DeliversOnlyTheObservedNameUntilCancelled) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "no session bus";
    LinuxDistributedNotificationCenter center;
    Inbox inbox;
    auto observation = center.addObserver("com.morvane.test.one", inbox.handler());
    ASSERT_TRUE(observation.isActive());
    // The other name is posted first, so the single item checked below also shows that the match
    // rule kept it out.
    center.post("com.morvane.test.other", "x");
    center.post("com.morvane.test.one", "mini");
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.items.front(), std::make_pair(std::string("com.morvane.test.one"), std::string("mini")));

    observation.cancel();
    center.post("com.morvane.test.one", "again");
    // After cancel, the third post must not arrive within 300 ms.
    EXPECT_FALSE(inbox.waitFor(2, std::chrono::milliseconds(300)));
}

TEST(LinuxDistributedNotificationCenter, AnObserverMayCancelItselfFromItsHandler) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "no session bus";
    LinuxDistributedNotificationCenter center;
    Inbox inbox;
    // Default-constructed so that the handler can capture it by reference before addObserver fills
    // it in.
    DistributedNotificationCenter::Observation observation;
    std::mutex guard;
    {
        // Holding guard across the assignment stops a delivery on the bus thread, which takes
        // guard first, from cancelling an observation that is not yet assigned.
        std::lock_guard lock(guard);
        observation = center.addObserver("com.morvane.test.self", [&](const std::string& n, const std::string& o) {
            std::lock_guard inner(guard);
            // Cancelling from inside its own handler must not deadlock. Only the first post gets
            // through.
            observation.cancel();
            inbox.handler()(n, o);
        });
    }
    center.post("com.morvane.test.self", "");
    ASSERT_TRUE(inbox.waitFor(1));
    center.post("com.morvane.test.self", "");
    EXPECT_FALSE(inbox.waitFor(2, std::chrono::milliseconds(300)));
}

TEST(LinuxDistributedNotificationCenter, WhenTheBusGoesTheProgramRunsOnObserversFallSilentAndPostingDoesNothing) {
    // A private bus daemon, so ending the bus leaves the user's session untouched.
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    LinuxDistributedNotificationCenter center(bus.address());
    Inbox inbox;
    auto observation = center.addObserver("com.morvane.test.gone", inbox.handler());
    ASSERT_TRUE(observation.isActive());
    center.post("com.morvane.test.gone", "before");
    ASSERT_TRUE(inbox.waitFor(1));

    bus.end();
    // Time for the observer's thread to read the end of the bus, which ends its loop (an error
    // thrown on that thread would end the whole program).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    center.post("com.morvane.test.gone", "after");
    observation.cancel();
    // Only the "before" delivery counts. The post after the bus ended and the cancel both return
    // quietly.
    EXPECT_EQ(inbox.size(), 1u);
}

}  // namespace
}  // namespace vexo::platform
