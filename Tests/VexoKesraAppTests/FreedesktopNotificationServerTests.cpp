#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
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
#include "VexoKitCoreTests/KitTestSupport.hpp"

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
    // Without the time-out each call would wait the bus's own 25 s.
    ASSERT_TRUE(server.waitUntilSent(40s));
    const auto waited = elapsedSince(started);
    RecordProperty("sentMilliseconds", static_cast<int>(waited.count()));
    // Each request waited out its own time-out, one after the other, and was then given up.
    EXPECT_GE(waited, 600ms);
    EXPECT_LT(waited, 20s);
}

TEST(FreedesktopNotificationServer, StoppingWaitsNeitherForAStalledServerNorForTheQueue) {
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    StalledNotificationServer stalled(bus.address());
    // A time-out longer than the test: a stop that waited for the call in flight, or for the
    // queue behind it, would not end before the bus does.
    auto server = std::make_unique<FreedesktopNotificationServer>(
        FreedesktopNotificationServer::Options{.sessionBusAddress = bus.address(), .callTimeout = 10min});
    for (int i = 0; i < 6; ++i) server->post({"vexokesra-highCPUUsage-" + std::to_string(i), "t", "b", false});
    // The first call is with the server, the others wait behind it.
    ASSERT_FALSE(server->waitUntilSent(300ms));

    const auto started = std::chrono::steady_clock::now();
    auto stopping = std::async(std::launch::async, [&] { server.reset(); });
    const bool stopped = stopping.wait_for(30s) == std::future_status::ready;
    RecordProperty("stopMilliseconds", static_cast<int>(elapsedSince(started).count()));
    // Otherwise the bus's end answers what the stop waits for, so that the test ends.
    if (!stopped) bus.end();
    EXPECT_TRUE(stopped) << "the stop waited for the stalled server";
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

/// ALSA's default device, for a process whose ALSA_CONFIG_PATH is `config()`: a pipe that nobody
/// reads until `release`, so that a sound played on it stalls in the device's opening until then.
class StalledSoundDevice {
public:
    StalledSoundDevice() {
        ready_ = ::mkfifo(pipe_.c_str(), 0600) == 0;
        std::ofstream(config_) << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << pipe_.string()
                               << "\"\n  format \"raw\"\n}\npcm.null { type null }\n";
    }
    ~StalledSoundDevice() { stop(); }
    StalledSoundDevice(const StalledSoundDevice&) = delete;
    StalledSoundDevice& operator=(const StalledSoundDevice&) = delete;

    bool ready() const { return ready_; }
    const std::filesystem::path& config() const { return config_; }

    /// Reads whatever is played from now on, until `stop`.
    void release() {
        reader_ = std::thread([this] {
            const int fd = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return;
            char buffer[65536];
            while (!stopping_) {
                pollfd item{fd, POLLIN, 0};
                if (::poll(&item, 1, 20) <= 0) continue;
                const ssize_t count = ::read(fd, buffer, sizeof buffer);
                if (count > 0) {
                    played_ += static_cast<std::size_t>(count);
                } else {
                    // The player closed the device; another sound may open it again.
                    std::this_thread::sleep_for(20ms);
                }
            }
            ::close(fd);
        });
    }
    void stop() {
        stopping_ = true;
        if (reader_.joinable()) reader_.join();
    }
    /// The bytes played since the release.
    std::size_t played() const { return played_; }

private:
    test::TempDir dir_;
    std::filesystem::path pipe_ = dir_ / "device";
    std::filesystem::path config_ = dir_ / "asound.conf";
    bool ready_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> played_{0};
    std::thread reader_;
};

TEST(CanberraAlertSoundPlayer, PlaysWithoutWaitingAndSurvivesAMachineWithoutSound) {
    {
        // The test machine has no sound device: every play returns quietly, and so does the stop.
        CanberraAlertSoundPlayer player;
        for (const char* name : {"Basso", "Glass", "Sosumi", ""}) player.play(name);
    }

    // A device that takes nothing until the test releases it: the plays return all the same, and
    // the sound reaches the device once it is released.
    if (!std::filesystem::exists("/usr/share/sounds/freedesktop/stereo/dialog-error.oga")) {
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    }
    StalledSoundDevice device;
    ASSERT_TRUE(device.ready());
    const test::ScopedEnv alsa("ALSA_CONFIG_PATH", device.config().string());
    {
        CanberraAlertSoundPlayer player;
        auto played = std::async(std::launch::async, [&] {
            for (const char* name : {"Basso", "Sosumi", ""}) player.play(name);
        });
        const bool returned = played.wait_for(30s) == std::future_status::ready;
        device.release();
        EXPECT_TRUE(returned) << "a play waited for the device";
        played.wait();
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (device.played() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
        EXPECT_GT(device.played(), 0u) << "the sound did not reach the device";
    }
    device.stop();
}

}  // namespace
}  // namespace vexo
