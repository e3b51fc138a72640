// The real `vexokesra`'s separate tray items in KDE Plasma's system tray, in a Plasma session of
// the test's own (plasmashell 5.27, KWin; Tests/Support/KdePlasmaSession.hpp), on Wayland (the
// application on XWayland, as it chooses by default) and on X11. Plasma sorts every application's
// items by category, then by title, so the row reads brand, CPU, GPU, RAM, TMP. On Wayland the
// popover opened from an item closes on a click on the desktop, on a click on another window, on
// a click on an empty part of the panel and on Escape, with the Studio closed and with it open,
// and nothing of the application asks for attention or shows as a task meanwhile (the HUD
// neither, from the start); a second click on the item closes it. On X11 the popover follows
// clicks, a double click and Escape as on any X11 desktop, and Plasma draws the item's D-Bus menu.
// On both, the HUD shown again from the quick menu stays shown over another program's window,
// with the Studio open and with it minimised.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/KdePlasmaSession.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::KdePlasmaSession;

constexpr const char* kRow = "brand, cpu, gpu, memory, temperature";
/// The row in metric order, without the HUD; the Studio closed at the start (the usual state of a
/// tray program).
constexpr const char* kBareDesktopSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["cpu", "memory", "temperature", "gpu"]},)"
    R"( "hud": {"isEnabled": false}, "startMinimized": true})";
/// The same with the Studio open at the start.
constexpr const char* kStudioSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["cpu", "memory", "temperature", "gpu"]},)"
    R"( "hud": {"isEnabled": false}, "startMinimized": false})";
/// The same with the HUD shown, the Studio closed.
constexpr const char* kHUDSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["cpu", "memory", "temperature", "gpu"]},)"
    R"( "hud": {"isEnabled": true}, "startMinimized": true})";

/// The same with the HUD shown and the Studio open.
constexpr const char* kHUDAndStudioSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["cpu", "memory", "temperature", "gpu"]},)"
    R"( "hud": {"isEnabled": true}, "startMinimized": false})";

/// What the application's id names: "brand", "cpu"… ("VexoKesra-01-cpu-…").
std::string kindOf(const std::string& id) {
    if (!id.starts_with("VexoKesra-")) return id;
    const auto start = id.find('-', 10) + 1;
    return id.substr(start, id.find('-', start) - start);
}

std::string milliseconds(std::chrono::steady_clock::duration duration) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) + " ms";
}

class KdePlasmaTraySession : public ::testing::Test {
protected:
    explicit KdePlasmaTraySession(KdePlasmaSession::Display display)
        : plasma_(display, {std::filesystem::path(VEXO_APP_PATH).parent_path().parent_path()}, fakeInputPath()) {}

    static std::filesystem::path fakeInputPath() {
#ifdef VEXO_FAKE_INPUT_PATH
        return VEXO_FAKE_INPUT_PATH;
#else
        return {};
#endif
    }

    void SetUp() override {
        if (!plasma_.available()) GTEST_SKIP() << plasma_.failure();
        ASSERT_TRUE(plasma_.isReady()) << plasma_.failure();
    }

