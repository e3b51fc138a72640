#pragma once

// A private desktop for integration tests of the real programs: an X server (Xvfb) on a free
// display, a window manager (openbox), an XEmbed system tray (trayer) and a notification server
// (dunst), all on a D-Bus session bus of the test's own, with a fresh home and XDG folders in a
// temporary directory. Each part is waited for until it is ready; the destructor ends them in the
// reverse order and reaps them, then removes the directory.
//
//     vexo::testing::DesktopSession session;
//     if (!session.toolsAvailable()) GTEST_SKIP() << session.failure();
//     ASSERT_TRUE(session.isReady()) << session.failure();
//     auto app = session.start({VEXO_APP_PATH}, session.root() / "app.log");
//     const auto window = session.waitForWindow("VexoKesra — by Morvane");
//     session.run({"xdotool", "key", "ctrl+alt+h"});
//
// Programs started through the session see only its environment (DISPLAY, HOME, XDG_*,
// DBUS_SESSION_BUS_ADDRESS, QT_QPA_PLATFORM=xcb, PATH, LANG), never the test's own. Linking:
// libxcb (the tray's readiness is its selection owner).
//
// A test waits for what it expects, never for a fixed time (the machines that run these are
// busy): `waitUntil` polls a condition, `waitUntilSteady` a value until it rests (a window being
// placed), `waitForChanges` counts a file's rewrites (the application's samples), and
// `waitForEventsHandled` waits until the program has handled the input sent to it, for a check
// that nothing happened. Each takes a generous deadline, which costs nothing when things go well.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "Support/SpawnedProgram.hpp"
#include "Support/XcbAtoms.hpp"

namespace vexo::testing {

class DesktopSession {
public:
    struct Options {
        bool windowManager = true;
        bool tray = true;
        /// The XEmbed tray's command; empty: trayer, 24 pixels high along the top right.
        std::vector<std::string> trayCommand{};
        bool notifications = true;
        /// Xvfb's screen: width x height x depth.
        std::string screen = "1600x1000x24";
        /// RandR monitors made on the screen before the desktop's programs start (`xrandr
        /// --setmonitor`): each a name, its geometry ("1920/508x1080/286+0+0": pixels/millimetres
        /// and place) and its output ("screen", Xvfb's one, or "none").
        struct Monitor {
            std::string name, geometry, output;
        };
        std::vector<Monitor> monitors{};
        /// Files written under the session's configuration folder (`configHome()`) before anything
        /// starts, such as a panel's settings: the path relative to it, and the text.
        std::vector<std::pair<std::string, std::string>> configFiles{};
        /// What shows that the tray runs, at the start and after `restartTray`: it owns the X
        /// screen's system-tray selection (an XEmbed tray), and, when `trayWatcher`, the name
        /// "org.kde.StatusNotifierWatcher" on the session's bus (a StatusNotifierItem host).
        bool traySelection = true;
        bool trayWatcher = false;
    };

    /// What a finished program left: its exit status (-1 when it did not exit normally or ran
    /// past the time limit) and its standard output.
    struct Result {
        int status = -1;
        std::string output;
    };

    /// A program started in the session. Ended with SIGTERM (SIGKILL after 15 s) and reaped when
    /// the object goes, if still running.
    class Process {
    public:
        Process() = default;
        explicit Process(pid_t pid) : pid_(pid) {}
        Process(Process&& other) noexcept : pid_(std::exchange(other.pid_, -1)), status_(other.status_) {}
        Process& operator=(Process&& other) noexcept {
            if (this != &other) {
                terminate();
                pid_ = std::exchange(other.pid_, -1);
                status_ = other.status_;
            }
            return *this;
        }
        ~Process() { terminate(); }
        Process(const Process&) = delete;
        Process& operator=(const Process&) = delete;

