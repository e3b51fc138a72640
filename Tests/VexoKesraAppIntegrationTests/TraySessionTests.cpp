// The real `vexokesra`'s tray item in an XEmbed tray (trayer) on a private desktop: embedded,
// a click opens the 420 × 590 popover and a second closes it, a right click brings the quick menu
// (also while the popover is open), and a desktop without a tray runs on and says so once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/DesktopSession.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One of the application's windows that can be seen now.
struct ShownWindow {
    std::string id;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

class TraySession : public ::testing::Test {
protected:
    explicit TraySession(DesktopSession::Options options = {}) : session_(std::move(options)) {}

    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    DesktopSession::Process startApp() { return session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log"); }
    std::string output() const { return readText(session_.root() / "vexokesra.log"); }
    std::string runtimeLog() const {
        return readText(session_.dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
    }

    std::vector<ShownWindow> shownWindows() const {
        std::vector<ShownWindow> windows;
        std::istringstream ids(session_.run({"xdotool", "search", "--onlyvisible", "--class", "vexokesra"}).output);
        for (std::string id; std::getline(ids, id);) {
            if (id.empty()) continue;
            ShownWindow window{id};
            try {
                window.width = std::stoi(session_.infoField(id, "Width:"));
                window.height = std::stoi(session_.infoField(id, "Height:"));
                window.x = std::stoi(session_.infoField(id, "Absolute upper-left X:"));
                window.y = std::stoi(session_.infoField(id, "Absolute upper-left Y:"));
            } catch (const std::exception&) {
                continue;  // gone meanwhile
            }
            windows.push_back(window);
        }
        return windows;
    }

    /// The tray item: the application's window that trayer's panel holds.
    std::optional<ShownWindow> waitForTrayItem() const {
        std::optional<ShownWindow> item;
        DesktopSession::waitUntil(
            [&] {
                const auto panels = session_.run({"xdotool", "search", "--name", "^panel$"}).output;
                std::istringstream ids(panels);
                std::string panel;
                if (!std::getline(ids, panel) || panel.empty()) return false;
                const std::string tree = session_.run({"xwininfo", "-tree", "-id", panel}).output;
                for (const auto& window : shownWindows()) {
                    char hex[32];
                    std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(window.id));
                    if (tree.find(std::string(hex) + " ") != std::string::npos) {
                        item = window;
                        return true;
                    }
                }
                return false;
            },
            20s);
        return item;
    }

    /// Waits until a shown window of that size exists (or, with `shown` false, none does).
    bool waitForWindowOfSize(int width, int height, bool shown = true) const {
        return DesktopSession::waitUntil(
            [&] {
                bool found = false;
                for (const auto& window : shownWindows()) found = found || (window.width == width && window.height == height);
                return found == shown;
            },
            10s);
    }

    /// The quick menu: a shown window that is neither the item nor the popover.
    std::optional<ShownWindow> waitForQuickMenu(const ShownWindow& item) const {
        std::optional<ShownWindow> menu;
        DesktopSession::waitUntil(
            [&] {
                for (const auto& window : shownWindows()) {
                    // Neither the item, nor the popover, nor the Studio window.
                    if (window.id == item.id || (window.width == 420 && window.height == 590)) continue;
                    if (window.width > 150 && window.height > 150 && window.width < 600 && window.height < 600) {
                        menu = window;
                        return true;
                    }
                }
                return false;
            },
            10s);
        return menu;
    }

    /// Clicks `button` at the middle of the window, after a small move (xdotool waits for the
    /// pointer to move, and it must not stand there already).
    void click(const ShownWindow& window, const char* button) {
        nudge_ = 1 - nudge_;
        session_.run({"xdotool", "mousemove", "--sync", std::to_string(window.x + window.width / 2 + nudge_),
                      std::to_string(window.y + window.height / 2 + nudge_), "click", button});
    }

    DesktopSession session_;
    int nudge_ = 0;
};

TEST_F(TraySession, TheItemSitsInTheTrayAndAClickOpensAndClosesThePopover) {
    auto app = startApp();
    const auto item = waitForTrayItem();
    ASSERT_TRUE(item) << output();
    // The tray gives it a square slot of its height.
    EXPECT_EQ(item->height, 22);

    click(*item, "1");
    ASSERT_TRUE(waitForWindowOfSize(420, 590)) << output();
    for (const auto& window : shownWindows()) {
        if (window.width != 420) continue;
        // Under the item, inside the 1600-wide screen.
        EXPECT_GE(window.y, item->y + item->height);
        EXPECT_LE(window.x + window.width, 1600);
    }
    click(*item, "1");
    EXPECT_TRUE(waitForWindowOfSize(420, 590, false)) << output();
    EXPECT_EQ(app.terminate(), 0) << output();
}

TEST_F(TraySession, ARightClickShowsTheQuickMenuAlsoWhileThePopoverIsOpen) {
    auto app = startApp();
    const auto item = waitForTrayItem();
    ASSERT_TRUE(item) << output();

    click(*item, "3");
    const auto menu = waitForQuickMenu(*item);
    ASSERT_TRUE(menu) << output();
    session_.run({"xdotool", "key", "Escape"});
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(menu->id) != "IsViewable"; }, 10s));

    click(*item, "1");
    ASSERT_TRUE(waitForWindowOfSize(420, 590)) << output();
    click(*item, "3");
    EXPECT_TRUE(waitForWindowOfSize(420, 590, false)) << output();
    EXPECT_TRUE(waitForQuickMenu(*item)) << output();
    EXPECT_EQ(app.terminate(), 0) << output();
}

class TraylessSession : public TraySession {
protected:
    TraylessSession() : TraySession(DesktopSession::Options{.tray = false}) {}
};

TEST_F(TraylessSession, WithoutATrayTheApplicationRunsOnAndSaysSoOnce) {
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow("VexoKesra — by Morvane")) << output();
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return runtimeLog().find("No system tray") != std::string::npos; }, 10s))
        << runtimeLog();
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(app.isRunning());
    // No item stands anywhere on its own: besides the floating HUD (on by default), the Studio
    // window is all that shows.
    auto windows = shownWindows();
    std::erase_if(windows, [&](const ShownWindow& window) {
        return session_.run({"xdotool", "getwindowname", window.id}).output.starts_with("VexoKesra HUD");
    });
    ASSERT_EQ(windows.size(), 1u) << output();
    EXPECT_EQ(windows[0].width, 1240);
    const std::string log = runtimeLog();
    EXPECT_EQ(log.find("No system tray"), log.rfind("No system tray")) << log;
    EXPECT_EQ(app.terminate(), 0) << output();
}

}  // namespace
}  // namespace vexo
