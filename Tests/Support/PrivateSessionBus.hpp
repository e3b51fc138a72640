#pragma once

// Desktop programs a test starts for itself: a D-Bus session bus of its own (so a name it owns
// or a server it starts meets no other test), and children started with chosen environment
// variables on top of the test's own (DISPLAY, DBUS_SESSION_BUS_ADDRESS), ended when the object goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vexo::test {

/// A child program with `environment` laid over the test's own variables, its standard input from
/// /dev/null and both outputs in `output` (or /dev/null). SIGTERM, then SIGKILL after 5 s, when
/// the object goes.
class DesktopChild {
public:
    DesktopChild(const std::vector<std::string>& args, const std::map<std::string, std::string>& environment,
                 const std::filesystem::path& output = "/dev/null", std::optional<int> passFD = std::nullopt) {
        std::map<std::string, std::string> merged;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const char* equals = std::strchr(*entry, '=');
            if (equals != nullptr) merged[std::string(static_cast<const char*>(*entry), equals)] = equals + 1;
        }
        for (const auto& [name, value] : environment) merged[name] = value;
        std::vector<std::string> lines;
        for (const auto& [name, value] : merged) lines.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& line : lines) envp.push_back(line.data());
        envp.push_back(nullptr);
        std::vector<std::string> copies(args);
        std::vector<char*> argv;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (passFD) ::posix_spawn_file_actions_adddup2(&actions, *passFD, 3);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~DesktopChild() { stop(); }
    DesktopChild(const DesktopChild&) = delete;
    DesktopChild& operator=(const DesktopChild&) = delete;

    bool started() const { return pid_ > 0; }

    /// Sends `signal` to the program (SIGSTOP, SIGCONT…); false when it does not run.
    bool sendSignal(int signal) { return pid_ > 0 && ::kill(pid_, signal) == 0; }

    /// Whether it still runs (false once it exited; it is reaped then).
    bool running() {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    /// The exit status once it ended within `limit` (-1 for a signal or the time running out).
    int wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

/// A session bus of the test's own, up while the object lives: a dbus-daemon listening in a
/// temporary folder, with no service files, so nothing on it is started on demand (a name is
/// owned only by what the test starts). `address()` is empty when the daemon could not be started.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-bus-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        {
            std::ofstream config(folder_ / "session.conf");
            config << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig>\n  <type>session</type>\n  <listen>unix:dir="
                   << folder_.string()
                   << "</listen>\n  <auth>EXTERNAL</auth>\n"
                      "  <policy context=\"default\">\n"
                      "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                      "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                      "  </policy>\n</busconfig>\n";
        }
        std::array<int, 2> ends{-1, -1};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) return;
        daemon_.emplace(std::vector<std::string>{"dbus-daemon", "--config-file=" + (folder_ / "session.conf").string(),
                                                 "--nofork", "--nopidfile", "--print-address=3"},
                        std::map<std::string, std::string>{}, "/dev/null", ends[1]);
        ::close(ends[1]);
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd item{ends[0], POLLIN, 0};
            if (::poll(&item, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(ends[0], &c, 1) != 1) break;
            if (c == '\n') {
                address_ = line;
                break;
            }
            line.push_back(c);
        }
        ::close(ends[0]);
    }

    ~PrivateSessionBus() {
        resume();
        daemon_.reset();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }

    /// Ends the bus (SIGTERM to its daemon), as a logout that ends it before the session's
    /// programs does: every connection to it breaks.
    void end() { daemon_.reset(); }

    /// Stops the daemon where it is (SIGSTOP), as a bus too busy to answer: every message sent
    /// to it waits, until `resume`. Resumed as the object goes.
    bool stall() { return daemon_ && daemon_->sendSignal(SIGSTOP); }
    bool resume() { return daemon_ && daemon_->sendSignal(SIGCONT); }

private:
    std::filesystem::path folder_;
    std::optional<DesktopChild> daemon_;
    std::string address_;
};

}  // namespace vexo::test
