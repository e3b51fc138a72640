#pragma once

// A scripted HTTP/1.1 server on 127.0.0.1 (port 0) that stands in for the remote services of the
// kit's cloud code: the catalogue download, the credits gateway, local model servers. Each route
// (method + path, query ignored) answers with a scripted reply or a handler's reply; a reply can
// come whole, as chunks with delays (or held until the test releases them), after a delay, never
// (hang until the client or the server goes away), or not at all (the connection closes without a
// byte). Every request is recorded.
// One thread per connection; every connection is closed after its reply.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vexo::test {

struct StubRequest {
    std::string method;
    /// The request target as sent, query included.
    std::string target;
    /// The target without its query.
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// The first header of that name, letter case ignored.
    std::optional<std::string> header(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
        }
        return std::nullopt;
    }
};

struct StubChunk {
    std::chrono::milliseconds delay{0};
    std::string data;
    /// When set, the chunk also waits, after its delay, until the test calls `release()`.
    bool held = false;
};

struct StubResponse {
    enum class Kind { reply, hang, closeWithoutReply };

    Kind kind = Kind::reply;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// When set, the body goes out with chunked transfer encoding, one chunk per entry, each
    /// after its delay (`body` is not used).
    std::optional<std::vector<StubChunk>> chunks;
    /// Waited before the status line.
    std::chrono::milliseconds delay{0};
    /// When set, the status line and headers go out one byte at a time, each after this pause.
    std::chrono::milliseconds headByteDelay{0};

    static StubResponse json(int status, std::string body) {
        StubResponse r;
        r.status = status;
        r.headers = {{"Content-Type", "application/json"}};
        r.body = std::move(body);
        return r;
    }
    static StubResponse text(int status, std::string body) {
        StubResponse r;
        r.status = status;
        r.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
        r.body = std::move(body);
        return r;
    }
    static StubResponse streamed(int status, std::string contentType, std::vector<StubChunk> chunks) {
        StubResponse r;
        r.status = status;
        r.headers = {{"Content-Type", std::move(contentType)}};
        r.chunks = std::move(chunks);
        return r;
    }
    static StubResponse hang() {
        StubResponse r;
        r.kind = Kind::hang;
        return r;
    }
    static StubResponse closeWithoutReply() {
        StubResponse r;
        r.kind = Kind::closeWithoutReply;
        return r;
    }
    StubResponse& withHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    StubResponse& after(std::chrono::milliseconds wait) {
        delay = wait;
        return *this;
    }
    StubResponse& headDrippedEvery(std::chrono::milliseconds wait) {
        headByteDelay = wait;
        return *this;
    }
};

class LoopbackStubServer {
public:
    using Handler = std::function<StubResponse(const StubRequest&)>;

    LoopbackStubServer() {
        listenFD_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFD_ < 0) throw std::runtime_error("stub: socket failed");
        const int yes = 1;
        ::setsockopt(listenFD_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(listenFD_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFD_, 64) != 0 ||
            ::getsockname(listenFD_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listenFD_);
            throw std::runtime_error("stub: cannot listen on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackStubServer() { stop(); }
    LoopbackStubServer(const LoopbackStubServer&) = delete;
    LoopbackStubServer& operator=(const LoopbackStubServer&) = delete;

    /// Stops accepting, ends hanging and delayed replies and waits for every connection.
    void stop() {
        {
            std::lock_guard guard(lock_);
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        ::shutdown(listenFD_, SHUT_RDWR);
        if (acceptThread_.joinable()) acceptThread_.join();
        ::close(listenFD_);
        std::vector<std::thread> connections;
        {
            std::lock_guard guard(lock_);
            connections.swap(connections_);
        }
        for (auto& t : connections) t.join();
    }

    std::uint16_t port() const { return port_; }
    /// "http://127.0.0.1:<port>", without a trailing slash.
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(std::string_view path) const { return baseURL() + std::string(path); }

    void route(std::string method, std::string path, StubResponse response) {
        route(std::move(method), std::move(path), [response](const StubRequest&) { return response; });
    }
    void route(std::string method, std::string path, Handler handler) {
        std::lock_guard guard(lock_);
        routes_[{std::move(method), std::move(path)}] = std::move(handler);
    }

    std::vector<StubRequest> requests() const {
        std::lock_guard guard(lock_);
        return requests_;
    }
    std::size_t requestCount() const {
        std::lock_guard guard(lock_);
        return requests_.size();
    }
    /// Waits until at least `count` requests arrived; false after `timeout`.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock guard(lock_);
        return wake_.wait_for(guard, timeout, [&] { return requests_.size() >= count; });
    }
    /// Connections whose handling has ended (reply sent, closed or hung up).
    std::size_t finishedConnections() const { return finished_.load(); }
    /// Lets held chunks go out, those waiting now and any later.
    void release() {
        {
            std::lock_guard guard(lock_);
            released_ = true;
        }
        wake_.notify_all();
    }

private:
    void acceptLoop() {
        for (;;) {
            const int fd = ::accept4(listenFD_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                std::lock_guard guard(lock_);
                if (stopping_) return;
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;
            }
            std::lock_guard guard(lock_);
            if (stopping_) {
                ::close(fd);
                return;
            }
            connections_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
                ++finished_;
            });
        }
    }

