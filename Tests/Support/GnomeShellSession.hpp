#pragma once

// GNOME Shell run for a test, headless (`gnome-shell --headless --wayland --virtual-monitor
// 1280x720 --unsafe-mode`, so that org.gnome.Shell.Eval answers; its overview, where it starts,
// closed), with its AppIndicator extension
// enabled (the keyfile settings backend: "enabled-extensions", "disable-user-extensions" false),
// on a session bus of its own and a bare system bus, in private mount, network and pid namespaces
// (an empty /run/systemd, a /tmp of its own, so that its XWayland's display :0 is its
// own, with the session's folder and the folders the programs need bound back into it, and a
// /proc of the namespace, so that a process id the bus gives names the process). The
// programs a test runs beside it (`startInside`) enter those namespaces; the shell's scene is read
// and clicks are made through Eval (a Clutter virtual pointer). Needs root (namespaces, nsenter);
// `failure()` says why a session did not start, `available()` whether it could.
//
//     vexo::testing::GnomeShellSession shell({buildFolder});
//     if (!shell.available()) GTEST_SKIP() << shell.failure();
//     ASSERT_TRUE(shell.isReady()) << shell.failure();
//     auto app = shell.startInside({VEXO_APP_PATH}, shell.root() / "app.log");
//     const auto answer = shell.eval("global.display.get_n_monitors()");

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Support/NamespacedDesktop.hpp"

extern char** environ;

namespace vexo::testing {

class GnomeShellSession : public NamespacedDesktop {
public:
    static constexpr const char* kExtension = "ubuntu-appindicators@ubuntu.com";
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 720;

    /// `programFolders`: folders the programs run inside need (the build holding them); those
    /// under /tmp are bound back into the session's own /tmp, at the same paths.
    /// `monitors`: the virtual monitors, left to right ("1280x720"); the first holds the top bar.
    explicit GnomeShellSession(std::vector<std::filesystem::path> programFolders = {},
                               std::vector<std::string> monitors = {"1280x720"})
        : programFolders_(std::move(programFolders)), monitors_(std::move(monitors)) {
        if (!checkAvailable()) return;
        available_ = true;
        if (!makeFolders() || !startShell()) return;
        ready_ = true;
    }

    ~GnomeShellSession() override {
        // The namespace's first process ends, and with it everything in the namespace.
        shell_.terminate();
    }

    /// The shell's process runs (it has not aborted).
    bool isRunning() { return shell_.isRunning(); }
    std::string shellLog() const { return readFile(root_ / "shell.log"); }

    std::vector<std::string> environment() const override {
        std::vector<std::string> entries = folderEnvironment();
        entries.insert(entries.end(), {
            "DBUS_SESSION_BUS_ADDRESS=" + busAddress(),
            "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (root_ / "system_bus").string(),
            "DISPLAY=:0",
            "WAYLAND_DISPLAY=wayland-0",
            "XDG_CURRENT_DESKTOP=GNOME",
            "XDG_SESSION_TYPE=wayland",
            "QT_QPA_PLATFORM=xcb",
        });
        if (!xauthority_.empty()) entries.push_back("XAUTHORITY=" + xauthority_.string());
        return entries;
    }

    /// What org.gnome.Shell.Eval answers for `script` (JavaScript, run in the shell): its result
    /// as text; none when the call fails or the script throws.
    std::optional<std::string> eval(const std::string& script) const {
        const auto answer = run({"dbus-send", "--bus=" + busAddress(), "--print-reply", "--dest=org.gnome.Shell",
                                 "/org/gnome/Shell", "org.gnome.Shell.Eval", "string:" + script});
        if (answer.status != 0 || answer.output.find("boolean true") == std::string::npos) return std::nullopt;
        const auto open = answer.output.find("string \"");
        const auto close = answer.output.rfind('"');
        if (open == std::string::npos || close <= open + 8) return std::string();
        return answer.output.substr(open + 8, close - open - 8);
    }

    /// Presses and releases `button` (1 left, 2 middle, 3 right) `count` times at (x, y) with a
    /// virtual pointer of the shell's seat, a millisecond apart.
    bool click(int x, int y, int button, int count = 1) const {
        std::ostringstream script;
        script << "(() => { const Clutter = imports.gi.Clutter; const GLib = imports.gi.GLib;"
                  " const seat = Clutter.get_default_backend().get_default_seat();"
               << kMakeVirtualDevices
               << " const device = global.vexoTestPointer; let time = GLib.get_monotonic_time();"
                  " device.notify_absolute_motion(time, "
               << x << ", " << y << "); for (let i = 0; i < " << count << "; i++) {"
               << " device.notify_button(time += 1000, " << button << ", Clutter.ButtonState.PRESSED);"
               << " device.notify_button(time += 1000, " << button << ", Clutter.ButtonState.RELEASED); }"
               << " return true; })()";
        return eval(script.str()) == "true";
    }

    /// Presses and releases the key `keyval` (a Clutter key name without "KEY_", such as
    /// "Escape") with a virtual keyboard of the shell's seat.
    bool pressKey(const std::string& keyval) const {
        const std::string script =
            std::string(
                "(() => { const Clutter = imports.gi.Clutter; const GLib = imports.gi.GLib;"
                " const seat = Clutter.get_default_backend().get_default_seat();") +
            kMakeVirtualDevices +
            " const time = GLib.get_monotonic_time();"
            " global.vexoTestKeyboard.notify_keyval(time, Clutter.KEY_" +
            keyval + ", Clutter.KeyState.PRESSED); global.vexoTestKeyboard.notify_keyval(time + 1000, Clutter.KEY_" +
            keyval + ", Clutter.KeyState.RELEASED); return true; })()";
        return eval(script) == "true";
    }

