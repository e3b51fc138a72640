#include "VexoKesraCore/Services/LANTelemetryServer.hpp"

#include <algorithm>
#include <array>
// Asio's scheduler trips GCC's flow-based null-dereference check once inlined; the warning is
// about the library's own code, so it is silenced for its headers only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <asio.hpp>
#pragma GCC diagnostic pop
#include <cerrno>
#include <future>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "VexoKesraCore/Services/LANDashboardPage.hpp"

namespace vexo {

namespace {

using asio::ip::tcp;
using Body = std::shared_ptr<const std::string>;

/// One request is judged on its first read alone.
constexpr std::size_t maxRequestBytes = 8192;

Body makeBody(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

struct Response {
    std::string_view status;
    std::string_view contentType;
    Body body;
};

/// Method and path of the request line: the first piece of the text split at CR LF pairs (empty
/// pieces dropped), split at spaces (empty pieces dropped). Only ASCII bytes decide, so the bytes
/// are judged as they came; a lone line feed does not split a line.
std::pair<std::string_view, std::string_view> requestLine(std::string_view text) {
    std::string_view line;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) {
            line = text.substr(start, stop - start);
            break;
        }
        start = end == std::string_view::npos ? text.size() : end + 2;
    }
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size() && words.size() < 2) {
        const std::size_t space = line.find(' ', at);
        const std::size_t stop = space == std::string_view::npos ? line.size() : space;
        if (stop > at) words.push_back(line.substr(at, stop - at));
        at = stop + 1;
    }
    const std::string_view method = words.empty() ? std::string_view() : words[0];
    const std::string_view path = words.size() < 2 ? std::string_view("/") : words[1];
    return {method, path};
}

std::string responseHead(std::string_view status, std::string_view contentType, std::size_t length) {
    std::string head;
    head.reserve(160);
    head += "HTTP/1.1 ";
    head += status;
    head += "\r\nContent-Type: ";
    head += contentType;
    head += "\r\nContent-Length: ";
    head += std::to_string(length);
    head += "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    return head;
}

/// Accept failures that pass: the peer gave up, or the process is out of descriptors or memory
/// for a moment. Anything else means the listener itself has failed.
bool acceptMayRecover(const asio::error_code& ec) {
    return ec != asio::error::bad_descriptor && ec != asio::error::invalid_argument &&
           ec != asio::error::not_socket && ec != asio::error::operation_not_supported;
}

}  // namespace

class LANTelemetryServer::Impl {
public:
    explicit Impl(Limits limits) : limits_(limits) {}

    ~Impl() { shutDown(); }

    void start(std::uint16_t port) {
        dropListener();
        if (port == 0) throw PortError(port);
        auto listener = std::make_shared<tcp::acceptor>(io_);
        // One socket for both families where the machine has IPv6; IPv4 alone otherwise.
        asio::error_code ec;
        listener->open(tcp::v6(), ec);
        if (!ec) listener->set_option(asio::ip::v6_only(false), ec);
        tcp::endpoint endpoint(asio::ip::address_v6::any(), port);
        if (ec) {
            if (listener->is_open()) listener->close(ec);
            listener->open(tcp::v4());
            endpoint = tcp::endpoint(asio::ip::address_v4::any(), port);
        }
        // The port may be taken again at once after a restart.
        listener->set_option(tcp::acceptor::reuse_address(true));
        listener->bind(endpoint);
        listener->listen(asio::socket_base::max_listen_connections);
        {
            std::lock_guard guard(lock_);
            listener_ = listener;
            activePort_ = port;
        }
        if (!thread_.joinable()) {
            work_.emplace(io_.get_executor());
            thread_ = std::thread([this] { io_.run(); });
        }
        asio::post(io_, [this, listener] { acceptNext(listener); });
    }

    void stop() { dropListener(); }

    bool isRunning() const {
        std::lock_guard guard(lock_);
        return listener_ != nullptr;
    }

    std::uint16_t port() const {
        std::lock_guard guard(lock_);
        return activePort_;
    }