    void startApp(const char* settings) {
        const auto folder = plasma_.dataHome() / "VexoKesra";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "config.json") << settings;
        app_ = plasma_.startInside({VEXO_APP_PATH}, plasma_.root() / "vexokesra.log");
        ASSERT_TRUE(app_.started());
    }

    std::string output() const {
        return testing::readFile(plasma_.root() / "vexokesra.log") + "\n--- kwin:\n" +
               plasma_.kwinLog().substr(0, 20000) + "\n--- plasmashell:\n" + plasma_.plasmaLog().substr(0, 20000);
    }

    /// The application's items in the tray's row once they read `kRow` (or after 60 s).
    std::vector<KdePlasmaSession::TrayCell> row() const {
        std::vector<KdePlasmaSession::TrayCell> ours;
        DesktopSession::waitUntil(
            [&] {
                ours.clear();
                for (const auto& cell : plasma_.trayRow()) {
                    if (cell.id.starts_with("VexoKesra")) ours.push_back(cell);
                }
                return kinds(ours) == kRow;
            },
            60s);
        return ours;
    }

    static std::string kinds(const std::vector<KdePlasmaSession::TrayCell>& cells) {
        std::string text;
        for (const auto& cell : cells) text += (text.empty() ? "" : ", ") + kindOf(cell.id);
        return text;
    }

    /// The application's windows KWin manages.
    std::vector<KdePlasmaSession::Window> appWindows() const {
        std::vector<KdePlasmaSession::Window> windows;
        if (const auto scene = plasma_.scene()) {
            for (const auto& window : scene->windows) {
                if (window.resourceClass == "vexokesra") windows.push_back(window);
            }
        }
        return windows;
    }

    /// The popover (unmanaged, so read from the X server): its place and size, while it shows.
    std::optional<DesktopSession::Geometry> popover() const {
        const auto ids = plasma_.runInside({"xdotool", "search", "--onlyvisible", "--class", "vexokesra"}).output;
        std::istringstream lines(ids);
        for (std::string id; std::getline(lines, id);) {
            if (id.empty()) continue;
            const std::string info = plasma_.runInside({"xwininfo", "-id", id}).output;
            const auto field = [&](const std::string& name) {
                const auto at = info.find(name);
                return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
            };
            if (info.find("Map State: IsViewable") == std::string::npos) continue;
            if (field("Width:") == 420) {
                return DesktopSession::Geometry{field("Absolute upper-left X:"), field("Absolute upper-left Y:"),
                                                field("Width:"), field("Height:")};
            }
        }
        return std::nullopt;
    }

    bool waitForPopover(bool shown, std::chrono::milliseconds limit = 10s) const {
        return DesktopSession::waitUntil([&] { return popover().has_value() == shown; }, limit);
    }

    /// What of the application asks for attention or shows as a task, as KWin and the windows'
    /// own X properties say (`_NET_WM_STATE`); `task` is the one window that may show as a task
    /// (the Studio, where it is open). Empty when nothing does.
    std::string attentionOrTasks(const std::string& task = {}) const {
        std::string found;
        for (const auto& window : appWindows()) {
            const std::string name = "\"" + window.caption + "\" (" + std::to_string(window.windowId) + ")";
            const std::string state = plasma_.properties(window.windowId, {"_NET_WM_STATE"});
            if (window.demandsAttention || state.find("_NET_WM_STATE_DEMANDS_ATTENTION") != std::string::npos) {
                found += name + " asks for attention; ";
            }
            if (window.caption != task && !window.minimized &&
                (!window.skipTaskbar || state.find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos)) {
                found += name + " shows as a task; ";
            }
        }
        return found;
    }

    /// A point of the desktop no window covers (none of KWin's but the desktop's own).
    std::pair<int, int> bareDesktopPoint() const {
        const auto scene = plasma_.scene();
        for (int y = 40; y < 700; y += 40) {
            for (int x = 8; x < KdePlasmaSession::kScreenWidth; x += 40) {
                bool covered = false;
                for (const auto& window : scene ? scene->windows : std::vector<KdePlasmaSession::Window>{}) {
                    if (!window.desktop && !window.hidden && !window.minimized && window.frame.contains(x, y)) {
                        covered = true;
                    }
                }
                if (!covered) return {x, y};
            }
        }
        return {4, 400};
    }

    /// Opens the popover from `item` with a click and waits until it shows.
    void openPopover(const KdePlasmaSession::TrayCell& item) {
        ASSERT_TRUE(plasma_.click(item.x, item.y, 1));
        ASSERT_TRUE(waitForPopover(true)) << output();
        // Past the double-click interval, so that the next click on the item counts as a new one.
        DesktopSession::waitOutDoubleClick();
    }

    /// Another program's window, then the application (the Studio open or closed); the popover
    /// opened from an item closes on a click on the desktop, on a click on that window, on Escape
    /// and on a click on an empty part of the panel, and meanwhile nothing of the application
    /// asks for attention or shows as a task (but the Studio, where it is open).
    void expectThePopoverClosesOnEveryWay(bool studioOpen) {
        // Another program's window, an X client too, at the screen's top left.
        auto other =
            plasma_.startInside({"xmessage", "-geometry", "+60+60", "another window"}, plasma_.root() / "xmessage.log");
        std::optional<KdePlasmaSession::Window> message;
        ASSERT_TRUE(DesktopSession::waitUntil(
            [&] {
                if (const auto scene = plasma_.scene()) {
                    for (const auto& window : scene->windows) {
                        if (window.resourceClass == "xmessage") message = window;
                    }
                }
                return message.has_value();
            },
            30s))
            << output();

        startApp(studioOpen ? kStudioSettings : kBareDesktopSettings);
        const auto cells = row();
        ASSERT_EQ(kinds(cells), kRow) << output();
        const auto& cpu = cells[1];
        std::string studio;
        if (studioOpen) {
            ASSERT_TRUE(DesktopSession::waitUntil(
                [&] {
                    for (const auto& window : appWindows()) {
                        if (window.normal && !window.minimized) studio = window.caption;
                    }
                    return !studio.empty();
                },
                30s))
                << output();
        }
        struct Way {
            const char* what;
            std::function<bool()> close;
        };
        const std::vector<Way> ways{
            {"a click on the desktop",
             [&] {
                 const auto [x, y] = bareDesktopPoint();
                 return plasma_.click(x, y, 1);
             }},
            {"a click on another window",
             [&] { return plasma_.click(message->frame.centreX(), message->frame.centreY(), 1); }},
            {"Escape", [&] { return plasma_.pressEscape(); }},
            // A part of the panel that does nothing with a click: the task manager's, beyond its
            // last button.
            {"a click on an empty part of the panel",
             [&] {
                 const auto tasks = plasma_.appletArea("org.kde.plasma.icontasks");
                 return tasks && plasma_.click(tasks->x + tasks->width - 8, tasks->centreY(), 1);
             }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.what);
            // From the desktop, so that no X window has KWin's focus (XWayland then has no key).
            const auto [x, y] = bareDesktopPoint();
            ASSERT_TRUE(plasma_.click(x, y, 1));
            ASSERT_TRUE(DesktopSession::waitUntil(
                [&] {
                    const auto scene = plasma_.scene();
                    const auto active = scene ? scene->active() : std::nullopt;
                    return !active || active->desktop;
                },
                10s))
                << output();
            openPopover(cpu);
            const std::string shown = attentionOrTasks(studio);
            EXPECT_EQ(shown, "") << output();
            const auto asked = std::chrono::steady_clock::now();
            ASSERT_TRUE(way.close());
            const bool closed = waitForPopover(false, 6s);
            EXPECT_TRUE(closed) << output();
            std::cout << (studioOpen ? "[Studio open] " : "[Studio closed] ") << "while the popover was open: "
                      << (shown.empty() ? "nothing of the application asked for attention or showed as a task" : shown)
                      << "; after " << way.what << " it "
                      << (closed ? "closed within " + milliseconds(std::chrono::steady_clock::now() - asked)
                                 : std::string("stayed open"))
                      << std::endl;
            if (!closed) {
                // Closed through its item, for the next way.
                plasma_.click(cpu.x, cpu.y, 1);
                waitForPopover(false);
            }
            // The covering window goes with the popover, as KWin takes its withdrawal.
            std::string after;
            EXPECT_TRUE(DesktopSession::waitUntil([&] { return (after = attentionOrTasks(studio)).empty(); }, 5s))
                << "after it closed: " << after;
        }
        EXPECT_EQ(app_.terminate(), 0) << output();
    }

    /// Plasma lays out every item of the tray in its own order (by category, then by title), not
    /// in the order they register: the row reads brand, CPU, GPU, RAM, TMP, all of it in the panel
    /// (none in the row's overflow). The HUD, shown from the start, asks for no attention and
    /// shows as no task: at the start, with a popover open and after it closed.
    void expectTheRowAndTheHUDNeverAskingForAttention(const std::string& display) {
        startApp(kHUDSettings);
        std::optional<KdePlasmaSession::Window> hud;
        ASSERT_TRUE(DesktopSession::waitUntil(
            [&] {
                for (const auto& window : appWindows()) {
                    if (window.caption == "VexoKesra HUD") hud = window;
                }
                return hud.has_value();
            },
            60s))
            << output();
        const auto cells = row();
        ASSERT_EQ(kinds(cells), kRow) << output();
        std::cout << "Plasma on " << display << " shows: " << kinds(cells) << std::endl;
        EXPECT_EQ(attentionOrTasks(), "") << "at the start";
        openPopover(cells[0]);
        EXPECT_EQ(attentionOrTasks(), "") << "with the popover open";
        ASSERT_TRUE(plasma_.pressEscape());
        EXPECT_TRUE(waitForPopover(false, 6s)) << output();
        std::string after;
        EXPECT_TRUE(DesktopSession::waitUntil([&] { return (after = attentionOrTasks()).empty(); }, 5s))
            << "after the popover closed: " << after;
        std::cout << "On " << display << " the HUD at " << hud->frame.x << ", " << hud->frame.y << " ("
                  << hud->frame.width << " x " << hud->frame.height
                  << "): " << (attentionOrTasks().empty() ? "asks for no attention" : attentionOrTasks()) << std::endl;
        EXPECT_EQ(app_.terminate(), 0) << output();
    }

    /// The HUD as KWin and the X server see it, and which window is active.
    struct HUDState {
        bool managed = false;
        bool hidden = false;
        bool minimized = false;
        bool demandsAttention = false;
        bool active = false;
        /// xwininfo's map state of its X window.
        std::string mapState;
        /// Its `_NET_WM_STATE`, as xprop prints it.
        std::string netWmState;
        std::string activeCaption;

        /// Shown over the other windows, asking for nothing and without the focus.
        bool shown() const {
            return managed && !hidden && !minimized && !demandsAttention && !active && mapState == "IsViewable" &&
                   netWmState.find("_NET_WM_STATE_HIDDEN") == std::string::npos;
        }
        std::string describe() const {
            if (!managed) return "the HUD is not managed";
            std::string text = std::string("hidden ") + (hidden ? "yes" : "no") + ", minimised " +
                               (minimized ? "yes" : "no") + ", asks for attention " +
                               (demandsAttention ? "yes" : "no") + ", active " + (active ? "yes" : "no") +
                               ", X map state " + mapState + ", ";
            const auto states = netWmState.find("= ");
            text += states == std::string::npos ? "no _NET_WM_STATE" : netWmState.substr(states + 2);
            return text + "; the active window: " + (activeCaption.empty() ? "none" : "\"" + activeCaption + "\"");
        }
    };

    HUDState hudState() const {
        HUDState state;
        const auto scene = plasma_.scene();
        if (!scene) return state;
        if (const auto active = scene->active()) state.activeCaption = active->caption;
        for (const auto& window : scene->windows) {
            if (window.resourceClass != "vexokesra" || window.caption != "VexoKesra HUD") continue;
            state.managed = true;
            state.hidden = window.hidden;
            state.minimized = window.minimized;
            state.demandsAttention = window.demandsAttention;
            state.active = window.active;
            state.mapState = plasma_.mapState(window.windowId);
            const std::string netWmState = plasma_.properties(window.windowId, {"_NET_WM_STATE"});
            state.netWmState = netWmState.substr(0, netWmState.find('\n'));
        }
        return state;
    }

    /// The window of `resourceClass` KWin manages; none before it shows.
    std::optional<KdePlasmaSession::Window> windowOf(const std::string& resourceClass) const {
        if (const auto scene = plasma_.scene()) {
            for (const auto& window : scene->windows) {
                if (window.resourceClass == resourceClass) return window;
            }
        }
        return std::nullopt;
    }

    /// Whether Plasma shows a menu of its own: an X window of plasmashell's of a menu's kind (X11),
    /// or a window of plasmashell's beside its panel and desktop (Wayland).
    bool plasmaShowsAMenu() const {
        const auto ids = plasma_.runInside({"xdotool", "search", "--onlyvisible", "--class", "plasmashell"}).output;
        std::istringstream lines(ids);
        for (std::string id; std::getline(lines, id);) {
            if (id.empty()) continue;
            const auto type = plasma_.properties(static_cast<std::uint32_t>(std::stoul(id)), {"_NET_WM_WINDOW_TYPE"});
            if (type.find("_MENU") != std::string::npos) return true;
        }
        const auto scene = plasma_.scene();
        return scene && std::any_of(scene->windows.begin(), scene->windows.end(), [](const auto& window) {
                   return window.isPlasmaShells() && !window.dock && !window.desktop;
               });
    }

    /// Chooses the first row of the quick menu Plasma draws for `item` ("Hide Floating HUD" or
    /// "Show Floating HUD"), with a right click and the keys, as a person may.
    void toggleTheHUDFromTheQuickMenu(const KdePlasmaSession::TrayCell& item) {
        ASSERT_TRUE(plasma_.click(item.x, item.y, 3));
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return plasmaShowsAMenu(); }, 10s)) << output();
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(plasma_.pressKeys({KdePlasmaSession::Key::down, KdePlasmaSession::Key::enter}));
    }

    /// Clicks the title bar of another program's window (`other`), which KWin activates.
    void activate(const KdePlasmaSession::Window& other) {
        ASSERT_TRUE(plasma_.click(other.frame.centreX(), other.frame.y + 8, 1));
        ASSERT_TRUE(DesktopSession::waitUntil(
            [&] {
                const auto scene = plasma_.scene();
                const auto active = scene ? scene->active() : std::nullopt;
                return active && active->resourceClass == other.resourceClass;
            },
            10s))
            << output();
    }

    /// The HUD's state once KWin had time to hide it (it hides a tool window of an inactive
    /// application a moment after the activation changed).
    HUDState settledHUDState() const {
        std::this_thread::sleep_for(1500ms);
        return hudState();
    }

    /// The HUD shown from the start, with the Studio open and then minimised, and another
    /// program's window active: after a hide and a show from the tray's quick menu, and after a
    /// further click on that window, KWin keeps it shown, asking for nothing, and the other
    /// window keeps the focus.
    void expectTheHUDStaysShownOverAnotherProgramsWindow(const std::string& display) {
        startApp(kHUDAndStudioSettings);
        std::string studio;
        ASSERT_TRUE(DesktopSession::waitUntil(
            [&] {
                studio.clear();
                bool hud = false;
                for (const auto& window : appWindows()) {
                    if (window.normal && !window.minimized) studio = window.caption;
                    if (window.caption == "VexoKesra HUD") hud = true;
                }
                return hud && !studio.empty();
            },
            60s))
            << output();
        const auto cells = row();
        ASSERT_EQ(kinds(cells), kRow) << output();
        // Another program's window, an X client too, over the Studio.
        auto other =
            plasma_.startInside({"xmessage", "-geometry", "+60+60", "another window"}, plasma_.root() / "xmessage.log");
        std::optional<KdePlasmaSession::Window> message;
        ASSERT_TRUE(DesktopSession::waitUntil([&] { return (message = windowOf("xmessage")).has_value(); }, 30s))
            << output();

        const auto expectShown = [&](const std::string& when) {
            const HUDState state = settledHUDState();
            std::cout << "[" << display << "] " << when << ": " << state.describe() << std::endl;
            EXPECT_TRUE(state.shown()) << when << ": " << state.describe();
            EXPECT_EQ(state.activeCaption, message->caption) << when << ": the other window keeps the focus";
        };
        const auto hideAndShow = [&](const std::string& studioState) {
            SCOPED_TRACE(studioState);
            ASSERT_NO_FATAL_FAILURE(activate(*message));
            ASSERT_NO_FATAL_FAILURE(toggleTheHUDFromTheQuickMenu(cells[1]));
            ASSERT_TRUE(DesktopSession::waitUntil([&] { return !hudState().managed; }, 10s))
                << "the quick menu's first row did not hide the HUD: " << output();
            ASSERT_NO_FATAL_FAILURE(toggleTheHUDFromTheQuickMenu(cells[1]));
            ASSERT_TRUE(DesktopSession::waitUntil([&] { return hudState().managed; }, 10s))
                << "the quick menu's first row did not show the HUD: " << output();
            expectShown("the Studio " + studioState + ", after a hide and show from the quick menu");
            ASSERT_NO_FATAL_FAILURE(activate(*message));
            expectShown("the Studio " + studioState + ", after a further click on the other window");
        };

        ASSERT_NO_FATAL_FAILURE(activate(*message));
        expectShown("at the start, the Studio open, another window active");
        ASSERT_NO_FATAL_FAILURE(hideAndShow("open"));
        std::optional<KdePlasmaSession::Window> shownStudio;
        for (const auto& window : appWindows()) {
            if (window.caption == studio) shownStudio = window;
        }
        ASSERT_TRUE(shownStudio && plasma_.minimize(shownStudio->windowId)) << output();
        ASSERT_NO_FATAL_FAILURE(hideAndShow("minimised"));
        // The Studio stays as the user left it: the HUD is no window of its group any more.
        for (const auto& window : appWindows()) {
            if (window.caption == studio) {
                EXPECT_TRUE(window.minimized) << "the Studio came back";
            }
        }
        EXPECT_EQ(app_.terminate(), 0) << output();
    }

    KdePlasmaSession plasma_;
    KdePlasmaSession::Program app_;
};

