// Drives the real vexokesra-cli: in a tmux pane for the interactive dashboard, and through a
// pipe for the piped mode. The test program runs inside the private network namespace of the
// test run, so the tool's latency probe cannot leave the machine.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VexoKesraCLITests/CLITestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view title = "◆ VexoKesra TUI";
constexpr std::string_view homeAndClear = "\x1b[H\x1b[J";

/// The first executable `name` on PATH.
std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

using Environment = std::vector<std::pair<std::string, std::string>>;

/// Starts `argv` with standard input from /dev/null and standard output (and, when asked,
/// standard error) into the returned pipe, with `environment` added. TMUX is removed so tmux
/// never talks to an outer server.
pid_t spawn(const std::vector<std::string>& argv, int& outputFd, bool withErrors, const Environment& environment = {}) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(withErrors ? pipeFds[1] : devNull, STDERR_FILENO);
        ::unsetenv("TMUX");
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    outputFd = pipeFds[0];
    return pid;
}

/// Reads what is available within `waitMs`; false once the writer has closed its end.
bool readSome(int fd, std::string& into, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return true;
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
    return n != 0;
}

struct Finished {
    int status = -1;
    std::string output;
};

/// Runs `argv` to its end and returns its exit status and combined output.
Finished runToEnd(const std::vector<std::string>& argv, const Environment& environment = {}) {
    Finished result;
    int fd = -1;
    const pid_t pid = spawn(argv, fd, true, environment);
    if (pid < 0) return result;
    while (readSome(fd, result.output, 1000)) {
    }
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/// A tmux server on a socket of its own, in a folder of its own (so no other server's socket
/// folder is used), killed with everything in it at the end.
class TmuxServer {
public:
    explicit TmuxServer(std::string tmux) : tmux_(std::move(tmux)) {
        static std::atomic<int> counter{0};
        socket_ = "vexo-tui-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-tmux-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    ~TmuxServer() {
        run({"kill-server"});
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    Finished run(std::vector<std::string> args) const {
        std::vector<std::string> argv = {tmux_, "-u", "-L", socket_, "-f", "/dev/null"};
        argv.insert(argv.end(), args.begin(), args.end());
        return runToEnd(argv, {{"TMUX_TMPDIR", folder_}});
    }

    std::string capture() const { return run({"capture-pane", "-p", "-t", "dash"}).output; }
    std::string format(const std::string& format) const {
        std::string out = run({"display-message", "-p", "-t", "dash", format}).output;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }

    /// Polls until `done` holds for the pane's text, or the deadline passes.
    bool waitForScreen(const std::function<bool(const std::string&)>& done, std::chrono::seconds limit = 20s) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(capture())) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    bool waitForFormat(const std::string& fmt, const std::string& expected, std::chrono::seconds limit = 10s) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (format(fmt) == expected) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

private:
    std::string tmux_;
    std::string socket_;
    std::string folder_;
};

/// The line of the screen that contains `marker` (empty when there is none).
std::string lineWith(const std::string& screen, std::string_view marker) {
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) {
        if (line.find(marker) != std::string::npos) return line;
    }
    return {};
}

struct DashboardCommand {
    std::vector<std::string> argv;
    /// The fixture's thermal zones stand in for this machine's, so a temperature is on screen.
    bool fixtureSensors = false;
};

/// The dashboard command, inside a mount namespace that shows the fixture's thermal zones in
/// place of this machine's when this process may make one; otherwise the plain command. A shell
/// around it stays in the pane afterwards and prints the terminal's line modes and the exit status.
DashboardCommand dashboardCommand() {
    const std::string zones = std::string(VEXO_FIXTURES_DIR) + "/thermal-laptop/sys/class/thermal";
    const std::string mountZones = "mount --bind \"$1\" /sys/class/thermal && shift && exec \"$@\"";
    const std::string report =
        "\"$@\"; status=$?; stty -a | tr ' ;' '\\n\\n' | grep -x -e '-\\?icanon' -e '-\\?echo'; "
        "echo \"vexo-exit=$status\"; exec sleep 60";
    const std::vector<std::string> dashboard = {"sh", "-c", report, "sh", VEXO_CLI_PATH, "--tui"};

    const auto unshare = findProgram("unshare");
    if (unshare && std::filesystem::is_directory("/sys/class/thermal")) {
        std::vector<std::string> argv = {*unshare, "--mount", "sh", "-c", mountZones, "sh", zones};
        std::vector<std::string> probe = argv;
        probe.insert(probe.end(), {"cat", "/sys/class/thermal/thermal_zone0/type"});
        if (runToEnd(probe).status == 0) {
            argv.insert(argv.end(), dashboard.begin(), dashboard.end());
            return {argv, true};
        }
    }
    return {dashboard, false};
}

