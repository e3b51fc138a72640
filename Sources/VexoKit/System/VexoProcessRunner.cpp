/*
 * Spawns a child program with posix_spawn and collects its standard output and error through two
 * non-blocking pipes. run creates the pipes, wires the child's streams to /dev/null and the pipe
 * write ends, then polls and drains the read ends until the child exits; drain keeps each stream's
 * tail in a Capture and passes valid UTF-8 pieces to the handler. Exit is detected with waitid and
 * WNOWAIT, so the pid stays a zombie until the shared VexoChildProcess is marked exited. ReapGuard
 * kills and reaps the child when run leaves through an exception.
 */
#include "VexoKit/System/VexoProcessRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <set>
#include <string_view>
#include <system_error>

#include "Platform/Support/ChildSignalDefaults.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/System/VexoProcessError.hpp"

extern char** environ;

namespace vexo {
namespace {

/// The read end of one output pipe and the bytes kept of it.
struct Capture {
    // -1 means closed; open() tests only this.
    int fd = -1;
    bool keepAll = false;
    std::string bytes;

    Capture() = default;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    // Closing in the destructor releases the read ends on every exit path of run, including
    // throws.
    ~Capture() { close(); }

    bool open() const { return fd >= 0; }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

/// Reads what the pipe holds now (at most `budget` bytes), keeping the tail and reporting each
/// valid piece; closes the pipe at end of file or on a read error.
void drain(Capture& capture, const VexoProcessRunner::OutputHandler& onOutput,
           std::size_t budget = std::numeric_limits<std::size_t>::max()) {
    std::array<char, 64 * 1024> buffer{};
    // budget caps the total read in one call; after the child's exit it is the byte count reported
    // as pending, so a writer that keeps the pipe filling cannot hold the loop.
    while (capture.open() && budget > 0) {
        const ssize_t count = ::read(capture.fd, buffer.data(), std::min(buffer.size(), budget));
        if (count > 0) {
            budget -= static_cast<std::size_t>(count);
            const std::string_view piece(buffer.data(), static_cast<std::size_t>(count));
            capture.bytes.append(piece);
            // Keeps only the last tailLimit bytes: holding 30000 bytes and reading 5000 gives
            // 35000, so the first 2232 are erased and 32768 remain.
            if (!capture.keepAll && capture.bytes.size() > VexoProcessRunner::tailLimit) {
                capture.bytes.erase(0, capture.bytes.size() - VexoProcessRunner::tailLimit);
            }
            // Validity is checked per piece, so a read that ends inside a multi-byte character is
            // kept in the bytes but not reported; an exception from the handler leaves run and
            // triggers ReapGuard.
            if (onOutput && UTF8::isValid(piece)) onOutput(std::string(piece));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        // An empty non-blocking pipe returns here with the pipe still open; end of file (a count
        // of 0) or any other error falls through and closes it.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        capture.close();
    }
}

// WNOWAIT leaves the child waitable. With WNOHANG a child still running gives a zeroed si_pid, so
// the comparison yields false.
bool hasExited(pid_t pid, bool wait) {
    for (;;) {
        siginfo_t info{};
        const int flags = WEXITED | WNOWAIT | (wait ? 0 : WNOHANG);
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, flags) == 0) return info.si_pid == pid;
        if (errno != EINTR) return true;  // not our child any more: nothing left to wait for
    }
}

// Retries only on EINTR; any other failure returns a status of 0.
int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

/// Ends and reaps a child the run leaves early (an output handler that throws).
class ReapGuard {
public:
    ReapGuard(pid_t pid, VexoChildProcess& child) : pid_(pid), child_(child) {}
    ReapGuard(const ReapGuard&) = delete;
    ReapGuard& operator=(const ReapGuard&) = delete;
    // Reached with a live pid only when reapExited never ran: the child is killed, waited for
    // without reaping, marked exited, then reaped.
    ~ReapGuard() {
        if (pid_ < 0) return;
        ::kill(pid_, SIGKILL);
        hasExited(pid_, true);
        child_.markExited();
        reap(pid_);
    }
    /// Marks the child exited, then reaps it; returns its wait status.
    int reapExited() {
        // Marking comes before the reap, while the pid still belongs to this child.
        child_.markExited();
        const int status = reap(pid_);
        // Disarms the destructor.
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
    VexoChildProcess& child_;
};

// Walks environ in order and replaces the first entry of each overlaid key in place; later
// duplicates of that key are dropped. Overlay keys not in environ follow in the map's sorted
// order. Example: environ PATH=/bin, HOME=/h with overlay {HOME: /x, LANG: C} gives PATH=/bin,
// HOME=/x, LANG=C. An entry without '=' uses its whole text as the key.
std::vector<std::string> mergedEnvironment(const VexoProcessRunner::Environment& overlay) {
    std::vector<std::string> entries;
    std::set<std::string, std::less<>> placed;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view key = text.substr(0, text.find('='));
        const auto given = overlay.find(std::string(key));
        if (given == overlay.end()) {
            entries.emplace_back(text);
        } else if (placed.insert(given->first).second) {
            entries.push_back(given->first + "=" + given->second);
        }
    }
    for (const auto& [key, value] : overlay) {
        if (!placed.contains(key)) entries.push_back(key + "=" + value);
    }
    return entries;
}

// The pointers refer into the strings' buffers, so the strings must outlive the spawn and must not
// be changed; the trailing nullptr ends the argv or envp list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& text : strings) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// A child ended by signal 9 yields 9, the same as one that called exit(9).
std::int32_t exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return WTERMSIG(status);
    return status;
}

}  // namespace