class KdePlasmaWaylandTraySession : public KdePlasmaTraySession {
protected:
    KdePlasmaWaylandTraySession() : KdePlasmaTraySession(KdePlasmaSession::Display::wayland) {}
};

class KdePlasmaX11TraySession : public KdePlasmaTraySession {
protected:
    KdePlasmaX11TraySession() : KdePlasmaTraySession(KdePlasmaSession::Display::x11) {}
};

/// The application is an X client of XWayland, whose popups see no click outside its own windows
/// and no key unless one of its windows has KWin's focus. With the Studio closed (the usual state
/// of a tray program) and with it open, the popover opened from an item closes on a click on the
/// bare desktop, on a click on another program's window, on Escape and on a click on an empty
/// part of Plasma's panel (which takes no focus and tells no application of it), and meanwhile
/// nothing of the application asks for attention or shows as a task (but the Studio, where it is
/// open).
TEST_F(KdePlasmaWaylandTraySession, ThePopoverClosesOnADesktopClickAnotherWindowEscapeAndThePanelWithTheStudioClosed) {
    expectThePopoverClosesOnEveryWay(false);
}

TEST_F(KdePlasmaWaylandTraySession, ThePopoverClosesOnADesktopClickAnotherWindowEscapeAndThePanelWithTheStudioOpen) {
    expectThePopoverClosesOnEveryWay(true);
}

