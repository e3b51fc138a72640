// The real `vexokesra` on a private desktop (Xvfb, openbox, trayer, dunst, its own session bus).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;

constexpr const char* kStudioTitle = "VexoKesra — by Morvane";

std::filesystem::path configFile(const DesktopSession& session) { return session.dataHome() / "VexoKesra" / "config.json"; }

/// The settings document as it stands, when it parses.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> readConfig(const DesktopSession& session) {
    if (!std::filesystem::exists(configFile(session))) return std::nullopt;
    try {
        return nlohmann::json::parse(readText(configFile(session)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void writeConfig(const DesktopSession& session, const nlohmann::json& document) {
    std::filesystem::create_directories(configFile(session).parent_path());
    std::ofstream(configFile(session)) << document.dump(2);
}

std::optional<bool> hudEnabled(const DesktopSession& session) {
    const auto config = readConfig(session);
    if (!config || !config->contains("hud") || !(*config)["hud"].contains("isEnabled")) return std::nullopt;
    return (*config)["hud"]["isEnabled"].get<bool>();
}

class ApplicationSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    DesktopSession::Process startApp() { return session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log"); }

    std::string log() const { return readText(session_.root() / "vexokesra.log"); }

    DesktopSession session_;
};

TEST_F(ApplicationSession, StudioWindowMapsAtItsDefaultSizeWithItsMinimum) {
    auto app = startApp();
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    EXPECT_EQ(session_.infoField(*window, "Width:"), "1240");
    EXPECT_EQ(session_.infoField(*window, "Height:"), "790");
    const std::string hints = session_.properties(*window, {"WM_NORMAL_HINTS", "WM_CLASS"});
    EXPECT_NE(hints.find("program specified minimum size: 880 by 620"), std::string::npos) << hints;
    EXPECT_NE(hints.find("\"vexokesra\", \"VexoKesra\""), std::string::npos) << hints;
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, ControlAltHFlipsTheHUDSettingInTheSettingsFile) {
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    EXPECT_FALSE(hudEnabled(session_).has_value());  // defaults: nothing written yet

    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hudEnabled(session_) == false; }, 10s)) << log();
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hudEnabled(session_) == true; }, 10s)) << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, ASecondStartHandsItsReopenToTheRunningInstanceAndEndsWithZero) {
    auto app = startApp();
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    // Minimised, the Studio comes back when the application is started again.
    ASSERT_EQ(session_.run({"xdotool", "windowminimize", "--sync", *window}).status, 0);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*window) != "IsViewable"; }, 10s));

    const auto second = session_.run({VEXO_APP_PATH}, 20s);
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*window) == "IsViewable"; }, 10s));
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(session_.windowsNamed(kStudioTitle).size(), 1u);
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, AKilledInstanceLeavesNothingThatBlocksTheNextStart) {
    {
        auto killed = startApp();
        ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
        killed.signal(SIGKILL);
        ASSERT_TRUE(killed.wait(10s));
    }
    EXPECT_TRUE(std::filesystem::exists(session_.runtimeDirectory() / "vexokesra" / "instance.sock"));
    auto next = startApp();
    EXPECT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    EXPECT_EQ(next.terminate(), 0) << log();
}

TEST_F(ApplicationSession, SIGTERMRunsTheQuitSequenceEndsWithZeroAndLeavesReadableSettings) {
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    // A change made just before the signal is saved by the quit sequence.
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(15s), 0) << log();
    const auto config = readConfig(session_);
    ASSERT_TRUE(config) << "config.json does not parse";
    EXPECT_EQ(hudEnabled(session_), false);
    EXPECT_FALSE(std::filesystem::exists(session_.dataHome() / "Morvane" / "SuiteTelemetry" / "vexokesra-live.json"));
}

TEST_F(ApplicationSession, HideDockIconKeepsTheStudioOffTheTaskBar) {
    writeConfig(session_, {{"hideDockIcon", true}});
    auto app = startApp();
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            return session_.properties(*window, {"_NET_WM_STATE"}).find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
        },
        5s))
        << session_.properties(*window, {"_NET_WM_STATE"});
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, StartMinimizedKeepsTheStudioHidden) {
    writeConfig(session_, {{"startMinimized", true}});
    auto app = startApp();
    // The application runs, and its Studio window never comes up.
    EXPECT_FALSE(session_.waitForWindow(kStudioTitle, 4s)) << log();
    EXPECT_TRUE(app.isRunning());
    // A second start opens it.
    EXPECT_EQ(session_.run({VEXO_APP_PATH}, 20s).status, 0);
    EXPECT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

}  // namespace
}  // namespace vexo
