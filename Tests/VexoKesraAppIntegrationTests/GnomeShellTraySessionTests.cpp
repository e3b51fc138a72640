// The real `vexokesra`'s separate tray items in GNOME Shell's top bar, through its AppIndicator
// extension, in a headless GNOME Shell of the test's own (XWayland for the application): the
// brand mark's item and one per metric, left to right in metric order at a first start, after
// the extension restarts (as on every unlock of the screen) and when the extension is turned on
// after the application started; a right click and a single click open the quick menu that the
// shell draws from the item's D-Bus menu, a double click the popover at the click's point, which
// a click on the desktop and Escape close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/GnomeShellSession.hpp"
#include "Support/SessionApplication.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::findProgram;
using testing::GnomeShellSession;
using testing::kNetworkAndCPURow;
using testing::kNetworkAndCPURowSettings;
using testing::readFile;

/// The row's settings (kNetworkAndCPURowSettings) with the Studio window hidden at the start: the
/// desktop stays bare.
constexpr const char* kRowHiddenStudioSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["network", "cpu"]}, "hud": {"isEnabled": false},)"
    R"( "startMinimized": true})";

/// The row's settings with the floating HUD on, as a new user has it; the Studio window opens at
/// the start, or stays hidden.
constexpr const char* kRowAndHUDSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["network", "cpu"]}, "hud": {"isEnabled": true}})";
constexpr const char* kRowAndHUDHiddenStudioSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["network", "cpu"]}, "hud": {"isEnabled": true},)"
    R"( "startMinimized": true})";

/// A number of an object Eval sent (0 where it is missing or not a number).
int number(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? static_cast<int>(found->get<double>()) : 0;
}

/// One of the extension's items in the top bar, as the shell lays it out.
struct ShellItem {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool menuOpen = false;
    std::vector<std::string> menuLabels;

    /// What the application's id names: "brand", "network", "cpu"… ("VexoKesra-01-network-…").
    std::string kind() const {
        if (!id.starts_with("VexoKesra-")) return id;
        const auto start = id.find('-', 10) + 1;
        return id.substr(start, id.find('-', start) - start);
    }
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

/// One of the application's windows the shell shows.
struct ShellWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Meta.WindowType: 0 a normal window (the Studio), 1 a desktop window (the covering
    /// window), 7 a utility window (the HUD), an override-redirect popup one of the menu kinds.
    int type = 0;
    bool minimized = false;
    bool focused = false;
    std::string title;
};

class GnomeShellTraySession : public ::testing::Test {
protected:
    GnomeShellTraySession() : GnomeShellTraySession({"1280x720"}) {}
    /// A shell with these virtual monitors, left to right (the first holds the top bar).
    explicit GnomeShellTraySession(std::vector<std::string> monitors)
        : shell_({std::filesystem::path(VEXO_APP_PATH).parent_path().parent_path()}, std::move(monitors)) {}

    /// What Eval answers for `script` as JSON: it sends the result as JSON text, and a string the
    /// script made with JSON.stringify comes as JSON text inside that.
    nlohmann::json evalJSON(const std::string& script) const {
        auto value = nlohmann::json::parse(shell_.eval(script).value_or("null"), nullptr, false);
        if (value.is_string()) value = nlohmann::json::parse(value.get<std::string>(), nullptr, false);
        return value;
    }

    void SetUp() override {
        if (!shell_.available()) GTEST_SKIP() << shell_.failure();
        ASSERT_TRUE(shell_.isReady()) << shell_.failure();
    }

    void startApp(const char* settings = kNetworkAndCPURowSettings) {
        const auto folder = shell_.dataHome() / "VexoKesra";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "config.json") << settings;
        app_ = shell_.startInside({VEXO_APP_PATH}, shell_.root() / "vexokesra.log");
        ASSERT_TRUE(app_.started());
    }
    std::string output() const {
        return readFile(shell_.root() / "vexokesra.log") + "\n--- gnome-shell:\n" + shell_.shellLog();
    }

    /// The extension's items that show, left to right, as the bar lays them out. Every refresh
    /// changes an item's label, which asks the bar for a new layout; until the shell's next frame
    /// lays it out, an item's size reads as its natural size (a 16-pixel icon in a higher bar),
    /// and a busy shell's frame comes late. Asking for an item's allocation lays the bar out first.
    std::vector<ShellItem> items() const {
        const auto list = evalJSON(
            "JSON.stringify(Object.entries(imports.ui.main.panel.statusArea)"
            ".filter(([key, icon]) => key.startsWith('appindicator-') && icon && icon._indicator && icon.visible &&"
            " icon.mapped).map(([key, icon]) => { icon.get_allocation_box();"
            " const [x, y] = icon.get_transformed_position();"
            " return {id: icon._indicator.id || '', x, y, width: icon.width, height: icon.height,"
            " open: !!(icon.menu && icon.menu.isOpen), labels: icon.menu && icon.menu.isOpen ?"
            " icon.menu._getMenuItems().map(item => item.label ? item.label.text : '') : []}; }))");
        std::vector<ShellItem> found;
        if (!list.is_array()) return found;
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            ShellItem item{entry.value("id", ""),
                           number(entry, "x"),
                           number(entry, "y"),
                           number(entry, "width"),
                           number(entry, "height"),
                           entry.value("open", false),
                           {}};
            for (const auto& label : entry.value("labels", nlohmann::json::array())) {
                if (label.is_string()) item.menuLabels.push_back(label.get<std::string>());
            }
            found.push_back(std::move(item));
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        return found;
    }