/// With KWin's injected input a second click on an item, the pointer not moved since the first,
/// reaches nothing in Plasma's panel: Plasma's own clock fares as the application's items do (a
/// person's hand always moves the pointer a little). A click a pixel aside closes the popover, as
/// it closes the clock's calendar.
TEST_F(KdePlasmaWaylandTraySession, ASecondClickWithoutMovingFaresAsOnPlasmasOwnClockAndAPixelAsideCloses) {
    startApp(kBareDesktopSettings);
    const auto cells = row();
    ASSERT_EQ(kinds(cells), kRow) << output();
    openPopover(cells[2]);
    ASSERT_TRUE(plasma_.clickInPlace(1));
    const bool popoverClosedInPlace = waitForPopover(false, 3s);
    if (!popoverClosedInPlace) {
        ASSERT_TRUE(plasma_.click(cells[2].x + 1, cells[2].y, 1));
        EXPECT_TRUE(waitForPopover(false, 6s)) << "a click a pixel aside: " << output();
    }

    // The clock's calendar, a window of plasmashell's beside the panel and the desktop.
    const auto calendarShown = [&] {
        const auto scene = plasma_.scene();
        return scene && std::any_of(scene->windows.begin(), scene->windows.end(), [](const auto& window) {
                   return window.isPlasmaShells() && !window.dock && !window.desktop;
               });
    };
    const auto clock = plasma_.appletArea("org.kde.plasma.digitalclock");
    ASSERT_TRUE(clock) << output();
    ASSERT_TRUE(plasma_.click(clock->centreX(), clock->centreY(), 1));
    ASSERT_TRUE(DesktopSession::waitUntil(calendarShown, 10s)) << output();
    // Past the double-click interval (plasmashell's is Qt's too), as for the popover.
    DesktopSession::waitOutDoubleClick();
    ASSERT_TRUE(plasma_.clickInPlace(1));
    const bool calendarClosedInPlace = DesktopSession::waitUntil([&] { return !calendarShown(); }, 3s);
    if (!calendarClosedInPlace) {
        ASSERT_TRUE(plasma_.click(clock->centreX() + 1, clock->centreY(), 1));
        EXPECT_TRUE(DesktopSession::waitUntil([&] { return !calendarShown(); }, 6s)) << "a click a pixel aside";
    }
    EXPECT_EQ(popoverClosedInPlace, calendarClosedInPlace);
    std::cout << "A second click without moving: the popover " << (popoverClosedInPlace ? "closed" : "stayed open")
              << ", the clock's calendar " << (calendarClosedInPlace ? "closed" : "stayed open")
              << "; a click a pixel aside closed both" << std::endl;
    EXPECT_EQ(app_.terminate(), 0) << output();
}

