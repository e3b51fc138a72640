// The real `vexokesra` on a private desktop with two monitors on one X screen: Xvfb's 3200 x 1080
// screen split into RandR monitors A (1920 x 1080 at 0,0) and B (1280 x 1024 at 1920,0), openbox,
// polybar along A's top (24 pixels) and tint2 along B's bottom (30 pixels). openbox's one work
// area for the whole screen takes both panels from both monitors; the application takes each
// monitor's own: the HUD stands below polybar on A and above tint2 on B from its first start, and
// moves when a panel goes or comes back; the Studio opens within its monitor's free part.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::readFile;

constexpr const char* kHUDTitle = "VexoKesra HUD";
constexpr const char* kStudioTitle = "VexoKesra — by Morvane";

/// polybar on monitor A, without a tray of its own.
constexpr const char* kPolybarConfig = R"([bar/top]
monitor = A
width = 100%
height = 24
background = #e8e8e8
foreground = #202020
font-0 = DejaVu Sans:size=10
modules-left = title

[module/title]
type = custom/text
content = polybar
)";

/// tint2 on the second monitor (B), its task bar only.
constexpr const char* kTint2Config = R"(panel_items = T
panel_monitor = 2
panel_position = bottom center horizontal
panel_size = 100% 30
strut_policy = follow_size
panel_layer = top
wm_menu = 0
)";

/// A rectangle of the X screen, edges exclusive at the right and bottom.
struct Area {
    int left, top, right, bottom;
    bool contains(const DesktopSession::Geometry& g) const {
        return g.x >= left && g.y >= top && g.x + g.width <= right && g.y + g.height <= bottom;
    }
};

/// Two monitors side by side on one X screen, polybar along A's top and tint2 along B's bottom.
struct Layout {
    std::string screen;
    std::vector<DesktopSession::Options::Monitor> monitors;
    /// openbox's one work area with both panels ("x, y, width, height"): below polybar's 24
    /// pixels, above tint2's strut.
    std::string workArea;
    /// Each monitor's usable part.
    Area usableA, usableB;
};

/// A 1920 x 1080, B 1280 x 1024 beside it: tint2's strut is 30 pixels over B's bottom, 56 below it.
const Layout kWideLayout{"3200x1080x24",
                         {{"A", "1920/508x1080/286+0+0", "screen"}, {"B", "1280/338x1024/270+1920+0", "none"}},
                         "0, 24, 3200, 970",
                         {0, 24, 1920, 1080},
                         {1920, 0, 3200, 994}};

class MonitorWorkAreaSession : public ::testing::Test {
protected:
    explicit MonitorWorkAreaSession(Layout layout = kWideLayout)
        : layout_(std::move(layout)),
          session_({.windowManager = true,
                    .tray = false,
                    .notifications = false,
                    .screen = layout_.screen,
                    .monitors = layout_.monitors,
                    .configFiles = {{"polybar/config.ini", kPolybarConfig}, {"tint2/tint2rc", kTint2Config}}}) {}

