// The real `vexokesra` as a user meets it, in one run on a private desktop (Xvfb, openbox,
// trayer, dunst, a session bus of its own) with a fresh home: the Studio window maps, each
// sidebar row clicked opens and draws its page, the tray item embeds and opens the popover, the
// HUD shows, an alert reaches the notification server, the hot keys act, a second start raises
// the first, and SIGTERM ends it with 0 and every file it wrote still readable. The HUD shows in
// every layout, each chosen in the settings of its own start. The finer points of each part have
// their own tests beside this one (Application-, Tray-, HUD- and AlertNotificationSession).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::kHUDTitle;
using testing::kStudioTitle;

/// The sidebar's rows in the Studio window at its first size: the first row's centre and the
/// distance from one row to the next, in window coordinates (menu bar included), and the column
/// the sidebar and the page take.
constexpr int kRowX = 100;
constexpr int kFirstRowY = 103;
constexpr int kRowPitch = 40;
constexpr int kRowCount = 9;
constexpr const char* kSidebarCrop = "224x360+12+82";
constexpr const char* kPageCrop = "960x600+256+90";

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.write(buffer, in.gcount());
    return text.str();
}

struct Geometry {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        for (const char* tool : {"import", "convert", "dunstctl"}) {
            if (session_.run({"sh", "-c", std::string("command -v ") + tool}).status != 0) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    DesktopSession::Process startApp() { return session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log"); }

    /// Settings with nothing but the alerts: the first sample raises the CPU-load alert (every
    /// load is at least 0 %), posted as a notification without a sound.
    void writeAlertingSettings() {
        writeSettings({{"alerts",
                        {{"alertsEnabled", true},
                         {"systemNotificationsEnabled", true},
                         {"soundAlertEnabled", false},
                         {"highCPUUsagePercent", 0}}}});
    }

    void writeSettings(const nlohmann::json& document) {
        const auto file = session_.dataHome() / "VexoKesra" / "config.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << document.dump(2);
    }

    std::string log() const {
        return readText(session_.root() / "vexokesra.log") + "\n" +
               readText(session_.dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
    }

    std::optional<Geometry> geometry(const std::string& id) const {
        const auto read = session_.geometry(id);
        if (!read) return std::nullopt;  // gone meanwhile
        return Geometry{id, read->x, read->y, read->width, read->height};
    }

    std::vector<Geometry> shownWindows() const {
        std::vector<Geometry> windows;
        std::istringstream ids(session_.run({"xdotool", "search", "--onlyvisible", "--class", "vexokesra"}).output);
        for (std::string id; std::getline(ids, id);) {
            if (id.empty()) continue;
            if (const auto window = geometry(id)) windows.push_back(*window);
        }
        return windows;
    }

    /// The tray item: the application's window that trayer's panel holds.
    std::optional<Geometry> waitForTrayItem() const {
        std::optional<Geometry> item;
        DesktopSession::waitUntil(
            [&] {
                std::istringstream panels(session_.run({"xdotool", "search", "--name", "^panel$"}).output);
                std::string panel;
                if (!std::getline(panels, panel) || panel.empty()) return false;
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

    bool popoverShown() const {
        for (const auto& window : shownWindows()) {
            if (window.width == 420 && window.height == 590) return true;
        }
        return false;
    }

    bool anyHUDViewable() const {
        for (const auto& id : session_.windowsNamed(kHUDTitle)) {
            if (session_.mapState(id) == "IsViewable") return true;
        }
        return false;
    }

    std::optional<Geometry> shownHUD() const {
        for (const auto& id : session_.windowsNamed(kHUDTitle)) {
            if (session_.mapState(id) == "IsViewable") return geometry(id);
        }
        return std::nullopt;
    }

    /// ImageMagick's answer about a part of the window's picture (`format`, e.g. "%#").
    std::string measure(const std::string& window, const std::string& crop, const std::string& format,
                        const std::string& name) const {
        const auto file = (session_.root() / (name + ".png")).string();
        if (session_.run({"import", "-window", window, file}, 20s).status != 0) return {};
        return session_.run({"convert", file, "-crop", crop, "+repage", "-format", format, "info:"}, 20s).output;
    }

    /// Whether the notification server has shown a notification of the application.
    bool notified() const {
        const auto history = session_.run({"dunstctl", "history"}).output;
        if (history.find("\"VexoKesra\"") != std::string::npos) return true;
        // Shown and still open: closed into the history, read next time.
        session_.run({"dunstctl", "close-all"});
        return false;
    }

    void click(const std::string& window, int x, int y) {
        nudge_ = 1 - nudge_;
        session_.run({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(x + nudge_),
                      std::to_string(y), "click", "1"});
    }

    DesktopSession session_;
    int nudge_ = 0;
};

TEST_F(Journey, FromAFreshHomeThroughEveryPageTheTrayTheHUDAnAlertTheHotKeysASecondStartAndSIGTERM) {
    writeAlertingSettings();
    auto app = startApp();
    const auto studio = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(studio) << log();
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return anyHUDViewable(); }, 30s)) << "the HUD is on by default";

    // Every sidebar row opens its page: the sidebar shows another row selected each time, and
    // the page draws (its area is not one flat colour). A click has been taken once the sidebar
    // shows a selection none of the rows before showed, the same in two shots in a row.
    std::set<std::string> sidebars;
    for (int row = 0; row < kRowCount; ++row) {
        click(*studio, kRowX, kFirstRowY + row * kRowPitch);
        const std::string page = "page-" + std::to_string(row);
        const auto sidebar = DesktopSession::waitUntilSteady(
            [&] { return measure(*studio, kSidebarCrop, "%#", page); },
            [&](const std::string& shown) { return !shown.empty() && !sidebars.contains(shown); }, 60s);
        ASSERT_TRUE(sidebar) << "row " << row << ": the selected row did not change\n" << log();
        ASSERT_TRUE(app.isRunning()) << "row " << row << "\n" << log();
        sidebars.insert(*sidebar);
        std::string deviation;
        EXPECT_TRUE(DesktopSession::waitUntil(
            [&] {
                deviation = measure(*studio, kPageCrop, "%[fx:standard_deviation]", page);
                return !deviation.empty() && std::stod(deviation) > 0.01;
            },
            60s))
            << "row " << row << " draws nothing (standard deviation " << deviation << ")";
    }
    click(*studio, kRowX, kFirstRowY);  // back on the live overview

    // The tray item sits in the tray; a click opens the popover, Escape closes it.
    const auto item = waitForTrayItem();
    ASSERT_TRUE(item) << log();
    session_.run({"xdotool", "mousemove", "--sync", std::to_string(item->x + item->width / 2),
                  std::to_string(item->y + item->height / 2), "click", "1"});
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return popoverShown(); }, 30s)) << log();
    session_.run({"xdotool", "key", "Escape"});
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !popoverShown(); }, 30s));

    // The alert of the scripted threshold reached dunst.
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return notified(); }, 30s)) << log();

    // The hot keys: Ctrl+Alt+H hides and shows the HUD, Ctrl+Alt+P brings the Studio back.
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !anyHUDViewable(); }, 30s)) << log();
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return anyHUDViewable(); }, 30s)) << log();
    ASSERT_EQ(session_.run({"xdotool", "windowminimize", "--sync", *studio}).status, 0);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*studio) != "IsViewable"; }, 30s));
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+p"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*studio) == "IsViewable"; }, 30s)) << log();

    // A second start hands its reopen to the first and ends.
    ASSERT_EQ(session_.run({"xdotool", "windowminimize", "--sync", *studio}).status, 0);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*studio) != "IsViewable"; }, 30s));
    EXPECT_EQ(session_.run({VEXO_APP_PATH}, 20s).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*studio) == "IsViewable"; }, 30s));
    EXPECT_EQ(session_.windowsNamed(kStudioTitle).size(), 1u);

    // SIGTERM: exit status 0, and every JSON document and JSON-lines file it keeps still reads.
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(30s), 0) << log();
    int documents = 0;
    for (const auto& root : {session_.dataHome(), session_.configHome()}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const auto extension = entry.path().extension();
            const std::string text = readText(entry.path());
            if (extension == ".json") {
                ++documents;
                EXPECT_TRUE(nlohmann::json::accept(text)) << entry.path();
            } else if (extension == ".jsonl") {
                std::istringstream lines(text);
                for (std::string line; std::getline(lines, line);) {
                    if (!line.empty()) {
                        EXPECT_TRUE(nlohmann::json::accept(line)) << entry.path() << ": " << line;
                    }
                }
            }
        }
    }
    EXPECT_GT(documents, 0);
    EXPECT_TRUE(nlohmann::json::accept(readText(session_.dataHome() / "VexoKesra" / "config.json")));
}

TEST_F(Journey, TheHUDShowsInEveryLayout) {
    std::set<std::pair<int, int>> sizes;
    for (const char* layout : {"compactCard", "horizontalPill", "verticalStrip", "proTelemetry", "topBar", "notchIsland"}) {
        writeSettings({{"startMinimized", true}, {"hud", {{"isEnabled", true}, {"layout", layout}}}});
        auto app = startApp();
        std::optional<Geometry> hud;
        EXPECT_TRUE(DesktopSession::waitUntil(
            [&] {
                hud = shownHUD();
                return hud.has_value();
            },
            20s))
            << layout << "\n"
            << log();
        if (hud) {
            EXPECT_GT(hud->width, 60) << layout;
            EXPECT_GT(hud->height, 20) << layout;
            sizes.insert({hud->width, hud->height});
        }
        EXPECT_EQ(app.terminate(), 0) << layout << "\n" << log();
    }
    // Each layout has a shape of its own.
    EXPECT_EQ(sizes.size(), 6u);
}

}  // namespace
}  // namespace vexo