        bool started() const { return pid_ > 0 || status_ != kNotReaped; }
        pid_t pid() const { return pid_; }
        bool isRunning() {
            poll();
            return pid_ > 0;
        }
        /// The exit status once it ended within `limit` (-1 for a signal), or none.
        std::optional<int> wait(std::chrono::milliseconds limit) {
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (true) {
                poll();
                if (pid_ <= 0) return status_;
                if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        void signal(int number) const {
            if (pid_ > 0) ::kill(pid_, number);
        }
        /// SIGTERM, then SIGKILL after 15 s; the exit status (-1 when it had to be killed).
        int terminate() {
            if (pid_ <= 0) return status_;
            ::kill(pid_, SIGTERM);
            if (const auto status = wait(std::chrono::seconds(15))) return *status;
            ::kill(pid_, SIGKILL);
            int raw = 0;
            ::waitpid(pid_, &raw, 0);
            pid_ = -1;
            status_ = -1;
            return status_;
        }

    private:
        static constexpr int kNotReaped = -2;
        void poll() {
            if (pid_ <= 0) return;
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
        }
        pid_t pid_ = -1;
        int status_ = kNotReaped;
    };

    DesktopSession() : DesktopSession(Options{}) {}

    explicit DesktopSession(Options options) : options_(std::move(options)) {
        if (!toolsAvailable()) return;
        if (!makeFolders() || !writeConfigFiles()) return;
        if (!startBus() || !startXServer() || !setMonitors()) return;
        if (options_.windowManager && !startWindowManager()) return;
        if (options_.tray && !startTray()) return;
        if (options_.notifications && !startNotifications()) return;
        ready_ = true;
    }

    ~DesktopSession() {
        // Reverse order: the desktop's clients, then the X server, then the bus.
        while (!parts_.empty()) parts_.pop_back();
        xserver_.terminate();
        bus_.terminate();
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /// The programs a session needs, found on PATH; the first missing one is named in `failure()`.
    bool toolsAvailable() {
        std::vector<std::string> tools{"Xvfb",    "dbus-daemon", "dbus-send", "openbox",          "dunst",
                                       "xdotool", "xprop",       "xwininfo",  trayCommand().front()};
        if (!options_.monitors.empty()) tools.push_back("xrandr");
        for (const std::string& tool : tools) {
            if (findProgram(tool).empty()) {
                failure_ = tool + " is not installed";
                return false;
            }
        }
        return true;
    }

    /// Starts the tray: at the start (`Options::tray`), or later in a session made without it, as
    /// a panel that starts after a program; false when it does not run (see
    /// `Options::traySelection`).
    bool startTray() {
        TrayAnnouncement announcement(display_, options_.traySelection);
        parts_.push_back({"tray", start(trayCommand(), root_ / "tray.log")});
        const bool owned = waitUntil([&] { return trayRuns(true) && announcement.heard(); }, std::chrono::seconds(30));
        return owned || fail(trayCommand()[0] + " did not take the system tray");
    }

    /// Ends the tray and starts it anew, as a panel that restarts; false when the new one does not
    /// run as it did (see `Options::traySelection`).
    bool restartTray() {
        for (auto& part : parts_) {
            if (part.name != "tray") continue;
            part.process.terminate();
            waitUntil([this] { return trayRuns(false); }, std::chrono::seconds(5));
            TrayAnnouncement announcement(display_, options_.traySelection);
            part.process = start(trayCommand(), root_ / "tray.log");
            return waitUntil([&] { return trayRuns(true) && announcement.heard(); }, std::chrono::seconds(30));
        }
        return false;
    }

    /// Whether `name` has an owner on the session's bus.
    bool busNameOwned(const std::string& name) const {
        return run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.NameHasOwner", "string:" + name})
                   .output.find("boolean true") != std::string::npos;
    }

    bool isReady() const { return ready_; }
    const std::string& failure() const { return failure_; }
    /// ":N".
    const std::string& display() const { return display_; }
    const std::string& busAddress() const { return busAddress_; }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path dataHome() const { return root_ / "data"; }
    std::filesystem::path configHome() const { return root_ / "config"; }
    std::filesystem::path runtimeDirectory() const { return root_ / "runtime"; }

    /// Ends the X server at once (SIGKILL), as a crash would: its clients lose their display.
    void killXServer() {
        xserver_.signal(SIGKILL);
        xserver_.wait(std::chrono::seconds(5));
    }

    /// Ends the session bus at once (SIGKILL), as a logout that ends the bus before the session's
    /// programs does: its clients lose their connection.
    void killBus() {
        bus_.signal(SIGKILL);
        bus_.wait(std::chrono::seconds(5));
    }

    /// The environment of every program the session starts, as NAME=value entries.
    std::vector<std::string> environment() const {
        std::vector<std::string> entries{
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
            "LANG=C.UTF-8",
            "HOME=" + home().string(),
            "XDG_DATA_HOME=" + dataHome().string(),
            "XDG_CONFIG_HOME=" + configHome().string(),
            "XDG_CACHE_HOME=" + (root_ / "cache").string(),
            "XDG_RUNTIME_DIR=" + runtimeDirectory().string(),
            "QT_QPA_PLATFORM=xcb",
        };
        if (!display_.empty()) entries.push_back("DISPLAY=" + display_);
        if (!busAddress_.empty()) entries.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress_);
        return entries;
    }

    /// Starts `argv` (a path, or a name looked up on PATH) with both outputs in `output`, and
    /// `extraEnvironment` (NAME=value entries) added to the session's environment.
    Process start(const std::vector<std::string>& argv, const std::filesystem::path& output,
                  const std::vector<std::string>& extraEnvironment = {}) const {
        return Process(spawn(argv, output.string(), -1, -1, extraEnvironment));
    }

    /// Runs `argv` to its end (at most `limit`), with its standard output captured.
    Result run(const std::vector<std::string>& argv, std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        std::array<int, 2> pipeEnds{-1, -1};
        if (::pipe2(pipeEnds.data(), O_CLOEXEC) != 0) return {};
        Process process(spawn(argv, "/dev/null", pipeEnds[1]));
        ::close(pipeEnds[1]);
        Result result;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd item{pipeEnds[0], POLLIN, 0};
            if (::poll(&item, 1, 50) > 0) {
                const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
                if (count > 0) {
                    result.output.append(buffer, static_cast<std::size_t>(count));
                    continue;
                }
                break;  // end of output
            }
            if (!process.isRunning()) break;
        }
        ::close(pipeEnds[0]);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const auto status = process.wait(std::max(left, std::chrono::milliseconds(0)));
        result.status = status ? *status : -1;
        return result;
    }

