/*
 * Runs the tool once per call with a fixed argument list and collects its standard output under
 * one time limit and one size limit. Standard output goes through a pipe, which the read loop
 * polls until end of file, the deadline or an overflow. The child is then reaped before the same
 * deadline; if it is still running, its process group gets SIGTERM and, if it has not gone 200 ms
 * later, SIGKILL. The result counts only when the child exited with status 0 and wrote non-empty,
 * valid UTF-8.
 */
#include "Platform/NettopRunner/LinuxNettopRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>

#include "Platform/Support/ChildSignalDefaults.hpp"
#include "VexoKit/Text/UTF8.hpp"

// The child inherits this process's environment unchanged through posix_spawn.
extern char** environ;

namespace vexo::platform {
namespace {

using Clock = std::chrono::steady_clock;

/// Waits for `pid` until `deadline`; true once it has been reaped.
bool reapBefore(pid_t pid, int& status, Clock::time_point deadline) {
    // Polls with WNOHANG and sleeps 1, 2, 4, 8 and then 10 ms between checks, never past the
    // deadline, so a quick exit is seen quickly without spinning.
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
}

/// Ends the child's process group (grandchildren included) and reaps the child.
bool terminateAndReap(pid_t pid, int& status) {
    ::kill(-pid, SIGTERM);
    // The negative pid reaches the whole group the child leads, which exists because it was
    // spawned with setpgroup 0.
    if (reapBefore(pid, status, Clock::now() + std::chrono::milliseconds(200))) return true;
    ::kill(-pid, SIGKILL);
    for (;;) {
        // After SIGKILL the wait blocks with no time limit and retries only on EINTR.
        const pid_t done = ::waitpid(pid, &status, 0);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
    }
}

}  // namespace

LinuxNettopRunner::LinuxNettopRunner(std::string toolPath, std::chrono::milliseconds timeLimit, std::size_t outputLimit)
    : toolPath_(std::move(toolPath)), timeLimit_(timeLimit), outputLimit_(outputLimit) {}

const std::vector<std::string>& LinuxNettopRunner::arguments() {
    // A function-local static, so the list is built on the first call and shared afterwards.
    static const std::vector<std::string> args{"-P", "-L", "1", "-x", "-J", "bytes_in,bytes_out"};
    return args;
}

std::optional<std::string> LinuxNettopRunner::runOneShot() {
    // A missing tool costs one check instead of a process that fails to start.
    if (::access(toolPath_.c_str(), X_OK) != 0) return std::nullopt;
    std::array<int, 2> pipeEnds{};
    // O_CLOEXEC keeps both ends out of the child except the copy that dup2 places on standard
    // output; end of file comes only once every write end is closed.
    if (::pipe2(pipeEnds.data(), O_CLOEXEC) != 0) return std::nullopt;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // The tool gets nothing of ours beyond its three standard streams.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    ::posix_spawnattr_init(&attributes);
    // The process-group flag is passed along here, and setpgroup 0 below makes the child the
    // leader of a new group named by its own pid.
    ChildSignalDefaults::apply(attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<std::string> argStrings;
    // One extra slot for the program name, which becomes argv[0].
    argStrings.reserve(arguments().size() + 1);
    argStrings.push_back(toolPath_);
    argStrings.insert(argStrings.end(), arguments().begin(), arguments().end());
    std::vector<char*> argv;
    // argv points into argStrings, which must outlive the spawn call.
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // Whatever the outcome, the parent's write end is closed next, so the child holds the only one
    // left and its exit ends the read loop.
    const int spawned = ::posix_spawn(&pid, toolPath_.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }

    // One deadline covers both reading and reaping, so the time spent reading is not granted again
    // for the wait.
    const auto deadline = Clock::now() + timeLimit_;
    std::string output;
    bool endOfOutput = false;
    bool overflow = false;
    std::array<char, 16 * 1024> buffer{};
    while (!endOfOutput && !overflow) {
        // Rounded up, so 0.3 ms left becomes a 1 ms poll instead of ending the loop early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd item{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&item, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // 0 is a time-out and a negative value is another poll error; both leave the loop while
        // the child may still be running.
        if (ready <= 0) break;
        const ssize_t count = ::read(pipeEnds[0], buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (count == 0) {
            endOfOutput = true;
        } else if (output.size() + static_cast<std::size_t>(count) > outputLimit_) {
            // The chunk that would cross the limit is dropped whole and the run fails.
            overflow = true;
        } else {
            output.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }
    ::close(pipeEnds[0]);

    // A tool still running at the deadline is ended; only a clean exit counts, whatever it printed.
    int status = 0;
    // The short circuit chooses the path: after an overflow the child is ended at once, otherwise
    // it has until the shared deadline to exit on its own.
    const bool reaped = (!overflow && reapBefore(pid, status, deadline)) || terminateAndReap(pid, status);
    if (overflow || !reaped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    if (output.empty() || !UTF8::isValid(output)) return std::nullopt;
    return output;
}

}  // namespace vexo::platform
