#include "VexoKesraApp/Shell/KesraSingleInstance.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>

#include <QCoreApplication>
#include <QTimer>

#include "VexoKit/System/DeadlineSocket.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"

namespace vexo {

namespace {

using Clock = DeadlineSocket::Clock;

/// The longest request or answer read; anything longer is not one.
constexpr std::size_t maximumLine = 64;

/// The longest path a socket address holds (its terminating zero takes the last byte).
constexpr std::size_t longestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() > longestSocketPath) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

std::string systemMessage(int error) {
    return std::error_code(error, std::generic_category()).message();
}

/// Reads from a non-blocking socket until a line break, the peer closes, or the deadline passes.
std::string readLine(int fd, Clock::time_point deadline) {
    std::string line;
    while (line.find('\n') == std::string::npos && line.size() < maximumLine) {
        char buffer[maximumLine];
        const std::size_t count = DeadlineSocket::receiveSome(fd, buffer, sizeof buffer, deadline);
        if (count == 0) break;
        line.append(buffer, count);
    }
    return line;
}

}  // namespace

KesraSingleInstance::KesraSingleInstance()
    : folder_(chooseFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp", note_)),
      writerLockFile_(AppDirectories::productWriterLock()) {}

KesraSingleInstance::KesraSingleInstance(std::filesystem::path folder, std::filesystem::path writerLock)
    : folder_(std::move(folder)), writerLockFile_(std::move(writerLock)) {}

KesraSingleInstance::KesraSingleInstance(const char* runtimeDirectory, const std::filesystem::path& temporaryDirectory,
                                         std::filesystem::path writerLock)
    : folder_(chooseFolder(runtimeDirectory, temporaryDirectory, note_)), writerLockFile_(std::move(writerLock)) {}

KesraSingleInstance::~KesraSingleInstance() {
    for (auto& [id, peer] : peers_) {
        delete peer.notifier.data();
        ::close(peer.fd);
    }
    // The writer lock goes first: a start that takes the instance lock next finds it free.
    writerLock_.reset();
    stopListening();
}

void KesraSingleInstance::stopListening() {
    delete listenNotifier_.data();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        std::error_code ignored;
        std::filesystem::remove(socketPath(), ignored);
    }
    lock_.reset();
}

std::filesystem::path KesraSingleInstance::chooseFolder(const char* runtimeDirectory,
                                                        const std::filesystem::path& temporaryDirectory,
                                                        std::optional<std::string>& note) {
    // The fallback is as private as the runtime folder (the same checks: a folder of this user's
    // that nobody else may enter), and a name of the file system, unlike an abstract socket, which
    // any user could reach or take first.
    const std::filesystem::path fallback = temporaryDirectory / ("vexokesra-" + std::to_string(::getuid()));
    if (!runtimeDirectory || runtimeDirectory[0] != '/') return fallback;
    std::filesystem::path folder = std::filesystem::path(runtimeDirectory) / "vexokesra";
    if ((folder / "instance.sock").string().size() <= longestSocketPath) return folder;
    note = "the instance socket's path in " + folder.string() + " would be longer than the " +
           std::to_string(longestSocketPath) + " bytes a socket address holds; using " + fallback.string();
    return fallback;
}

std::string KesraSingleInstance::folderProblem(const std::filesystem::path& folder, const struct stat& info,
                                               uid_t user) {
    const std::string notPrivate = folder.string() + " is not a private folder: ";
    if (S_ISLNK(info.st_mode)) return notPrivate + "it is a symbolic link";
    if (!S_ISDIR(info.st_mode)) return notPrivate + "it is not a folder";
    if (info.st_uid != user) {
        return notPrivate + "owned by uid " + std::to_string(info.st_uid) + ", expected " + std::to_string(user);
    }
    if ((info.st_mode & 0077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return notPrivate + "mode " + mode + ", expected 0700";
    }
    return {};
}

std::string KesraSingleInstance::prepareFolder() const {
    // Made private; an existing folder must be a real folder of this user's that nobody else may
    // enter. Nothing is followed: a symbolic link in its place is refused, not looked through.
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
        return "cannot make " + folder_.string() + " (" + systemMessage(errno) + ")";
    }
    struct stat info {};
    if (::lstat(folder_.c_str(), &info) != 0) {
        return "cannot examine " + folder_.string() + " (" + systemMessage(errno) + ")";
    }
    return folderProblem(folder_, info, ::getuid());
}

void KesraSingleInstance::fail(std::string problem) {
    problem_ = std::move(problem);
    // A lock kept without a socket would send every later start to an instance that cannot answer.
    stopListening();
    role_ = Role::unavailable;
}

