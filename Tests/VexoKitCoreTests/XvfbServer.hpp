#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace vexo::test {

/// A private X server on the first free display, local connections only.
class XvfbServer {
public:
    static constexpr const char* kXvfb = "/usr/bin/Xvfb";

    XvfbServer() {
        if (::access(kXvfb, X_OK) != 0) return;
        // Servers starting at once can pick the same number for a moment and build their keymaps
        // in the same file, and the loser ends: it is started again.
        for (int attempt = 0; attempt < 3 && !display_; ++attempt) {
            stop();
            start();
        }
    }
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::optional<std::string>& display() const { return display_; }

private:
    void start() {
        std::array<int, 2> ends{-1, -1};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], 3);  // the server writes its display number here
        // -noreset: the server stays up between clients, so one connecting while the previous one
        // leaves is never dropped by a server reset.
        std::vector<std::string> args{kXvfb, "-displayfd", "3", "-noreset",  "-nolisten",
                                      "tcp", "-screen",    "0", "320x240x24"};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, kXvfb, &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (spawned != 0) {
            pid_ = -1;
            ::close(ends[0]);
            return;
        }
        // The server writes its display number and a line break once it accepts clients.
        std::array<char, 32> number{};
        std::size_t length = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline && length < number.size()) {
            pollfd item{ends[0], POLLIN, 0};
            if (::poll(&item, 1, 100) <= 0) continue;
            if (::read(ends[0], &number[length], 1) != 1) break;
            if (number[length] == '\n') {
                display_ = ":" + std::string(number.data(), length);
                break;
            }
            ++length;
        }
        ::close(ends[0]);
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

}  // namespace vexo::test
