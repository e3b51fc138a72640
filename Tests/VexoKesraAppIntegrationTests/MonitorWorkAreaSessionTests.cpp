// The real `vexokesra` on a private desktop with two monitors on one X screen: Xvfb's 3200 x 1080
// screen split into RandR monitors A (1920 x 1080 at 0,0) and B (1280 x 1024 at 1920,0), openbox,
// polybar along A's top (24 pixels) and tint2 along B's bottom (30 pixels). openbox's one work
// area for the whole screen takes both panels from both monitors; the application takes each
// monitor's own: the HUD stands below polybar on A and above tint2 on B from its first start, and
// moves when a panel goes or comes back; the Studio opens within its monitor's free part, on the
// monitor under the pointer too where the window manager puts new windows there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <xcb/xcb.h>
#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"
#include "Support/XcbAtoms.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::kHUDTitle;
using testing::kStudioTitle;
using testing::readFile;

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

/// openbox placing a new window under the pointer, within the pointer's monitor: the monitor
/// mutter and KWin put a new window on (the active one, by default the one under the pointer).
constexpr const char* kUnderPointerOpenbox = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement>
    <policy>UnderMouse</policy>
    <center>yes</center>
    <monitor>Mouse</monitor>
    <primaryMonitor>Mouse</primaryMonitor>
  </placement>
</openbox_config>
)";

/// A rectangle of the X screen, edges exclusive at the right and bottom.
struct Area {
    int left, top, right, bottom;
    bool contains(const DesktopSession::Geometry& g) const {
        return g.x >= left && g.y >= top && g.x + g.width <= right && g.y + g.height <= bottom;
    }
};

std::string frameText(const DesktopSession::Geometry& g) {
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at " + std::to_string(g.x) + ", " +
           std::to_string(g.y);
}

/// Where each window the window manager frames is as its frame maps, heard from before the
/// application starts: the frames are the root window's children, and the place and size a frame
/// has as it maps is the first the user sees of its window. (An xwininfo read after the window
/// shows may come after the application has moved or resized it.)
class MappedFrames {
public:
    explicit MappedFrames(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr), &xcb_disconnect) {
        if (xcb_connection_has_error(connection_.get()) != 0) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const Error error(xcb_request_check(connection_.get(), xcb_change_window_attributes_checked(
                                                                   connection_.get(), root_, XCB_CW_EVENT_MASK, &mask)),
                          &std::free);
        listening_ = !error;
    }

    /// The frame around `client` (decimal id) as it was mapped, border and all; none when that
    /// was not heard.
    std::optional<DesktopSession::Geometry> firstMapped(const std::string& client) {
        if (!listening_) return std::nullopt;
        hear();
        // The frame: the client's ancestor that is a child of the root window.
        xcb_window_t frame = static_cast<xcb_window_t>(std::stoul(client));
        while (true) {
            const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), frame), nullptr), &std::free);
            if (!tree) return std::nullopt;
            if (tree->parent == root_) break;
            frame = tree->parent;
        }
        const auto found = mapped_.find(frame);
        if (found == mapped_.end()) return std::nullopt;
        return found->second;
    }