    void SetUp() override {
        for (const char* tool : {"polybar", "tint2"}) {
            if (testing::findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
        }
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
        const std::string monitors = session_.run({"xrandr", "--listmonitors"}).output;
        ASSERT_NE(monitors.find("Monitors: 2"), std::string::npos) << monitors;
        startPolybar();
        startTint2();
        ASSERT_TRUE(waitForWorkArea(layout_.workArea)) << panelLogs();
    }

    void startPolybar() { polybar_ = session_.start({"polybar", "top"}, session_.root() / "polybar.log"); }
    void startTint2() { tint2_ = session_.start({"tint2"}, session_.root() / "tint2.log"); }

    /// Waits until openbox's _NET_WORKAREA for the first desktop reads `area` ("x, y, width, height").
    bool waitForWorkArea(const std::string& area) const {
        return DesktopSession::waitUntil(
            [&] { return session_.properties("", {"_NET_WORKAREA"}).find("= " + area + ",") != std::string::npos; },
            30s);
    }

    void writeSettings(const nlohmann::json& hud, bool startMinimized = true) const {
        const auto file = session_.dataHome() / "VexoKesra" / "config.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << nlohmann::json{{"hud", hud}, {"startMinimized", startMinimized}}.dump(2);
    }

    DesktopSession::Process startApp() { return session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log"); }

    std::string log() const { return readFile(session_.root() / "vexokesra.log") + panelLogs(); }
    std::string panelLogs() const {
        return "\n--- polybar:\n" + readFile(session_.root() / "polybar.log") + "\n--- tint2:\n" +
               readFile(session_.root() / "tint2.log");
    }

    /// The HUD panels that show now, left to right.
    std::vector<DesktopSession::Geometry> shownHUDs() const {
        std::vector<DesktopSession::Geometry> shown;
        for (const auto& id : session_.windowsNamed(kHUDTitle)) {
            if (session_.mapState(id) != "IsViewable") continue;
            if (const auto geometry = session_.geometry(id)) shown.push_back(*geometry);
        }
        std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        return shown;
    }

    static std::string describe(const std::vector<DesktopSession::Geometry>& huds) {
        std::string text;
        for (const auto& g : huds) {
            text += " [" + std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
                    std::to_string(g.height) + "]";
        }
        return text.empty() ? " none" : text;
    }

    Layout layout_;
    DesktopSession session_;
    DesktopSession::Process polybar_;
    DesktopSession::Process tint2_;
};

/// What a HUD panel's edges must be: its top (or bottom, exclusive) and right (exclusive) or left
/// edge on the X screen; -1 where not checked.
struct Edges {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool match(const DesktopSession::Geometry& g) const {
        return (top < 0 || g.y == top) && (bottom < 0 || g.y + g.height == bottom) && (left < 0 || g.x == left) &&
               (right < 0 || g.x + g.width == right);
    }
};

bool allMatch(const std::vector<DesktopSession::Geometry>& huds, const std::vector<Edges>& edges) {
    if (huds.size() != edges.size()) return false;
    for (std::size_t index = 0; index < huds.size(); ++index) {
        if (!edges[index].match(huds[index])) return false;
    }
    return true;
}

/// The HUD's margins are 16 points from the sides and 14 from the top or bottom of its monitor's
/// usable area: on A below polybar (24 + 14), on B from its top (14) and above tint2 (994 - 14).
TEST_F(MonitorWorkAreaSession, TheHUDStandsWithinItsMonitorsUsableAreaFromTheFirstStart) {
    struct Case {
        const char* what;
        nlohmann::json hud;
        /// Left to right: A's panel, then B's.
        std::vector<Edges> edges;
    };
    const std::vector<Case> cases{
        {"top left on A",
         {{"isEnabled", true}, {"anchor", "topLeft"}, {"preferredScreenName", "A"}},
         {{.top = 38, .left = 16}}},
        {"top right on every monitor",
         {{"isEnabled", true}, {"anchor", "topRight"}, {"showOnAllDisplays", true}},
         {{.top = 38, .right = 1904}, {.top = 14, .right = 3184}}},
        {"bottom right on every monitor",
         {{"isEnabled", true}, {"anchor", "bottomRight"}, {"showOnAllDisplays", true}},
         {{.bottom = 1066, .right = 1904}, {.bottom = 980, .right = 3184}}},
        {"bottom right on B",
         {{"isEnabled", true}, {"anchor", "bottomRight"}, {"preferredScreenName", "B"}},
         {{.bottom = 980, .right = 3184}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.hud);
        auto app = startApp();
        // The first places seen: the top or bottom edge already where it belongs.
        std::vector<DesktopSession::Geometry> first;
        ASSERT_TRUE(DesktopSession::waitUntil(
            [&] {
                first = shownHUDs();
                return first.size() == c.edges.size();
            },
            60s))
            << describe(first) << log();
        for (std::size_t index = 0; index < first.size(); ++index) {
            Edges vertical = c.edges[index];
            vertical.left = vertical.right = -1;
            EXPECT_TRUE(vertical.match(first[index])) << "first shown at" << describe(first);
        }
        std::vector<DesktopSession::Geometry> settled;
        EXPECT_TRUE(DesktopSession::waitUntil(
            [&] {
                settled = shownHUDs();
                return allMatch(settled, c.edges);
            },
            30s))
            << describe(settled) << log();
        std::cout << c.what << ": first shown at" << describe(first) << ", then at" << describe(settled) << std::endl;
        EXPECT_EQ(app.terminate(), 0) << log();
    }
}

/// A panel that goes moves the HUD on its monitor to the edge it leaves free, the other monitor's
/// HUD stays, and the panel's return moves it back.
TEST_F(MonitorWorkAreaSession, APanelThatGoesOrComesBackMovesTheHUDOnItsMonitor) {
    struct Case {
        const char* what;
        const char* anchor;
        bool tint2;
        std::string workAreaWithout;
        std::vector<Edges> with, without;
    };
    const std::vector<Case> cases{
        {"tint2 on B",
         "bottomRight",
         true,
         "0, 24, 3200, 1056",
         {{.bottom = 1066}, {.bottom = 980}},
         {{.bottom = 1066}, {.bottom = 1010}}},
        {"polybar on A", "topRight", false, "0, 0, 3200, 994", {{.top = 38}, {.top = 14}}, {{.top = 14}, {.top = 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings({{"isEnabled", true}, {"anchor", c.anchor}, {"showOnAllDisplays", true}});
        auto app = startApp();
        std::vector<DesktopSession::Geometry> huds;
        const auto reaches = [&](const std::vector<Edges>& edges) {
            return DesktopSession::waitUntil(
                [&] {
                    huds = shownHUDs();
                    return allMatch(huds, edges);
                },
                30s);
        };
        ASSERT_TRUE(reaches(c.with)) << describe(huds) << log();
        DesktopSession::Process& panel = c.tint2 ? tint2_ : polybar_;
        panel.terminate();
        ASSERT_TRUE(waitForWorkArea(c.workAreaWithout)) << panelLogs();
        EXPECT_TRUE(reaches(c.without)) << "without the panel:" << describe(huds) << log();
        std::cout << c.what << " gone: the HUDs at" << describe(huds) << std::endl;
        if (c.tint2) {
            startTint2();
        } else {
            startPolybar();
        }
        ASSERT_TRUE(waitForWorkArea(layout_.workArea)) << panelLogs();
        EXPECT_TRUE(reaches(c.with)) << "with the panel back:" << describe(huds) << log();
        EXPECT_EQ(app.terminate(), 0) << log();
    }
}

/// A monitor lower than the Studio and a title bar once polybar is left out (A 1600 x 800 beside
/// B 1280 x 1024): Qt's available geometry would give it all 800 pixels, and openbox, which
/// places the window below the bar, would leave its foot below the monitor.
class SmallMonitorWorkAreaSession : public MonitorWorkAreaSession {
protected:
    SmallMonitorWorkAreaSession()
        : MonitorWorkAreaSession({"2880x1024x24",
                                  {{"A", "1600/423x800/211+0+0", "screen"}, {"B", "1280/338x1024/270+1600+0", "none"}},
                                  "0, 24, 2880, 970",
                                  {0, 24, 1600, 800},
                                  {1600, 0, 2880, 994}}) {}
};

/// The Studio's first showing, frame and all, lies within the free part of the monitor it opens on.
TEST_F(SmallMonitorWorkAreaSession, TheStudioOpensWithinItsMonitorsUsableArea) {
    writeSettings({{"isEnabled", false}}, false);
    auto app = startApp();
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    const auto frame = DesktopSession::waitUntilSteady([&] { return session_.frameGeometry(*window); },
                                                       [](const auto& shown) { return shown.has_value(); }, 30s);
    ASSERT_TRUE(frame && *frame) << session_.run({"xwininfo", "-stats", "-wm", "-id", *window}).output;
    const auto& outer = **frame;
    std::cout << "The Studio's frame at its first showing: " << outer.width << " x " << outer.height << " at "
              << outer.x << ", " << outer.y << std::endl;
    const bool onA = outer.x + outer.width / 2 < layout_.usableA.right;
    EXPECT_TRUE((onA ? layout_.usableA : layout_.usableB).contains(outer)) << (onA ? "on A" : "on B");
    EXPECT_EQ(app.terminate(), 0) << log();
}

}  // namespace
}  // namespace vexo
