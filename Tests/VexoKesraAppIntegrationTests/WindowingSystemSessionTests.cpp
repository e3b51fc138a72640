// Which windowing system the real `vexokesra` starts on: without any display, and under a headless
// sway (a Wayland compositor with XWayland) run by an unprivileged user, as sway refuses root; and
// its tray items there, as StatusNotifierItems in swaybar's tray and in waybar's: in metric order
// at a first start and after the bar restarts, and a click at the bar (the host's `Activate` with
// its point) opening the popover under that point.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"
#include "Support/SilentDisplayServer.hpp"
#include "Support/SpawnedProgram.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Process = testing::DesktopSession::Process;
using testing::findProgram;
using testing::kHUDTitle;
using testing::kStudioTitle;
using testing::readFile;

/// The unprivileged user sway runs as when the tests run as root.
constexpr uid_t kNobody = 65534;

/// Starts `argv` (its first word looked up on PATH unless a path) with exactly `environment`,
/// standard input from /dev/null and both outputs appended to `output` (standard output to
/// `stdoutFd` when one is given).
Process spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
              const std::filesystem::path& output, int stdoutFd = -1) {
    return Process(testing::spawnProgram(argv, environment, output, stdoutFd));
}

/// What `argv` writes to its standard output, once it has ended (at most 10 s); `extra` entries
/// join its environment.
std::string output(const std::vector<std::string>& argv, const std::vector<std::string>& extra = {}) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    std::vector<std::string> environment{"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    environment.insert(environment.end(), extra.begin(), extra.end());
    Process process = spawn(argv, environment, "/dev/null", ends[1]);
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd item{ends[0], POLLIN, 0};
        if (::poll(&item, 1, 100) <= 0) continue;
        const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
        if (count <= 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    process.wait(1s);
    return text;
}

TEST(WindowingSystem, WithoutADisplayTheApplicationSaysSoInOneLineAndEndsWithOne) {
    const testing::TempDir root;
    // A display number no X server serves here.
    int unused = 90;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
    // An X server that takes the connection and never answers.
    const auto silent = test::SilentDisplayServer::x11();
    ASSERT_NE(silent, nullptr);
    struct Case {
        std::vector<std::string> display;
        std::string line;
        /// The display check waits for an answer until it gives up.
        bool unanswered = false;
    };
    const std::vector<Case> cases{
        {{}, "vexokesra: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {{"DISPLAY=:" + std::to_string(unused)}, "vexokesra: cannot open display :" + std::to_string(unused) + "\n"},
        {{"DISPLAY=", "QT_QPA_PLATFORM=xcb"}, "vexokesra: cannot open a display: DISPLAY is not set\n"},
        {{"WAYLAND_DISPLAY=wayland-stale"}, "vexokesra: cannot open Wayland display wayland-stale\n"},
        {{"DISPLAY=" + silent->display()}, "vexokesra: cannot open display " + silent->display() + "\n", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        const auto folder = root.path() / std::to_string(index++);
        std::filesystem::create_directories(folder / "runtime");
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
        // The socket a compositor left behind in the runtime folder.
        ASSERT_TRUE(test::SilentDisplayServer::leaveStale(folder / "runtime" / "wayland-stale"));
        std::vector<std::string> environment{
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
            "HOME=" + folder.string(),
            "XDG_DATA_HOME=" + (folder / "data").string(),
            "XDG_CONFIG_HOME=" + (folder / "config").string(),
            "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
        };
        environment.insert(environment.end(), c.display.begin(), c.display.end());
        const auto start = std::chrono::steady_clock::now();
        auto app = spawn({VEXO_APP_PATH}, environment, folder / "output.log");
        ASSERT_TRUE(app.started());
        EXPECT_EQ(app.wait(20s), 1) << c.line;
        // The display check gives up after 5 s, not before.
        const auto took = std::chrono::steady_clock::now() - start;
        if (c.unanswered) {
            EXPECT_GE(took, 5s) << c.line;
        }
        EXPECT_LT(took, 15s) << c.line;
        EXPECT_EQ(readFile(folder / "output.log"), c.line);
        // Nothing left behind: the next start finds no socket of this one.
        EXPECT_FALSE(std::filesystem::exists(folder / "runtime" / "vexokesra" / "instance.sock")) << c.line;
    }
    EXPECT_GE(silent->taken(), 1u);  // the application did connect to the silent server
}

/// A headless sway with XWayland of its own (no screen, no input devices, the pixman renderer)
/// run by an unprivileged user, with a fresh home and runtime folder; the application is run as
/// that user too, as on a desktop. Skipped where sway, XWayland or Qt's Wayland plugin is not
/// installed, and where the tests run as root but cannot become another user (a user namespace).
class SwaySession : public ::testing::Test {
protected:
    /// The bar along the top, 30 pixels high, whose tray (a StatusNotifierItem host) shows the
    /// items, on a session bus of the session's own: sway's own bar (swaybar), or waybar started
    /// beside sway.
    enum class TrayBar { none, swaybar, waybar };

    explicit SwaySession(TrayBar trayBar = TrayBar::none, int waybarIconSide = 22)
        : trayBar_(trayBar), waybarIconSide_(waybarIconSide) {}

    void SetUp() override {
        for (const char* tool : {"sway", "swaymsg", "Xwayland", "setpriv"}) {
            if (findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
        }
        if (trayBar_ != TrayBar::none) {
            for (const char* tool : {trayBar_ == TrayBar::swaybar ? "swaybar" : "waybar", "grim", "dbus-daemon", "dbus-send"}) {
                if (findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
            }
        }
        if (!std::filesystem::exists(std::filesystem::path(VEXO_QT_PLUGINS_DIR) / "platforms" / "libqwayland-generic.so")) {
            GTEST_SKIP() << "Qt's Wayland plugin (qt6-wayland) is not installed";
        }
        asRoot_ = ::geteuid() == 0;
        if (asRoot_ && !canBecomeNobody()) GTEST_SKIP() << "sway refuses root, and this root cannot become another user";
        ASSERT_TRUE(prepareFolders());
        std::vector<std::string> environment{
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
            "HOME=" + (root_.path() / "home").string(),
            "XDG_RUNTIME_DIR=" + runtime().string(),
            "WLR_BACKENDS=headless",
            "WLR_RENDERER=pixman",
            "WLR_LIBINPUT_NO_DEVICES=1",
        };
        if (xwaylandRequiresAuthorization_) {
            environment.push_back("WLR_XWAYLAND=" + (root_.path() / "xwayland").string());
        }
        if (trayBar_ != TrayBar::none) {
            const auto socket = runtime() / "bus";
            bus_ = spawn(asUser({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket.string()}),
                         environment, root_.path() / "dbus.log");
            ASSERT_TRUE(testing::DesktopSession::waitUntil([&] { return std::filesystem::exists(socket); }, 10s))
                << readFile(root_.path() / "dbus.log");
            busAddress_ = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + socket.string();
            environment.push_back(busAddress_);
        }
        sway_ = spawn(asUser({"sway", "-c", (root_.path() / "sway.config").string()}), environment,
                      root_.path() / "sway.log");
        ASSERT_TRUE(sway_.started());
        // The configuration's last line writes the displays once sway runs.
        ASSERT_TRUE(testing::DesktopSession::waitUntil(
            [&] { return std::filesystem::exists(root_.path() / "sway.env") || !sway_.isRunning(); }, 20s));
        std::istringstream words(readFile(root_.path() / "sway.env"));
        words >> x11Display_ >> waylandDisplay_ >> swaySocket_;
        ASSERT_FALSE(swaySocket_.empty()) << readFile(root_.path() / "sway.log");
        if (trayBar_ == TrayBar::waybar) startWaybar();
    }

    void TearDown() override {
        app_.terminate();
        waybar_.terminate();
        sway_.terminate();
        bus_.terminate();
    }

    /// Starts waybar (again) with a tray on a black bar 30 pixels high along the top.
    void startWaybar() {
        waybar_.terminate();
        waybar_ = spawn(asUser({"waybar", "-c", (root_.path() / "waybar.json").string(), "-s",
                                (root_.path() / "waybar.css").string()}),
                        {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
                         "HOME=" + (root_.path() / "home").string(), "XDG_RUNTIME_DIR=" + runtime().string(),
                         "WAYLAND_DISPLAY=" + waylandDisplay_, busAddress_},
                        root_.path() / "waybar.log");
        ASSERT_TRUE(waybar_.started());
    }

    /// Restarts the bar, as a panel that is restarted: sway starts its bar anew when it reloads
    /// its configuration; waybar is ended and started again. Done once the bar's watcher of
    /// StatusNotifierItems runs anew.
    void restartBar() {
        const auto watcher = [this] {
            return sessionOutput({"dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                                  "/org/freedesktop/DBus", "org.freedesktop.DBus.GetNameOwner",
                                  "string:org.kde.StatusNotifierWatcher"});
        };
        const std::string before = watcher();
        ASSERT_NE(before.find(':'), std::string::npos) << before;
        if (trayBar_ == TrayBar::waybar) {
            startWaybar();
        } else {
            output({"swaymsg", "-s", swaySocket_, "reload"});
        }
        ASSERT_TRUE(testing::DesktopSession::waitUntil(
            [&] {
                const std::string now = watcher();
                return now.find(':') != std::string::npos && now != before;
            },
            20s));
    }

    /// What `argv` (a D-Bus or X tool) writes, run as the session's user with its bus and displays.
    std::string sessionOutput(const std::vector<std::string>& argv) const {
        return output(asUser(argv), {"XDG_RUNTIME_DIR=" + runtime().string(), "DISPLAY=" + x11Display_, busAddress_});
    }

    std::filesystem::path runtime() const { return root_.path() / "runtime"; }
    std::filesystem::path appLog() const { return root_.path() / "vexokesra.log"; }
    std::string runtimeLog() const {
        return readFile(root_.path() / "data" / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
    }

    /// Starts the application on sway's displays, with `extra` entries in its environment.
    void startApp(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> environment{
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
            "LANG=C.UTF-8",
            "HOME=" + (root_.path() / "home").string(),
            "XDG_DATA_HOME=" + (root_.path() / "data").string(),
            "XDG_CONFIG_HOME=" + (root_.path() / "config").string(),
            "XDG_CACHE_HOME=" + (root_.path() / "cache").string(),
            "XDG_RUNTIME_DIR=" + runtime().string(),
            "WAYLAND_DISPLAY=" + waylandDisplay_,
            "DISPLAY=" + x11Display_,
            // As sway sets it for the programs of its session.
            "SWAYSOCK=" + swaySocket_,
        };
        if (!busAddress_.empty()) environment.push_back(busAddress_);
        environment.insert(environment.end(), extra.begin(), extra.end());
        app_ = spawn(asUser({VEXO_APP_PATH}), environment, appLog());
        ASSERT_TRUE(app_.started());
    }

    /// One window of sway's tree.
    struct Window {
        std::string name;
        /// "xwayland" or "xdg_shell".
        std::string shell;
        bool floating = false;
        bool sticky = false;
        bool focused = false;
        /// Where it stands in sway's layout.
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    std::vector<Window> windows() const {
        const auto tree = nlohmann::json::parse(output({"swaymsg", "-s", swaySocket_, "-t", "get_tree", "-r"}), nullptr, false);
        std::vector<Window> found;
        std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& node, bool floating) {
            if (!node.is_object()) return;
            if (node.contains("shell") && node["name"].is_string()) {
                const auto rect = node.value("rect", nlohmann::json::object());
                found.push_back({node["name"].get<std::string>(), node["shell"].get<std::string>(), floating,
                                 node.value("sticky", false), node.value("focused", false), rect.value("x", 0), rect.value("y", 0),
                                 rect.value("width", 0), rect.value("height", 0)});
            }
            for (const auto& child : node.value("nodes", nlohmann::json::array())) walk(child, floating);
            for (const auto& child : node.value("floating_nodes", nlohmann::json::array())) walk(child, true);
        };
        walk(tree, false);
        return found;
    }

    std::optional<Window> waitForWindow(const std::string& name, std::chrono::milliseconds limit = 30s) const {
        std::optional<Window> window;
        testing::DesktopSession::waitUntil(
            [&] {
                for (const auto& candidate : windows()) {
                    if (candidate.name == name) window = candidate;
                }
                return window.has_value();
            },
            limit);
        return window;
    }

    /// The size of sway's (only) output.
    std::pair<int, int> outputSize() const {
        const auto outputs = nlohmann::json::parse(output({"swaymsg", "-s", swaySocket_, "-t", "get_outputs", "-r"}), nullptr, false);
        if (!outputs.is_array() || outputs.empty()) return {0, 0};
        const auto rect = outputs[0].value("rect", nlohmann::json::object());
        return {rect.value("width", 0), rect.value("height", 0)};
    }

    /// The screen's pixels, red, green and blue a byte each, row by row.
    struct Screen {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgb;

        double luma(int x, int y) const {
            const std::uint8_t* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
            return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    };

    /// A settings file for the next start, as the store keeps it.
    void writeSettings(const std::string& json) const {
        const auto folder = root_.path() / "data" / "VexoKesra";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "config.json") << json;
        if (asRoot_) {
            for (const auto& path : {folder, folder / "config.json"}) {
                if (::chown(path.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "cannot give " << path << " away";
            }
        }
    }

    /// The HUD settings as the application last stored them.
    nlohmann::json storedHUDSettings() const {
        const auto stored = nlohmann::json::parse(readFile(root_.path() / "data" / "VexoKesra" / "config.json"), nullptr, false);
        return stored.is_object() ? stored.value("hud", nlohmann::json::object()) : nlohmann::json::object();
    }

    /// What the compositor shows now (grim, as PPM); empty when it cannot be taken.
    Screen screenshot() const {
        Screen screen;
        const auto file = root_.path() / "screen.ppm";
        std::filesystem::remove(file);
        Process grim = spawn(asUser({"grim", "-t", "ppm", file.string()}),
                             {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
                              "XDG_RUNTIME_DIR=" + runtime().string(), "WAYLAND_DISPLAY=" + waylandDisplay_},
                             root_.path() / "grim.log");
        if (grim.wait(10s) != 0) return screen;
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int maximum = 0;
        in >> magic >> screen.width >> screen.height >> maximum;
        in.get();
        if (magic != "P6" || maximum != 255 || screen.width <= 0 || screen.height <= 0) return {};
        screen.rgb.resize(3 * static_cast<std::size_t>(screen.width) * screen.height);
        in.read(reinterpret_cast<char*>(screen.rgb.data()), static_cast<std::streamsize>(screen.rgb.size()));
        if (!in) return {};
        return screen;
    }

    /// Runs `xdotool` with `arguments` on sway's X display as the session's user; its status.
    int xdotool(const std::vector<std::string>& arguments) const {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        Process tool = spawn(asUser(argv),
                             {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
                              "DISPLAY=" + x11Display_},
                             root_.path() / "xdotool.log");
        return tool.wait(10s).value_or(-1);
    }

    /// Lines for sway's configuration, set before `SetUp`.
    std::string extraConfig_;
    /// sway's XWayland is started with an authorization file (`-auth`, as mutter starts its own),
    /// whose cookie no one else is given: a client without it is refused. Set before `SetUp`.
    bool xwaylandRequiresAuthorization_ = false;
    Process app_;
    std::string x11Display_;
    std::string waylandDisplay_;
    std::string swaySocket_;
    static constexpr int kBarHeight = 30;

private:
    std::vector<std::string> asUser(std::vector<std::string> argv) const {
        if (!asRoot_) return argv;
        const std::string id = std::to_string(kNobody);
        argv.insert(argv.begin(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
        return argv;
    }

    static bool canBecomeNobody() {
        const pid_t child = ::fork();
        if (child == 0) _exit(::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                                      ::setresuid(kNobody, kNobody, kNobody) == 0
                                  ? 0
                                  : 1);
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    bool prepareFolders() const {
        std::error_code error;
        for (const char* name : {"home", "data", "config", "cache", "runtime"}) {
            std::filesystem::create_directories(root_.path() / name, error);
            if (error) return false;
        }
        std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
        std::ofstream config(root_.path() / "sway.config");
        config << "xwayland enable\n" << extraConfig_;
        if (trayBar_ == TrayBar::swaybar) {
            config << "bar {\n  position top\n  height " << kBarHeight << "\n  tray_output *\n}\n";
        }
        if (trayBar_ == TrayBar::waybar) {
            std::ofstream(root_.path() / "waybar.json")
                << R"({"layer": "top", "position": "top", "height": )" << kBarHeight
                << R"(, "modules-right": ["tray"], "tray": {"icon-size": )" << waybarIconSide_ << R"(, "spacing": 4}})";
            std::ofstream(root_.path() / "waybar.css")
                << "* { border: none; border-radius: 0; min-height: 0; }\nwindow#waybar { background: #000000; }\n";
        }
        config
            << "exec echo \"$DISPLAY $WAYLAND_DISPLAY $SWAYSOCK\" > " << (root_.path() / "sway.env.part").string()
            << " && mv " << (root_.path() / "sway.env.part").string() << " " << (root_.path() / "sway.env").string() << "\n";
        config.close();
        if (xwaylandRequiresAuthorization_) {
            // One MIT-MAGIC-COOKIE-1 entry; the X server takes every entry of its file, whatever
            // display it names.
            std::string entry("\x01\x00", 2);  // FamilyLocal
            const auto field = [&entry](const std::string& bytes) {
                entry += static_cast<char>(bytes.size() >> 8);
                entry += static_cast<char>(bytes.size() & 0xff);
                entry += bytes;
            };
            std::random_device random;
            std::string cookie;
            for (int index = 0; index < 16; ++index) cookie += static_cast<char>(random() & 0xff);
            for (const std::string& bytes :
                 {std::string("localhost"), std::string("0"), std::string("MIT-MAGIC-COOKIE-1"), cookie}) {
                field(bytes);
            }
            std::ofstream(root_.path() / "xwayland.auth", std::ios::binary) << entry;
            std::ofstream(root_.path() / "xwayland")
                << "#!/bin/sh\nexec Xwayland -auth " << (root_.path() / "xwayland.auth").string() << " \"$@\"\n";
            std::filesystem::permissions(root_.path() / "xwayland", static_cast<std::filesystem::perms>(0755));
        }
        if (!asRoot_) return true;
        // XWayland puts its socket into /tmp/.X11-unix, which must stay root's when it is made here.
        if (!std::filesystem::exists("/tmp/.X11-unix")) {
            std::filesystem::create_directories("/tmp/.X11-unix", error);
            ::chmod("/tmp/.X11-unix", 01777);
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.path())) {
            if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
        }
        return ::chown(root_.path().c_str(), kNobody, kNobody) == 0;
    }

    testing::TempDir root_;
    bool asRoot_ = false;
    TrayBar trayBar_ = TrayBar::none;
    /// The "icon-size" of waybar's tray.
    int waybarIconSide_;
    Process bus_;
    std::string busAddress_;
    Process sway_;
    Process waybar_;
};

TEST_F(SwaySession, TheStudioAndTheHUDRunOnXWaylandWithTheHUDFloating) {
    startApp();
    const auto studio = waitForWindow(kStudioTitle);
    ASSERT_TRUE(studio) << readFile(appLog());
    EXPECT_EQ(studio->shell, "xwayland");
    const auto hud = waitForWindow(kHUDTitle);  // on by default
    ASSERT_TRUE(hud) << readFile(appLog());
    EXPECT_EQ(hud->shell, "xwayland");
    EXPECT_TRUE(hud->floating);
    EXPECT_NE(runtimeLog().find("Windowing platform xcb on X display " + x11Display_ +
                                " (XWayland beside Wayland display " + waylandDisplay_ + ")"),
              std::string::npos)
        << runtimeLog();
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

/// sway centres every floating X11 window it maps, and again at every geometry the window asks
/// for; the HUD is placed through sway's IPC instead: at a fresh start at its Top-Right anchor, 16
/// from the screen's right edge and 14 from its top, on every workspace; and put back there each
/// time its window is mapped anew (hidden and shown, made click-through), never taking the focus
/// (sway focuses every window it maps; the keys would then reach no window of the application).
TEST_F(SwaySession, TheHUDStandsAtItsAnchorAndMarginsNotCentred) {
    startApp();
    const auto [screenWidth, screenHeight] = outputSize();
    ASSERT_GT(screenWidth, 0);
    std::optional<Window> hud;
    const auto atAnchor = [&] {
        hud = waitForWindow(kHUDTitle, 1s);
        return hud && hud->floating && hud->x + hud->width == screenWidth - 16 && hud->y == 14;
    };
    const auto where = [&] {
        if (!hud) return std::string("no HUD");
        return std::to_string(hud->x) + "," + std::to_string(hud->y) + " " + std::to_string(hud->width) + "x" +
               std::to_string(hud->height) + " on " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
    };
    EXPECT_TRUE(testing::DesktopSession::waitUntil(atAnchor, 30s)) << where() << "\n" << readFile(appLog());
    std::cout << "HUD under sway at a fresh start: " << where() << std::endl;
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->sticky);
    // The log's JSON writes the socket's slashes as "\/".
    EXPECT_NE(runtimeLog().find("sway places the HUD through its IPC at "), std::string::npos) << runtimeLog();
    EXPECT_NE(runtimeLog().find(std::filesystem::path(swaySocket_).filename().string() +
                                " (it centres the floating X11 windows it manages)"),
              std::string::npos)
        << runtimeLog();
    EXPECT_EQ(runtimeLog().find("sway did not place the HUD"), std::string::npos) << runtimeLog();

    // Each of these maps the window anew, which sway would centre: click-through re-creates it,
    // hiding unmaps it.
    const auto shown = [&] {
        for (const auto& window : windows()) {
            if (window.name == kHUDTitle) return true;
        }
        return false;
    };
    bool clickThrough = false;
    for (const char* key : {"ctrl+alt+l", "ctrl+alt+h", "ctrl+alt+h", "ctrl+alt+l"}) {
        SCOPED_TRACE(key);
        const bool hiding = std::string(key) == "ctrl+alt+h" && shown();
        ASSERT_EQ(xdotool({"key", key}), 0);
        if (std::string(key) == "ctrl+alt+l") {
            clickThrough = !clickThrough;
            EXPECT_TRUE(testing::DesktopSession::waitUntil(
                [&] { return storedHUDSettings().value("isClickThrough", !clickThrough) == clickThrough; }, 10s))
                << storedHUDSettings().dump();
        }
        if (hiding) {
            EXPECT_TRUE(testing::DesktopSession::waitUntil([&] { return !shown(); }, 10s));
            continue;
        }
        // Given time to be centred, should sway be left to place it.
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(testing::DesktopSession::waitUntil(atAnchor, 10s)) << where();
        ASSERT_TRUE(hud);
        EXPECT_FALSE(hud->focused);
    }
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

TEST_F(SwaySession, AFreeHUDStandsWhereItWasLeft) {
    writeSettings(R"({"hud": {"isEnabled": true, "anchor": "free", "customOriginX": 120, "customOriginY": 200}})");
    startApp();
    const auto [screenWidth, screenHeight] = outputSize();
    std::optional<Window> hud;
    EXPECT_TRUE(testing::DesktopSession::waitUntil(
        [&, height = screenHeight] {
            hud = waitForWindow(kHUDTitle, 1s);
            return hud && hud->x == 120 && hud->y + hud->height == height - 200;
        },
        30s))
        << (hud ? std::to_string(hud->x) + "," + std::to_string(hud->y) + " " + std::to_string(hud->height) : "no HUD")
        << "\n" << readFile(appLog());
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

TEST_F(SwaySession, AUsersOwnQtPlatformWinsTheStudioRunsAsANativeWaylandClient) {
    startApp({"QT_QPA_PLATFORM=wayland"});
    const auto studio = waitForWindow(kStudioTitle);
    ASSERT_TRUE(studio) << readFile(appLog());
    EXPECT_EQ(studio->shell, "xdg_shell");
    EXPECT_NE(runtimeLog().find("Windowing platform wayland on Wayland display " + waylandDisplay_), std::string::npos)
        << runtimeLog();
    // No portal here, and no X window of the application for an X11 grab to see keys through.
    EXPECT_TRUE(testing::DesktopSession::waitUntil(
        [&] { return runtimeLog().find("hot keys are unavailable to the application as a native Wayland client") !=
                     std::string::npos; },
        10s))
        << runtimeLog();
    EXPECT_EQ(runtimeLog().find("X11 key grabs stand in"), std::string::npos) << runtimeLog();
    // Qt's Wayland platform sets no window opacity: the HUD (on by default) asks for none.
    ASSERT_TRUE(waitForWindow(kHUDTitle)) << readFile(appLog());
    EXPECT_EQ(readFile(appLog()).find("does not support setting window opacity"), std::string::npos)
        << readFile(appLog());
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

/// sway's XWayland requires an authorization, which the application is not given (no XAUTHORITY,
/// nothing in its home): the X display refuses it.
class RefusingXWaylandSession : public SwaySession {
protected:
    RefusingXWaylandSession() { xwaylandRequiresAuthorization_ = true; }
};

/// The start falls back to native Wayland and says once which display refused it; the hot-key line
/// says so too, and names no platform choice the user never made.
TEST_F(RefusingXWaylandSession, TheStartFallsBackToNativeWaylandAndSaysWhy) {
    startApp();
    const auto studio = waitForWindow(kStudioTitle);
    ASSERT_TRUE(studio) << readFile(appLog());
    EXPECT_EQ(studio->shell, "xdg_shell");
    const std::string refused = "X display " + x11Display_ + " refused the connection";
    const std::string line =
        "Windowing platform wayland on Wayland display " + waylandDisplay_ + " (not XWayland: " + refused + ")";
    EXPECT_NE(runtimeLog().find(line), std::string::npos) << runtimeLog();
    EXPECT_EQ(runtimeLog().find(line), runtimeLog().rfind(line)) << runtimeLog();
    const std::string hotKeys =
        "the hot keys are unavailable to the application as a native Wayland client; "
        "it runs as one because XWayland failed: ";
    EXPECT_TRUE(testing::DesktopSession::waitUntil(
        [&] { return runtimeLog().find(hotKeys + refused + ".") != std::string::npos; }, 10s))
        << runtimeLog();
    EXPECT_EQ(runtimeLog().find("QT_QPA_PLATFORM"), std::string::npos) << runtimeLog();
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

}  // namespace
}  // namespace vexo

namespace vexo {
namespace {

/// A bar with a StatusNotifierItem tray along the top of sway's screen.
class TrayBarSession : public SwaySession {
protected:
    using SwaySession::SwaySession;

    /// One item of the bar's tray as the screen shows it: the columns and rows its ink covers
    /// (pixels much lighter than the bar, which is black), and whether it holds the brand mark's
    /// green or the network cell's cyan.
    struct TrayInk {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        bool green = false;
        bool cyan = false;
        int height() const { return bottom - top + 1; }
        int centre() const { return (left + right) / 2; }
    };

    /// The items in the right half of the bar, left to right: runs of columns holding ink,
    /// apart by at least three columns without any.
    static std::vector<TrayInk> trayItems(const Screen& screen) {
        std::vector<TrayInk> items;
        if (screen.height < kBarHeight) return items;
        int blank = 3;
        for (int x = screen.width / 2; x < screen.width; ++x) {
            int top = -1, bottom = -1;
            bool green = false, cyan = false;
            for (int y = 0; y < kBarHeight; ++y) {
                const std::uint8_t* p = screen.rgb.data() + 3 * (static_cast<std::size_t>(y) * screen.width + x);
                green = green || (p[1] > 150 && p[1] > p[2] + 20 && p[1] > p[0] + 80);
                cyan = cyan || (p[2] > 150 && p[2] > p[1] && p[2] > p[0] + 80);
                if (screen.luma(x, y) < 100) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            if (top < 0) {
                ++blank;
                continue;
            }
            if (blank >= 3) items.push_back({x, x, top, bottom});
            blank = 0;
            TrayInk& item = items.back();
            item.right = x;
            item.top = std::min(item.top, top);
            item.bottom = std::max(item.bottom, bottom);
            item.green = item.green || green;
            item.cyan = item.cyan || cyan;
        }
        return items;
    }

    /// The items once there are `count` (or after 30 s).
    std::vector<TrayInk> waitForItems(std::size_t count) const {
        std::vector<TrayInk> items;
        testing::DesktopSession::waitUntil(
            [&] {
                items = trayItems(screenshot());
                return items.size() == count;
            },
            30s);
        return items;
    }

    /// The row of a document with the brand mark, the network and the CPU as the bar shows it,
    /// once it reads in metric order (or after 30 s): "brand", "network" or "cpu" per item.
    std::string shownRow() const {
        std::string row;
        testing::DesktopSession::waitUntil(
            [&] {
                row.clear();
                for (const auto& item : trayItems(screenshot())) {
                    if (!row.empty()) row += ", ";
                    row += item.green && !item.cyan ? "brand" : item.cyan && !item.green ? "network" : "cpu";
                }
                return row == "brand, network, cpu";
            },
            30s);
        return row;
    }

    /// A stored document keeps its choice: the items read left to right, the brand mark's first,
    /// then its metric order, at the first start and after the bar restarts.
    void expectMetricOrderAcrossABarRestart(const std::string& bar) {
        writeSettings(R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["network", "cpu"]},
                          "hud": {"isEnabled": false}})");
        startApp();
        const std::string first = shownRow();
        EXPECT_EQ(first, "brand, network, cpu") << bar << ", first start\n" << readFile(appLog());
        restartBar();
        const std::string again = shownRow();
        EXPECT_EQ(again, "brand, network, cpu") << bar << ", after a restart\n" << readFile(appLog());
        std::cout << bar << " shows: " << first << "; after a restart: " << again << std::endl;
        EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
    }

    /// The bus name (and object path) of the item whose id is `id`, from the watcher's list.
    std::optional<std::pair<std::string, std::string>> itemNamed(const std::string& id) const {
        const std::string list = sessionOutput(
            {"dbus-send", "--session", "--print-reply=literal", "--dest=org.kde.StatusNotifierWatcher",
             "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
             "string:RegisteredStatusNotifierItems"});
        std::istringstream words(list);
        for (std::string word; words >> word;) {
            // The items register by their connections' unique names; a watcher keeps a name, or a
            // name and its object's path.
            if (word.front() != ':') continue;
            const auto slash = word.find('/');
            std::pair<std::string, std::string> item{word.substr(0, slash),
                                                     slash == std::string::npos ? "/StatusNotifierItem" : word.substr(slash)};
            const std::string shown = sessionOutput(
                {"dbus-send", "--session", "--print-reply=literal", "--dest=" + item.first, item.second,
                 "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierItem", "string:Id"});
            if (shown.find(id) != std::string::npos) return item;
        }
        return std::nullopt;
    }

    /// Calls `method` (x, y) of an item as the host does.
    void callItem(const std::pair<std::string, std::string>& item, const std::string& method, int x, int y) const {
        sessionOutput({"dbus-send", "--session", "--print-reply", "--dest=" + item.first, item.second,
                       "org.kde.StatusNotifierItem." + method, "int32:" + std::to_string(x), "int32:" + std::to_string(y)});
    }

    /// One of the application's X windows that shows now: its size and place.
    struct ShownWindow {
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
    };

    std::vector<ShownWindow> shownWindows() const {
        std::vector<ShownWindow> windows;
        std::istringstream ids(sessionOutput({"xdotool", "search", "--onlyvisible", "--class", "vexokesra"}));
        for (std::string id; std::getline(ids, id);) {
            if (id.empty()) continue;
            std::istringstream info(sessionOutput({"xwininfo", "-id", id}));
            ShownWindow window;
            for (std::string line; std::getline(info, line);) {
                const auto field = [&](const std::string& name, int& value) {
                    if (const auto at = line.find(name); at != std::string::npos) value = std::atoi(line.c_str() + at + name.size());
                };
                field("Absolute upper-left X:", window.x);
                field("Absolute upper-left Y:", window.y);
                field("Width:", window.width);
                field("Height:", window.height);
            }
            windows.push_back(window);
        }
        return windows;
    }

    /// The first shown window that `matches`, once there is one (or after 10 s).
    std::optional<ShownWindow> waitForShown(const std::function<bool(const ShownWindow&)>& matches) const {
        return testing::DesktopSession::waitForWindow([this] { return shownWindows(); }, matches);
    }
};

class SwaybarTraySession : public TrayBarSession {
protected:
    SwaybarTraySession() : TrayBarSession(TrayBar::swaybar) {}
};

class WaybarTraySession : public TrayBarSession {
protected:
    WaybarTraySession() : TrayBarSession(TrayBar::waybar) {}
};

TEST_F(SwaybarTraySession, ItemsReadInMetricOrderAtAFirstStartAndAfterTheBarRestarts) {
    expectMetricOrderAcrossABarRestart("swaybar");
}

TEST_F(WaybarTraySession, ItemsReadInMetricOrderAtAFirstStartAndAfterTheBarRestarts) {
    expectMetricOrderAcrossABarRestart("waybar");
}

class SmallWaybarTraySession : public TrayBarSession {
protected:
    SmallWaybarTraySession() : TrayBarSession(TrayBar::waybar, 16) {}
};

/// waybar shrinks the largest picture an item sends to its icons' size (16 pixels here, its
/// default): the items send the one drawn for that size, whose figure stands 10 pixels high in
/// white under its label (a 48-pixel picture shrunk left 7 rows of white).
TEST_F(SmallWaybarTraySession, ItemsShowThePictureDrawnForItsIconSize) {
    writeSettings(R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["cpu"]}, "hud": {"isEnabled": false}})");
    startApp();
    // The tallest run of rows in the CPU item (the second) that hold white.
    const auto figureHeight = [](const Screen& screen, const TrayInk& item) {
        int tallest = 0;
        int run = 0;
        for (int y = 0; y < kBarHeight; ++y) {
            bool white = false;
            for (int x = item.left; x <= item.right && !white; ++x) white = screen.luma(x, y) > 200;
            run = white ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
        return tallest;
    };
    int height = 0;
    testing::DesktopSession::waitUntil(
        [&] {
            const Screen screen = screenshot();
            const auto items = trayItems(screen);
            height = items.size() == 2 ? figureHeight(screen, items[1]) : 0;
            return height >= 10;
        },
        20s);
    EXPECT_GE(height, 10) << readFile(appLog());
    std::cout << "A 16-pixel waybar tray shows the CPU figure " << height << " pixels high" << std::endl;
}

/// swaybar passes a click's point on the bar (the CPU item's middle, 15 pixels down the top bar):
/// the popover opens under it, centred on it and kept on the screen; the host's call for the menu
/// brings the quick menu there too.
TEST_F(SwaybarTraySession, AClickAtTheBarOpensThePopoverUnderItsPoint) {
    writeSettings(R"({"tray": {"useSeparateItems": true}, "hud": {"isEnabled": false}})");
    startApp();
    // The brand mark, CPU, RAM, TMP and GPU.
    const auto items = waitForItems(5);
    ASSERT_EQ(items.size(), 5u) << readFile(appLog());
    const auto cpu = itemNamed("VexoKesra-01-cpu");
    ASSERT_TRUE(cpu) << readFile(appLog());
    const Screen screen = screenshot();
    const struct {
        int x;
        int y;
    } click{items[1].centre(), kBarHeight / 2};
    callItem(*cpu, "Activate", click.x, click.y);
    const auto popover = waitForShown([](const ShownWindow& window) { return window.width == 420 && window.height == 590; });
    ASSERT_TRUE(popover) << readFile(appLog());
    EXPECT_EQ(popover->y, click.y + 4);
    EXPECT_EQ(popover->x, std::clamp(click.x - 210, 0, screen.width - 420));
    std::cout << "Activate(" << click.x << ", " << click.y << ") opened the popover at (" << popover->x << ", "
              << popover->y << ")" << std::endl;

    // A second click closes it, once the double-click interval is over (Qt's 400 ms: this session
    // has no desktop settings), since within it an Activate is taken for the second click of a
    // double click; the call for the menu opens the quick menu under the point.
    testing::DesktopSession::waitOutDoubleClick();
    callItem(*cpu, "Activate", click.x, click.y);
    ASSERT_TRUE(testing::DesktopSession::waitUntil(
        [&] {
            const auto windows = shownWindows();
            return std::none_of(windows.begin(), windows.end(), [](const ShownWindow& w) { return w.width == 420; });
        },
        10s));
    callItem(*cpu, "ContextMenu", click.x, click.y);
    const auto menu = waitForShown([](const ShownWindow& window) {
        return window.width > 150 && window.height > 150 && window.width < 600 && window.height < 600;
    });
    ASSERT_TRUE(menu) << readFile(appLog());
    EXPECT_EQ(menu->y, click.y + 4);
    EXPECT_LE(menu->x + menu->width, screen.width);
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

/// sway keeps its bar out of the X screen's work area; the HUD learns the room the bar leaves
/// from sway and stands 14 below the bar, not under it.
TEST_F(SwaybarTraySession, TheHUDStandsBelowTheBarAtItsMargins) {
    startApp();
    const auto [screenWidth, screenHeight] = outputSize();
    std::optional<Window> hud;
    EXPECT_TRUE(testing::DesktopSession::waitUntil(
        [&, width = screenWidth] {
            hud = waitForWindow(kHUDTitle, 1s);
            return hud && hud->x + hud->width == width - 16 && hud->y == kBarHeight + 14;
        },
        30s))
        << (hud ? std::to_string(hud->x) + "," + std::to_string(hud->y) + " " + std::to_string(hud->width) : "no HUD")
        << "\n" << readFile(appLog());
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

/// Separate items in swaybar's tray: the brand mark's item and one item per metric, each a square
/// picture whose ink fills at least 60 % of the bar's height. (The metrics have a figure on every
/// machine; a missing one, such as the temperature without sensors, shows a dash.)
TEST_F(SwaybarTraySession, EveryItemsInkFillsMostOfTheBarsHeight) {
    writeSettings(R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["cpu", "memory", "gpu", "disk"]}})");
    startApp();
    std::vector<TrayInk> items;
    const bool shown = testing::DesktopSession::waitUntil(
        [&] {
            items = trayItems(screenshot());
            return items.size() == 5 && std::all_of(items.begin(), items.end(), [](const TrayInk& item) {
                       return item.height() >= 0.6 * kBarHeight;
                   });
        },
        30s);
    std::ostringstream found;
    for (const auto& item : items) {
        found << " [" << item.left << "-" << item.right << " x " << item.top << "-" << item.bottom << "]";
    }
    EXPECT_TRUE(shown) << items.size() << " items:" << found.str() << "\n" << readFile(appLog());
    ASSERT_EQ(items.size(), 5u) << found.str();
    for (const auto& item : items) {
        EXPECT_GE(item.height(), 0.6 * kBarHeight) << found.str();
        // Each within a square slot of the bar's height.
        EXPECT_LE(item.right - item.left + 1, kBarHeight) << found.str();
    }
    std::cout << "swaybar tray ink (columns x rows):" << found.str() << std::endl;
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

}  // namespace
}  // namespace vexo

namespace vexo {
namespace {

/// The top-bar HUD under sway, which gives a floating window at least 50 pixels of height, more
/// than the pill's: the pill stands at its margin from the edge of its anchor as the screen shows
/// it, under the bar at a top anchor and above the screen's edge at a bottom one, its window on
/// the screen.
class SwaybarHUDSession : public TrayBarSession {
protected:
    SwaybarHUDSession() : TrayBarSession(TrayBar::swaybar) {}

    /// The first and last rows on which the middle half of the window's columns differ from the
    /// ground beside the window (the bar or sway's background) on that row; none without any.
    static std::optional<std::pair<int, int>> pillRows(const Screen& screen, const Window& hud) {
        const int beside = hud.x - 6;
        if (beside < 0 || hud.x + hud.width > screen.width) return std::nullopt;
        const auto at = [&](int x, int y) {
            return screen.rgb.data() + 3 * (static_cast<std::size_t>(y) * screen.width + x);
        };
        std::optional<std::pair<int, int>> rows;
        for (int y = std::max(0, hud.y - 8); y < std::min(screen.height, hud.y + hud.height + 8); ++y) {
            const std::uint8_t* ground = at(beside, y);
            bool differs = false;
            for (int x = hud.x + hud.width / 4; x < hud.x + 3 * hud.width / 4 && !differs; ++x) {
                const std::uint8_t* p = at(x, y);
                differs = std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 30;
            }
            if (!differs) continue;
            if (!rows) rows = std::pair{y, y};
            rows->second = y;
        }
        return rows;
    }
};

TEST_F(SwaybarHUDSession, TheTopBarPillStandsAtItsMarginFromItsAnchorsEdge) {
    constexpr int kMargin = 14;
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "topRight" : "bottomRight");
        writeSettings(
            std::string(R"({"startMinimized": true, "hud": {"isEnabled": true, "layout": "topBar", "anchor": ")") +
            (top ? "topRight" : "bottomRight") + R"("}})");
        startApp();
        const auto [screenWidth, screenHeight] = outputSize();
        ASSERT_GT(screenHeight, 0);
        std::optional<Window> hud;
        std::optional<std::pair<int, int>> rows;
        // The pill's distance from the bar (top) or from the screen's lower edge (bottom).
        const auto distance = [&, height = screenHeight] {
            if (!rows) return -1;
            return top ? rows->first - kBarHeight : height - 1 - rows->second;
        };
        const bool placed = testing::DesktopSession::waitUntil(
            [&, height = screenHeight] {
                hud = waitForWindow(kHUDTitle, 1s);
                if (!hud || !hud->floating) return false;
                rows = pillRows(screenshot(), *hud);
                return distance() == kMargin && hud->y >= 0 && hud->y + hud->height <= height;
            },
            30s);
        const std::string where = hud ? std::to_string(hud->x) + "," + std::to_string(hud->y) + " " +
                                            std::to_string(hud->width) + "x" + std::to_string(hud->height) + " on " +
                                            std::to_string(screenWidth) + "x" + std::to_string(screenHeight)
                                      : std::string("no HUD");
        const std::string pill =
            rows ? "rows " + std::to_string(rows->first) + "-" + std::to_string(rows->second) : "no pill";
        EXPECT_TRUE(placed) << "window " << where << ", " << pill << ", " << distance() << " from the edge\n"
                            << readFile(appLog());
        std::cout << "Top-bar HUD at " << (top ? "topRight" : "bottomRight") << ": window " << where << ", pill "
                  << pill << ", " << distance() << " px from " << (top ? "the bar" : "the screen's edge") << std::endl;
        EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
    }
}

/// A 1920 × 1080 output at scale 2: 960 × 540 points, with the bar along the top, where the
/// popover (420 × 590) and the Studio (1240 × 790 at first, 880 × 620 at least) do not fit. The
/// Studio floats here, so that it opens at the size it asks for.
class SmallScreenSwaybarSession : public TrayBarSession {
protected:
    SmallScreenSwaybarSession() : TrayBarSession(TrayBar::swaybar) {
        extraConfig_ =
            "output * resolution 1920x1080 scale 2\n"
            "floating_maximum_size -1 x -1\n"
            "for_window [title=\"by Morvane$\"] floating enable\n";
    }

    /// An X window's place, size and least size (its WM_NORMAL_HINTS), by its id.
    struct XWindow {
        ShownWindow shown;
        int minimumWidth = 0;
        int minimumHeight = 0;
    };

    std::optional<XWindow> studioWindow() const {
        std::istringstream ids(sessionOutput({"xdotool", "search", "--onlyvisible", "--name", "by Morvane$"}));
        std::string id;
        if (!std::getline(ids, id) || id.empty()) return std::nullopt;
        XWindow window;
        std::istringstream info(sessionOutput({"xwininfo", "-id", id}));
        for (std::string line; std::getline(info, line);) {
            const auto field = [&](const std::string& name, int& value) {
                if (const auto at = line.find(name); at != std::string::npos)
                    value = std::atoi(line.c_str() + at + name.size());
            };
            field("Absolute upper-left X:", window.shown.x);
            field("Absolute upper-left Y:", window.shown.y);
            field("Width:", window.shown.width);
            field("Height:", window.shown.height);
        }
        const std::string hints = sessionOutput({"xprop", "-id", id, "WM_NORMAL_HINTS"});
        const std::string minimum = "program specified minimum size: ";
        if (const auto at = hints.find(minimum); at != std::string::npos) {
            std::istringstream words(hints.substr(at + minimum.size()));
            std::string by;
            words >> window.minimumWidth >> by >> window.minimumHeight;
        }
        return window;
    }
};

TEST_F(SmallScreenSwaybarSession, ThePopoverAndTheStudioStayOnTheScreen) {
    writeSettings(R"({"tray": {"useSeparateItems": true}, "hud": {"isEnabled": false}})");
    startApp();
    const auto [screenWidth, screenHeight] = outputSize();
    ASSERT_EQ(screenHeight, 540);

    std::optional<XWindow> studio;
    testing::DesktopSession::waitUntil(
        [&] {
            studio = studioWindow();
            return studio && studio->shown.width > 0;
        },
        30s);
    ASSERT_TRUE(studio) << readFile(appLog());
    std::cout << "The Studio at " << screenWidth << "x" << screenHeight << ": " << studio->shown.width << "x"
              << studio->shown.height << " at " << studio->shown.x << "," << studio->shown.y << ", at least "
              << studio->minimumWidth << "x" << studio->minimumHeight << std::endl;
    EXPECT_LE(studio->shown.width, screenWidth);
    EXPECT_LE(studio->shown.height, screenHeight);
    EXPECT_LE(studio->minimumWidth, screenWidth);
    EXPECT_LE(studio->minimumHeight, screenHeight);

    // The host's click near the bar's right end, 15 points down it: the popover opens under the
    // point and ends at the screen's lower edge, lower than its 590 points.
    std::optional<std::pair<std::string, std::string>> cpu;
    testing::DesktopSession::waitUntil([&] { return (cpu = itemNamed("VexoKesra-01-cpu")).has_value(); }, 30s);
    ASSERT_TRUE(cpu) << readFile(appLog());
    const int clickX = screenWidth - 100, clickY = kBarHeight / 2;
    callItem(*cpu, "Activate", clickX, clickY);
    const auto popover = waitForShown([](const ShownWindow& window) { return window.width == 420; });
    ASSERT_TRUE(popover) << readFile(appLog());
    std::cout << "Activate(" << clickX << ", " << clickY << ") opened the popover " << popover->width << "x"
              << popover->height << " at (" << popover->x << ", " << popover->y << ")" << std::endl;
    EXPECT_EQ(popover->y, clickY + 4);
    EXPECT_EQ(popover->y + popover->height, screenHeight);
    EXPECT_EQ(popover->x, std::clamp(clickX - 210, 0, screenWidth - 420));
    EXPECT_EQ(app_.terminate(), 0) << readFile(appLog());
}

}  // namespace
}  // namespace vexo