    /// Sleeps `wait` unless the server stops first; false when it stopped.
    bool pause(std::chrono::milliseconds wait) {
        std::unique_lock guard(lock_);
        return !wake_.wait_for(guard, wait, [&] { return stopping_; });
    }

    /// Waits until the test releases held chunks or the server stops; false when it stopped.
    bool awaitRelease() {
        std::unique_lock guard(lock_);
        wake_.wait(guard, [&] { return released_ || stopping_; });
        return !stopping_;
    }

    static bool sendAll(int fd, std::string_view data) {
        while (!data.empty()) {
            const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    static std::optional<StubRequest> readRequest(int fd) {
        std::string buffer;
        char chunk[4096];
        std::size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        StubRequest request;
        const std::string head = buffer.substr(0, headEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const auto firstSpace = requestLine.find(' ');
        const auto secondSpace = requestLine.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos) return std::nullopt;
        request.method = requestLine.substr(0, firstSpace);
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.path = request.target.substr(0, request.target.find('?'));
        std::size_t contentLength = 0;
        while (lineEnd != std::string::npos && lineEnd < head.size()) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            request.headers.emplace_back(line.substr(0, colon), value);
        }
        if (auto length = request.header("Content-Length")) contentLength = std::stoul(*length);
        request.body = buffer.substr(headEnd + 4);
        while (request.body.size() < contentLength) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            request.body.append(chunk, static_cast<size_t>(n));
        }
        return request;
    }

    static std::string reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 201:
                return "Created";
            case 204:
                return "No Content";
            case 304:
                return "Not Modified";
            case 400:
                return "Bad Request";
            case 401:
                return "Unauthorized";
            case 402:
                return "Payment Required";
            case 403:
                return "Forbidden";
            case 404:
                return "Not Found";
            case 429:
                return "Too Many Requests";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
        }
    }

    /// Waits until the client closes or the server stops.
    void hangUntilGone(int fd) {
        for (;;) {
            {
                std::lock_guard guard(lock_);
                if (stopping_) return;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char byte;
                if (::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0) return;
            }
        }
    }

    void serve(int fd) {
        auto request = readRequest(fd);
        if (!request) return;
        Handler handler;
        {
            std::lock_guard guard(lock_);
            requests_.push_back(*request);
            auto it = routes_.find({request->method, request->path});
            if (it != routes_.end()) handler = it->second;
        }
        wake_.notify_all();
        const StubResponse response = handler ? handler(*request) : StubResponse::text(404, "no route");
        if (response.kind == StubResponse::Kind::closeWithoutReply) return;
        if (response.kind == StubResponse::Kind::hang) return hangUntilGone(fd);
        if (response.delay.count() > 0 && !pause(response.delay)) return;

        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n";
        const bool bodyless = response.status == 204 || response.status == 304 || request->method == "HEAD";
        if (response.headByteDelay.count() > 0) {
            for (const char byte : head) {
                if (!pause(response.headByteDelay) || !sendAll(fd, std::string_view(&byte, 1))) return;
            }
            head.clear();
        }
        if (response.chunks) {
            head += "Transfer-Encoding: chunked\r\n\r\n";
            if (!sendAll(fd, head)) return;
            for (const auto& c : *response.chunks) {
                if (c.delay.count() > 0 && !pause(c.delay)) return;
                if (c.held && !awaitRelease()) return;
                if (c.data.empty()) continue;
                std::string frame;
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", c.data.size());
                frame += size;
                frame += c.data;
                frame += "\r\n";
                if (!sendAll(fd, frame)) return;
            }
            sendAll(fd, "0\r\n\r\n");
        } else {
            if (!bodyless) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
            head += "\r\n";
            if (!bodyless) head += response.body;
            sendAll(fd, head);
        }
        ::shutdown(fd, SHUT_WR);
        // Let the client read everything before the socket goes away.
        char drain[256];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 200) > 0 && ::recv(fd, drain, sizeof drain, 0) > 0) {
        }
    }

    int listenFD_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex lock_;
    mutable std::condition_variable wake_;
    bool stopping_ = false;
    bool released_ = false;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<StubRequest> requests_;
    std::vector<std::thread> connections_;
    std::atomic<std::size_t> finished_{0};
};

}  // namespace vexo::test