    /// Turns the AppIndicator extension on or off (its watcher joins or leaves the bus); false
    /// when the watcher does not follow.
    bool setExtensionEnabled(bool enabled) const {
        const std::string call = std::string("imports.ui.main.extensionManager.") +
                                 (enabled ? "enableExtension('" : "disableExtension('") + kExtension + "')";
        if (!eval(call)) return false;
        return DesktopSession::waitUntil([&] { return watcherRuns() == enabled; }, std::chrono::seconds(15));
    }

    /// Turns the AppIndicator extension off and on again, as the shell does when the screen locks
    /// and unlocks; false when the watcher does not come back.
    bool restartExtension() const { return setExtensionEnabled(false) && setExtensionEnabled(true); }

    bool watcherRuns() const {
        return run({"dbus-send", "--bus=" + busAddress(), "--print-reply", "--dest=org.freedesktop.DBus",
                    "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                    "string:org.kde.StatusNotifierWatcher"})
                   .output.find("boolean true") != std::string::npos;
    }

private:
    /// Makes the virtual pointer and keyboard of the shell's seat, once (`seat` and `Clutter` in
    /// scope).
    static constexpr const char* kMakeVirtualDevices =
        " if (!global.vexoTestPointer) global.vexoTestPointer ="
        " seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
        " if (!global.vexoTestKeyboard) global.vexoTestKeyboard ="
        " seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);";

    /// Runs `argv` to its end (at most 10 s); its exit status and standard output.
    static DesktopSession::Result run(const std::vector<std::string>& argv) { return PrivateNamespaces::run(argv); }

    bool checkAvailable() {
        if (!requireTools({"gnome-shell", "xwininfo"}, "GNOME Shell")) return false;
        if (!std::filesystem::exists(std::filesystem::path("/usr/share/gnome-shell/extensions") / kExtension)) {
            return fail("GNOME Shell's AppIndicator extension (gnome-shell-extension-appindicator) is not installed");
        }
        return true;
    }

    bool makeFolders() {
        if (!makeRoot("gnome", {"config/glib-2.0/settings"})) return false;
        std::ofstream(root_ / "config/glib-2.0/settings/keyfile")
            << "[org/gnome/shell]\nenabled-extensions=['" << kExtension << "']\ndisable-user-extensions=false\n"
            << "welcome-dialog-last-shown-version='999'\n";
        std::ofstream(root_ / "system.conf") << PrivateNamespaces::busConfiguration("system", root_ / "system_bus");
        const std::string root = root_.string();
        std::ostringstream launch;
        launch << PrivateNamespaces::isolationScript(root_, programFolders_) << "dbus-daemon --config-file=" << root
            << "/system.conf --nofork --nopidfile >" << root
            << "/system-bus.log 2>&1 &\n"
               "export DBUS_SYSTEM_BUS_ADDRESS=unix:path="
            << root << "/system_bus GSETTINGS_BACKEND=keyfile DBUS_SESSION_BUS_ADDRESS=unix:path=" << root
            << "/session_bus\n"
            << sessionBusLines()
            // mutter's debug topics into the shell's log, for a look at its focus or window
            // handling ("focus,window-state").
            << (std::getenv("VEXO_MUTTER_DEBUG")
                    ? std::string("export MUTTER_DEBUG=") + std::getenv("VEXO_MUTTER_DEBUG") + "\n"
                    : std::string())
            << "exec gnome-shell --headless --wayland --unsafe-mode" << virtualMonitors() << "\n";
        launchScript_ = launch.str();
        return true;
    }

    bool startShell() {
        if (!launch(launchScript_, root_ / "shell.log", shell_, "gnome-shell")) return false;
        // Started up, its watcher on the bus, and XWayland taking clients (its authority file is
        // in the runtime folder).
        const bool started = DesktopSession::waitUntil(
            [&] { return eval("imports.ui.main.layoutManager._startingUp") == "false" && watcherRuns(); },
            std::chrono::seconds(60));
        if (!started) {
            return fail("gnome-shell did not finish starting (Eval: " +
                        eval("imports.ui.main.layoutManager._startingUp").value_or("no answer") + "): " + shellLog());
        }
        // The shell starts in its overview, which takes every click on the desktop; a user leaves
        // it for the desktop first.
        const bool onTheDesktop = DesktopSession::waitUntil(
            [&] {
                eval("imports.ui.main.overview.hide()");
                return eval("imports.ui.main.overview.visible || imports.ui.main.overview.animationInProgress") ==
                       "false";
            },
            std::chrono::seconds(20));
        if (!onTheDesktop) return fail("gnome-shell's overview did not close: " + shellLog());
        // The virtual pointer and keyboard of `click` and `pressKey`, made now: the first key of a
        // keyboard made as it is pressed is lost.
        eval(std::string("(() => { const Clutter = imports.gi.Clutter;"
                         " const seat = Clutter.get_default_backend().get_default_seat();") +
             kMakeVirtualDevices + " return true; })()");
        const bool xwayland = DesktopSession::waitUntil(
            [&] {
                for (const auto& entry : std::filesystem::directory_iterator(root_ / "runtime")) {
                    if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth"))
                        xauthority_ = entry.path();
                }
                return !xauthority_.empty() && runInside({"xwininfo", "-root"}).status == 0;
            },
            std::chrono::seconds(30));
        return xwayland || fail("gnome-shell's XWayland did not take clients: " + shellLog());
    }

    std::string virtualMonitors() const {
        std::string options;
        for (const auto& monitor : monitors_) options += " --virtual-monitor " + monitor;
        return options;
    }

    std::vector<std::filesystem::path> programFolders_;
    std::vector<std::string> monitors_;
    std::string launchScript_;
    std::filesystem::path xauthority_;
    DesktopSession::Process shell_;
};

}  // namespace vexo::testing