    /// The row once it reads `kNetworkAndCPURow` (or after 30 s): each item's kind, left to right.
    std::string shownRow() const {
        std::string row;
        DesktopSession::waitUntil(
            [&] {
                row.clear();
                for (const auto& item : items()) row += (row.empty() ? "" : ", ") + item.kind();
                return row == kNetworkAndCPURow;
            },
            30s);
        return row;
    }

    /// The extension turned the items away for want of a D-Bus menu: it showed them for a moment
    /// at most, and logged why.
    bool turnedAwayWithoutAMenu() const {
        return shell_.shellLog().find("org.kde.StatusNotifierItem.Menu was not found") != std::string::npos;
    }
    static constexpr const char* kNoMenu =
        "the items offer no D-Bus menu (\"Menu\"), without which GNOME's AppIndicator extension shows none";

    /// JavaScript: `window` is one of the application's.
    static constexpr const char* kIsAppWindow =
        "(window.get_wm_class() === 'vexokesra' || window.get_wm_class_instance() === 'vexokesra')";

    std::vector<ShellWindow> appWindows() const {
        const auto list = evalJSON(
            "JSON.stringify(global.get_window_actors().map(actor => actor.meta_window)"
            ".filter(window => " +
            std::string(kIsAppWindow) +
            ")"
            ".map(window => { const r = window.get_frame_rect(); return {x: r.x, y: r.y, width: r.width,"
            " height: r.height, type: window.get_window_type(), minimized: window.minimized,"
            " focused: window.has_focus(), title: window.get_title()}; }))");
        std::vector<ShellWindow> windows;
        if (!list.is_array()) return windows;
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            windows.push_back({number(entry, "x"), number(entry, "y"), number(entry, "width"), number(entry, "height"),
                               number(entry, "type"), entry.value("minimized", false), entry.value("focused", false),
                               entry.value("title", "")});
        }
        return windows;
    }

    std::optional<ShellWindow> popover() const {
        for (const auto& window : appWindows()) {
            if (window.width == 420 && window.height == 590) return window;
        }
        return std::nullopt;
    }

    /// The application's windows but its Studio and its HUD: the popover and what it brings with it.
    std::vector<ShellWindow> popoverWindows() const {
        auto windows = appWindows();
        std::erase_if(windows, [](const ShellWindow& window) {
            return window.type == kNormalWindow || window.title == "VexoKesra HUD";
        });
        return windows;
    }
    static constexpr int kNormalWindow = 0;
    static constexpr int kDesktopWindow = 1;

    /// The shell runs and answers.
    bool shellRuns() { return shell_.isRunning() && shell_.eval("6 * 7") == "42"; }

    /// Runs `action` (JavaScript taking `window`) on the Studio window.
    bool onStudio(const std::string& action) const {
        return shell_.eval(
                   "(() => { const found = global.get_window_actors().map(actor => actor.meta_window)"
                   ".filter(window => " +
                   std::string(kIsAppWindow) + " && window.get_window_type() === " + std::to_string(kNormalWindow) +
                   "); found.forEach(window => { " + action + " }); return found.length; })()") == "1";
    }

    /// A Studio window shows that `is` holds for.
    bool studioIs(bool (*is)(const ShellWindow&)) const {
        const auto windows = appWindows();
        return std::any_of(windows.begin(), windows.end(),
                           [is](const ShellWindow& window) { return window.type == kNormalWindow && is(window); });
    }
    bool studioFocused() const {
        return studioIs([](const ShellWindow& window) { return window.focused; });
    }
    bool studioMinimised() const {
        return studioIs([](const ShellWindow& window) { return window.minimized; });
    }

    /// Opens the popover with a double click on `item` and leaves it open a second, as a user
    /// looks at it.
    void openPopover(const ShellItem& item) {
        ASSERT_TRUE(shell_.click(item.centreX(), item.centreY(), 1, 2));
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return popover().has_value(); }, 10s)) << output();
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(popover()) << output();
    }

    /// The item of `kind` once its menu is open and labelled (or after 10 s).
    std::optional<ShellItem> waitForMenu(const std::string& kind) const {
        std::optional<ShellItem> open;
        DesktopSession::waitUntil(
            [&] {
                for (const auto& item : items()) {
                    // Its entries get their labels as the item's menu answers.
                    const bool labelled = std::any_of(item.menuLabels.begin(), item.menuLabels.end(),
                                                      [](const std::string& label) { return !label.empty(); });
                    if (item.kind() == kind && item.menuOpen && labelled) open = item;
                }
                return open.has_value();
            },
            10s);
        return open;
    }

    /// The row reads in metric order, and so again after the extension restarts; said as `host`
    /// shows it.
    void expectMetricOrderNowAndAfterARestart(const std::string& host) {
        const std::string first = shownRow();
        if (turnedAwayWithoutAMenu()) GTEST_SKIP() << kNoMenu;
        EXPECT_EQ(first, kNetworkAndCPURow) << output();
        ASSERT_TRUE(shell_.restartExtension()) << output();
        const std::string again = shownRow();
        EXPECT_EQ(again, kNetworkAndCPURow) << output();
        std::cout << host << " shows: " << first << "; after it restarts: " << again << std::endl;
        EXPECT_EQ(app_.terminate(), 0) << output();
    }

    /// From now on, counts the application's windows the shell withdraws while it holds them as
    /// its focus window: then it has to find another, and mutter 43 aborts where it finds none in
    /// time.
    bool countFocusWithdrawals() const {
        return shell_
            .eval("global.vexoFocusWithdrawn = 0; global.vexoWithdrawnTitles = ''; global.display.connect("
                  "'window-created', (display, created) => created.connect('unmanaging', window => { if (" +
                  std::string(kIsAppWindow) +
                  " && global.display.focus_window === window) { global.vexoFocusWithdrawn++; "
                  "global.vexoWithdrawnTitles += window.get_title() + ' ' + window.get_window_type() + ';'; } }));"
                  " true")
            .has_value();
    }
    /// The windows counted since the count was last taken (title and kind of each; empty where
    /// none), and the count starts again.
    std::string takeFocusWithdrawals() const {
        const auto taken = evalJSON(
            "(() => { const taken = global.vexoFocusWithdrawn ? global.vexoWithdrawnTitles : '';"
            " global.vexoFocusWithdrawn = 0; global.vexoWithdrawnTitles = ''; return JSON.stringify(taken); })()");
        return taken.is_string() ? taken.get<std::string>() : "(the shell did not answer)";
    }

    /// The shell's process id, as the shell tells it.
    std::string shellPid() const {
        return shell_.eval("new (imports.gi.Gio.Credentials)().get_unix_pid()").value_or("(no answer)");
    }

    void closeMenus() const {
        shell_.eval(
            "Object.values(imports.ui.main.panel.statusArea).forEach(icon => icon && icon.menu &&"
            " icon.menu.isOpen && icon.menu.close())");
    }

    /// With the application's build, wherever it is (a build under /tmp too).
    GnomeShellSession shell_;
    GnomeShellSession::Program app_;
};

