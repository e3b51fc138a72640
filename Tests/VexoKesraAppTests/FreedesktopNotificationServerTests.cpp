#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <sdbus-c++/sdbus-c++.h>

#include "Platform/Support/BusEventLoop.hpp"
#include "Support/PrivateSessionBus.hpp"
#include "VexoKesraApp/Shell/CanberraAlertSoundPlayer.hpp"
#include "VexoKesraApp/Shell/FreedesktopNotificationServer.hpp"
#include "VexoKesraApp/Shell/KesraSoundTheme.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// A notification server on a private bus that records each Notify call and numbers the
/// notifications as a real server does (a replaced one keeps its number).
class NotificationServerStandIn {
public:
    struct Call {
        std::string appName;
        std::uint32_t replacesID = 0;
        std::string summary;
        std::string body;
        std::map<std::string, sdbus::Variant> hints;
        std::int32_t expireTimeout = 0;
    };

    explicit NotificationServerStandIn(const std::string& address) {
        connection_ = sdbus::createSessionBusConnectionWithAddress(address);
        connection_->requestName("org.freedesktop.Notifications");
        object_ = sdbus::createObject(*connection_, "/org/freedesktop/Notifications");
        object_->registerMethod("Notify")
            .onInterface("org.freedesktop.Notifications")
            .implementedAs([this](const std::string& appName, std::uint32_t replacesID, const std::string& /*icon*/,
                                  const std::string& summary, const std::string& body,
                                  const std::vector<std::string>& /*actions*/,
                                  const std::map<std::string, sdbus::Variant>& hints, std::int32_t expire) {
                std::lock_guard lock(mutex_);
                calls_.push_back(Call{appName, replacesID, summary, body, hints, expire});
                return replacesID != 0 ? replacesID : nextID_++;
            });
        object_->finishRegistration();
        loop_ = std::make_unique<platform::BusEventLoop>(*connection_);
    }
    ~NotificationServerStandIn() { loop_.reset(); }

    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> object_;
    std::unique_ptr<platform::BusEventLoop> loop_;
    std::mutex mutex_;
    std::vector<Call> calls_;
    std::uint32_t nextID_ = 41;
};

TEST(FreedesktopNotificationServer, SameIdentifierReplacesTheServersNotification) {
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    NotificationServerStandIn standIn(bus.address());
    FreedesktopNotificationServer server({.sessionBusAddress = bus.address()});

    server.post({"vexokesra-highCPUUsage-100", "VexoKesra Hardware Alert", "CPU usage is 93%", true});
    server.post({"vexokesra-lowBattery-100", "VexoKesra Hardware Alert", "Battery is at 9%", false});
    server.post({"vexokesra-highCPUUsage-100", "VexoKesra Critical Alert", "CPU usage is 99%", true});
    ASSERT_TRUE(server.waitUntilSent(10s));

    const auto calls = standIn.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].replacesID, 0u);
    EXPECT_EQ(calls[1].replacesID, 0u);
    EXPECT_EQ(calls[2].replacesID, 41u);  // the number the server gave the first one
    EXPECT_EQ(calls[2].summary, "VexoKesra Critical Alert");
    EXPECT_EQ(calls[2].body, "CPU usage is 99%");
    for (const auto& call : calls) {
        EXPECT_EQ(call.appName, "VexoKesra");
        EXPECT_EQ(call.expireTimeout, -1);  // the server's own time-out
    }
    // With the default sound: the theme's notification sound; without: asked to stay silent.
    ASSERT_EQ(calls[0].hints.count("sound-name"), 1u);
    EXPECT_EQ(calls[0].hints.at("sound-name").get<std::string>(), KesraSoundTheme::defaultNotificationSound);
    EXPECT_EQ(calls[0].hints.count("suppress-sound"), 0u);
    ASSERT_EQ(calls[1].hints.count("suppress-sound"), 1u);
    EXPECT_TRUE(calls[1].hints.at("suppress-sound").get<bool>());
    EXPECT_EQ(calls[1].hints.count("sound-name"), 0u);
}

TEST(FreedesktopNotificationServer, WithoutServerOrBusRequestsAreDroppedAndLaterOnesGetThrough) {
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    // No bus at all.
    FreedesktopNotificationServer nowhere({.sessionBusAddress = "unix:path=/nonexistent/vexokesra-bus"});
    nowhere.post({"vexokesra-lowBattery-1", "t", "b", false});
    EXPECT_TRUE(nowhere.waitUntilSent(10s));

    // A bus without a server (and nothing to start one): dropped; once a server runs, the next
    // request reaches it.
    FreedesktopNotificationServer server({.sessionBusAddress = bus.address(), .callTimeout = 2000ms});
    server.post({"vexokesra-lowBattery-1", "first", "b", false});
    ASSERT_TRUE(server.waitUntilSent(10s));
    NotificationServerStandIn standIn(bus.address());
    server.post({"vexokesra-lowBattery-2", "second", "b", false});
    ASSERT_TRUE(server.waitUntilSent(10s));
    const auto calls = standIn.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].summary, "second");
}