KesraSingleInstance::Role KesraSingleInstance::acquire() {
    if (acquired_) return role_;
    acquired_ = true;
    sockaddr_un address{};
    if (!fillAddress(socketPath(), address)) {
        fail("the instance socket's path " + socketPath().string() + " is longer than the " +
             std::to_string(longestSocketPath) + " bytes a socket address holds");
        return takeWriterLock();
    }
    if (auto problem = prepareFolder(); !problem.empty()) {
        fail(std::move(problem));
        return takeWriterLock();
    }
    const std::filesystem::path lock = folder_ / "instance.lock";
    lock_.emplace(lock);
    switch (lock_->state()) {
        case ExclusiveFileLock::State::held:
            break;
        case ExclusiveFileLock::State::busy:
            lock_.reset();
            role_ = Role::secondary;
            return role_;
        case ExclusiveFileLock::State::failed:
            fail("cannot lock " + lock.string() + " (" + lock_->error().message() + ")");
            return takeWriterLock();
    }
    // The lock is ours: whatever socket is left belongs to an instance that is gone.
    ::unlink(socketPath().c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, backlog) != 0) {
        const std::string problem = "cannot listen on " + socketPath().string() + " (" + systemMessage(errno) + ")";
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        fail(problem);
        return takeWriterLock();
    }
    role_ = Role::primary;
    problem_.clear();
    return takeWriterLock();
}

KesraSingleInstance::Role KesraSingleInstance::takeWriterLock() {
    writerLock_.emplace(writerLockFile_);
    const auto state = writerLock_->state();
    if (state == ExclusiveFileLock::State::held) return role_;
    const std::error_code error = writerLock_->error();
    writerLock_.reset();
    if (state == ExclusiveFileLock::State::failed) {
        // Not taken for another reason than another holder (a read-only data folder, a symbolic
        // link in the lock's place): the start runs as it did before the lock, and says so.
        writerLockProblem_ = "cannot lock " + writerLockFile_.string() + " (" + error.message() + ")";
        return role_;
    }
    // Another instance writes the files, and it does not listen here (its instance folder failed
    // its check, or it was started with another runtime folder), or this start cannot reach it:
    // two writers would lose each other's records.
    if (role_ == Role::primary) problem_ = "it does not listen in " + folder_.string();
    stopListening();
    role_ = Role::refused;
    return role_;
}

bool KesraSingleInstance::requestReopen(std::chrono::milliseconds timeout) const {
    sockaddr_un address{};
    if (!fillAddress(socketPath(), address)) return false;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Non-blocking: a full backlog answers EAGAIN at once instead of holding the caller in
        // the kernel until the running instance takes a connection.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const bool answered = DeadlineSocket::sendAll(fd, reopenRequest, deadline) && readLine(fd, deadline) == acknowledgement;
            ::close(fd);
            return answered;
        }
        ::close(fd);
        // Not listening yet, or its backlog is full: try again shortly.
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(50), deadline - Clock::now()));
    }
    return false;
}

void KesraSingleInstance::serve(std::function<void()> onReopen, std::chrono::milliseconds patience) {
    if (listenFd_ < 0 || listenNotifier_) return;
    onReopen_ = std::move(onReopen);
    patience_ = patience;
    listenNotifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(listenNotifier_.data(), &QSocketNotifier::activated, listenNotifier_.data(),
                     [this] { acceptWaiting(); });
}

void KesraSingleInstance::acceptWaiting() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Only this user can reach the socket (its folder is private); still, a peer is read only
        // as its bytes come, and one that stays silent is dropped, never waited for.
        const std::uint64_t id = nextPeer_++;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
        peers_.emplace(id, Peer{fd, {}, notifier});
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, id] { readFrom(id); });
        QTimer::singleShot(patience_, notifier, [this, id] { drop(id); });
    }
}

void KesraSingleInstance::readFrom(std::uint64_t id) {
    const auto found = peers_.find(id);
    if (found == peers_.end()) return;
    Peer& peer = found->second;
    while (peer.received.find('\n') == std::string::npos && peer.received.size() < maximumLine) {
        char buffer[maximumLine];
        const ssize_t count = ::recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count > 0) {
            peer.received.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more later
        drop(id);  // closed before a whole request
        return;
    }
    if (peer.received == reopenRequest) {
        const int fd = peer.fd;
        if (onReopen_) onReopen_();
        // A few bytes into an empty socket buffer: sent at once, or the peer is gone. (Looked up
        // again: whatever `onReopen` did, the peer may have been dropped meanwhile.)
        if (peers_.contains(id)) {
            [[maybe_unused]] const auto sent =
                ::send(fd, acknowledgement, std::strlen(acknowledgement), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
    drop(id);
}

void KesraSingleInstance::drop(std::uint64_t id) {
    const auto found = peers_.find(id);
    if (found == peers_.end()) return;
    // Called from the peer's own notifier: it goes once its signal has returned.
    if (found->second.notifier) {
        found->second.notifier->setEnabled(false);
        found->second.notifier->deleteLater();
    }
    ::close(found->second.fd);
    peers_.erase(found);
}

}  // namespace vexo