/// The items show in the row as Plasma sorts them. The HUD maps without taking the focus; KWin
/// marks any window that does so as asking for attention unless it is of a kind it never focuses
/// unasked: the HUD asks for none, from the start and around a popover, on Wayland and on X11
/// alike.
TEST_F(KdePlasmaWaylandTraySession, ItemsShowInTheRowAsPlasmaSortsThemAndTheHUDNeverAsksForAttention) {
    expectTheRowAndTheHUDNeverAskingForAttention("Wayland");
}

TEST_F(KdePlasmaX11TraySession, ItemsShowInTheRowAsPlasmaSortsThemAndTheHUDNeverAsksForAttention) {
    expectTheRowAndTheHUDNeverAskingForAttention("X11");
}

/// KWin hides the tool windows of an application none of whose windows is active, and minimises
/// a window's transients with it. The HUD, shown again from the tray's quick menu while another
/// program's window is active, stays shown over it whatever the Studio's state, and takes no focus,
/// on Wayland (the application on XWayland) and on X11 alike.
TEST_F(KdePlasmaWaylandTraySession, TheHUDStaysShownOverAnotherProgramsWindowAfterAHideAndShow) {
    expectTheHUDStaysShownOverAnotherProgramsWindow("Wayland");
}

TEST_F(KdePlasmaX11TraySession, TheHUDStaysShownOverAnotherProgramsWindowAfterAHideAndShow) {
    expectTheHUDStaysShownOverAnotherProgramsWindow("X11");
}