TEST(DashboardEndToEnd, KeysInATerminalAndTheTerminalRestoredOnQuit) {
    const auto tmux = findProgram("tmux");
    if (!tmux) GTEST_SKIP() << "tmux is not installed";
    TmuxServer server(*tmux);

    std::vector<std::string> start = {"new-session", "-d", "-s", "dash", "-x", "160", "-y", "40"};
    const DashboardCommand command = dashboardCommand();
    start.insert(start.end(), command.argv.begin(), command.argv.end());
    const Finished started = server.run(start);
    ASSERT_EQ(started.status, 0) << started.output;

    auto shows = [](std::string_view text) {
        return [text](const std::string& screen) { return screen.find(text) != std::string::npos; };
    };
    ASSERT_TRUE(server.waitForScreen([](const std::string& screen) {
        return screen.find(title) != std::string::npos && screen.find(test::kDashboardLegend) != std::string::npos;
    })) << server.capture();
    EXPECT_EQ(server.format("#{alternate_on} #{cursor_flag}"), "1 0") << "alternate screen, cursor hidden";

    server.run({"send-keys", "-t", "dash", "p"});
    EXPECT_TRUE(server.waitForScreen(shows("[PAUSED]"))) << server.capture();

    // The unit shows on the thermals line whenever there is a temperature to show.
    const std::string thermals = lineWith(server.capture(), "Thermals:");
    if (thermals.find("°C") != std::string::npos) {
        server.run({"send-keys", "-t", "dash", "f"});
        EXPECT_TRUE(server.waitForScreen([](const std::string& screen) {
            const std::string line = lineWith(screen, "Thermals:");
            return line.find("°F") != std::string::npos && line.find("°C") == std::string::npos;
        })) << server.capture();
        server.run({"send-keys", "-t", "dash", "f"});
        EXPECT_TRUE(server.waitForScreen([](const std::string& screen) {
            return lineWith(screen, "Thermals:").find("°C") != std::string::npos;
        })) << server.capture();
    } else if (command.fixtureSensors) {
        ADD_FAILURE() << "the fixture's temperatures are not on screen:\n" << thermals;
    } else {
        std::cerr << "note: no temperature sensor here and no mount namespace for the fixture's; "
                     "the unit switch is left to the loop tests\n";
    }

    // Quit: exit status 0, the main screen back with a visible cursor, echo and line editing on.
    server.run({"send-keys", "-t", "dash", "q"});
    ASSERT_TRUE(server.waitForScreen(shows("vexo-exit="))) << server.capture();
    const std::string after = "\n" + server.capture();
    EXPECT_NE(after.find("vexo-exit=0"), std::string::npos) << after;
    EXPECT_EQ(server.format("#{alternate_on} #{cursor_flag}"), "0 1") << "main screen back, cursor visible";
    EXPECT_NE(after.find("\nicanon\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\necho\n"), std::string::npos) << after;
    EXPECT_EQ(after.find(title), std::string::npos) << "the dashboard stayed on the alternate screen";
}

TEST(DashboardEndToEnd, PipedFramesUntilSIGTERM) {
    int fd = -1;
    const auto startedAt = std::chrono::steady_clock::now();
    const pid_t pid = spawn({VEXO_CLI_PATH, "--tui"}, fd, false);
    ASSERT_GT(pid, 0);

    // SIGTERM once 2 s have passed and two frames are out (the handlers are in place by then).
    std::string output;
    bool open = true;
    const auto deadline = startedAt + 30s;
    while (open && std::chrono::steady_clock::now() < deadline) {
        const std::size_t first = output.find(test::kDashboardLegend);
        const bool twoFrames =
            first != std::string::npos && output.find(test::kDashboardLegend, first + 1) != std::string::npos;
        if (twoFrames && std::chrono::steady_clock::now() - startedAt >= 2s) break;
        open = readSome(fd, output, 50);
    }
    ::kill(pid, SIGTERM);
    while (readSome(fd, output, 1000) && std::chrono::steady_clock::now() < deadline + 10s) {
    }
    ::close(fd);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(100ms);
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "still running 10 s after SIGTERM";
    }
    ASSERT_EQ(ended, pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Nothing but frames, each after cursor-home and clear-to-end, each complete; no screen switching.
    ASSERT_EQ(output.rfind(homeAndClear, 0), 0u) << output.substr(0, 200);
    EXPECT_EQ(output.find("\x1b[?1049"), std::string::npos);
    EXPECT_EQ(output.find("\x1b[?25"), std::string::npos);
    std::size_t frames = 0;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t next = output.find(homeAndClear, at + homeAndClear.size());
        const std::string frame = output.substr(at + homeAndClear.size(), next - at - homeAndClear.size());
        EXPECT_NE(frame.find(title), std::string::npos) << "frame " << frames;
        EXPECT_TRUE(frame.ends_with(std::string(test::kDashboardLegend) + "\x1b[0m\n")) << "frame " << frames;
        ++frames;
        at = next == std::string::npos ? output.size() : next;
    }
    EXPECT_GE(frames, 2u);
}

}  // namespace
}  // namespace vexo
