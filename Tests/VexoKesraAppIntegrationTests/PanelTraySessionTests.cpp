// The real `vexokesra`'s separate tray items in the panels of X11 desktops, each run standalone on
// a private desktop (Xvfb, openbox, a D-Bus session of its own): Xfce's panel with its tray plugin
// (StatusNotifierItems, and XEmbed icons when the application sees no watcher), polybar (XEmbed)
// and lxqt-panel (StatusNotifierItems). In each: the brand mark's item and one per metric, left to
// right in metric order, at a first start, after the panel restarts, when the panel starts after
// the application, and for Xfce also when its saved "known-items" holds an earlier run's ids; a
// click opens the popover at the item, a double click leaves it open, and a right click shows
// the quick menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/DesktopSession.hpp"
#include "Support/PrivateSessionBus.hpp"
#include "Support/SessionApplication.hpp"
#include "Support/TrayRowReader.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::kNetworkAndCPURow;
using testing::kNetworkAndCPURowSettings;
using testing::readFile;

constexpr int kScreenWidth = 1600;

/// Xfce's panel along the top, 26 pixels high, holding only its tray plugin; `knownItems` are the
/// ids its "known-items" setting holds already, as an earlier run left them.
std::string xfcePanelSettings(const std::vector<std::string>& knownItems = {}) {
    std::string known;
    if (!knownItems.empty()) {
        known = R"(<property name="known-items" type="array">)";
        for (const auto& id : knownItems) known += R"(<value type="string" value=")" + id + R"("/>)";
        known += "</property>";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
      )" + known +
           R"(
    </property>
  </property>
</channel>
)";
}

const std::string kXfcePanelFile = "xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml";

/// A panel along the top of the screen whose tray shows the application's items.
struct Panel {
    std::string name;
    DesktopSession::Options options;
    /// The rows of the screen the panel's items stand in.
    int top = 0;
    int height = 0;
    /// The column from which on the panel holds only its tray.
    int left = 0;
    /// A right click shows the item's D-Bus menu, never calls `ContextMenu`.
    bool drawsOnlyDBusMenus = false;
};

Panel xfcePanel(const std::vector<std::string>& knownItems = {}) {
    return {"Xfce's panel",
            {.trayCommand = {"xfce4-panel"},
             .configFiles = {{kXfcePanelFile, xfcePanelSettings(knownItems)}},
             .trayWatcher = true},
            3,
            20,
            0,
            true};
}