    /// Qt's double-click interval: its own default, 400 ms, as none of these sessions runs a
    /// settings daemon that says another. A click on a tray item within it of the click that
    /// opened the popover is that click's second and leaves the popover open, as it should.
    static constexpr std::chrono::milliseconds kDoubleClickInterval{400};

    /// Waits out the double-click interval so that the next click counts as a new one. Called once
    /// what the first click did has shown (the popover it opened): the application took that
    /// click's time before, however late a busy machine let it run.
    static void waitOutDoubleClick() { std::this_thread::sleep_for(kDoubleClickInterval + std::chrono::milliseconds(200)); }

    /// Polls `condition` every 50 ms until it holds or `limit` passes.
    static bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            if (condition()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    /// Polls `read` every 50 ms until two reads in a row give the same value and `accept` takes
    /// it, or `limit` passes: that value, else none. For what settles in steps, such as a window
    /// the window manager places or a page drawn after a click.
    template <class Read, class Accept>
    static auto waitUntilSteady(Read read, Accept accept, std::chrono::milliseconds limit)
        -> std::optional<std::invoke_result_t<Read&>> {
        std::optional<std::invoke_result_t<Read&>> last;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            auto value = read();
            if (last && *last == value && accept(value)) return value;
            last = std::move(value);
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    /// Polls `list` every 50 ms until one of the windows it gives `matches`: that window (the
    /// last such in the list), else none after 10 s.
    template <class List, class Matches>
    static auto waitForWindow(List list, Matches matches)
        -> std::optional<typename std::invoke_result_t<List&>::value_type> {
        std::optional<typename std::invoke_result_t<List&>::value_type> found;
        waitUntil(
            [&] {
                for (const auto& window : list()) {
                    if (matches(window)) found = window;
                }
                return found.has_value();
            },
            std::chrono::seconds(10));
        return found;
    }

    /// Polls `read` every 50 ms until it has given `count` different values that are not empty, or
    /// `limit` passes. For what a program rewrites as it goes: a file written at every sample
    /// read whole counts the samples.
    static bool waitForChanges(const std::function<std::string()>& read, std::size_t count,
                               std::chrono::milliseconds limit) {
        std::vector<std::string> seen;
        return waitUntil(
            [&] {
                std::string value = read();
                if (!value.empty() && std::find(seen.begin(), seen.end(), value) == seen.end()) {
                    seen.push_back(std::move(value));
                }
                return seen.size() >= count;
            },
            limit);
    }

    /// Waits until the program that owns `window` (decimal id) has handled every event the X
    /// server gave it so far, such as the clicks and keys just sent: it answers two _NET_WM_PING
    /// in turn, as Qt does from its event loop. Qt answers a ping as it reads it and hands the
    /// input read with it to the widgets later in the same turn of its loop, which is over once
    /// the second ping is answered. False when no answer comes within `limit`.
    bool waitForEventsHandled(const std::string& window,
                              std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(display_.c_str(), nullptr),
                                                                                &xcb_disconnect);
        if (xcb_connection_has_error(connection.get()) != 0) return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        const xcb_atom_t protocols = internAtom(connection.get(), "WM_PROTOCOLS");
        const xcb_atom_t ping = internAtom(connection.get(), "_NET_WM_PING");
        // The answer goes to the root window, for those that watch it or its children.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &mask);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (std::uint32_t token = 1; token <= 2; ++token) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = static_cast<xcb_window_t>(std::stoul(window));
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = token;
            message.data.data32[2] = message.window;
            xcb_send_event(connection.get(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(connection.get());
            bool answered = false;
            while (!answered) {
                if (std::chrono::steady_clock::now() >= deadline || xcb_connection_has_error(connection.get()) != 0) {
                    return false;
                }
                pollfd item{xcb_get_file_descriptor(connection.get()), POLLIN, 0};
                ::poll(&item, 1, 50);
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection.get())) {
                    const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
                    answered =
                        answered || ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && answer->type == protocols &&
                                     answer->data.data32[0] == ping && answer->data.data32[1] == token);
                    std::free(event);
                }
            }
        }
        return true;
    }