/// On X11 the popover holds the pointer and the keyboard itself: a click on an item opens it
/// above the bottom panel at the item, a second click closes it, a double click leaves it open,
/// and a click on the desktop and Escape close it.
TEST_F(KdePlasmaX11TraySession, ClicksDoubleClicksADesktopClickAndEscape) {
    startApp(kBareDesktopSettings);
    const auto cells = row();
    ASSERT_EQ(kinds(cells), kRow) << output();
    const auto& gpu = cells[2];

    openPopover(gpu);
    const auto shown = popover();
    ASSERT_TRUE(shown);
    // Above the bottom panel, at the item.
    EXPECT_LE(shown->y + shown->height, gpu.y);
    EXPECT_NEAR(shown->x + shown->width / 2, std::clamp(gpu.x, 210, KdePlasmaSession::kScreenWidth - 210), 4);
    std::cout << "A click at (" << gpu.x << ", " << gpu.y << ") opened the popover at (" << shown->x << ", " << shown->y
              << "), " << shown->width << " x " << shown->height << std::endl;

    ASSERT_TRUE(plasma_.click(gpu.x, gpu.y, 1));
    EXPECT_TRUE(waitForPopover(false, 6s)) << "a second click closes it: " << output();

    ASSERT_TRUE(plasma_.click(gpu.x, gpu.y, 1, 2));
    ASSERT_TRUE(waitForPopover(true)) << output();
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(popover()) << "a double click leaves it open";

    const auto [x, y] = bareDesktopPoint();
    ASSERT_TRUE(plasma_.click(x, y, 1));
    EXPECT_TRUE(waitForPopover(false, 6s)) << "a click on the desktop closes it: " << output();

    openPopover(gpu);
    ASSERT_TRUE(plasma_.pressEscape());
    EXPECT_TRUE(waitForPopover(false, 6s)) << "Escape closes it: " << output();
    EXPECT_EQ(app_.terminate(), 0) << output();
}

