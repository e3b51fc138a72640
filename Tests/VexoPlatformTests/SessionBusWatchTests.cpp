/*
 * Tests that SessionBusWatch reports a session bus ending through its Ended handler. It is tested
 * against a private dbus-daemon, and against an address with no bus. Told records each reason
 * under a mutex and wakes a waiter, so the test can block until a report arrives. A watch
 * destroyed before the bus ends must never report, and a live watch must report exactly once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Support/SessionBusWatch.hpp"
#include "Support/PrivateSessionBus.hpp"

namespace vexo::platform {
namespace {

using namespace std::chrono_literals;

/// What a watch was told, with a wait for it.
struct Told {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> reasons;

    SessionBusWatch::Ended handler() {
        return [this](const std::string& why) {
            std::lock_guard lock(mutex);
            reasons.push_back(why);
            changed.notify_all();
        };
    }
    std::vector<std::string> waitForOne(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        // Returns on the first reason or after the limit, so on a timeout the copy is empty.
        changed.wait_for(lock, limit, [&] { return !reasons.empty(); });
        return reasons;
    }
};

TEST(SessionBusWatch, TellsOnceWhyWhenTheBusEndsAndNothingOnceStopped) {
#if !VEXO_HAVE_SDBUS
    GTEST_SKIP() << "a build without sd-bus watches no bus";
#endif
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    Told stopped;
    Told ended;
    {
        // This watch is destroyed at the end of its scope, before the bus ends, so its handler
        // must stay silent.
        const SessionBusWatch before(stopped.handler(), bus.address());
        ASSERT_TRUE(before.isWatching());
    }
    {
        const SessionBusWatch watch(ended.handler(), bus.address());
        ASSERT_TRUE(watch.isWatching());
        bus.end();
        const auto reasons = ended.waitForOne(10s);
        ASSERT_EQ(reasons.size(), 1u);
        EXPECT_TRUE(reasons[0].starts_with("org.freedesktop.DBus.Error.Disconnected: ")) << reasons[0];
    }
    // Checked after the watch is destroyed, so a second report during teardown would show up here.
    EXPECT_EQ(ended.reasons.size(), 1u);
    EXPECT_TRUE(stopped.reasons.empty());
}

TEST(SessionBusWatch, WithoutABusThereIsNothingToWatch) {
    Told told;
    // No bus can answer at this path, so no watch starts.
    const SessionBusWatch watch(told.handler(), "unix:path=/nonexistent/vexo-test-bus");
    EXPECT_FALSE(watch.isWatching());
}

}  // namespace
}  // namespace vexo::platform