VexoProcessResult VexoProcessRunner::run(const std::filesystem::path& executable,
                                         const std::vector<std::string>& arguments,
                                         const std::optional<std::filesystem::path>& workingDirectory,
                                         const std::optional<Environment>& environment, bool captureFullStdout,
                                         const std::shared_ptr<VexoProcessCancellation>& cancellation,
                                         const OutputHandler& onOutput) {
    // Checked before anything is created, so nothing needs cleaning up.
    if (cancellation && cancellation->isCancelled()) throw VexoProcessError::cancelled();

    Capture out;
    Capture err;
    out.keepAll = captureFullStdout;
    std::array<int, 2> outPipe{-1, -1};
    std::array<int, 2> errPipe{-1, -1};
    // Close-on-exec keeps these ends out of any program started from this process; the dup2 copies
    // made for the child's streams have the flag cleared.
    if (::pipe2(outPipe.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    out.fd = outPipe[0];
    // On failure only the first write end is closed here; its read end already belongs to out and
    // closes with it.
    if (::pipe2(errPipe.data(), O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(outPipe[1]);
        throw std::system_error(error, std::generic_category(), "pipe");
    }
    err.fd = errPipe[0];

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    if (workingDirectory) ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory->c_str());
    // The child gets nothing of ours beyond its three standard streams.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    platform::ChildSignalDefaults::apply(attributes);

    std::vector<std::string> argStrings;
    argStrings.reserve(arguments.size() + 1);
    // argv[0] is the executable path as given.
    argStrings.push_back(executable.string());
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    auto argv = pointers(argStrings);
    std::vector<std::string> envStrings;
    std::vector<char*> envp;
    // Without an overlay envp stays empty and environ is passed unchanged.
    if (environment) {
        envStrings = mergedEnvironment(*environment);
        envp = pointers(envStrings);
    }

    pid_t pid = -1;
    // The parent closes both write ends right after the attempt, so end of file arrives once every
    // copy held by the child or its descendants is closed, and a failed spawn leaks no descriptor.
    const int spawned = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(),
                                      environment ? envp.data() : environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) throw std::system_error(spawned, std::generic_category(), executable.string());

    const auto child = std::make_shared<VexoChildProcess>(pid);
    ReapGuard guard(pid, *child);
    if (cancellation) cancellation->attach(child);

    // Non-blocking reads let drain return on an empty pipe instead of stalling the loop.
    for (Capture* capture : {&out, &err}) {
        ::fcntl(capture->fd, F_SETFL, ::fcntl(capture->fd, F_GETFL) | O_NONBLOCK);
    }
    // Drain both pipes while the child runs, so it never blocks on a full pipe. A descendant that
    // keeps a pipe open after the child has ended does not hold the run: the child's exit ends it.
    bool exited = false;
    // Ends when the child has exited or both pipes reached end of file.
    while (!exited && (out.open() || err.open())) {
        std::array<pollfd, 2> items{};
        nfds_t count = 0;
        for (const Capture* capture : {&out, &err}) {
            if (capture->open()) items[count++] = pollfd{capture->fd, POLLIN, 0};
        }
        // The 100 ms timeout bounds how long an exit goes unseen while a descendant keeps a pipe
        // open; a poll failure other than EINTR leaves the loop and falls back to a blocking wait.
        if (::poll(items.data(), count, 100) < 0 && errno != EINTR) break;
        drain(out, onOutput);
        drain(err, onOutput);
        exited = hasExited(pid, false);
    }
    // Both pipes hit end of file before the exit was seen: wait, still without reaping.
    if (!exited) hasExited(pid, true);
    child->markExited();
    // What the child left in the pipes; a descendant that goes on writing is not waited for.
    for (Capture* capture : {&out, &err}) {
        int left = 0;
        // FIONREAD gives the bytes pending now; with 500 pending, at most 500 are read.
        if (capture->open() && ::ioctl(capture->fd, FIONREAD, &left) == 0 && left > 0) {
            drain(*capture, onOutput, static_cast<std::size_t>(left));
        }
    }
    out.close();
    err.close();
    const int status = guard.reapExited();

    // Thrown only when cancellation was requested and the child was terminated by it, so a child
    // that exited on its own keeps its real result.
    if (cancellation && cancellation->isCancelled() && child->wasTerminated()) throw VexoProcessError::cancelled();
    return VexoProcessResult{exitCodeOf(status), std::move(out.bytes), std::move(err.bytes)};
}

}  // namespace vexo
