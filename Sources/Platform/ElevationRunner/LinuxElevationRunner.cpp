/*
 * Runs a tool as another user through pkexec. It makes two close-on-exec pipes and starts the
 * child with posix_spawn, with its standard output and standard error on those pipes. The parent
 * then reads both pipes without blocking and checks for the child's end between reads. A failed
 * pipe or spawn returns a start error carrying the error number. Otherwise the outcome carries the
 * exit status and the captured text, each capped at the output limit.
 */
#include "Platform/ElevationRunner/LinuxElevationRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "Platform/Support/ChildSignalDefaults.hpp"

// The child inherits the caller's whole environment through this.
extern char** environ;

namespace vexo::platform {
namespace {

/// One output pipe of the child: its read end and what was kept of it.
struct Stream {
    // -1 marks a pipe that is already closed; drain and the poll loop skip it.
    int fd = -1;
    std::string text;
    bool open() const { return fd >= 0; }
};

/// Reads what the pipe holds now; closes it at end of file or on a read error.
void drain(Stream& stream, std::size_t limit) {
    std::array<char, 4096> buffer{};
    while (stream.open()) {
        const ssize_t count = ::read(stream.fd, buffer.data(), buffer.size());
        if (count > 0) {
            // Bytes past the limit are still read and then dropped, so the pipe keeps emptying.
            // For example, with limit 10, 8 bytes kept and 4096 read, only 2 bytes are added.
            const auto room = limit - std::min(limit, stream.text.size());
            stream.text.append(buffer.data(), std::min(room, static_cast<std::size_t>(count)));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        // The pipe is open but empty for now, so control goes back to poll.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        ::close(stream.fd);
        stream.fd = -1;
    }
}

ElevationRunner::Outcome notStarted(int errorNumber) {
    ElevationRunner::Outcome outcome;
    outcome.startError = errorNumber;
    return outcome;
}

int exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    // A death by signal is reported as a shell would report it: SIGKILL (9) gives 137.
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return 1;
}

}  // namespace

LinuxElevationRunner::LinuxElevationRunner(std::string pkexecPath, std::size_t outputLimit)
    : pkexecPath_(std::move(pkexecPath)), outputLimit_(outputLimit) {}

std::vector<std::string> LinuxElevationRunner::argumentVector(const std::string& toolPath,
                                                              const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(pkexecPath_);
    argv.push_back(toolPath);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

ElevationRunner::Outcome LinuxElevationRunner::run(const std::string& toolPath,
                                                   const std::vector<std::string>& arguments) {
    std::array<int, 2> outPipe{-1, -1};
    std::array<int, 2> errPipe{-1, -1};
    // O_CLOEXEC keeps these ends out of other children. The dup2 targets set up in the child are
    // new descriptors without the flag, so the child still gets its standard streams.
    if (::pipe2(outPipe.data(), O_CLOEXEC) != 0) return notStarted(errno);
    if (::pipe2(errPipe.data(), O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return notStarted(error);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // The elevated child gets nothing of ours beyond its three standard streams.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    ::posix_spawnattr_init(&attributes);
    ChildSignalDefaults::apply(attributes);

    std::vector<std::string> argStrings = argumentVector(toolPath, arguments);
    std::vector<char*> argv;
    argv.reserve(argStrings.size() + 1);
    // argv points into argStrings, which must outlive the posix_spawn call.
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, which is why spawned itself
    // becomes the start error.
    const int spawned = ::posix_spawn(&pid, pkexecPath_.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent's write ends were closed just above, so end of file arrives once the child closes
    // its copies. On failure the read ends are closed too.
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return notStarted(spawned);
    }

    std::array<Stream, 2> streams{Stream{outPipe[0], {}}, Stream{errPipe[0], {}}};
    // Non-blocking reads let drain stop at EAGAIN instead of waiting on one pipe while the other
    // fills.
    for (const auto& stream : streams) ::fcntl(stream.fd, F_SETFL, ::fcntl(stream.fd, F_GETFL) | O_NONBLOCK);

    // Drain both pipes until the child has ended. A descendant that keeps a pipe open after the
    // child is gone must not hold the caller: once the child is reaped, what is left is read once.
    int waitStatus = 0;
    bool reaped = false;
    while (!reaped) {
        std::array<pollfd, 2> items{};
        nfds_t count = 0;
        for (const auto& stream : streams) {
            if (stream.open()) items[count++] = pollfd{stream.fd, POLLIN, 0};
        }
        if (count > 0) {
            // The 100 ms timeout makes the loop check for the child's exit even when neither pipe
            // gets data.
            const int ready = ::poll(items.data(), count, 100);
            // A poll error other than EINTR leaves the loop; the child is then waited for below.
            if (ready < 0 && errno != EINTR) break;
        }
        for (auto& stream : streams) drain(stream, outputLimit_);

        // While a pipe is open, the reap check must not block. Once both pipes have reached end of
        // file there is nothing left to read, so it blocks until the child ends.
        const pid_t done = count > 0 ? ::waitpid(pid, &waitStatus, WNOHANG) : ::waitpid(pid, &waitStatus, 0);
        if (done == pid) {
            reaped = true;
        } else if (done < 0 && errno != EINTR) {
            break;
        }
    }
    for (auto& stream : streams) {
        // This is one last read after the reap. Pipes still held open by a descendant are closed
        // here, and anything it writes later is lost.
        drain(stream, outputLimit_);
        if (stream.open()) ::close(stream.fd);
    }
    if (!reaped) {
        // Reached only after a poll or waitpid error: it blocks until the child is reaped so no
        // zombie is left, retrying on EINTR.
        for (;;) {
            const pid_t done = ::waitpid(pid, &waitStatus, 0);
            if (done == pid) {
                reaped = true;
                break;
            }
            if (done < 0 && errno != EINTR) break;
        }
    }

    Outcome outcome;
    // A child that could not be reaped is reported with status 1.
    outcome.exitStatus = reaped ? exitStatusOf(waitStatus) : 1;
    outcome.standardOutput = std::move(streams[0].text);
    outcome.standardError = std::move(streams[1].text);
    return outcome;
}

}  // namespace vexo::platform
