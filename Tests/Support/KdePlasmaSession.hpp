#pragma once

// KDE Plasma run for a test, on Wayland (`kwin_wayland --virtual --xwayland`, XWayland for the
// application) or on X11 (Xvfb, kwin_x11), with plasmashell (its bottom panel, task manager and
// system tray, the StatusNotifierItem host) on a session bus of its own, in private mount, network
// and pid namespaces (a /tmp of its own, so that display :0 is the session's own, with the
// session's folder and the programs' folders bound back into it; see PrivateNamespaces in
// DesktopSession.hpp). The programs a test runs beside it (`startInside`) enter those namespaces.
// KWin's scene (its windows, the active one, what asks for attention, what skips the task bar) is
// read through a script KWin runs (its scripting D-Bus interface; the script prints to KWin's log).
// Input is KWin's own: on Wayland through org_kde_kwin_fake_input from `vexokesra-fake-input`
// (KWin offers that interface only to a program whose desktop entry names it under
// X-KDE-Wayland-Interfaces, which the session writes, with KWin's permission checks left on), on
// X11 through xdotool. Needs root (namespaces, nsenter); `failure()` says why a session did not
// start, `available()` whether it could.
//
//     vexo::testing::KdePlasmaSession plasma(KdePlasmaSession::Display::wayland, {buildFolder}, fakeInput);
//     if (!plasma.available()) GTEST_SKIP() << plasma.failure();
//     ASSERT_TRUE(plasma.isReady()) << plasma.failure();
//     auto app = plasma.startInside({VEXO_APP_PATH}, plasma.root() / "app.log");
//     const auto scene = plasma.scene();
//
// kwin_wayland carries a file capability (cap_sys_resource) that a container may not grant: exec
// fails with "Operation not permitted". The session runs a copy of it, which carries none.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/NamespacedDesktop.hpp"

namespace vexo::testing {

class KdePlasmaSession : public NamespacedDesktop {
public:
    enum class Display { wayland, x11 };
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 800;

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        int centreX() const { return x + width / 2; }
        int centreY() const { return y + height / 2; }
        bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };

    /// A window as KWin sees it.
    struct Window {
        std::string caption;
        std::string resourceClass;
        /// The X window of an X client (an XWayland one on Wayland); 0 for a Wayland client.
        std::uint32_t windowId = 0;
        bool active = false;
        bool demandsAttention = false;
        bool skipTaskbar = false;
        bool minimized = false;
        /// Hidden by KWin itself (a utility window of an inactive application).
        bool hidden = false;
        bool normal = false;
        bool utility = false;
        bool dock = false;
        bool desktop = false;
        Rect frame;

        /// One of plasmashell's (its class "org.kde.plasmashell" on Wayland, "plasmashell" on X11).
        bool isPlasmaShells() const { return resourceClass.find("plasmashell") != std::string::npos; }
    };

    /// KWin's windows, bottom to top.
    struct Scene {
        std::vector<Window> windows;
        std::optional<Window> active() const {
            for (const auto& window : windows) {
                if (window.active) return window;
            }
            return std::nullopt;
        }
    };

    /// One item of the system tray's row, as plasmashell lays it out: the StatusNotifierItem's id
    /// and where it shows.
    struct TrayCell {
        std::string id;
        int x = 0;
        int y = 0;
    };

    /// `programFolders`: folders the programs run inside need (the build holding them); those
    /// under /tmp are bound back into the session's own /tmp, at the same paths. `fakeInput`: the
    /// `vexokesra-fake-input` program (Wayland only).
    KdePlasmaSession(Display display, std::vector<std::filesystem::path> programFolders,
                     std::filesystem::path fakeInput = {})
        : display_(display), programFolders_(std::move(programFolders)), fakeInput_(std::move(fakeInput)) {
        if (!checkAvailable()) return;
        available_ = true;
        if (!makeFolders() || !startKWin() || !startPlasma()) return;
        ready_ = true;
    }

