#pragma once

// A display server that hangs: it listens on a Unix socket, takes every connection and never
// sends a byte (an X server that never answers the setup, a compositor that never speaks). It
// stands as an X display of its own (`x11()`, a free number in /tmp/.X11-unix with its lock file)
// or at any socket path (`at()`, a Wayland display). As an X display it may instead refuse every
// client at once, as an X server does a client without its authorization. Everything goes with
// the object. A server gone, whose socket file is left behind, is `leaveStale()`.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexo::test {

class SilentDisplayServer {
public:
    /// Listens at `path` with room for `backlog` connections not yet taken; none when the socket
    /// cannot be made there. Connections are taken as they come unless `takes` is false.
    static std::unique_ptr<SilentDisplayServer> at(const std::filesystem::path& path, int backlog = 8,
                                                   bool takes = true) {
        const int fd = bound(path);
        if (fd < 0) return nullptr;
        if (::listen(fd, backlog) != 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return nullptr;
        }
        return std::unique_ptr<SilentDisplayServer>(new SilentDisplayServer(fd, path, takes));
    }

    /// Leaves at `path` the socket of a server gone: a socket file nobody listens on.
    static bool leaveStale(const std::filesystem::path& path) {
        const int fd = bound(path);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }

    /// An X display of its own, ":<number>", from 190 up: the lock file an X server keeps is taken
    /// first (so no X server started meanwhile picks the number), then the socket. With a
    /// `refusal`, each connection taken is answered at once with a failed setup giving that reason.
    static std::unique_ptr<SilentDisplayServer> x11(const std::string& refusal = {}) {
        std::filesystem::path folder("/tmp/.X11-unix");
        if (!std::filesystem::exists(folder)) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            ::chmod(folder.c_str(), 01777);
        }
        for (int number = 190; number < 290; ++number) {
            const std::filesystem::path lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (fd < 0) continue;
            char pid[16];
            const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
            const bool written = ::write(fd, pid, static_cast<std::size_t>(length)) == length;
            ::close(fd);
            auto server = written ? at(folder / ("X" + std::to_string(number))) : nullptr;
            if (!server) {
                ::unlink(lock.c_str());
                continue;
            }
            server->lockFile_ = lock;
            server->display_ = ":" + std::to_string(number);
            std::lock_guard guard(server->mutex_);
            server->refusal_ = refusal;
            return server;
        }
        return nullptr;
    }

    ~SilentDisplayServer() {
        stop_ = true;
        if (accepting_.joinable()) accepting_.join();
        for (const int fd : taken_) ::close(fd);
        for (const int fd : queued_) ::close(fd);
        ::close(listening_);
        ::unlink(path_.c_str());
        if (!lockFile_.empty()) ::unlink(lockFile_.c_str());
    }
    SilentDisplayServer(const SilentDisplayServer&) = delete;
    SilentDisplayServer& operator=(const SilentDisplayServer&) = delete;

    /// ":<number>" of an `x11()` server.
    const std::string& display() const { return display_; }
    const std::filesystem::path& path() const { return path_; }
    /// Connections taken so far.
    std::size_t taken() const {
        std::lock_guard guard(mutex_);
        return taken_.size();
    }

    /// Connects to a server that takes none until its queue is full, so the next connection
    /// waits; true when it is. The connections close with the object.
    bool fillQueue() {
        const sockaddr_un to = address(path_);
        while (queued_.size() < 64) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
                ::close(fd);
                return errno == EAGAIN;
            }
            queued_.push_back(fd);
        }
        return false;
    }

private:
    static sockaddr_un address(const std::filesystem::path& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    }

    /// A socket bound at `path`, or -1 (taken, or too long for a socket address).
    static int bound(const std::filesystem::path& path) {
        if (path.native().size() >= sizeof(sockaddr_un::sun_path)) return -1;
        const sockaddr_un at = address(path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    SilentDisplayServer(int fd, std::filesystem::path path, bool takes) : listening_(fd), path_(std::move(path)) {
        if (!takes) return;
        accepting_ = std::thread([this] {
            while (!stop_) {
                pollfd item{listening_, POLLIN, 0};
                if (::poll(&item, 1, 20) <= 0) continue;
                const int peer = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
                if (peer < 0) continue;
                std::lock_guard guard(mutex_);
                taken_.push_back(peer);
                if (!refusal_.empty()) refuse(peer);
            }
        });
    }

    /// Answers the setup of an X client on `peer` with "failed" and the refusal, in this machine's
    /// byte order (the client's, on the same machine), once the client has sent it, as a server
    /// does. A client that only looked whether the server is there and went gets nothing.
    void refuse(int peer) const {
        pollfd item{peer, POLLIN, 0};
        char request[4096];
        // A client sends its setup at once, or closes: the bound only keeps a stuck one from
        // holding the server for ever.
        if (::poll(&item, 1, 30'000) <= 0 || ::read(peer, request, sizeof request) <= 0) return;
        const auto field = [](std::uint16_t value) { return std::string(reinterpret_cast<const char*>(&value), 2); };
        std::string reply{'\0', static_cast<char>(refusal_.size())};
        reply += field(11) + field(0) + field(static_cast<std::uint16_t>((refusal_.size() + 3) / 4));
        reply += refusal_;
        reply.resize(8 + 4 * ((refusal_.size() + 3) / 4), '\0');
        [[maybe_unused]] const auto sent = ::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int listening_;
    std::filesystem::path path_;
    std::filesystem::path lockFile_;
    std::string display_;
    std::atomic<bool> stop_{false};
    std::thread accepting_;
    mutable std::mutex mutex_;
    std::vector<int> taken_;
    std::vector<int> queued_;
    std::string refusal_;
};

}  // namespace vexo::test
