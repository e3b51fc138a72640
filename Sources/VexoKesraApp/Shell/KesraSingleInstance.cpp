#include "VexoKesraApp/Shell/KesraSingleInstance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace vexo {

namespace {

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

/// Reads until a line break, the peer closes, or `timeout` passes.
std::string readLine(int fd, std::chrono::milliseconds timeout) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (line.find('\n') == std::string::npos && line.size() < 64) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd item{fd, POLLIN, 0};
        if (::poll(&item, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[64];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) break;
        line.append(buffer, static_cast<std::size_t>(count));
    }
    return line;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace

KesraSingleInstance::KesraSingleInstance(std::optional<std::filesystem::path> folder)
    : folder_(folder ? std::move(*folder) : defaultFolder()) {}

KesraSingleInstance::~KesraSingleInstance() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        std::error_code ignored;
        std::filesystem::remove(socketPath(), ignored);
    }
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::filesystem::path KesraSingleInstance::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::filesystem::path(runtime) / "vexokesra";
    return std::filesystem::path("/tmp") / ("vexokesra-" + std::to_string(::getuid()));
}

bool KesraSingleInstance::prepareFolder() const {
    // Made private; an existing folder must be a real folder of this user's that nobody else may enter.
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(folder_.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

KesraSingleInstance::Role KesraSingleInstance::acquire() {
    if (role_ != Role::unavailable) return role_;
    if (!prepareFolder()) return role_;
    const std::filesystem::path lock = folder_ / "instance.lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) return role_;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        role_ = error == EWOULDBLOCK ? Role::secondary : Role::unavailable;
        return role_;
    }
    // The lock is ours: whatever socket is left belongs to an instance that is gone.
    sockaddr_un address{};
    if (!fillAddress(socketPath(), address)) return role_;
    ::unlink(socketPath().c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) return role_;
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 8) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return role_;
    }
    role_ = Role::primary;
    return role_;
}

bool KesraSingleInstance::requestReopen(std::chrono::milliseconds timeout) const {
    sockaddr_un address{};
    if (!fillAddress(socketPath(), address)) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const bool answered = writeAll(fd, reopenRequest) &&
                                  readLine(fd, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   deadline - std::chrono::steady_clock::now())) == acknowledgement;
            ::close(fd);
            return answered;
        }
        ::close(fd);
        // The running instance may not listen yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void KesraSingleInstance::acceptPending(const std::function<void()>& onReopen) const {
    if (listenFd_ < 0) return;
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // Only this user can reach the socket (its folder is private); a short wait for the
        // request keeps a silent peer from holding the main thread.
        if (readLine(fd, std::chrono::milliseconds(500)) == reopenRequest) {
            if (onReopen) onReopen();
            writeAll(fd, acknowledgement);
        }
        ::close(fd);
    }
}

}  // namespace vexo