    ~KdePlasmaSession() override {
        plasma_.terminate();
        // The namespace's first process ends, and with it everything in the namespace.
        kwin_.terminate();
    }

    Display display() const { return display_; }
    std::string kwinLog() const { return readFile(root_ / "kwin.log"); }
    std::string plasmaLog() const { return readFile(root_ / "plasmashell.log"); }

    /// Qt's platform is left to each program (the application chooses XWayland by itself).
    std::vector<std::string> environment() const override {
        std::vector<std::string> entries = folderEnvironment();
        entries.insert(entries.end(), {
                                          "DBUS_SESSION_BUS_ADDRESS=" + busAddress(),
                                          "DISPLAY=:0",
                                          "XDG_CURRENT_DESKTOP=KDE",
                                          "KDE_FULL_SESSION=true",
                                          "KDE_SESSION_VERSION=5",
                                      });
        if (display_ == Display::wayland) {
            entries.insert(entries.end(), {"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"});
        } else {
            entries.push_back("XDG_SESSION_TYPE=x11");
        }
        return entries;
    }

    /// A D-Bus call on the session's bus (dbus-send's words after the method); its reply as
    /// dbus-send prints it, none when the call fails.
    std::optional<std::string> call(const std::string& destination, const std::string& path, const std::string& method,
                                    const std::vector<std::string>& arguments = {}) const {
        std::vector<std::string> argv{
            "dbus-send", "--bus=" + busAddress(), "--print-reply", "--dest=" + destination, path, method};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto answer = PrivateNamespaces::run(argv);
        if (answer.status != 0) return std::nullopt;
        return std::move(answer.output);
    }

