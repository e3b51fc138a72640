#pragma once

// Child processes for tests that need a second process: one with a chosen executable name, one
// that runs a step as another user (the unprivileged "nobody", uid 65534; needs root).

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "Support/Eventually.hpp"

extern char** environ;

namespace vexo::test {

inline constexpr uid_t nobodyUser = 65534;

inline bool canChangeUser() {
    return ::geteuid() == 0;
}

/// Waits for `pid` and tells whether it exited with status 0.
inline bool waitSucceeded(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Forks a child that becomes `nobody`, runs `step` and exits with 0 when it returned true.
/// The child runs nothing else of the test program, whatever `step` does.
inline bool runAsNobody(const std::function<bool()>& step) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        bool succeeded = false;
        try {
            succeeded = ::setgid(nobodyUser) == 0 && ::setuid(nobodyUser) == 0 && step();
        } catch (...) {
        }
        ::_exit(succeeded ? 0 : 1);
    }
    return waitSucceeded(pid);
}

/// A live process that belongs to `nobody` while this object lives (killed and reaped after).
class NobodyProcess {
public:
    NobodyProcess() {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::setgid(nobodyUser) != 0 || ::setuid(nobodyUser) != 0) ::_exit(1);
            for (;;) ::pause();
        }
        // Wait until the child has changed its user, so probes see the final owner.
        if (pid_ > 0) {
            eventually([&] { return std::filesystem::exists("/proc/" + std::to_string(pid_)) && ownerIsNobody(); });
        }
    }
    ~NobodyProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitSucceeded(pid_);
        }
    }
    NobodyProcess(const NobodyProcess&) = delete;
    NobodyProcess& operator=(const NobodyProcess&) = delete;

    pid_t pid() const { return pid_; }

private:
    bool ownerIsNobody() const {
        const auto status = std::filesystem::path("/proc/" + std::to_string(pid_)) / "status";
        struct stat info {};
        return ::stat(status.c_str(), &info) == 0 && info.st_uid == nobodyUser;
    }

    pid_t pid_ = -1;
};

/// A running program whose executable file is called `name` (a copy of sleep in `folder`),
/// killed and reaped when this object goes.
class NamedProcess {
public:
    NamedProcess(const std::filesystem::path& folder, const std::string& name) {
        const auto executable = folder / name;
        std::filesystem::copy_file("/bin/sleep", executable, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
        const std::string path = executable.string();
        char seconds[] = "60";
        char* argv[] = {const_cast<char*>(path.c_str()), seconds, nullptr};
        if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
        // The executable link names the copy once the exec has happened.
        if (pid_ > 0) {
            eventually([&] {
                std::error_code ec;
                return std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", ec) == executable;
            });
        }
    }
    ~NamedProcess() { stop(); }
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    pid_t pid() const { return pid_; }
    /// Kills and reaps the process.
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitSucceeded(pid_);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

}  // namespace vexo::test
