#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "Support/Eventually.hpp"

extern char** environ;

namespace vexo::test {

/// A `sleep` child of this test, killed and reaped at the end if still there.
class SleepChild {
public:
    SleepChild() {
        char program[] = "sleep";
        char seconds[] = "30";
        char* argv[] = {program, seconds, nullptr};
        if (::posix_spawnp(&pid_, "sleep", nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    }
    ~SleepChild() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    pid_t pid() const { return pid_; }
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

/// The state letter of /proc/<pid>/stat (R, S, T…), after the parenthesised name.
inline char processState(pid_t pid) {
    std::string text;
    char buffer[512] = {};
    if (FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
        text.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, file));
        std::fclose(file);
    }
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

/// Waits (up to ten seconds) for the state to become (or stop being) `state`.
inline bool awaitState(pid_t pid, char state, bool wanted) {
    return eventually([&] { return (processState(pid) == state) == wanted; });
}

}  // namespace vexo::test