    /// The ids (decimal) of the mapped or unmapped top-level windows whose name is `name`.
    std::vector<std::string> windowsNamed(const std::string& name) const {
        const Result found = run({"xdotool", "search", "--name", "^" + name + "$"});
        std::vector<std::string> ids;
        std::istringstream lines(found.output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) ids.push_back(line);
        }
        return ids;
    }

    /// The first window named `name` once one exists and is viewable.
    std::optional<std::string> waitForWindow(const std::string& name,
                                             std::chrono::milliseconds limit = std::chrono::seconds(60)) const {
        std::optional<std::string> window;
        waitUntil(
            [&] {
                for (const auto& id : windowsNamed(name)) {
                    if (mapState(id) == "IsViewable") {
                        window = id;
                        return true;
                    }
                }
                return false;
            },
            limit);
        return window;
    }

    /// xwininfo's "Map State" of a window: "IsViewable", "IsUnMapped", "IsUnviewable" (empty when gone).
    std::string mapState(const std::string& window) const { return infoField(window, "Map State:"); }

    /// A field of xwininfo for the window ("Width:", "Height:", …), trimmed.
    std::string infoField(const std::string& window, const std::string& field) const {
        return fieldOf(run({"xwininfo", "-id", window}).output, field);
    }

    /// Where a window stands on the screen and its size.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Geometry&) const = default;
    };

    /// The window's geometry, read in one go (fields read one by one may straddle a move or a
    /// resize); none when the window is gone.
    std::optional<Geometry> geometry(const std::string& window) const {
        const std::string info = run({"xwininfo", "-id", window}).output;
        try {
            return Geometry{std::stoi(fieldOf(info, "Absolute upper-left X:")),
                            std::stoi(fieldOf(info, "Absolute upper-left Y:")), std::stoi(fieldOf(info, "Width:")),
                            std::stoi(fieldOf(info, "Height:"))};
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    /// The window with the window manager's frame around it (xwininfo's "Frame extents", from
    /// `_NET_FRAME_EXTENTS`), read in one go; none when the window is gone or has no such extents.
    std::optional<Geometry> frameGeometry(const std::string& window) const {
        const std::string info = run({"xwininfo", "-stats", "-wm", "-id", window}).output;
        int left = 0, right = 0, top = 0, bottom = 0;
        if (std::sscanf(fieldOf(info, "Frame extents:").c_str(), "%d, %d, %d, %d", &left, &right, &top, &bottom) != 4) {
            return std::nullopt;
        }
        try {
            return Geometry{std::stoi(fieldOf(info, "Absolute upper-left X:")) - left,
                            std::stoi(fieldOf(info, "Absolute upper-left Y:")) - top,
                            std::stoi(fieldOf(info, "Width:")) + left + right,
                            std::stoi(fieldOf(info, "Height:")) + top + bottom};
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    /// A window that shows now: its id, place and size.
    struct ShownWindow {
        std::string id;
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
    };

    /// The windows `xdotool search` finds with `search` that show now (the application's by
    /// default), each read in one go; one gone meanwhile is left out.
    std::vector<ShownWindow> shownWindows(
        const std::vector<std::string>& search = {"--onlyvisible", "--class", "vexokesra"}) const {
        std::vector<std::string> argv{"xdotool", "search"};
        argv.insert(argv.end(), search.begin(), search.end());
        std::vector<ShownWindow> windows;
        std::istringstream ids(run(argv).output);
        for (std::string id; std::getline(ids, id);) {
            if (id.empty()) continue;
            const auto shown = geometry(id);
            if (!shown) continue;
            windows.push_back({id, shown->width, shown->height, shown->x, shown->y});
        }
        return windows;
    }

    /// xprop's text for properties of a window (or of the root window when `window` is empty).
    std::string properties(const std::string& window, const std::vector<std::string>& names) const {
        std::vector<std::string> argv{"xprop"};
        if (window.empty()) {
            argv.push_back("-root");
        } else {
            argv.insert(argv.end(), {"-id", window});
        }
        argv.insert(argv.end(), names.begin(), names.end());
        return run(argv).output;
    }

private:
    /// A child that is part of the desktop, ended with the session.
    struct Part {
        std::string name;
        Process process;
    };

    /// Starts `argv` in the session's environment; `stdoutFd` (when given) becomes its standard
    /// output, `outputFile` takes whatever else it writes. -1 when it could not start.
    pid_t spawn(const std::vector<std::string>& argv, const std::string& outputFile, int stdoutFd,
                int extraFd = -1, const std::vector<std::string>& extraEnvironment = {}) const {
        std::vector<std::string> env = environment();
        for (const std::string& entry : extraEnvironment) {
            // An entry of the same name replaces the session's.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(env, [&](const std::string& own) { return own.starts_with(name); });
            env.push_back(entry);
        }
        return spawnProgram(argv, env, outputFile, stdoutFd, extraFd);
    }

    bool fail(const std::string& what) {
        failure_ = what;
        return false;
    }

    bool makeFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-desktop-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return fail("mkdtemp failed");
        root_ = pattern;
        std::error_code error;
        for (const auto& folder : {home(), dataHome(), configHome(), root_ / "cache", runtimeDirectory()}) {
            std::filesystem::create_directories(folder, error);
            if (error) return fail("cannot create " + folder.string());
        }
        ::chmod(runtimeDirectory().c_str(), 0700);
        return true;
    }

    bool writeConfigFiles() {
        for (const auto& [relative, text] : options_.configFiles) {
            const auto path = configHome() / relative;
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            std::ofstream out(path);
            out << text;
            if (error || !out) return fail("cannot write " + path.string());
        }
        return true;
    }

    /// Hears, from before a system tray starts, the MANAGER message it sends to the root window
    /// once it takes icons. A tray may own the selection a while before (polybar about a second):
    /// Qt docks icons shown meanwhile, then makes them all again as the message comes, closing any
    /// menu open at that moment. Heard at once where no selection is looked for.
    class TrayAnnouncement {
    public:
        TrayAnnouncement(const std::string& display, bool expected) : heard_(!expected) {
            if (heard_) return;
            connection_ = xcb_connect(display.c_str(), nullptr);
            if (!connection_ || xcb_connection_has_error(connection_) != 0) return;
            manager_ = internAtom(connection_, "MANAGER");
            selection_ = internAtom(connection_, "_NET_SYSTEM_TRAY_S0");
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_request_check(connection_,
                              xcb_change_window_attributes_checked(connection_, root, XCB_CW_EVENT_MASK, &mask));
        }
        ~TrayAnnouncement() {
            if (connection_) xcb_disconnect(connection_);
        }
        TrayAnnouncement(const TrayAnnouncement&) = delete;
        TrayAnnouncement& operator=(const TrayAnnouncement&) = delete;

        bool heard() {
            while (!heard_ && connection_) {
                std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(connection_),
                                                                                 &std::free);
                if (!event) break;
                if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
                heard_ = message->type == manager_ && message->data.data32[1] == selection_;
            }
            return heard_;
        }

    private:
        bool heard_;
        xcb_connection_t* connection_ = nullptr;
        xcb_atom_t manager_ = XCB_ATOM_NONE;
        xcb_atom_t selection_ = XCB_ATOM_NONE;
    };

    /// The tray runs (`running`) or has ended (not `running`) as `Options` says it shows.
    bool trayRuns(bool running) const {
        const bool selection = options_.traySelection && hasSelectionOwner("_NET_SYSTEM_TRAY_S0");
        const bool watcher = options_.trayWatcher && busNameOwned("org.kde.StatusNotifierWatcher");
        if (!running) return !selection && !watcher;
        return selection == options_.traySelection && watcher == options_.trayWatcher;
    }

    /// Starts `argv` with descriptor 3 on a pipe and reads the first line it writes there.
    std::optional<std::string> startWithLine(const std::vector<std::string>& argv, Process& process,
                                             std::chrono::milliseconds limit) {
        std::array<int, 2> ends{-1, -1};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) return std::nullopt;
        process = Process(spawn(argv, (root_ / (argv[0] + ".log")).string(), -1, ends[1]));
        ::close(ends[1]);
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd item{ends[0], POLLIN, 0};
            if (::poll(&item, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(ends[0], &c, 1) != 1) break;
            if (c == '\n') {
                ::close(ends[0]);
                return line;
            }
            line.push_back(c);
        }
        ::close(ends[0]);
        return std::nullopt;
    }

    bool startBus() {
        const auto address = startWithLine({"dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address=3",
                                            "--address=unix:path=" + (runtimeDirectory() / "bus").string()},
                                           bus_, std::chrono::seconds(30));
        if (!address || address->empty()) return fail("dbus-daemon did not start");
        busAddress_ = *address;
        return true;
    }

    bool startXServer() {
        // Servers starting at once can pick the same number for a moment and build their keymaps
        // in the same file ("Failed to activate virtual core keyboard"): the loser is started again.
        std::optional<std::string> number;
        for (int attempt = 0; attempt < 3 && (!number || number->empty()); ++attempt) {
            number = startWithLine(
                {"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", options_.screen}, xserver_,
                std::chrono::seconds(30));
        }
        if (!number || number->empty()) {
            std::ostringstream log;
            log << std::ifstream(root_ / "Xvfb.log").rdbuf();
            return fail("Xvfb did not start:\n" + log.str());
        }
        display_ = ":" + *number;
        return true;
    }

    bool setMonitors() {
        for (const auto& monitor : options_.monitors) {
            const Result set = run({"xrandr", "--setmonitor", monitor.name, monitor.geometry, monitor.output});
            if (set.status != 0) return fail("xrandr did not make monitor " + monitor.name);
        }
        return true;
    }

    bool startWindowManager() {
        parts_.push_back({"openbox", start({"openbox", "--sm-disable"}, root_ / "openbox.log")});
        const bool managed = waitUntil(
            [this] { return properties("", {"_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos; },
            std::chrono::seconds(30));
        return managed || fail("openbox did not take the screen");
    }

    std::vector<std::string> trayCommand() const {
        if (!options_.trayCommand.empty()) return options_.trayCommand;
        return {"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                "--SetDockType", "true", "--transparent", "false"};
    }

    bool startNotifications() {
        parts_.push_back({"dunst", start({"dunst"}, root_ / "dunst.log")});
        const bool owned =
            waitUntil([this] { return busNameOwned("org.freedesktop.Notifications"); }, std::chrono::seconds(30));
        return owned || fail("dunst did not take org.freedesktop.Notifications");
    }

    /// The value after `field` on its line of xwininfo's text, trimmed.
    static std::string fieldOf(const std::string& info, const std::string& field) {
        std::istringstream lines(info);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(field);
            if (at == std::string::npos) continue;
            std::string value = line.substr(at + field.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
        return {};
    }

    static xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
        return test::internAtom(connection, name);
    }

    bool hasSelectionOwner(const std::string& selection) const {
        xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
        if (!connection || xcb_connection_has_error(connection) != 0) {
            if (connection) xcb_disconnect(connection);
            return false;
        }
        bool owned = false;
        if (const xcb_atom_t atom = internAtom(connection, selection); atom != XCB_ATOM_NONE) {
            std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr),
                &std::free);
            owned = owner && owner->owner != XCB_WINDOW_NONE;
        }
        xcb_disconnect(connection);
        return owned;
    }

    Options options_;
    std::filesystem::path root_;
    std::string display_;
    std::string busAddress_;
    std::string failure_;
    bool ready_ = false;
    Process bus_;
    Process xserver_;
    std::vector<Part> parts_;
};

/// What the sessions that run a whole desktop in private mount, network and pid namespaces share
/// (GNOME Shell's, Plasma's on Wayland): the programs run inside them, the launch script's first
/// part, the buses' configurations. Needs root (namespaces, nsenter).
namespace PrivateNamespaces {

/// A program run inside a session's namespaces: nsenter's child. Ended with SIGTERM (to the
/// program itself; nsenter passes on its exit status) when the object goes.
class Program {
public:
    Program() = default;
    explicit Program(DesktopSession::Process nsenter) : nsenter_(std::move(nsenter)) {}
    Program(Program&&) = default;
    Program& operator=(Program&&) = default;
    ~Program() { terminate(); }

    bool started() const { return nsenter_.started(); }
    bool isRunning() { return nsenter_.isRunning(); }
    /// SIGTERM to the program, then its exit status (-1 when it had to be killed).
    int terminate() {
        if (!nsenter_.isRunning()) return nsenter_.terminate();
        if (const pid_t inner = innerPid(); inner > 0) ::kill(inner, SIGTERM);
        if (const auto status = nsenter_.wait(std::chrono::seconds(10))) return *status;
        if (const pid_t inner = innerPid(); inner > 0) ::kill(inner, SIGKILL);
        return nsenter_.terminate();
    }

private:
    /// nsenter's child, the program (as this namespace numbers it).
    pid_t innerPid() const {
        std::ifstream children("/proc/" + std::to_string(nsenter_.pid()) + "/task/" + std::to_string(nsenter_.pid()) +
                               "/children");
        pid_t pid = -1;
        children >> pid;
        return pid;
    }
    DesktopSession::Process nsenter_;
};

/// Runs `argv` (its first word looked up on PATH) with this process's environment to its end (at
/// most `limit`); its exit status and standard output.
inline DesktopSession::Result run(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    DesktopSession::Process process(spawnProgram(argv, std::nullopt, "/dev/null", ends[1]));
    ::close(ends[1]);
    DesktopSession::Result result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd item{ends[0], POLLIN, 0};
        if (::poll(&item, 1, 100) <= 0) continue;
        const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
        if (count <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    result.status = process.wait(std::chrono::seconds(5)).value_or(-1);
    return result;
}

/// nsenter into the namespaces of `namespacePid` running `argv` with only `environment`.
inline std::vector<std::string> insideCommand(pid_t namespacePid, const std::vector<std::string>& environment,
                                              const std::vector<std::string>& argv) {
    std::vector<std::string> command{
        "nsenter", "--target", std::to_string(namespacePid), "--mount", "--net", "--pid", "--", "env", "-i"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

/// The namespaces' first process: the child of `unshare --fork` (pid `unsharePid`); -1 while none.
inline pid_t firstProcess(pid_t unsharePid) {
    std::ifstream children("/proc/" + std::to_string(unsharePid) + "/task/" + std::to_string(unsharePid) + "/children");
    pid_t pid = -1;
    children >> pid;
    return pid;
}

/// The configuration of a bus (`type` "session" or "system") listening at `socket`, which lets
/// everyone own and call anything (and, on the session bus, watch every message).
inline std::string busConfiguration(const std::string& type, const std::filesystem::path& socket) {
    const bool session = type == "session";
    std::ostringstream text;
    text << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>"
         << type << "</type><listen>unix:path=" << socket.string() << "</listen><auth>EXTERNAL</auth>"
         << (session ? "<standard_session_servicedirs/><policy context=\"default\"><allow send_destination=\"*\" "
                       "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                     : "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                       "<allow own=\"*\"/></policy>")
         << "</busconfig>\n";
    return text.str();
}

/// The first lines of a launch script run by `unshare --mount --net --pid --fork --mount-proc`: a
/// /tmp of its own, so that no other X server's lock file keeps display :0 from XWayland (the
/// session's folder `root` and the programs' folders under /tmp bound back into it, each held
/// meanwhile at a place of a scratch file system over /mnt), an empty /run/systemd, loopback up.
inline std::string isolationScript(const std::filesystem::path& root,
                                   const std::vector<std::filesystem::path>& programFolders) {
    std::vector<std::filesystem::path> kept{root};
    for (const auto& folder : programFolders) {
        const auto absolute = std::filesystem::absolute(folder).lexically_normal();
        if (absolute.string().starts_with("/tmp/") && std::filesystem::is_directory(absolute)) {
            kept.push_back(absolute);
        }
    }
    std::ostringstream keep, restore;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const std::string place = "/mnt/" + std::to_string(index);
        keep << "mkdir " << place << "\nmount --bind '" << kept[index].string() << "' " << place << "\n";
        restore << "mkdir -p '" << kept[index].string() << "'\nmount --bind " << place << " '" << kept[index].string()
                << "'\n";
    }
    return "set -e\nmount -t tmpfs tmpfs /mnt\n" + keep.str() +
           "mount -t tmpfs tmpfs /tmp\nmkdir -p /tmp/.X11-unix /run/systemd\n"
           "chmod 1777 /tmp /tmp/.X11-unix\n" +
           restore.str() +
           "umount -l /mnt\n"
           "mount -t tmpfs tmpfs /run/systemd\n"
           "ip link set lo up\n";
}

}  // namespace PrivateNamespaces

}  // namespace vexo::testing