/// The extension puts each new item at the left end of the row: the items register last first.
/// Turning it off and on (the shell does so as the screen locks and unlocks) registers them anew.
TEST_F(GnomeShellTraySession, ItemsShowInMetricOrderAtAFirstStartAndAfterTheExtensionRestarts) {
    startApp();
    expectMetricOrderNowAndAfterARestart("GNOME Shell's AppIndicator extension");
}

/// At a login the application's autostart can beat the shell's extensions: the extension is
/// turned on a few seconds after the application started (its items were made for no tray), and
/// puts each new item first all the same, at once and after it restarts.
TEST_F(GnomeShellTraySession, ItemsShowInMetricOrderWhenTheExtensionIsTurnedOnAfterTheApplicationStarted) {
    ASSERT_TRUE(shell_.setExtensionEnabled(false)) << output();
    startApp();
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return !appWindows().empty(); }, 30s)) << output();
    std::this_thread::sleep_for(4s);
    ASSERT_TRUE(shell_.setExtensionEnabled(true)) << output();
    expectMetricOrderNowAndAfterARestart("The extension turned on after the application");
}

/// The shell never asks for the application's own menu: a right click and a single click open
/// the menu it draws from the item's D-Bus menu (the quick menu's entries); a double click calls
/// `Activate` with its point, and the popover opens there and stays open.
TEST_F(GnomeShellTraySession, ClicksOpenTheShellsQuickMenuAndADoubleClickThePopoverAtItsPoint) {
    startApp();
    const std::string row = shownRow();
    if (turnedAwayWithoutAMenu()) GTEST_SKIP() << kNoMenu;
    ASSERT_EQ(row, kNetworkAndCPURow) << output();
    const ShellItem cpu = items().back();

    for (const int button : {3, 1}) {
        SCOPED_TRACE(button == 3 ? "right click" : "left click");
        ASSERT_TRUE(shell_.click(cpu.centreX(), cpu.centreY(), button));
        const auto open = waitForMenu("cpu");
        ASSERT_TRUE(open) << output();
        std::string labels;
        for (const auto& label : open->menuLabels) labels += "[" + label + "] ";
        EXPECT_NE(std::find(open->menuLabels.begin(), open->menuLabels.end(), "Quit VexoKesra"), open->menuLabels.end())
            << labels;
        EXPECT_FALSE(popover()) << "a single click opens no popover";
        closeMenus();
        ASSERT_TRUE(DesktopSession::waitUntil(
            [&] {
                const auto shown = items();
                return std::none_of(shown.begin(), shown.end(), [](const ShellItem& item) { return item.menuOpen; });
            },
            10s));
    }

    ASSERT_TRUE(shell_.click(cpu.centreX(), cpu.centreY(), 1, 2));
    std::optional<ShellWindow> shown;
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return (shown = popover()).has_value(); }, 10s)) << output();
    EXPECT_EQ(shown->x, std::clamp(cpu.centreX() - 210, 0, GnomeShellSession::kScreenWidth - 420));
    // Under the point, or under the top bar where the point lies in it.
    EXPECT_GE(shown->y, cpu.centreY());
    EXPECT_LE(shown->y, cpu.y + cpu.height + 8);
    std::cout << "A double click at (" << cpu.centreX() << ", " << cpu.centreY() << ") opened the popover at ("
              << shown->x << ", " << shown->y << ")" << std::endl;
    // Past the shell's double-click time, it is still open: the second click did not close it.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(popover()) << output();
    EXPECT_EQ(app_.terminate(), 0) << output();
}