private:
    using Error = std::unique_ptr<xcb_generic_error_t, decltype(&std::free)>;

    static DesktopSession::Geometry outer(int x, int y, int width, int height, int border) {
        return {x, y, width + 2 * border, height + 2 * border};
    }

    void hear() {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_.get())) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
            switch (event->response_type & 0x7f) {
                case XCB_CREATE_NOTIFY: {
                    const auto* made = reinterpret_cast<const xcb_create_notify_event_t*>(raw);
                    if (made->parent == root_) {
                        places_[made->window] = outer(made->x, made->y, made->width, made->height, made->border_width);
                    }
                    break;
                }
                case XCB_CONFIGURE_NOTIFY: {
                    const auto* moved = reinterpret_cast<const xcb_configure_notify_event_t*>(raw);
                    if (moved->event == root_) {
                        places_[moved->window] =
                            outer(moved->x, moved->y, moved->width, moved->height, moved->border_width);
                    }
                    break;
                }
                case XCB_MAP_NOTIFY: {
                    const auto* shown = reinterpret_cast<const xcb_map_notify_event_t*>(raw);
                    const auto place = places_.find(shown->window);
                    if (shown->event == root_ && place != places_.end())
                        mapped_.try_emplace(shown->window, place->second);
                    break;
                }
                default:
                    break;
            }
        }
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    bool listening_ = false;
    std::map<xcb_window_t, DesktopSession::Geometry> places_, mapped_;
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
    explicit MonitorWorkAreaSession(Layout layout = kWideLayout,
                                    std::vector<std::pair<std::string, std::string>> moreConfigFiles = {})
        : layout_(std::move(layout)), session_(options(layout_, std::move(moreConfigFiles))) {}

    static DesktopSession::Options options(const Layout& layout,
                                           std::vector<std::pair<std::string, std::string>> moreConfigFiles) {
        std::vector<std::pair<std::string, std::string>> files{{"polybar/config.ini", kPolybarConfig},
                                                               {"tint2/tint2rc", kTint2Config}};
        files.insert(files.end(), moreConfigFiles.begin(), moreConfigFiles.end());
        return {.windowManager = true,
                .tray = false,
                .notifications = false,
                .screen = layout.screen,
                .monitors = layout.monitors,
                .configFiles = std::move(files)};
    }

    void SetUp() override {
        for (const char* tool : {"polybar", "tint2"}) {
            if (testing::findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
        }
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
        const std::string monitors = session_.run({"xrandr", "--listmonitors"}).output;
        ASSERT_NE(monitors.find("Monitors: " + std::to_string(layout_.monitors.size())), std::string::npos) << monitors;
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

    /// Starts the application with the pointer at `pointer` (where the screen put it when none)
    /// and waits for the Studio: its frame (window manager's and all) as `studioFrames` reads it.
    struct StudioFrames {
        DesktopSession::Geometry first, settled;
    };
    std::optional<StudioFrames> openStudio(DesktopSession::Process& app,
                                           std::optional<std::pair<int, int>> pointer = std::nullopt) {
        if (pointer) {
            const auto moved = session_.run(
                {"xdotool", "mousemove", "--sync", std::to_string(pointer->first), std::to_string(pointer->second)});
            if (moved.status != 0) {
                ADD_FAILURE() << "xdotool did not move the pointer";
                return std::nullopt;
            }
        }
        writeSettings({{"isEnabled", false}}, false);
        MappedFrames frames(session_.display());
        app = startApp();
        return studioFrames(frames);
    }

    /// The Studio's frame as it was mapped (`frames` heard it), and once it rests; none, with the
    /// reason recorded as a failure, when it does not show.
    std::optional<StudioFrames> studioFrames(MappedFrames& frames) const {
        const auto window = session_.waitForWindow(kStudioTitle);
        if (!window) {
            ADD_FAILURE() << "no Studio" << log();
            return std::nullopt;
        }
        std::optional<DesktopSession::Geometry> first;
        DesktopSession::waitUntil(
            [&] {
                first = frames.firstMapped(*window);
                return first.has_value();
            },
            30s);
        const auto settled = DesktopSession::waitUntilSteady([&] { return session_.frameGeometry(*window); },
                                                             [](const auto& shown) { return shown.has_value(); }, 30s);
        if (!first || !settled || !*settled) {
            ADD_FAILURE() << "no frame: " << session_.run({"xwininfo", "-stats", "-wm", "-id", *window}).output;
            return std::nullopt;
        }
        return StudioFrames{*first, **settled};
    }

    /// Asks `window` (decimal id) to close, as its title bar's close button does.
    void closeByWindowManager(const std::string& window) const {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
            xcb_connect(session_.display().c_str(), nullptr), &xcb_disconnect);
        ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(std::stoul(window));
        message.type = test::internAtom(connection.get(), "WM_PROTOCOLS");
        message.data.data32[0] = test::internAtom(connection.get(), "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Checked, so that the server has taken it before the connection closes.
        const auto sent = xcb_send_event_checked(connection.get(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                 reinterpret_cast<const char*>(&message));
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection.get(), sent),
                                                                         &std::free);
        EXPECT_FALSE(error) << "the close request failed";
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

/// The Studio's first showing, frame and all, lies within the free part of the monitor it opens on:
/// openbox's choice here, its first monitor wherever the pointer is. With the pointer on B the
/// window is made for B, and fitted to A once openbox has put it there.
TEST_F(SmallMonitorWorkAreaSession, TheStudioOpensWithinItsMonitorsUsableArea) {
    struct Case {
        const char* what;
        std::optional<std::pair<int, int>> pointer;
    };
    const std::vector<Case> cases{
        {"the pointer where the screen put it", std::nullopt},
        {"the pointer on B", std::pair{2240, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopSession::Process app;
        const auto frames = openStudio(app, c.pointer);
        if (!frames) continue;
        const auto& outer = frames->settled;
        std::cout << c.what << ": the Studio's frame mapped " << frameText(frames->first) << ", at rest "
                  << frameText(outer) << std::endl;
        const bool onA = outer.x + outer.width / 2 < layout_.usableA.right;
        EXPECT_TRUE((onA ? layout_.usableA : layout_.usableB).contains(outer)) << (onA ? "on A" : "on B");
        EXPECT_EQ(app.terminate(), 0) << log();
    }
}

/// Monitors where the Studio's default size does not fit B, the smaller monitor, which the pointer
/// is on: A 1920 x 1080, B 1024 x 768 to its right with tint2 along its bottom, and C beside B.
struct PointerLayout {
    const char* name;
    Layout layout;
    std::pair<int, int> pointer;
};

/// A 1920 x 1080 and B 1024 x 768: tint2's strut is 30 pixels over B's bottom, 342 below it.
const PointerLayout kTwoMonitors{"TwoMonitors",
                                 {"2944x1080x24",
                                  {{"A", "1920/508x1080/286+0+0", "screen"}, {"B", "1024/271x768/203+1920+0", "none"}},
                                  "0, 24, 2944, 714",
                                  {0, 24, 1920, 1080},
                                  {1920, 0, 2944, 738}},
                                 {2432, 384}};
/// The same with C 1280 x 1024 to B's right, the pointer near B's right edge.
const PointerLayout kThreeMonitors{"ThreeMonitors",
                                   {"4224x1080x24",
                                    {{"A", "1920/508x1080/286+0+0", "screen"},
                                     {"B", "1024/271x768/203+1920+0", "none"},
                                     {"C", "1280/338x1024/270+2944+0", "none"}},
                                    "0, 24, 4224, 714",
                                    {0, 24, 1920, 1080},
                                    {1920, 0, 2944, 738}},
                                   {2900, 700}};

void PrintTo(const PointerLayout& layout, std::ostream* out) {
    *out << layout.name;
}

class StudioUnderPointerSession : public MonitorWorkAreaSession, public ::testing::WithParamInterface<PointerLayout> {
protected:
    StudioUnderPointerSession()
        : MonitorWorkAreaSession(GetParam().layout, {{"openbox/rc.xml", kUnderPointerOpenbox}}) {}
};

/// openbox puts the Studio on the monitor under the pointer, as mutter and KWin do: its frame lies
/// within that monitor's free part, above tint2, from the moment it is mapped.
TEST_P(StudioUnderPointerSession, TheFirstShowingFitsTheMonitorUnderThePointer) {
    DesktopSession::Process app;
    const auto frames = openStudio(app, GetParam().pointer);
    ASSERT_TRUE(frames);
    std::cout << GetParam().name << ": the Studio's frame mapped " << frameText(frames->first) << ", at rest "
              << frameText(frames->settled) << std::endl;
    EXPECT_TRUE(layout_.usableB.contains(frames->first)) << "mapped " << frameText(frames->first);
    EXPECT_TRUE(layout_.usableB.contains(frames->settled)) << "at rest " << frameText(frames->settled);
    EXPECT_EQ(app.terminate(), 0) << log();
}

/// Closed on A, the Studio opens again with the pointer on B, a window made anew that openbox
/// places anew: it lies within the free part of the monitor it shows on from the moment it is mapped.
TEST_P(StudioUnderPointerSession, ALaterShowingLiesWithinTheMonitorItShowsOn) {
    DesktopSession::Process app;
    const auto frames = openStudio(app, std::pair{960, 540});
    ASSERT_TRUE(frames);
    ASSERT_TRUE(layout_.usableA.contains(frames->settled)) << frameText(frames->settled);
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window);
    closeByWindowManager(*window);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*window) != "IsViewable"; }, 30s)) << log();
    const auto [x, y] = GetParam().pointer;
    ASSERT_EQ(session_.run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}).status, 0);
    // A second start opens it again.
    MappedFrames reopened(session_.display());
    EXPECT_EQ(session_.run({VEXO_APP_PATH}, 20s).status, 0);
    const auto again = studioFrames(reopened);
    ASSERT_TRUE(again);
    std::cout << GetParam().name << ": opened again on B, mapped " << frameText(again->first) << ", at rest "
              << frameText(again->settled) << std::endl;
    for (const auto& outer : {again->first, again->settled}) {
        EXPECT_TRUE(layout_.usableA.contains(outer) || layout_.usableB.contains(outer)) << frameText(outer);
    }
    EXPECT_EQ(app.terminate(), 0) << log();
}

INSTANTIATE_TEST_SUITE_P(Monitors, StudioUnderPointerSession, ::testing::Values(kTwoMonitors, kThreeMonitors),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace vexo
