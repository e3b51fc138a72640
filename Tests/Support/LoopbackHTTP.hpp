#pragma once

// Raw loopback sockets for the tests of our HTTP servers: a free port, one request sent as given
// bytes, the whole answer read until the server closes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexo::testing {

/// A descriptor closed on destruction.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

inline sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// A port nothing listens on at the moment of the call.
inline std::uint16_t freeLoopbackPort() {
    Socket s(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address = loopback(0);
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

/// A connected socket to 127.0.0.1:port, or an invalid one when nothing accepts.
inline Socket connectLoopback(std::uint16_t port) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = loopback(port);
    if (::connect(s.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Socket();
    return s;
}

/// Everything the peer sends until it closes, or until `timeout` passes without an end. `closed`
/// tells whether the peer closed.
inline std::string readUntilClosed(const Socket& s, std::chrono::milliseconds timeout, bool* closed = nullptr) {
    std::string data;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (closed) *closed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return data;
        pollfd p{s.fd(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return data;
        char buffer[16384];
        const ssize_t n = ::recv(s.fd(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (closed) *closed = true;
            return data;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

/// Sends `request` as it stands and returns the whole answer ("" when nothing accepts).
inline std::string exchange(std::uint16_t port, std::string_view request,
                            std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    Socket s = connectLoopback(port);
    if (s.fd() < 0) return {};
    if (!request.empty() && ::send(s.fd(), request.data(), request.size(), MSG_NOSIGNAL) < 0) return {};
    return readUntilClosed(s, timeout);
}

inline std::string httpGet(std::uint16_t port, std::string_view path,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return exchange(port, "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", timeout);
}

/// The body of an answer (everything after the first empty line).
inline std::string bodyOf(const std::string& response) {
    const std::size_t end = response.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : response.substr(end + 4);
}

}  // namespace vexo::testing
