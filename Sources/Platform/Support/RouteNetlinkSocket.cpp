/*
 * Keeps one NETLINK_ROUTE socket, opened lazily, and runs dump requests over it under mutex_.
 * `dump` opens the socket when needed; `exchange` sends one header plus the request body and reads
 * datagrams until the matching NLMSG_DONE. Any failure closes the socket, so the next dump starts
 * on a fresh one. Each dump bumps sequence_, and replies are matched on that sequence and on the
 * port the kernel bound. buffer_ is sized once in `open` and reused for every datagram.
 */
#include "Platform/Support/RouteNetlinkSocket.hpp"

#include <linux/netlink.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vexo::platform {

namespace {

// Rounds up to the netlink alignment: with NLMSG_ALIGNTO of 4, a length of 17 becomes 20 and 16
// stays 16.
constexpr std::size_t aligned(std::size_t length) {
    return (length + NLMSG_ALIGNTO - 1) & ~std::size_t{NLMSG_ALIGNTO - 1};
}

constexpr std::size_t kHeaderLength = aligned(sizeof(nlmsghdr));
// The kernel fills each datagram of a dump up to the reader's buffer, at most 32 KiB.
constexpr std::size_t kReceiveBufferSize = 32 * 1024;

}  // namespace

RouteNetlinkSocket::~RouteNetlinkSocket() {
    close();
}

// Takes the same lock as dump, so it waits while a dump is running.
int RouteNetlinkSocket::descriptor() const {
    std::lock_guard lock(mutex_);
    return fd_;
}

bool RouteNetlinkSocket::open() {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) return false;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    socklen_t length = sizeof local;
    // The kernel picks the port; replies are addressed to it.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0 || length != sizeof local) {
        close();
        return false;
    }
    // Replies meant for this socket carry this port in nlmsg_pid; exchange skips any other.
    portID_ = local.nl_pid;
    buffer_.resize(kReceiveBufferSize);
    return true;
}

// Safe to call twice; fd_ at -1 makes the next dump reopen, and open overwrites portID_ and
// buffer_.
void RouteNetlinkSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool RouteNetlinkSocket::dump(std::uint16_t type, std::string_view request,
                              const std::function<void(const Message&)>& reply) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 && !open()) return false;
    if (exchange(type, request, reply)) return true;
    // Whatever went wrong, a new socket starts clean: no reply of this dump is left to read.
    close();
    return false;
}

bool RouteNetlinkSocket::exchange(std::uint16_t type, std::string_view request,
                                  const std::function<void(const Message&)>& reply) {
    std::array<char, 64> message{};
    // The header and body must fit in 64 bytes; a larger body is refused before anything is sent.
    if (kHeaderLength + request.size() > message.size()) return false;
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(kHeaderLength + request.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    header.nlmsg_seq = ++sequence_;
    std::memcpy(message.data(), &header, sizeof header);
    std::memcpy(message.data() + kHeaderLength, request.data(), request.size());
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent = 0;
    do {
        sent = ::sendto(fd_, message.data(), header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
                        sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    // A short send counts as failure, like an error.
    if (sent != static_cast<ssize_t>(header.nlmsg_len)) return false;

    for (;;) {
        sockaddr_nl from{};
        iovec part{buffer_.data(), buffer_.size()};
        msghdr received{};
        received.msg_name = &from;
        received.msg_namelen = sizeof from;
        received.msg_iov = &part;
        received.msg_iovlen = 1;
        ssize_t n = 0;
        do {
            n = ::recvmsg(fd_, &received, 0);
        } while (n < 0 && errno == EINTR);
        // An error, an empty read or a datagram cut short by MSG_TRUNC ends the dump, since the
        // cut-off replies could not be recovered.
        if (n <= 0 || (received.msg_flags & MSG_TRUNC) != 0) return false;
        if (from.nl_pid != 0) continue;  // only the kernel answers a dump
        const auto size = static_cast<std::size_t>(n);
        // Walks every message packed in the datagram; fewer trailing bytes than a header are
        // ignored.
        for (std::size_t offset = 0; offset + kHeaderLength <= size;) {
            nlmsghdr answer{};
            std::memcpy(&answer, buffer_.data() + offset, sizeof answer);
            // A length below the header size or past the datagram's end is malformed; the dump
            // fails rather than reading outside the received bytes.
            if (answer.nlmsg_len < kHeaderLength || answer.nlmsg_len > size - offset) return false;
            // The payload points into buffer_, so it is valid only during the reply call; the next
            // recvmsg overwrites it.
            const std::string_view payload(buffer_.data() + offset + kHeaderLength, answer.nlmsg_len - kHeaderLength);
            offset += aligned(answer.nlmsg_len);
            // Messages left over from an earlier dump or addressed to another port are skipped.
            if (answer.nlmsg_seq != sequence_ || answer.nlmsg_pid != portID_) continue;
            if (answer.nlmsg_type == NLMSG_DONE) return true;
            if (answer.nlmsg_type == NLMSG_ERROR || answer.nlmsg_type == NLMSG_OVERRUN) return false;
            // Other control messages below NLMSG_MIN_TYPE, such as NLMSG_NOOP, are not replies.
            if (answer.nlmsg_type < NLMSG_MIN_TYPE) continue;
            reply(Message{answer.nlmsg_type, payload});
        }
    }
}

}  // namespace vexo::platform