/// A right click shows the item's D-Bus menu, which Plasma asks for and draws itself (with the
/// application's rows and check marks); its last row, "Quit VexoKesra", ends the application.
TEST_F(KdePlasmaX11TraySession, PlasmaDrawsTheDBusMenuAndItsQuitEndsTheApplication) {
    startApp(kBareDesktopSettings);
    const auto cells = row();
    ASSERT_EQ(kinds(cells), kRow) << output();
    const auto log = plasma_.root() / "menu-calls.log";
    auto monitor = plasma_.startInside(
        {"dbus-monitor", "--session", "type='method_call',interface='com.canonical.dbusmenu'"}, log);
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] { return testing::readFile(log).find("NameAcquired") != std::string::npos; }, 10s));

    ASSERT_TRUE(plasma_.click(cells[1].x, cells[1].y, 3));
    // Plasma's menu, an X window of plasmashell's, shows.
    std::string menu;
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto ids = plasma_.runInside({"xdotool", "search", "--onlyvisible", "--class", "plasmashell"}).output;
            std::istringstream lines(ids);
            for (std::string id; std::getline(lines, id);) {
                if (id.empty()) continue;
                const auto type =
                    plasma_.properties(static_cast<std::uint32_t>(std::stoul(id)), {"_NET_WM_WINDOW_TYPE"});
                if (type.find("_NET_WM_WINDOW_TYPE_POPUP_MENU") != std::string::npos ||
                    type.find("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU") != std::string::npos) {
                    menu = id;
                }
            }
            return !menu.empty();
        },
        10s))
        << output();
    // Drawn from the item's menu, which Plasma asks for as it is about to show it.
    const std::string calls = testing::readFile(log);
    EXPECT_TRUE(calls.find("member=AboutToShow") != std::string::npos ||
                calls.find("member=GetLayout") != std::string::npos)
        << calls;
    EXPECT_FALSE(popover()) << "the right click opens no popover";
    // The last row is the first one Up reaches.
    ASSERT_EQ(plasma_.runInside({"xdotool", "key", "Up", "Return"}).status, 0);
    const auto status = [&] {
        std::optional<int> ended;
        DesktopSession::waitUntil(
            [&] {
                if (app_.isRunning()) return false;
                ended = app_.terminate();
                return true;
            },
            15s);
        return ended;
    }();
    EXPECT_EQ(status, 0) << "\"Quit VexoKesra\" did not end the application: " << output();
}

}  // namespace
}  // namespace vexo