/// polybar at "info" logs each docking request it processes, which a failure shows.
Panel polybarPanel() {
    return {"polybar",
            {.trayCommand = {"polybar", "-l", "info", "top"}, .configFiles = {{"polybar/config.ini", R"([bar/top]
width = 100%
height = 24
background = #e8e8e8
foreground = #202020
font-0 = DejaVu Sans:size=10
modules-left = title
tray-position = right
tray-maxsize = 16
tray-background = #e8e8e8

[module/title]
type = custom/text
content = polybar
)"}}},
            2,
            20,
            kScreenWidth / 2};
}

Panel lxqtPanel() {
    return {"lxqt-panel",
            {.trayCommand = {"lxqt-panel"},
             .configFiles = {{"lxqt/panel.conf", R"(panels=panel1

[panel1]
plugins=statusnotifier
position=Top
panelSize=26
iconSize=22
desktop=0

[statusnotifier]
alignment=Right
type=statusnotifier
)"}},
             .traySelection = false,
             .trayWatcher = true},
            2,
            22};
}

/// When the panel starts: with the desktop, or only once the application runs (as at a login
/// where the application's autostart beats the panel).
enum class PanelStart { withTheDesktop, afterTheApplication };

class PanelTraySession : public ::testing::Test {
protected:
    explicit PanelTraySession(Panel panel, PanelStart start = PanelStart::withTheDesktop) : panel_(std::move(panel)) {
        panel_.options.screen = "1600x900x24";
        panel_.options.tray = start == PanelStart::withTheDesktop;
    }

    void SetUp() override {
        session_.emplace(panel_.options);
        if (!session_->toolsAvailable()) GTEST_SKIP() << session_->failure();
        ASSERT_TRUE(session_->isReady()) << session_->failure() << "\n" << readFile(session_->root() / "tray.log");
    }

    /// Starts the application; `extraEnvironment` joins (and overrides) the session's.
    DesktopSession::Process startApp(const std::vector<std::string>& extraEnvironment = {}) {
        std::ofstream(session_->root() / "vexokesra.log", std::ios::app) << "--- start\n";
        return session_->start({VEXO_APP_PATH}, session_->root() / "vexokesra.log", extraEnvironment);
    }
    std::string output() const {
        return readFile(session_->root() / "vexokesra.log") + "\n--- panel:\n" +
               readFile(session_->root() / "tray.log") + "\n--- the application's log:\n" +
               readFile(session_->dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
    }
    void writeSettings(const std::string& json) const {
        const auto folder = session_->dataHome() / "VexoKesra";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "config.json") << json;
    }

    /// The panel's pixels where its tray's items stand.
    testing::ScreenArea panelArea() const {
        return testing::readScreenArea(session_->display(), panel_.left, panel_.top, kScreenWidth - panel_.left,
                                       panel_.height);
    }
    std::vector<testing::TrayRowItem> items() const { return panelArea().items(); }

    /// The row as the panel shows it once it reads `kNetworkAndCPURow` (or after 30 s).
    std::string shownRow() const {
        std::string row;
        DesktopSession::waitUntil([&] { return (row = panelArea().row()) == kNetworkAndCPURow; }, 30s);
        return row;
    }

    /// The first start and a restart of the panel both show the row in metric order; in a session
    /// whose panel starts after the application, it starts a few seconds after the Studio window
    /// showed (items were made for no tray by then).
    void expectMetricOrderAcrossAPanelRestart(const std::vector<std::string>& extraEnvironment = {}) {
        writeSettings(kNetworkAndCPURowSettings);
        auto app = startApp(extraEnvironment);
        if (!panel_.options.tray) {
            ASSERT_TRUE(session_->waitForWindow("VexoKesra — by Morvane")) << output();
            std::this_thread::sleep_for(3s);
            ASSERT_TRUE(session_->startTray()) << session_->failure() << "\n" << output();
        }
        const std::string first = shownRow();
        EXPECT_EQ(first, kNetworkAndCPURow) << panel_.name << ", first start\n" << output();
        ASSERT_TRUE(session_->restartTray()) << output();
        const std::string again = shownRow();
        EXPECT_EQ(again, kNetworkAndCPURow) << panel_.name << ", after a restart\n" << shownItems() << output();
        std::cout << panel_.name << " shows: " << first << "; after a restart: " << again << std::endl;
        EXPECT_EQ(app.terminate(), 0) << output();
    }

    using ShownWindow = DesktopSession::ShownWindow;

    /// The application's windows at any depth (an embedded item lies inside the panel's), with
    /// their map state and place, for a failure.
    std::string shownItems() const {
        std::ostringstream shown;
        for (const auto& window : session_->shownWindows({"--maxdepth", "6", "--class", "vexokesra"})) {
            shown << window.id << " " << window.width << "x" << window.height << "+" << window.x << "+" << window.y
                  << " " << session_->mapState(window.id) << "\n";
        }
        return shown.str();
    }

    std::vector<ShownWindow> shownWindows() const { return session_->shownWindows(); }

    /// The first shown window that `matches`, once there is one (or after 10 s).
    std::optional<ShownWindow> waitForShown(const std::function<bool(const ShownWindow&)>& matches) const {
        return DesktopSession::waitForWindow([this] { return shownWindows(); }, matches);
    }
    static bool isPopover(const ShownWindow& window) { return window.width == 420 && window.height == 590; }
    /// The application's quick menu: neither the popover nor the Studio window.
    static bool isQuickMenu(const ShownWindow& window) {
        return !isPopover(window) && window.width > 150 && window.height > 150 && window.width < 600 &&
               window.height < 600;
    }

    /// Clicks `button` at a point, after a small move (xdotool waits for the pointer to move, and
    /// it must not stand there already).
    void click(int x, int y, const char* button) {
        nudge_ = 1 - nudge_;
        session_->run(
            {"xdotool", "mousemove", "--sync", std::to_string(x + nudge_), std::to_string(y), "click", button});
    }

    /// The top-level windows of the screen that show now (the application's and the panel's).
    std::vector<ShownWindow> screenWindows() const {
        return session_->shownWindows({"--onlyvisible", "--maxdepth", "1", "--name", ""});
    }

    /// Whether the application's items offer a D-Bus menu ("Menu"), asked of the first one the
    /// watcher lists.
    bool itemsOfferAMenu() const {
        const std::string list =
            session_
                ->run({"dbus-send", "--session", "--print-reply=literal", "--dest=org.kde.StatusNotifierWatcher",
                       "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                       "string:org.kde.StatusNotifierWatcher", "string:RegisteredStatusNotifierItems"})
                .output;
        std::istringstream words(list);
        for (std::string word; words >> word;) {
            if (word.front() != ':' && !word.starts_with("org.kde.StatusNotifierItem")) continue;
            const auto slash = word.find('/');
            const std::string path = slash == std::string::npos ? "/StatusNotifierItem" : word.substr(slash);
            return session_
                       ->run({"dbus-send", "--session", "--print-reply", "--dest=" + word.substr(0, slash), path,
                              "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierItem",
                              "string:Menu"})
                       .status == 0;
        }
        return false;
    }

    /// After a right click, the windows of the quick menu once it shows (none when it does not
    /// within 10 s): the application's own (an embedding tray passes the click to it; a
    /// StatusNotifierItem host may call `ContextMenu`), or, from a host that draws the item's D-Bus
    /// menu itself, a new menu window of the panel's, as tall as the quick menu (its panel's own
    /// menu has a handful of entries); with every other menu new since `before` (the panel's own,
    /// where it shows one too). What else comes meanwhile is not the menu's and may stay: the
    /// tooltip of the item under the pointer, a notification, a panel's window made again.
    std::vector<ShownWindow> waitForQuickMenu(const std::vector<ShownWindow>& before) const {
        const auto isNew = [&](const ShownWindow& window) {
            return std::none_of(before.begin(), before.end(),
                                [&](const ShownWindow& other) { return other.id == window.id; });
        };
        const bool shows = DesktopSession::waitUntil(
            [&] {
                const auto own = shownWindows();
                if (std::any_of(own.begin(), own.end(), isQuickMenu)) return true;
                const auto all = screenWindows();
                return std::any_of(all.begin(), all.end(), [&](const ShownWindow& window) {
                    return isNew(window) && window.height >= 220 && window.width < 600 && !isPopover(window);
                });
            },
            10s);
        std::vector<ShownWindow> menu;
        if (!shows) return menu;
        const auto own = shownWindows();
        std::copy_if(own.begin(), own.end(), std::back_inserter(menu), isQuickMenu);
        for (const auto& window : screenWindows()) {
            const bool listed = std::any_of(menu.begin(), menu.end(),
                                            [&](const ShownWindow& other) { return other.id == window.id; });
            // A popup, drop-down or torn-off menu.
            if (!listed && isNew(window) &&
                session_->properties(window.id, {"_NET_WM_WINDOW_TYPE"}).find("MENU") != std::string::npos) {
                menu.push_back(window);
            }
        }
        return menu;
    }

    /// Those of `windows` that still show, each with its class and name.
    std::string stillShown(const std::vector<ShownWindow>& windows) const {
        std::string shown;
        auto all = screenWindows();
        const auto own = shownWindows();
        all.insert(all.end(), own.begin(), own.end());
        for (const auto& window : windows) {
            if (std::none_of(all.begin(), all.end(), [&](const ShownWindow& other) { return other.id == window.id; })) {
                continue;
            }
            shown += window.id + " " + std::to_string(window.width) + "x" + std::to_string(window.height) + " " +
                     session_->properties(window.id, {"WM_CLASS", "WM_NAME"});
        }
        return shown;
    }

    /// Where the popover stands for a click at `x`: centred on it, kept on the screen, its top
    /// under the panel.
    void expectPopoverAt(const ShownWindow& popover, int x) const {
        EXPECT_LE(std::abs(popover.x - std::clamp(x - 210, 0, kScreenWidth - 420)), 12)
            << popover.x << " for a click at " << x;
        EXPECT_GE(popover.y, panel_.top + panel_.height - 4);
        EXPECT_LE(popover.y, panel_.top + panel_.height + 40);
    }

    /// A right click on the CPU item (the last) shows the quick menu (not from a host that shows
    /// only D-Bus menus while the items offer none), a click opens the popover under the panel
    /// at it, the next click closes it, and a double click opens it and leaves it open. polybar
    /// loses a click on an embedded icon made within about half a second of a popup (the menu)
    /// closing, whatever the application has done by then: that click is made again, a few times
    /// at most, and said.
    void expectClicksOnTheItems() {
        writeSettings(kNetworkAndCPURowSettings);
        auto app = startApp();
        ASSERT_EQ(shownRow(), kNetworkAndCPURow) << output();
        // The Studio window the start opens, once shown, takes the focus no more (as it is
        // mapped it would close a popover opened just before).
        ASSERT_TRUE(session_->waitForWindow("VexoKesra — by Morvane")) << output();
        const auto cpu = items().back();
        const int y = panel_.top + panel_.height / 2;
        if (!panel_.drawsOnlyDBusMenus || itemsOfferAMenu()) {
            const auto before = screenWindows();
            click(cpu.centre(), y, "3");
            const auto menu = waitForQuickMenu(before);
            EXPECT_FALSE(menu.empty()) << output();
            // Closed with Escape, and the panel's own menu with it. (The pointer rests on the item:
            // the item's tooltip may show meanwhile, and stays.)
            session_->run({"xdotool", "key", "Escape"});
            ASSERT_TRUE(DesktopSession::waitUntil([&] { return stillShown(menu).empty(); }, 10s))
                << stillShown(menu) << output();
        } else {
            std::cout << panel_.name << " shows only the D-Bus menu of an item, and these offer none" << std::endl;
        }
        std::optional<ShownWindow> popover;
        for (int lost = 0; lost < 5 && !popover; ++lost) {
            if (lost > 0) std::cout << panel_.name << " lost a click after the menu closed" << std::endl;
            click(cpu.centre(), y, "1");
            DesktopSession::waitUntil(
                [&] {
                    const auto shown = shownWindows();
                    const auto found = std::find_if(shown.begin(), shown.end(), isPopover);
                    if (found != shown.end()) popover = *found;
                    return popover.has_value();
                },
                lost < 4 ? 2s : 10s);
        }
        ASSERT_TRUE(popover) << "a click at (" << cpu.centre() << ", " << y << ")\n" << output();
        expectPopoverAt(*popover, cpu.centre());
        std::cout << panel_.name << ": a click at (" << cpu.centre() << ", " << y << ") opened the popover at ("
                  << popover->x << ", " << popover->y << ")" << std::endl;

        // A click on the item (past the double-click time) closes it; a double click (its clicks
        // 150 ms apart) opens it and leaves it open past the double-click time.
        DesktopSession::waitOutDoubleClick();
        click(cpu.centre(), y, "1");
        ASSERT_TRUE(DesktopSession::waitUntil(
            [&] {
                const auto shown = shownWindows();
                return std::none_of(shown.begin(), shown.end(), isPopover);
            },
            10s))
            << output();
        // (polybar loses a click made just after a popup closed.)
        std::this_thread::sleep_for(1s);
        nudge_ = 1 - nudge_;
        session_->run({"xdotool", "mousemove", "--sync", std::to_string(cpu.centre() + nudge_), std::to_string(y),
                       "click", "--repeat", "2", "--delay", "150", "1"});
        ASSERT_TRUE(waitForShown(isPopover)) << "after a double click\n" << output();
        std::this_thread::sleep_for(1s);
        const auto shown = shownWindows();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), isPopover))
            << panel_.name << ": a double click left no popover\n"
            << output();
        std::cout << panel_.name << ": after a double click the popover "
                  << (std::any_of(shown.begin(), shown.end(), isPopover) ? "stays open" : "is closed") << std::endl;
        EXPECT_EQ(app.terminate(), 0) << output();
    }

    Panel panel_;
    std::optional<DesktopSession> session_;
    int nudge_ = 0;
};

class XfcePanelTraySession : public PanelTraySession {
protected:
    XfcePanelTraySession() : PanelTraySession(xfcePanel()) {}
};

/// Xfce's panel keeps every item's id in its "known-items", each new id first, and shows the
/// items in that list's order: the items register last first.
TEST_F(XfcePanelTraySession, StatusNotifierItemsReadInMetricOrderAtAFirstStartAndAfterThePanelRestarts) {
    expectMetricOrderAcrossAPanelRestart();
}

/// Where the application sees no watcher (here: on a bus of its own) it makes XEmbed icons, which
/// Xfce's tray sorts by their windows' names, alike for all, the newest first among equals.
TEST_F(XfcePanelTraySession, XEmbedIconsReadInMetricOrderAtAFirstStartAndAfterThePanelRestarts) {
    const test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty());
    expectMetricOrderAcrossAPanelRestart({"DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
}

class XfceLatePanelTraySession : public PanelTraySession {
protected:
    XfceLatePanelTraySession() : PanelTraySession(xfcePanel(), PanelStart::afterTheApplication) {}
};

/// Xfce's panel started after the application: its watcher comes later, and the items register
/// for it last first all the same.
TEST_F(XfceLatePanelTraySession, StatusNotifierItemsReadInMetricOrderWhenThePanelStartsAfterTheApplication) {
    expectMetricOrderAcrossAPanelRestart();
}

/// The XEmbed icons were shown while no tray ran: Qt docks them as the tray starts, in the order
/// they were shown, unless they are made again for the tray's order.
TEST_F(XfceLatePanelTraySession, XEmbedIconsReadInMetricOrderWhenThePanelStartsAfterTheApplication) {
    const test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty());
    expectMetricOrderAcrossAPanelRestart({"DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
}

class XfceRememberingPanelTraySession : public PanelTraySession {
protected:
    /// What the panel's "known-items" held after an older version's run: the row's ids without
    /// their row's key, registered first to last, so the newest (the CPU's) first.
    XfceRememberingPanelTraySession()
        : PanelTraySession(xfcePanel({"VexoKesra-02-cpu", "VexoKesra-01-network", "VexoKesra-00-brand"})) {}
};

/// A saved "known-items" puts known ids where it holds them, for good: the row's ids are new to
/// it (they carry the row's key) and find their places in metric order; the next run, whose ids
/// it knows now, and a restart of the panel keep them.
TEST_F(XfceRememberingPanelTraySession, ItemsReadInMetricOrderWhateverAnEarlierRunLeftInKnownItems) {
    writeSettings(kNetworkAndCPURowSettings);
    {
        auto app = startApp();
        EXPECT_EQ(shownRow(), kNetworkAndCPURow) << "the first run\n" << output();
        EXPECT_EQ(app.terminate(), 0) << output();
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return items().empty(); }, 10s)) << output();
    }
    auto app = startApp();
    EXPECT_EQ(shownRow(), kNetworkAndCPURow) << "the second run\n" << output();
    ASSERT_TRUE(session_->restartTray()) << output();
    EXPECT_EQ(shownRow(), kNetworkAndCPURow) << "after the panel restarts\n" << output();
    const std::string known =
        session_->run({"xfconf-query", "-c", "xfce4-panel", "-p", "/plugins/plugin-1/known-items"}).output;
    std::cout << "Xfce's known-items:\n" << known << std::endl;
    EXPECT_EQ(app.terminate(), 0) << output();
}

/// A click on an item makes Xfce's panel call the item's `Activate` with the pointer's point: the
/// popover opens under the panel there. A right click shows the D-Bus menu of the item.
TEST_F(XfcePanelTraySession, AClickOpensThePopoverAtTheItemAndARightClickTheQuickMenu) {
    expectClicksOnTheItems();
}

class PolybarTraySession : public PanelTraySession {
protected:
    PolybarTraySession() : PanelTraySession(polybarPanel()) {}
};

/// polybar puts each new icon at the left of its tray's row.
TEST_F(PolybarTraySession, ItemsReadInMetricOrderAtAFirstStartAndAfterTheBarRestarts) {
    expectMetricOrderAcrossAPanelRestart();
}

TEST_F(PolybarTraySession, AClickOpensThePopoverUnderTheItemAndARightClickTheQuickMenu) {
    expectClicksOnTheItems();
}

class PolybarLateTraySession : public PanelTraySession {
protected:
    PolybarLateTraySession() : PanelTraySession(polybarPanel(), PanelStart::afterTheApplication) {}
};

/// polybar started after the application, its icons shown while no tray ran.
TEST_F(PolybarLateTraySession, ItemsReadInMetricOrderWhenTheBarStartsAfterTheApplication) {
    expectMetricOrderAcrossAPanelRestart();
}

class LxqtPanelTraySession : public PanelTraySession {
protected:
    LxqtPanelTraySession() : PanelTraySession(lxqtPanel()) {}
};

/// lxqt-panel adds each item at the end of its row as it registers.
TEST_F(LxqtPanelTraySession, ItemsReadInMetricOrderAtAFirstStartAndAfterThePanelRestarts) {
    expectMetricOrderAcrossAPanelRestart();
}

/// lxqt-panel calls `Activate` with the pointer's point, and for a right click shows the item's
/// D-Bus menu, or calls `ContextMenu` for an item without one.
TEST_F(LxqtPanelTraySession, AClickOpensThePopoverAtTheItemAndARightClickTheQuickMenu) {
    expectClicksOnTheItems();
}

}  // namespace
}  // namespace vexo
