// The real `vexokesra` raising an alert on a private desktop: the notification server (dunst)
// shows it, read back through its history; a stopped one does not hold the program's quit.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;

struct Shown {
    std::string appName;
    std::string summary;
    std::string body;
};

class AlertNotificationSession : public ::testing::Test {
protected:
    AlertNotificationSession() = default;
    explicit AlertNotificationSession(DesktopSession::Options options) : session_(std::move(options)) {}

    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    /// Settings under which the first recorded sample raises the CPU-load alert (every load is at
    /// least 0 %), posted as a notification without a sound; with `several` the memory alert too,
    /// both again as often as the shortest cooldown allows.
    void writeAlertingSettings(bool several = false) {
        const auto file = session_.dataHome() / "VexoKesra" / "config.json";
        std::filesystem::create_directories(file.parent_path());
        nlohmann::json document = {{"alerts",
                                    {{"alertsEnabled", true},
                                     {"systemNotificationsEnabled", true},
                                     {"soundAlertEnabled", false},
                                     {"highCPUUsagePercent", 0}}}};
        if (several) {
            document["alerts"]["highMemoryPercent"] = 0;
            document["alerts"]["cooldownSeconds"] = 0;
        }
        std::ofstream(file) << document.dump(2);
    }

    void writeLanguage(const std::string& code) {
        const auto file = session_.configHome() / "Morvane" / "defaults" / "com.morvane.vexokesra.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << nlohmann::json{{"com.morvane.preferredLanguage", code}}.dump();
    }

    /// Everything dunst has shown: open notifications are closed into its history first.
    std::vector<Shown> shown() const {
        session_.run({"dunstctl", "close-all"});
        const auto history = session_.run({"dunstctl", "history"});
        std::vector<Shown> out;
        try {
            const auto document = nlohmann::json::parse(history.output);
            for (const auto& entry : document.at("data").at(0)) {
                out.push_back({entry.at("appname").at("data").get<std::string>(),
                               entry.at("summary").at("data").get<std::string>(),
                               entry.at("body").at("data").get<std::string>()});
            }
        } catch (const std::exception&) {
            // Not answered yet: nothing shown.
        }
        return out;
    }

    std::optional<Shown> waitForNotification() const {
        std::optional<Shown> found;
        DesktopSession::waitUntil(
            [&] {
                for (const auto& notification : shown()) {
                    if (notification.appName == "VexoKesra") found = notification;
                }
                return found.has_value();
            },
            30s);
        return found;
    }

    /// The program's output, its runtime log and what dunst holds, for a failure's message.
    std::string log() const {
        std::ostringstream text;
        for (const auto& file : {session_.root() / "vexokesra.log",
                                 session_.dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log"}) {
            // Read by hand: streaming an empty file's buffer would fail the whole message.
            std::ifstream in(file, std::ios::binary);
            char buffer[4096];
            while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.write(buffer, in.gcount());
            text << "\n";
        }
        text << session_.run({"dunstctl", "history"}).output;
        return text.str();
    }

    DesktopSession session_;
};

/// The title an alert of a CPU load shown as `percent` (rounded) carries: the load is critical from
/// 97 % on, so a load shown as 97 may be either.
bool titleFitsLoad(const std::string& title, int percent, const std::string& critical, const std::string& warning) {
    if (percent >= 98) return title == critical;
    if (percent <= 96) return title == warning;
    return title == critical || title == warning;
}

TEST_F(AlertNotificationSession, AnAlertReachesTheNotificationServerWithItsTitleAndMessage) {
    writeAlertingSettings();
    auto app = session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log");
    const auto notification = waitForNotification();
    ASSERT_TRUE(notification) << log();
    std::smatch load;
    ASSERT_TRUE(std::regex_match(notification->body, load, std::regex(R"(CPU load sustained at (\d+)% \(threshold 0%\))")))
        << notification->body;
    EXPECT_TRUE(titleFitsLoad(notification->summary, std::stoi(load[1]), "VexoKesra Critical Alert",
                              "VexoKesra Hardware Alert"))
        << notification->summary << " for " << notification->body;
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(AlertNotificationSession, InTurkishTheNotificationIsTurkish) {
    writeAlertingSettings();
    writeLanguage("tr");
    auto app = session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log");
    const auto notification = waitForNotification();
    ASSERT_TRUE(notification) << log();
    std::smatch load;
    ASSERT_TRUE(std::regex_match(notification->body, load, std::regex(R"(CPU yükü %(\d+) seviyesinde \(eşik %0\))")))
        << notification->body;
    EXPECT_TRUE(titleFitsLoad(notification->summary, std::stoi(load[1]), "VexoKesra Kritik Uyarı",
                              "VexoKesra Donanım Uyarısı"))
        << notification->summary << " for " << notification->body;
    EXPECT_EQ(app.terminate(), 0) << log();
}

/// The same desktop without its own notification server: the test starts dunst itself, so it can stop it.
class StalledNotificationSession : public AlertNotificationSession {
protected:
    StalledNotificationSession() : AlertNotificationSession(DesktopSession::Options{.notifications = false}) {}

    bool ownsNotificationName() const {
        return session_
                   .run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                         "string:org.freedesktop.Notifications"})
                   .output.find("boolean true") != std::string::npos;
    }

    /// The lines of the "alerts" category in the runtime log: one for each sample that raised alerts.
    std::size_t alertsLogged() const {
        std::ifstream in(session_.dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"category\":\"alerts\"") != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(StalledNotificationSession, AStoppedNotificationServerDoesNotHoldTheQuit) {
    auto dunst = session_.start({"dunst"}, session_.root() / "dunst.log");
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return ownsNotificationName(); }, 15s)) << "dunst did not start";
    // Stopped, not gone: it keeps the name, every call to it waits for an answer that never comes.
    dunst.signal(SIGSTOP);
    struct Resume {
        DesktopSession::Process& process;
        ~Resume() { process.signal(SIGCONT); }
    } resume{dunst};

    writeAlertingSettings(true);
    auto app = session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log");
    // Two samples raised alerts (two each): the later ones queue up behind the first call. A quit
    // held by the stopped server for as long as the bus lets a call wait (25 s) would take far
    // longer than the bound below; the program's own time-out of a call (2 s) cannot tell the quit
    // that waits for its requests from the one that drops them, so that is shown with the time-out
    // set long (FreedesktopNotificationServer's tests).
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return alertsLogged() >= 2; }, 60s)) << log();

    const auto asked = std::chrono::steady_clock::now();
    app.signal(SIGTERM);
    const auto status = app.wait(60s);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    RecordProperty("quitMilliseconds", static_cast<int>(took.count()));
    ASSERT_TRUE(status) << "still running after 60 s\n" << log();
    EXPECT_EQ(*status, 0) << log();
    EXPECT_LT(took, 10s) << log();
}

}  // namespace
}  // namespace vexo
