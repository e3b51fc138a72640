// The real `vexokesra` raising an alert on a private desktop: the notification server (dunst)
// shows it, read back through its history.
#include <gtest/gtest.h>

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
    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    /// Settings under which the first recorded sample raises the CPU-load alert (every load is at
    /// least 0 %), posted as a notification without a sound.
    void writeAlertingSettings() {
        const auto file = session_.dataHome() / "VexoKesra" / "config.json";
        std::filesystem::create_directories(file.parent_path());
        const nlohmann::json document = {{"alerts",
                                          {{"alertsEnabled", true},
                                           {"systemNotificationsEnabled", true},
                                           {"soundAlertEnabled", false},
                                           {"highCPUUsagePercent", 0}}}};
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

}  // namespace
}  // namespace vexo