    bool busNameOwned(const std::string& name) const {
        const auto answer = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                 {"string:" + name});
        return answer && answer->find("boolean true") != std::string::npos;
    }

    /// KWin's windows as a script run in KWin lists them; none when KWin does not answer.
    std::optional<Scene> scene() const {
        const auto printed = runKWinScript(
            "var list = workspace.clientList(); var out = [];"
            " for (var i = 0; i < list.length; ++i) { var c = list[i];"
            " out.push({caption: c.caption, resourceClass: '' + c.resourceClass, windowId: c.windowId || 0,"
            " active: c.active, demandsAttention: c.demandsAttention, skipTaskbar: c.skipTaskbar,"
            " minimized: c.minimized, hidden: c.hidden, normal: c.normalWindow, utility: c.utility,"
            " dock: c.dock, desktop: c.desktopWindow, x: c.x, y: c.y, width: c.width, height: c.height}); }"
            " return JSON.stringify(out);");
        if (!printed) return std::nullopt;
        const auto list = nlohmann::json::parse(*printed, nullptr, false);
        if (!list.is_array()) return std::nullopt;
        Scene found;
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            Window window;
            window.caption = entry.value("caption", "");
            window.resourceClass = entry.value("resourceClass", "");
            window.windowId = static_cast<std::uint32_t>(entry.value("windowId", 0.0));
            window.active = entry.value("active", false);
            window.demandsAttention = entry.value("demandsAttention", false);
            window.skipTaskbar = entry.value("skipTaskbar", false);
            window.minimized = entry.value("minimized", false);
            window.hidden = entry.value("hidden", false);
            window.normal = entry.value("normal", false);
            window.utility = entry.value("utility", false);
            window.dock = entry.value("dock", false);
            window.desktop = entry.value("desktop", false);
            window.frame = {static_cast<int>(entry.value("x", 0.0)), static_cast<int>(entry.value("y", 0.0)),
                            static_cast<int>(entry.value("width", 0.0)), static_cast<int>(entry.value("height", 0.0))};
            found.windows.push_back(std::move(window));
        }
        return found;
    }

    /// Moves the pointer to (x, y), then presses and releases `button` (1 left, 2 middle, 3 right)
    /// `count` times, a millisecond apart.
    bool click(int x, int y, int button = 1, int count = 1) const {
        if (display_ == Display::wayland) {
            // The panel takes a press only a moment after the pointer came.
            return fakeInput({"move", std::to_string(x), std::to_string(y), "wait", "200", "click",
                              std::to_string(button), std::to_string(count)});
        }
        // Not `mousemove --sync`, which waits for the pointer to move, forever where it stands there.
        return runInside({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click",
                          "--repeat", std::to_string(count), "--delay", "1", std::to_string(button)})
                   .status == 0;
    }

    /// A click where the pointer stands, without moving it.
    bool clickInPlace(int button = 1) const {
        if (display_ == Display::wayland) return fakeInput({"click", std::to_string(button)});
        return runInside({"xdotool", "click", std::to_string(button)}).status == 0;
    }

    bool pressEscape() const {
        if (display_ == Display::wayland) return fakeInput({"key", "1"});  // evdev's KEY_ESC
        return runInside({"xdotool", "key", "Escape"}).status == 0;
    }

    /// Keys a menu reads, each pressed and released in turn.
    enum class Key { down, up, enter };
    bool pressKeys(const std::vector<Key>& keys) const {
        std::vector<std::string> wayland;
        std::vector<std::string> x11{"xdotool", "key"};
        for (const Key key : keys) {
            // evdev's KEY_DOWN, KEY_UP and KEY_ENTER; xdotool's key names.
            const auto [code, name] = key == Key::down ? std::pair{"108", "Down"}
                                      : key == Key::up ? std::pair{"103", "Up"}
                                                       : std::pair{"28", "Return"};
            wayland.insert(wayland.end(), {"key", code, "wait", "100"});
            x11.push_back(name);
        }
        if (display_ == Display::wayland) return fakeInput(wayland);
        return runInside(x11).status == 0;
    }

    /// Minimises the window KWin manages for the X window `windowId`, as its title bar's button
    /// does; whether KWin found it.
    bool minimize(std::uint32_t windowId) const {
        const auto printed = runKWinScript(
            "var list = workspace.clientList(); for (var i = 0; i < list.length; ++i) {"
            " if (list[i].windowId == " +
            std::to_string(windowId) + ") { list[i].minimized = true; return 'minimized'; } } return 'none';");
        return printed && *printed == "minimized";
    }

    /// The X server's map state of an X window: "IsViewable", "IsUnviewable" or "IsUnMapped"
    /// (xwininfo's words); empty when it is gone.
    std::string mapState(std::uint32_t window) const {
        const std::string info = runInside({"xwininfo", "-id", std::to_string(window)}).output;
        const auto at = info.find("Map State: ");
        if (at == std::string::npos) return {};
        return info.substr(at + 11, info.find('\n', at) - at - 11);
    }

    /// The system tray's area on the screen (its applet in the panel); none before it shows.
    std::optional<Rect> trayArea() const { return appletArea("org.kde.plasma.systemtray"); }

    /// The area on the screen of the panel's applet `plugin` ("org.kde.plasma.digitalclock"…);
    /// none before it shows.
    std::optional<Rect> appletArea(const std::string& plugin) const {
        const auto printed =
            evaluateShellScript("var found = ''; panels().forEach(function (panel) { panel.widgets('" + plugin +
                                "').forEach(function (applet) { var g = applet.geometry;"
                                " found = [g.x, g.y, g.width, g.height].join(' '); }); }); print(found);");
        std::optional<Window> panel;
        if (const auto shown = scene()) {
            for (const auto& window : shown->windows) {
                if (window.dock && window.isPlasmaShells()) panel = window;
            }
        }
        if (!printed || !panel) return std::nullopt;
        std::istringstream words(*printed);
        double x = 0, y = 0, width = 0, height = 0;
        if (!(words >> x >> y >> width >> height) || width <= 0 || height <= 0) return std::nullopt;
        return Rect{panel->frame.x + static_cast<int>(x), panel->frame.y + static_cast<int>(y), static_cast<int>(width),
                    static_cast<int>(height)};
    }

    /// The StatusNotifierItems plasmashell shows in the tray's row, left to right, found by a
    /// turn of the mouse wheel at each place across the row (Plasma calls the item's `Scroll`,
    /// which the application ignores) with the session bus watched for the call.
    std::vector<TrayCell> trayRow() const {
        std::vector<TrayCell> row;
        const auto area = trayArea();
        if (!area) return row;
        const auto log = root_ / ("scroll-" + std::to_string(++probes_) + ".log");
        Program monitor = startInside(
            {"dbus-monitor", "--session", "type='method_call',interface='org.kde.StatusNotifierItem',member='Scroll'"},
            log);
        if (!DesktopSession::waitUntil([&] { return readFile(log).find("NameAcquired") != std::string::npos; },
                                       std::chrono::seconds(10))) {
            return row;
        }
        const int y = area->centreY();
        std::vector<int> firstPlaces;
        // Every 8 px: a tray icon is at least 16 px wide, so each is reached at least twice.
        for (int x = area->x + 2; x < area->x + area->width; x += 8) {
            const std::size_t before = countOf(readFile(log), "member=Scroll");
            if (!scrollAt(x, y)) continue;
            std::string destination;
            DesktopSession::waitUntil(
                [&] {
                    const std::string text = readFile(log);
                    if (countOf(text, "member=Scroll") <= before) return false;
                    destination = lastDestination(text);
                    return true;
                },
                std::chrono::milliseconds(400));
            const std::string id = destination.empty() ? std::string() : itemId(destination);
            if (id.empty()) continue;
            // Each item at the middle of the places that reached it.
            if (!row.empty() && row.back().id == id) {
                row.back().x = (firstPlaces.back() + x) / 2;
            } else {
                row.push_back({id, x, y});
                firstPlaces.push_back(x);
            }
        }
        return row;
    }

    /// xprop's text for properties of an X window.
    std::string properties(std::uint32_t window, const std::vector<std::string>& names) const {
        std::vector<std::string> argv{"xprop", "-id", std::to_string(window)};
        argv.insert(argv.end(), names.begin(), names.end());
        return runInside(argv).output;
    }

