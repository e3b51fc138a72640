/*
 * Times a TCP connect. Numeric hosts are parsed in place; host names go to the resolver on a
 * detached thread that shares a Lookup with the caller, who waits no longer than the deadline. A
 * lookup that misses its deadline is marked abandoned and kept in pending_. Until it ends, further
 * probes that need a name lookup fail at once, and the thread frees its own result. Only the first
 * resolved address is tried, with a non-blocking connect polled against the same deadline.
 */
#include "Platform/TCPHandshakeProbe/LinuxTCPHandshakeProbe.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <utility>

namespace vexo::platform {

using Clock = std::chrono::steady_clock;

// Shared by the caller and the resolver thread and guarded by its mutex. The thread sets
// `finished`; the caller sets `abandoned`. If `abandoned` is set, the thread frees the result;
// otherwise the caller takes it.
struct LinuxTCPHandshakeProbe::Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    int status = EAI_FAIL;
    addrinfo* result = nullptr;
};

LinuxTCPHandshakeProbe::LinuxTCPHandshakeProbe()
    : LinuxTCPHandshakeProbe([](const char* host, const char* service, const addrinfo* hints, addrinfo** out) {
          return ::getaddrinfo(host, service, hints, out);
      }) {}

LinuxTCPHandshakeProbe::LinuxTCPHandshakeProbe(Resolver resolver) : resolver_(std::move(resolver)) {}

namespace {

void release(addrinfo* info) {
    if (info != nullptr) ::freeaddrinfo(info);
}

}  // namespace

std::optional<double> LinuxTCPHandshakeProbe::measureMs(const std::string& host, std::uint16_t port,
                                                        std::int32_t timeoutMs) {
    // A negative time-out counts as 0; the single deadline covers both resolution and the connect.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max<std::int32_t>(timeoutMs, 0));
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;

    // An address in text needs no resolver and cannot block.
    addrinfo* result = nullptr;
    addrinfo numeric = hints;
    numeric.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    if (::getaddrinfo(host.c_str(), service.c_str(), &numeric, &result) != 0) {
        result = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (pending_) {
                std::lock_guard pendingLock(pending_->mutex);
                // An abandoned lookup is still running, so this probe fails instead of starting
                // another thread.
                if (!pending_->finished) return std::nullopt;
            }
            // An abandoned lookup that has finished already freed its result and can be dropped.
            pending_.reset();
        }
        auto lookup = std::make_shared<Lookup>();
        try {
            // The thread holds the Lookup by shared_ptr and copies the resolver, host, service and
            // hints, so it may outlive this call and the probe.
            std::thread([lookup, resolver = resolver_, host, service, hints] {
                addrinfo* out = nullptr;
                const int status = resolver(host.c_str(), service.c_str(), &hints, &out);
                std::lock_guard lock(lookup->mutex);
                lookup->finished = true;
                if (lookup->abandoned) {
                    if (status == 0) release(out);
                    return;
                }
                lookup->status = status;
                lookup->result = status == 0 ? out : nullptr;
                lookup->done.notify_all();
            }).detach();
        } catch (...) {
            // If no thread can be started, the probe fails.
            return std::nullopt;
        }
        std::unique_lock lock(lookup->mutex);
        // With a predicate, wait_until returns false only when the deadline passes while
        // `finished` is still false.
        if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) {
            // Set while the lock is held, so the thread, which can only finish later, is sure to
            // see it and free its own result.
            lookup->abandoned = true;
            // The Lookup's lock is released before mutex_ is taken, so the two are never held in
            // the reverse of the order used when checking pending_.
            lock.unlock();
            std::lock_guard probeLock(mutex_);
            pending_ = std::move(lookup);
            return std::nullopt;
        }
        if (lookup->status != 0) return std::nullopt;
        // Takes ownership, leaving the Lookup without a pointer to the result.
        result = std::exchange(lookup->result, nullptr);
    }
    if (result == nullptr) return std::nullopt;

    const int fd = ::socket(result->ai_family, result->ai_socktype | SOCK_CLOEXEC, result->ai_protocol);
    if (fd < 0) {
        release(result);
        return std::nullopt;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking, so connect returns EINPROGRESS and poll can enforce the deadline.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        ::close(fd);
        release(result);
        return std::nullopt;
    }

    // Timing starts just before connect, so resolution time is not counted.
    const auto start = Clock::now();
    bool connected = false;
    if (::connect(fd, result->ai_addr, result->ai_addrlen) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        for (;;) {
            // Rounded up so that a remainder below 1 ms still waits 1 ms instead of 0; once the
            // deadline is past, it is 0.
            const auto left = std::max<std::int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count(), 0);
            pollfd item{fd, POLLOUT, 0};
            const int ready = ::poll(&item, 1, static_cast<int>(left));
            // An interrupted poll recomputes the time left and waits again.
            if (ready < 0 && errno == EINTR) continue;
            if (ready > 0 && (item.revents & POLLOUT)) {
                int error = 0;
                socklen_t length = sizeof error;
                // SO_ERROR holds the connect's outcome; a refused connection leaves it nonzero.
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
            // A time-out (ready of 0) or another poll error leaves `connected` false.
            break;
        }
    }
    const auto end = Clock::now();
    ::close(fd);
    release(result);
    if (!connected) return std::nullopt;
    // Floored at 0.1 ms, so a loopback connect measured at 0.03 ms reports 0.1.
    return std::max(std::chrono::duration<double, std::milli>(end - start).count(), 0.1);
}

}  // namespace vexo::platform