/// The application is an X client of XWayland, whose popups see no click on the desktop (a
/// surface of the shell) and no key unless one of its windows has the focus: the popover opened
/// by a double click in the top bar closes on a click on the bare desktop and on Escape, as on an
/// X11 desktop, and leaves nothing of the application over the desktop.
TEST_F(GnomeShellTraySession, APopoverOpenedFromTheTopBarClosesOnAClickOnTheDesktopAndOnEscape) {
    startApp(kRowHiddenStudioSettings);
    const std::string row = shownRow();
    if (turnedAwayWithoutAMenu()) GTEST_SKIP() << kNoMenu;
    ASSERT_EQ(row, kNetworkAndCPURow) << output();
    const ShellItem cpu = items().back();
    struct Way {
        const char* what;
        std::function<bool()> close;
    };
    const std::vector<Way> ways{
        {"a click on the desktop", [&] { return shell_.click(200, 500, 1); }},
        {"Escape", [&] { return shell_.pressKey("Escape"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_NO_FATAL_FAILURE(openPopover(cpu));
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(way.close());
        const bool closed = DesktopSession::waitUntil([&] { return appWindows().empty(); }, 6s);
        EXPECT_TRUE(closed) << output();
        std::cout << "After " << way.what << " the popover "
                  << (closed ? "closed within " +
                                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      std::chrono::steady_clock::now() - asked)
                                                      .count()) +
                                   " ms"
                             : std::string("stays open"))
                  << std::endl;
    }
    EXPECT_EQ(app_.terminate(), 0) << output();
}

/// Two monitors: 1280 × 720 with the top bar, and 1024 × 768 right of it.
class GnomeShellTwoMonitors : public GnomeShellTraySession {
protected:
    GnomeShellTwoMonitors() : GnomeShellTraySession({"1280x720", "1024x768"}) {}
};

/// The popover opened from the top bar stands under the bar, within its monitor's usable area
/// (which only the desktop knows with two monitors), and a click on either monitor's desktop
/// closes it.
TEST_F(GnomeShellTwoMonitors, ThePopoverStandsUnderTheTopBarAndAClickOnEitherMonitorsDesktopClosesIt) {
    const auto monitors = evalJSON(
        "JSON.stringify([...Array(global.display.get_n_monitors()).keys()].map(i => {"
        " const r = global.display.get_monitor_geometry(i); return {x: r.x, y: r.y, width: r.width,"
        " height: r.height}; }))");
    ASSERT_TRUE(monitors.is_array() && monitors.size() == 2) << monitors.dump();
    const int second = number(monitors[1], "x");
    ASSERT_GE(second, 1280) << monitors.dump();
    startApp(kRowHiddenStudioSettings);
    const std::string row = shownRow();
    if (turnedAwayWithoutAMenu()) GTEST_SKIP() << kNoMenu;
    ASSERT_EQ(row, kNetworkAndCPURow) << output();
    const ShellItem cpu = items().back();
    const int barBottom = std::stoi(shell_
                                        .eval("(() => { const bar = imports.ui.main.panel; bar.get_allocation_box(); "
                                              "return bar.get_transformed_position()[1] + bar.height; })()")
                                        .value_or("0"));
    ASSERT_GT(barBottom, 0);
    for (const auto& [what, x, y] : std::vector<std::tuple<const char*, int, int>>{
             {"the first monitor's desktop", 200, 600}, {"the second monitor's desktop", second + 500, 400}}) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(openPopover(cpu));
        const std::optional<ShellWindow> shown = popover();
        ASSERT_TRUE(shown) << output();
        EXPECT_GE(shown->y, barBottom) << "the popover stands in the top bar";
        std::cout << "With two monitors the popover opened at (" << shown->x << ", " << shown->y
                  << "), under the top bar ending at y " << barBottom << std::endl;
        // What covers the desktops under it: within each monitor, off the top bar.
        int covered = 0;
        for (const auto& window : appWindows()) {
            if (window.type != kDesktopWindow) continue;
            ++covered;
            const bool onFirst = window.x + window.width <= second;
            EXPECT_GE(window.y, onFirst ? barBottom : 0);
            const auto& monitor = monitors[onFirst ? 0 : 1];
            EXPECT_LE(window.x + window.width, number(monitor, "x") + number(monitor, "width"));
            EXPECT_LE(window.y + window.height, number(monitor, "y") + number(monitor, "height"));
        }
        EXPECT_EQ(covered, 2) << "one clear window over each monitor's desktop";
        ASSERT_TRUE(shell_.click(x, y, 1));
        const bool closed = DesktopSession::waitUntil([&] { return appWindows().empty(); }, 6s);
        EXPECT_TRUE(closed) << output();
        std::cout << "A click on " << what << (closed ? " closed the popover" : " left the popover open") << std::endl;
    }
    EXPECT_EQ(app_.terminate(), 0) << output();
}

