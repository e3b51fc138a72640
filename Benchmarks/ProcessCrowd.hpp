#pragma once

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <vector>

namespace vexo::benchmarks {

/// The number of processes on this machine now.
inline std::size_t runningProcesses() {
    std::size_t count = 0;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) ++count;
        }
        ::closedir(proc);
    }
    return count;
}

/// Sleeping children that bring the machine's process count up to `target` while this object
/// lives; they are killed and reaped when it goes. They are spawned without copying this
/// process (a fork would leave its pages shared copy-on-write and bill the copies to the
/// measured loop).
class ProcessCrowd {
public:
    explicit ProcessCrowd(std::size_t target) {
        char program[] = "/bin/sleep";
        char duration[] = "3600";
        char* const argv[] = {program, duration, nullptr};
        for (std::size_t count = runningProcesses(); count < target; ++count) {
            pid_t child = 0;
            if (::posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) break;
            children_.push_back(child);
        }
    }
    ~ProcessCrowd() {
        for (const pid_t child : children_) ::kill(child, SIGKILL);
        for (const pid_t child : children_) ::waitpid(child, nullptr, 0);
    }
    ProcessCrowd(const ProcessCrowd&) = delete;
    ProcessCrowd& operator=(const ProcessCrowd&) = delete;

private:
    std::vector<pid_t> children_;
};

}  // namespace vexo::benchmarks