private:
    static std::size_t countOf(const std::string& text, const std::string& word) {
        std::size_t count = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
        return count;
    }

    /// The destination of the last call dbus-monitor printed.
    static std::string lastDestination(const std::string& text) {
        const auto at = text.rfind("destination=");
        if (at == std::string::npos) return {};
        const auto start = at + 12;
        return text.substr(start, text.find_first_of(" \n", start) - start);
    }

    /// The id of the StatusNotifierItem served at "/StatusNotifierItem" by the bus name `owner`.
    std::string itemId(const std::string& owner) const {
        const auto answer = call(owner, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                                 {"string:org.kde.StatusNotifierItem", "string:Id"});
        if (!answer) return {};
        const auto open = answer->find("string \"");
        if (open == std::string::npos) return {};
        return answer->substr(open + 8, answer->find('"', open + 8) - open - 8);
    }

    bool scrollAt(int x, int y) const {
        if (display_ == Display::wayland) {
            // A moment between, as on X11: a busy plasmashell drops a turn of the wheel that
            // comes with the pointer's move (seen on two cores: most of them).
            return fakeInput({"move", std::to_string(x), std::to_string(y), "wait", "100", "scroll", "1"});
        }
        return runInside({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.1", "click", "5"})
                   .status == 0;
    }

    bool fakeInput(const std::vector<std::string>& steps) const {
        std::vector<std::string> argv{fakeInput_.string()};
        argv.insert(argv.end(), steps.begin(), steps.end());
        return runInside(argv).status == 0;
    }

    /// Runs `body` (JavaScript, a function's) in KWin and gives back the text it returns: KWin
    /// prints it to its log, marked, where it is read back. None when KWin does not run it.
    std::optional<std::string> runKWinScript(const std::string& body) const {
        const std::string name = "vexo-" + std::to_string(++scripts_);
        const std::string marker = "VEXO-SCRIPT-" + std::to_string(scripts_) + " ";
        const auto path = root_ / "scripts" / (name + ".js");
        std::ofstream(path) << "print('" << marker << "' + (function () { " << body << " })());\n";
        const auto loaded = call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.loadScript",
                                 {"string:" + path.string(), "string:" + name});
        std::optional<std::string> printed;
        if (loaded) {
            const auto at = loaded->find("int32 ");
            const std::string id =
                at == std::string::npos ? "" : loaded->substr(at + 6, loaded->find('\n', at) - at - 6);
            // KWin 5.27 serves a loaded script at "/<id>"; later ones at "/Scripting/Script<id>".
            if (call("org.kde.KWin", "/" + id, "org.kde.kwin.Script.run") ||
                call("org.kde.KWin", "/Scripting/Script" + id, "org.kde.kwin.Script.run")) {
                DesktopSession::waitUntil(
                    [&] {
                        const std::string log = kwinLog();
                        const auto found = log.rfind(marker);
                        if (found == std::string::npos) return false;
                        const auto start = found + marker.size();
                        printed = log.substr(start, log.find('\n', start) - start);
                        return true;
                    },
                    std::chrono::seconds(10));
            }
        }
        call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.unloadScript", {"string:" + name});
        return printed;
    }

    /// What a script run in plasmashell (its desktop scripting) prints; none when it fails.
    std::optional<std::string> evaluateShellScript(const std::string& script) const {
        const auto answer =
            call("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", {"string:" + script});
        if (!answer) return std::nullopt;
        const auto open = answer->find("string \"");
        if (open == std::string::npos) return std::string();
        const auto close = answer->rfind('"');
        return answer->substr(open + 8, close - open - 8);
    }

    bool checkAvailable() {
        const bool wayland = display_ == Display::wayland;
        std::vector<std::string> tools{"plasmashell", "dbus-monitor", "xprop", wayland ? "kwin_wayland" : "kwin_x11"};
        if (!wayland) tools.insert(tools.end(), {"Xvfb", "xdotool"});
        if (!requireTools(tools, "Plasma")) return false;
        // The desktop shell's layout (plasma-desktop), the activity manager plasmashell waits for
        // (kactivitymanagerd) and Qt 5's Wayland platform (qtwayland5).
        if (!std::filesystem::exists("/usr/share/plasma/shells/org.kde.plasma.desktop")) {
            return fail("Plasma's desktop shell (plasma-desktop) is not installed");
        }
        if (!std::filesystem::exists("/usr/share/dbus-1/services/org.kde.ActivityManager.service")) {
            return fail("kactivitymanagerd is not installed");
        }
        if (wayland) {
            const char* plugin = "/usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so";
            if (!std::filesystem::exists(plugin)) return fail("Qt 5's Wayland platform (qtwayland5) is not installed");
            if (fakeInput_.empty() || !std::filesystem::exists(fakeInput_)) {
                return fail("vexokesra-fake-input was not built (libwayland-dev, plasma-wayland-protocols)");
            }
        }
        return true;
    }

    bool makeFolders() {
        if (!makeRoot("plasma", {"data/applications", "scripts"})) return false;
        // No animations: what a test waits for shows at once.
        std::ofstream(root_ / "config/kdeglobals") << "[KDE]\nAnimationDurationFactor=0\n";
        if (display_ == Display::wayland) {
            std::ofstream(root_ / "data/applications/vexokesra-fake-input.desktop")
                << "[Desktop Entry]\nType=Application\nName=VexoKesra test input\nNoDisplay=true\nExec="
                << std::filesystem::canonical(fakeInput_).string()
                << "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n";
        }
        const std::string root = root_.string();
        std::ostringstream launch;
        launch << PrivateNamespaces::isolationScript(root_, programFolders_)
               << "export DBUS_SESSION_BUS_ADDRESS=" << busAddress()
               << " XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5"
               << " QT_LOGGING_RULES=kwin_scripting.debug=true\n"
               << sessionBusLines();
        if (display_ == Display::wayland) {
            launch << "cp /usr/bin/kwin_wayland " << root << "/kwin_wayland\n"
                   << "export XDG_SESSION_TYPE=wayland\n"
                   << "exec " << root << "/kwin_wayland --virtual --xwayland --no-lockscreen --socket wayland-0"
                   << " --width " << kScreenWidth << " --height " << kScreenHeight << "\n";
        } else {
            launch << "Xvfb :0 -nolisten tcp -noreset -screen 0 " << kScreenWidth << "x" << kScreenHeight << "x24 >"
                   << root << "/xvfb.log 2>&1 &\n"
                   << "while [ ! -S /tmp/.X11-unix/X0 ]; do sleep 0.05; done\n"
                   << "export DISPLAY=:0 XDG_SESSION_TYPE=x11\n"
                   << "exec kwin_x11\n";
        }
        launchScript_ = launch.str();
        return true;
    }

    bool startKWin() {
        if (!launch(launchScript_, root_ / "kwin.log", kwin_, "KWin's session")) return false;
        // KWin on the bus and managing the X display (XWayland's, or Xvfb's).
        const bool managed = DesktopSession::waitUntil(
            [&] {
                return busNameOwned("org.kde.KWin") &&
                       runInside({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).output.find("window id") !=
                           std::string::npos;
            },
            std::chrono::seconds(60));
        return managed || fail("KWin did not take the display: " + kwinLog());
    }

    bool startPlasma() {
        // Services the bus starts (the activity manager, kded's modules) find the displays.
        std::string activation = "dict:string:string:DISPLAY,:0,XDG_CURRENT_DESKTOP,KDE,KDE_FULL_SESSION,true";
        activation += display_ == Display::wayland
                          ? ",WAYLAND_DISPLAY,wayland-0,XDG_SESSION_TYPE,wayland,QT_QPA_PLATFORM,wayland"
                          : ",XDG_SESSION_TYPE,x11,QT_QPA_PLATFORM,xcb";
        if (!call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.UpdateActivationEnvironment",
                  {activation})) {
            return fail("the session bus refused the activation environment");
        }
        // The watcher the tray's host takes items through: kded's module, which a full session's
        // startup loads in kded's second phase. kded starts (some seconds) while plasmashell does.
        kdedLoad_ = startInside({"dbus-send", "--bus=" + busAddress(), "--print-reply", "--dest=org.kde.kded5", "/kded",
                                 "org.kde.kded5.loadModule", "string:statusnotifierwatcher"},
                                root_ / "kded-load.log");
        plasma_ = startInside({"plasmashell", "--no-respawn"}, root_ / "plasmashell.log",
                              {display_ == Display::wayland ? "QT_QPA_PLATFORM=wayland" : "QT_QPA_PLATFORM=xcb"});
        // The system tray's host, then the watcher with the host registered.
        const bool hosting = DesktopSession::waitUntil(
            [&] {
                const auto names =
                    call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames");
                return names && names->find("org.kde.StatusNotifierHost-") != std::string::npos;
            },
            std::chrono::seconds(90));
        if (!hosting) return fail("plasmashell's system tray did not start: " + plasmaLog());
        const bool watched = DesktopSession::waitUntil(
            [&] {
                const auto answer = call(
                    "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                    {"string:org.kde.StatusNotifierWatcher", "string:IsStatusNotifierHostRegistered"});
                return answer && answer->find("boolean true") != std::string::npos;
            },
            std::chrono::seconds(30));
        if (!watched) {
            return fail("no StatusNotifierWatcher with plasmashell's host: " + readFile(root_ / "kded-load.log") +
                        plasmaLog());
        }
        const bool laidOut =
            DesktopSession::waitUntil([&] { return trayArea().has_value(); }, std::chrono::seconds(60));
        return laidOut || fail("plasmashell's panel did not show its system tray: " + plasmaLog());
    }

    Display display_;
    std::vector<std::filesystem::path> programFolders_;
    std::filesystem::path fakeInput_;
    std::string launchScript_;
    mutable int scripts_ = 0;
    mutable int probes_ = 0;
    DesktopSession::Process kwin_;
    Program kdedLoad_;
    Program plasma_;
};

}  // namespace vexo::testing