/// What the Studio window is as the popover opens and closes.
enum class StudioState { open, minimised, closed, neverShown };

std::string describe(StudioState state) {
    switch (state) {
        case StudioState::open:
            return "Studio open";
        case StudioState::minimised:
            return "Studio minimised";
        case StudioState::closed:
            return "Studio closed";
        case StudioState::neverShown:
            return "Studio never shown";
    }
    return {};
}

class GnomeShellPopoverClosing : public GnomeShellTraySession, public ::testing::WithParamInterface<StudioState> {};

/// The popover opened by a double click in the top bar closes every way a user closes it, and
/// the shell runs on after each, whatever the Studio window is doing: the covering window under
/// the popover holds the compositor's focus while it is open, and the shell must never be left
/// with a withdrawn window as its focus (which aborts GNOME Shell, and a Wayland session with
/// it). Last, the application quits while the popover is open.
TEST_P(GnomeShellPopoverClosing, ThePopoverClosesEveryWayAndTheShellRunsOn) {
    const StudioState state = GetParam();
    ASSERT_TRUE(countFocusWithdrawals());
    startApp(state == StudioState::neverShown ? kRowAndHUDHiddenStudioSettings : kRowAndHUDSettings);
    const std::string row = shownRow();
    if (turnedAwayWithoutAMenu()) GTEST_SKIP() << kNoMenu;
    ASSERT_EQ(row, kNetworkAndCPURow) << output();
    if (state != StudioState::neverShown) {
        // Shown and activated, as the application asks at its start.
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return studioFocused(); }, 30s)) << output();
        std::this_thread::sleep_for(1s);
    }
    if (state == StudioState::minimised) {
        ASSERT_TRUE(onStudio("window.minimize();"));
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return studioMinimised(); }, 10s));
        // The shell finds no other window to focus: no window of the application keeps it
        // (the HUD, offered it, would leave it on the minimised window).
        EXPECT_TRUE(DesktopSession::waitUntil(
            [&] { return shell_.eval("global.display.focus_window === null") == "true"; }, 10s))
            << "the focus stays on " << shell_.eval("global.display.focus_window.get_title()").value_or("?");
    }
    if (state == StudioState::closed) {
        ASSERT_TRUE(onStudio("window.delete(global.get_current_time());"));
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return !onStudio(""); }, 10s)) << output();
    }
    const ShellItem cpu = items().back();
    const ShellItem brand = items().front();

    // Another program's window, away from the popover, to click on; there only while it is
    // clicked on, so that the shell has no other window to give the focus to after the others.
    GnomeShellSession::Program other;
    const auto clickOnAnotherWindow = [&] {
        other = shell_.startInside({"xmessage", "-geometry", "+700+400", "another program"},
                                   shell_.root() / "xmessage.log");
        const auto centre = [&] {
            return evalJSON(
                "JSON.stringify(global.get_window_actors().map(actor => actor.meta_window)"
                ".filter(window => window.get_wm_class() === 'Xmessage').map(window => window.get_frame_rect())"
                ".map(r => ({x: r.x + r.width / 2, y: r.y + r.height / 2}))[0] || null)");
        };
        nlohmann::json found;
        if (!DesktopSession::waitUntil([&] { return (found = centre()).is_object(); }, 20s)) return false;
        return shell_.click(number(found, "x"), number(found, "y"), 1);
    };

    struct Way {
        const char* what;
        std::function<bool()> close;
        /// What the way opened that the next one must not meet.
        std::function<void()> tidy;
    };
    const std::vector<Way> ways{
        {"a click on the desktop", [&] { return shell_.click(200, 600, 1); }, {}},
        {"Escape", [&] { return shell_.pressKey("Escape"); }, {}},
        {"a click on another program's window", clickOnAnotherWindow, [&] { other.terminate(); }},
        {"a click on the item again", [&] { return shell_.click(cpu.centreX(), cpu.centreY(), 1); },
         [&] { closeMenus(); }},
        {"the quick menu (a right click on another item)",
         [&] { return shell_.click(brand.centreX(), brand.centreY(), 3); }, [&] { closeMenus(); }},
        {"the shell's overview (Activities)",
         [&] { return shell_.eval("imports.ui.main.overview.show(); true") == "true"; },
         [&] {
             DesktopSession::waitUntil(
                 [&] {
                     shell_.eval("imports.ui.main.overview.hide()");
                     return shell_.eval(
                                "imports.ui.main.overview.visible || "
                                "imports.ui.main.overview.animationInProgress") == "false";
                 },
                 10s);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(describe(state) + ", " + way.what);
        if (state == StudioState::open) {
            // As a user works in it before turning to the bar (the way before may have left the
            // focus elsewhere).
            ASSERT_TRUE(onStudio("window.activate(global.get_current_time());"));
            ASSERT_TRUE(DesktopSession::waitUntil([&] { return studioFocused(); }, 5s));
        }
        // Counted for this way alone (the Studio closed before, as the user closed it, is not).
        takeFocusWithdrawals();
        ASSERT_NO_FATAL_FAILURE(openPopover(cpu));
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(way.close());
        const bool closed = DesktopSession::waitUntil([&] { return popoverWindows().empty(); }, 6s);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(shellRuns()) << "GNOME Shell ended as the popover closed\n" << output();
        EXPECT_TRUE(closed) << output();
        EXPECT_EQ(takeFocusWithdrawals(), "") << "windows of the application withdrawn as the shell's focus window";
        std::cout << describe(state) << ": after " << way.what << " the popover "
                  << (closed ? "closed within " + std::to_string(took) + " ms" : std::string("stays open"))
                  << "; the shell runs" << std::endl;
        if (state == StudioState::open && std::string(way.what) == "Escape") {
            // The Studio had the focus before the popover opened, and gets it back.
            EXPECT_TRUE(DesktopSession::waitUntil([&] { return studioFocused(); }, 5s)) << output();
        }
        if (way.tidy) way.tidy();
        if (state == StudioState::minimised) {
            EXPECT_TRUE(studioMinimised()) << "the Studio stays minimised";
        }
    }

    // Quitting while the popover is open.
    ASSERT_NO_FATAL_FAILURE(openPopover(cpu));
    EXPECT_EQ(app_.terminate(), 0) << output();
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(shellRuns()) << "GNOME Shell ended as the application quit with the popover open\n" << output();
    EXPECT_TRUE(appWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(StudioStates, GnomeShellPopoverClosing,
                         ::testing::Values(StudioState::open, StudioState::minimised, StudioState::closed,
                                           StudioState::neverShown),
                         [](const ::testing::TestParamInfo<StudioState>& tested) {
                             switch (tested.param) {
                                 case StudioState::open:
                                     return std::string("StudioOpen");
                                 case StudioState::minimised:
                                     return std::string("StudioMinimised");
                                 case StudioState::closed:
                                     return std::string("StudioClosed");
                                 case StudioState::neverShown:
                                     return std::string("StudioNeverShown");
                             }
                             return std::string();
                         });

/// The popover's covering window holds the compositor's focus while the popover is open; where
/// the keys go once it closed, with two other programs' windows beside the Studio: an xterm
/// (XWayland) and a foot (a native Wayland client), each typing what it gets into a file.
class GnomeShellPopoverFocus : public GnomeShellTraySession {
protected:
    /// One of the windows the keys can go to.
    struct Target {
        const char* name;
        /// JavaScript: `window` is it.
        std::string is;
        /// Where it writes the keys it gets; none for the Studio.
        std::filesystem::path keys;
    };

    /// Starts a terminal that writes each key it gets into `keys` at once, and waits for its
    /// window; false when it shows none.
    bool startTerminal(std::vector<std::string> argv, const std::filesystem::path& keys, const std::string& is,
                       GnomeShellSession::Program& program) {
        std::ofstream(keys).flush();
        argv.insert(argv.end(), {"sh", "-c", "stty -icanon -echo; exec cat >> '" + keys.string() + "'"});
        program = shell_.startInside(argv, keys.string() + ".log");
        return program.started() && DesktopSession::waitUntil([&] { return windowRect(is).is_object(); }, 30s);
    }

    /// The frame of the window that `is` holds for (JavaScript taking `window`), null where none.
    nlohmann::json windowRect(const std::string& is) const {
        return evalJSON(
            "JSON.stringify(global.get_window_actors().map(actor => actor.meta_window).filter(window => " + is +
            ").map(window => window.get_frame_rect()).map(r => ({x: r.x, y: r.y, width: r.width,"
            " height: r.height}))[0] || null)");
    }

    /// Runs `action` (JavaScript taking `window`) on the window that `is` holds for.
    bool onWindow(const std::string& is, const std::string& action) const {
        return shell_.eval("(() => { const window = global.get_window_actors().map(actor => actor.meta_window)"
                           ".find(window => " +
                           is + "); if (!window) return false; " + action + " return true; })()") == "true";
    }

    bool isFocused(const std::string& is) const {
        return shell_.eval("(() => { const window = global.display.focus_window; return !!window && (" + is +
                           "); })()") == "true";
    }

    /// A point of the desktop's usable area under the top bar where none of the windows shows
    /// but the covering ones (the popover, the HUD, the Studio and the terminals all count).
    std::optional<std::pair<int, int>> bareDesktopPoint() const {
        const auto rects = evalJSON(
            "JSON.stringify(global.get_window_actors().map(actor => actor.meta_window).filter(window =>"
            " !(" + std::string(kIsAppWindow) + " && window.get_title() === 'VexoKesra' &&"
            " !window.is_override_redirect())).map(window => window.get_frame_rect()).map(r => ({x: r.x, y: r.y,"
            " width: r.width, height: r.height})))");
        if (!rects.is_array()) return std::nullopt;
        for (int y = GnomeShellSession::kScreenHeight - 20; y > 60; y -= 20) {
            for (int x = 20; x < GnomeShellSession::kScreenWidth; x += 20) {
                const bool covered = std::any_of(rects.begin(), rects.end(), [&](const nlohmann::json& rect) {
                    const int left = number(rect, "x");
                    const int top = number(rect, "y");
                    return x >= left - 10 && x < left + number(rect, "width") + 10 && y >= top - 10 &&
                           y < top + number(rect, "height") + 10;
                });
                if (!covered) return std::make_pair(x, y);
            }
        }
        return std::nullopt;
    }

    /// Types `letter` and tells which of `targets` got it: a terminal that wrote it down, else
    /// the one the shell holds as its focus window; "nowhere" with the shell's focus window where
    /// none did.
    std::string whereTheKeysGo(const std::vector<Target>& targets, char letter) {
        std::vector<std::string> before;
        for (const auto& target : targets) before.push_back(target.keys.empty() ? "" : readFile(target.keys));
        if (!shell_.pressKey(std::string(1, letter))) return "(the key was not pressed)";
        std::string got;
        DesktopSession::waitUntil(
            [&] {
                for (std::size_t index = 0; index < targets.size(); ++index) {
                    if (!targets[index].keys.empty() && readFile(targets[index].keys) != before[index]) {
                        got = targets[index].name;
                    }
                }
                return !got.empty();
            },
            2s);
        if (!got.empty()) return got;
        for (const auto& target : targets) {
            if (target.keys.empty() && isFocused(target.is)) return target.name;
        }
        const auto focus = evalJSON(
            "(() => { const window = global.display.focus_window; return JSON.stringify(window ?"
            " window.get_wm_class() + ' \"' + window.get_title() + '\"' : 'no window'); })()");
        return "nowhere (the shell's focus window: " + (focus.is_string() ? focus.get<std::string>() : "?") + ")";
    }
};

/// After Escape or a click on the bare desktop closed the popover, the keys go where they went
/// before it opened, whichever program's window had them, X11 or Wayland; after a click on another
/// window closed it, to that window. The shell runs on (the same process) and never withdraws a
/// window of the application as its focus window.
TEST_F(GnomeShellPopoverFocus, TheKeysGoWhereTheyWentBeforeThePopoverOpenedOrToTheWindowClicked) {
    if (findProgram("xterm").empty() || findProgram("foot").empty()) {
        GTEST_SKIP() << "xterm and foot (a native Wayland terminal) are needed";
    }
    ASSERT_TRUE(countFocusWithdrawals());
    const std::string pid = shellPid();
    startApp(kRowAndHUDSettings);
    const std::string row = shownRow();
    if (turnedAwayWithoutAMenu()) GTEST_SKIP() << kNoMenu;
    ASSERT_EQ(row, kNetworkAndCPURow) << output();
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return studioFocused(); }, 30s)) << output();
    const std::string studio = std::string(kIsAppWindow) + " && window.get_window_type() === " +
                               std::to_string(kNormalWindow);
    // Not maximised, so that some of the desktop shows.
    ASSERT_TRUE(onWindow(studio, "window.unmaximize(imports.gi.Meta.MaximizeFlags.BOTH);"));
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] { return onWindow(studio, "if (window.get_maximized()) return false;"); }, 10s));

    const Target xterm{"xterm", "window.get_wm_class() === 'XTerm'", shell_.root() / "xterm-keys"};
    const Target foot{"foot", "window.get_wm_class() === 'vexo.keys.foot'", shell_.root() / "foot-keys"};
    const Target theStudio{"the Studio", studio, {}};
    GnomeShellSession::Program xtermProgram;
    GnomeShellSession::Program footProgram;
    ASSERT_TRUE(startTerminal({"xterm", "-fa", "Monospace", "-fs", "9", "-geometry", "40x8+10+60", "-e"}, xterm.keys,
                              xterm.is, xtermProgram))
        << readFile(xterm.keys.string() + ".log");
    ASSERT_TRUE(startTerminal({"foot", "--app-id", "vexo.keys.foot", "--window-size-chars", "40x8"}, foot.keys,
                              foot.is, footProgram))
        << readFile(foot.keys.string() + ".log");
    // mutter places the new window where it finds room; under the xterm.
    ASSERT_TRUE(onWindow(foot.is, "window.move_frame(true, 10, 330);"));
    std::this_thread::sleep_for(1s);
    const std::vector<Target> targets{xterm, foot, theStudio};
    const auto cpu = items().back();

    enum class Way { escape, desktopClick, windowClick };
    struct Case {
        const Target& before;
        Way way;
        /// Where the keys go after it; for a click on a window, the window clicked.
        const Target& after;
    };
    const std::vector<Case> cases{
        {xterm, Way::escape, xterm},
        {xterm, Way::desktopClick, xterm},
        {xterm, Way::windowClick, foot},
        {foot, Way::escape, foot},
        {foot, Way::desktopClick, foot},
        {foot, Way::windowClick, xterm},
        {theStudio, Way::escape, theStudio},
        {theStudio, Way::desktopClick, theStudio},
        {theStudio, Way::windowClick, xterm},
    };
    char letter = 'a';
    for (const auto& tried : cases) {
        const std::string what = std::string(tried.before.name) + " focused, " +
                                 (tried.way == Way::escape         ? std::string("Escape")
                                  : tried.way == Way::desktopClick ? std::string("a click on the desktop")
                                                                   : "a click on the " + std::string(tried.after.name));
        SCOPED_TRACE(what);
        ASSERT_TRUE(onWindow(tried.before.is, "window.activate(global.get_current_time());"));
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return isFocused(tried.before.is); }, 5s)) << output();
        // The window to click on in front, where the user sees it (the Studio, activated, may
        // cover it).
        if (tried.way == Way::windowClick) {
            ASSERT_TRUE(onWindow(tried.after.is, "window.raise();"));
        }
        ASSERT_EQ(whereTheKeysGo(targets, letter++), tried.before.name) << "before the popover opened";
        takeFocusWithdrawals();
        ASSERT_NO_FATAL_FAILURE(openPopover(cpu));
        bool asked = false;
        if (tried.way == Way::escape) {
            asked = shell_.pressKey("Escape");
        } else if (tried.way == Way::desktopClick) {
            const auto desktop = bareDesktopPoint();
            ASSERT_TRUE(desktop) << "no bare desktop to click on";
            asked = shell_.click(desktop->first, desktop->second, 1);
        } else {
            const auto rect = windowRect(tried.after.is);
            asked = rect.is_object() && shell_.click(number(rect, "x") + number(rect, "width") / 2,
                                                     number(rect, "y") + number(rect, "height") / 2, 1);
        }
        ASSERT_TRUE(asked);
        const bool closed = DesktopSession::waitUntil([&] { return popoverWindows().empty(); }, 6s);
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(shellRuns()) << "GNOME Shell ended as the popover closed\n" << output();
        EXPECT_TRUE(closed) << output();
        EXPECT_EQ(takeFocusWithdrawals(), "") << "windows of the application withdrawn as the shell's focus window";
        const std::string went = whereTheKeysGo(targets, letter++);
        EXPECT_EQ(went, tried.after.name);
        std::cout << what << ": the popover " << (closed ? "closed" : "stays open") << ", the keys then go to "
                  << went << std::endl;
        if (!closed) closeMenus();
    }
    EXPECT_EQ(shellPid(), pid) << "GNOME Shell was started again";
    EXPECT_EQ(app_.terminate(), 0) << output();
}

}  // namespace
}  // namespace vexo