    void setBodies(Body json, Body metrics) {
        std::lock_guard guard(lock_);
        latestJSON_ = std::move(json);
        latestMetrics_ = std::move(metrics);
    }

private:
    struct Connection;
    using ConnectionPtr = std::shared_ptr<Connection>;
    struct Connection {
        explicit Connection(tcp::socket s, asio::io_context& io) : socket(std::move(s)), deadline(io) {}
        tcp::socket socket;
        asio::steady_timer deadline;
        std::array<char, maxRequestBytes> request{};
        std::string head;
        Body body;
        /// Its place among the connections still waiting for their request, while it waits.
        std::optional<std::list<ConnectionPtr>::iterator> waiting;
    };

    /// Takes the listener out and closes it on the server's thread; returns once it is closed, so
    /// its port is free again (only the close waits, never a connection).
    void dropListener() {
        std::shared_ptr<tcp::acceptor> listener;
        {
            std::lock_guard guard(lock_);
            listener = std::exchange(listener_, nullptr);
        }
        if (!listener) return;
        if (!thread_.joinable()) {
            listener->close();
            return;
        }
        std::promise<void> closed;
        asio::post(io_, [&closed, listener] {
            asio::error_code ignored;
            listener->close(ignored);
            closed.set_value();
        });
        closed.get_future().wait();
    }

    /// Closes the listener and every open connection without answering it, then ends the thread.
    void shutDown() {
        dropListener();
        if (!thread_.joinable()) return;
        asio::post(io_, [this] {
            shuttingDown_ = true;
            for (const ConnectionPtr& c : open_) close(*c);
        });
        work_.reset();
        thread_.join();
    }

    // Everything below runs on the server's thread.