/// A notification server that owns the name and never answers: its connection is never read, as
/// that of a stopped process is not.
class StalledNotificationServer {
public:
    explicit StalledNotificationServer(const std::string& address)
        : connection_(sdbus::createSessionBusConnectionWithAddress(address)) {
        connection_->requestName("org.freedesktop.Notifications");
    }

private:
    std::unique_ptr<sdbus::IConnection> connection_;
};

std::chrono::milliseconds elapsedSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(FreedesktopNotificationServer, AStalledServerHoldsARequestOnlyForTheCallTimeOut) {
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    StalledNotificationServer stalled(bus.address());
    FreedesktopNotificationServer server({.sessionBusAddress = bus.address(), .callTimeout = 300ms});

    const auto started = std::chrono::steady_clock::now();
    server.post({"vexokesra-highCPUUsage-1", "t", "b", false});
    server.post({"vexokesra-lowBattery-1", "t", "b", false});
    ASSERT_TRUE(server.waitUntilSent(5s));
    const auto waited = elapsedSince(started);
    RecordProperty("sentMilliseconds", static_cast<int>(waited.count()));
    // Each request waited out its own time-out, one after the other, and was then given up.
    EXPECT_GE(waited, 600ms);
    EXPECT_LT(waited, 2s);
}

TEST(FreedesktopNotificationServer, StoppingWaitsNeitherForAStalledServerNorForTheQueue) {
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    StalledNotificationServer stalled(bus.address());
    // The desktop's own time-out: each queued request would hold the stop that long.
    auto server = std::make_unique<FreedesktopNotificationServer>(
        FreedesktopNotificationServer::Options{.sessionBusAddress = bus.address()});
    for (int i = 0; i < 6; ++i) server->post({"vexokesra-highCPUUsage-" + std::to_string(i), "t", "b", false});
    // The first call is with the server, the others wait behind it.
    ASSERT_FALSE(server->waitUntilSent(300ms));

    const auto started = std::chrono::steady_clock::now();
    server.reset();
    const auto stopped = elapsedSince(started);
    RecordProperty("stopMilliseconds", static_cast<int>(stopped.count()));
    EXPECT_LT(stopped, 500ms);
}

TEST(FreedesktopNotificationServer, WhenTheBusGoesTheRequestInFlightAndTheLaterOnesAreDroppedAtOnce) {
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    StalledNotificationServer stalled(bus.address());
    // Only the bus's end can answer the call within the test.
    FreedesktopNotificationServer server({.sessionBusAddress = bus.address(), .callTimeout = 60s});
    server.post({"vexokesra-highCPUUsage-1", "t", "b", false});
    ASSERT_FALSE(server.waitUntilSent(300ms)) << "the call is with the server";

    bus.end();
    // The call is answered with an error (on the connection's thread, whose loop then ends
    // instead of the program).
    EXPECT_TRUE(server.waitUntilSent(10s));
    server.post({"vexokesra-highCPUUsage-2", "t", "b", false});
    EXPECT_TRUE(server.waitUntilSent(10s));
}

TEST(KesraSoundTheme, AlertSoundsAreEventsOfTheFreedesktopTheme) {
    EXPECT_EQ(KesraSoundTheme::eventName("Basso"), "dialog-error");
    EXPECT_EQ(KesraSoundTheme::eventName("Glass"), "message");
    EXPECT_EQ(KesraSoundTheme::eventName("Sosumi"), std::nullopt);
    EXPECT_EQ(KesraSoundTheme::eventName("basso"), std::nullopt);
    // Every event of the table is a sound the installed theme has.
    const std::filesystem::path theme = "/usr/share/sounds/freedesktop/stereo";
    if (!std::filesystem::is_directory(theme)) GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    for (const char* name : {"Basso", "Glass"}) {
        EXPECT_TRUE(std::filesystem::exists(theme / (std::string(*KesraSoundTheme::eventName(name)) + ".oga"))) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(theme / (std::string(KesraSoundTheme::defaultNotificationSound) + ".oga")));
}

TEST(CanberraAlertSoundPlayer, PlaysWithoutWaitingAndSurvivesAMachineWithoutSound) {
    // The test machine has no sound device: every play must return at once and quietly.
    CanberraAlertSoundPlayer player;
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"Basso", "Glass", "Sosumi", ""}) player.play(name);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace vexo
