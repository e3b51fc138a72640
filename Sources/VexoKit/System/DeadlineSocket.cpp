/*
 * Sends and receives on a non-blocking socket so that each call ends by a deadline on the steady
 * clock. sendAll and receiveSome first try the transfer with MSG_DONTWAIT. They call waitFor only
 * when the socket answers EAGAIN or EWOULDBLOCK, and then try again; EINTR retries at once.
 */
#include "VexoKit/System/DeadlineSocket.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace vexo {

bool DeadlineSocket::waitFor(int fd, short events, Clock::time_point deadline) {
    while (true) {
        // Rounded up: a wait never ends before its deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // poll takes an int of milliseconds: a farther deadline is waited for a minute at a time.
        const long long slice = std::clamp<long long>(left, 0, 60'000);
        pollfd item{fd, events, 0};
        const int ready = ::poll(&item, 1, static_cast<int>(slice));
        if (ready > 0) return true;
        // A slice timed out but time remains, so the loop recomputes what is left. For example,
        // 150000 ms left polls 60000, then 60000, then 30000.
        if (ready == 0 && slice < left) continue;
        // A timeout on the last slice, or any poll error other than EINTR, ends the wait; EINTR
        // loops with a fresh remaining time.
        if (ready == 0 || errno != EINTR) return false;
    }
}

bool DeadlineSocket::sendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, so the failure comes back as an
        // error instead.
        const ssize_t count = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline)) continue;
        return false;
    }
    return true;
}

std::size_t DeadlineSocket::receiveSome(int fd, char* into, std::size_t size, Clock::time_point deadline) {
    while (true) {
        const ssize_t count = ::recv(fd, into, size, MSG_DONTWAIT);
        if (count > 0) return static_cast<std::size_t>(count);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLIN, deadline)) continue;
        // recv returning 0 (orderly close), any other error and a passed deadline all give 0 here,
        // so a caller cannot tell them apart.
        return 0;
    }
}

}  // namespace vexo