    void acceptNext(const std::shared_ptr<tcp::acceptor>& listener) {
        if (shuttingDown_ || !listener->is_open()) return;
        // At the cap a silent peer gives way to a new one; peers being answered do not.
        if (open_.size() >= limits_.maxConnections && awaitingRequest_.empty()) {
            waitingListener_ = listener;  // resumed when a connection ends
            return;
        }
        listener->async_accept([this, listener](const asio::error_code& ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !listener->is_open()) return;
            if (!ec) {
                // The oldest peer that has sent nothing makes room. Should every peer have sent
                // its request meanwhile, this one is still served, one above the cap.
                if (open_.size() >= limits_.maxConnections && !awaitingRequest_.empty()) {
                    drop(awaitingRequest_.front());
                }
                serve(std::make_shared<Connection>(std::move(socket), io_));
                acceptNext(listener);
            } else if (acceptMayRecover(ec)) {
                auto pause = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(50));
                pause->async_wait([this, listener, pause](const asio::error_code&) { acceptNext(listener); });
            } else {
                failListener(listener);
            }
        });
    }

    /// A listener that fails on its own is removed silently; `isRunning` turns false.
    void failListener(const std::shared_ptr<tcp::acceptor>& listener) {
        {
            std::lock_guard guard(lock_);
            if (listener_ == listener) listener_.reset();
        }
        asio::error_code ignored;
        listener->close(ignored);
    }

    void serve(const ConnectionPtr& c) {
        open_.insert(c);
        c->waiting = awaitingRequest_.insert(awaitingRequest_.end(), c);
        armDeadline(c, std::min(limits_.requestTimeout, limits_.idleTimeout));
        c->socket.async_read_some(asio::buffer(c->request), [this, c](const asio::error_code& ec, std::size_t n) {
            stopWaiting(*c);
            if (shuttingDown_ || ec || n == 0) {
                finish(c);
                return;
            }
            respond(c, route(std::string_view(c->request.data(), n)));
        });
    }

    void stopWaiting(Connection& c) {
        if (!c.waiting) return;
        awaitingRequest_.erase(*c.waiting);
        c.waiting.reset();
    }

    /// Closes a connection that is still waiting for its request to make room for a new peer;
    /// its read then ends with an error and finds it gone. Takes its own reference: the caller's
    /// may be the waiting list's entry, which `stopWaiting` erases.
    void drop(ConnectionPtr c) {
        stopWaiting(*c);
        close(*c);
        open_.erase(c);
    }

    /// A peer that neither sends its request nor takes its answer in time is closed, so idle
    /// peers cannot use up the program's descriptors.
    void armDeadline(const ConnectionPtr& c, std::chrono::milliseconds timeout) {
        c->deadline.expires_after(timeout);
        c->deadline.async_wait([c](const asio::error_code& ec) {
            if (ec) return;
            asio::error_code ignored;
            c->socket.close(ignored);
        });
    }

    Response route(std::string_view request) {
        const auto [method, path] = requestLine(request);
        if (method != "GET") return {"405 Method Not Allowed", "text/plain", notAllowedBody_};
        if (path.starts_with("/api/snapshot")) {
            std::lock_guard guard(lock_);
            return {"200 OK", "application/json; charset=utf-8", latestJSON_};
        }
        if (path.starts_with("/metrics")) {
            std::lock_guard guard(lock_);
            return {"200 OK", "text/plain; version=0.0.4; charset=utf-8", latestMetrics_};
        }
        if (path == "/" || path.starts_with("/?")) return {"200 OK", "text/html; charset=utf-8", pageBody_};
        return {"404 Not Found", "text/plain", notFoundBody_};
    }

    void respond(const ConnectionPtr& c, Response response) {
        c->head = responseHead(response.status, response.contentType, response.body->size());
        c->body = std::move(response.body);
        armDeadline(c, limits_.idleTimeout);
        const std::array<asio::const_buffer, 2> message{asio::buffer(c->head), asio::buffer(*c->body)};
        asio::async_write(c->socket, message, [this, c](const asio::error_code&, std::size_t) { finish(c); });
    }

    void close(Connection& c) {
        asio::error_code ignored;
        c.deadline.cancel();
        c.socket.shutdown(tcp::socket::shutdown_both, ignored);
        c.socket.close(ignored);
    }

    void finish(const ConnectionPtr& c) {
        stopWaiting(*c);
        close(*c);
        if (open_.erase(c) == 0) return;
        if (auto listener = std::exchange(waitingListener_, nullptr)) acceptNext(listener);
    }

    const Limits limits_;
    asio::io_context io_{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::thread thread_;

    mutable std::mutex lock_;
    std::shared_ptr<tcp::acceptor> listener_;
    std::uint16_t activePort_ = defaultPort;
    Body latestJSON_ = makeBody(R"({"status":"starting"})");
    Body latestMetrics_ = makeBody("# VexoKesra starting\n");

    const Body pageBody_ = makeBody(std::string(LANDashboardPage::html()));
    const Body notAllowedBody_ = makeBody("Method Not Allowed");
    const Body notFoundBody_ = makeBody("Not Found");

    // Owned by the server's thread.
    std::unordered_set<ConnectionPtr> open_;
    /// The open connections whose request has not arrived, oldest first.
    std::list<ConnectionPtr> awaitingRequest_;
    std::shared_ptr<tcp::acceptor> waitingListener_;
    bool shuttingDown_ = false;
};

LANTelemetryServer::LANTelemetryServer() : LANTelemetryServer(Limits{}) {}

LANTelemetryServer::LANTelemetryServer(Limits limits) : impl_(std::make_unique<Impl>(limits)) {}

LANTelemetryServer::~LANTelemetryServer() = default;

void LANTelemetryServer::start(std::uint16_t port) { impl_->start(port); }

void LANTelemetryServer::stop() { impl_->stop(); }

bool LANTelemetryServer::isRunning() const { return impl_->isRunning(); }

std::uint16_t LANTelemetryServer::port() const { return impl_->port(); }

void LANTelemetryServer::update(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot,
                                TemperatureUnit unit, const std::optional<VexoVirtualMemorySummary>& virtualMemory) {
    Body json = makeBody(buildJSON(profile, snapshot, unit, virtualMemory));
    Body metrics = makeBody(buildPrometheusMetrics(profile, snapshot));
    impl_->setBodies(std::move(json), std::move(metrics));
}

}  // namespace vexo
