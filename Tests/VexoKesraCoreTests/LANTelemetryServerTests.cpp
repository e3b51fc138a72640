#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

#include "Support/LoopbackHTTP.hpp"
#include "VexoKesraCore/Services/LANDashboardPage.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::bodyOf;
using testing::connectLoopback;
using testing::exchange;
using testing::freeLoopbackPort;
using testing::httpGet;
using testing::readUntilClosed;
using testing::Socket;

constexpr const char* jsonType = "application/json; charset=utf-8";
constexpr const char* metricsType = "text/plain; version=0.0.4; charset=utf-8";
constexpr const char* pageType = "text/html; charset=utf-8";

std::string response(const std::string& status, const std::string& type, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n" + body;
}

std::string page() { return std::string(LANDashboardPage::html()); }

HardwareProfile labProfile() {
    HardwareProfile p;
    p.modelName = "Lab Box";
    p.chipName = "Core i7";
    p.totalCores = 8;
    p.hostName = "lab-host";
    return p;
}

SystemKesraSnapshot labSnapshot() {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    s.healthReport.score = 88;
    s.healthReport.statusEN = "Excellent";
    s.cpu.userPercent = 12.25;
    s.memory.totalBytes = 16'000'000'000;
    s.memory.usedBytes = 4'000'000'000;
    return s;
}

class LANTelemetryServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = freeLoopbackPort();
        server.start(port);
    }

    LANTelemetryServer server;
    std::uint16_t port = 0;
};

TEST_F(LANTelemetryServerTest, PlaceholderBodiesBeforeTheFirstUpdate) {
    EXPECT_TRUE(server.isRunning());
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(httpGet(port, "/api/snapshot"), response("200 OK", jsonType, R"({"status":"starting"})"));
    EXPECT_EQ(bodyOf(httpGet(port, "/api/snapshot")).size(), 21u);
    EXPECT_EQ(httpGet(port, "/metrics"), response("200 OK", metricsType, "# VexoKesra starting\n"));
}

TEST_F(LANTelemetryServerTest, RoutesOnTheFirstRequestLineByPlainPrefix) {
    server.update(labProfile(), labSnapshot(), TemperatureUnit::celsius, std::nullopt);
    const std::string json = LANTelemetryServer::buildJSON(labProfile(), labSnapshot(), TemperatureUnit::celsius, {});
    const std::string metrics = LANTelemetryServer::buildPrometheusMetrics(labProfile(), labSnapshot());
    const std::string notAllowed = response("405 Method Not Allowed", "text/plain", "Method Not Allowed");
    const std::string notFound = response("404 Not Found", "text/plain", "Not Found");

    const struct {
        const char* request;
        std::string expected;
    } cases[] = {
        {"GET /api/snapshot HTTP/1.1\r\nHost: x\r\n\r\n", response("200 OK", jsonType, json)},
        {"GET /api/snapshots HTTP/1.1\r\n\r\n", response("200 OK", jsonType, json)},
        {"GET /api/snapshot?pretty=1 HTTP/1.1\r\n\r\n", response("200 OK", jsonType, json)},
        {"GET /metrics?name=x HTTP/1.1\r\n\r\n", response("200 OK", metricsType, metrics)},
        {"GET /metrics/../api HTTP/1.1\r\n\r\n", response("200 OK", metricsType, metrics)},
        {"GET / HTTP/1.1\r\n\r\n", response("200 OK", pageType, page())},
        {"GET /?refresh=1 HTTP/1.1\r\n\r\n", response("200 OK", pageType, page())},
        {"GET", response("200 OK", pageType, page())},
        {"\r\n\r\nGET   /metrics   HTTP/1.1\r\n\r\n", response("200 OK", metricsType, metrics)},
        // A bare line feed does not end the request line: the first two words still route.
        {"GET /metrics HTTP/1.1\nHost: x\n\n", response("200 OK", metricsType, metrics)},
        {"GET /index.html HTTP/1.1\r\n\r\n", notFound},
        {"GET /%2Fmetrics HTTP/1.1\r\n\r\n", notFound},
        {"GET //metrics HTTP/1.1\r\n\r\n", notFound},
        {"POST /api/snapshot HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", notAllowed},
        {"get / HTTP/1.1\r\n\r\n", notAllowed},
        {"GET\n/ HTTP/1.1\r\n\r\n", notAllowed},
        {"\r\n", notAllowed},
        {"\xff\xfe / HTTP/1.1\r\n\r\n", notAllowed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(exchange(port, c.request), c.expected);
    }
    EXPECT_EQ(bodyOf(notAllowed).size(), 18u);
    EXPECT_EQ(bodyOf(notFound).size(), 9u);
}

TEST_F(LANTelemetryServerTest, PageLengthCountsBytesNotCharacters) {
    const std::string answer = httpGet(port, "/");
    const std::string body = bodyOf(answer);
    ASSERT_EQ(body, page());
    EXPECT_NE(body.find("Connecting\xE2\x80\xA6"), std::string::npos);  // multi-byte characters are in it
    EXPECT_NE(answer.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(answer.find("Date:"), std::string::npos);
    EXPECT_EQ(answer.find("Server:"), std::string::npos);
}

TEST_F(LANTelemetryServerTest, UpdatesReplaceTheBodiesWhetherRunningOrNot) {
    server.stop();
    auto snapshot = labSnapshot();
    server.update(labProfile(), snapshot, TemperatureUnit::fahrenheit, std::nullopt);
    server.start(port);
    EXPECT_EQ(bodyOf(httpGet(port, "/api/snapshot")),
              LANTelemetryServer::buildJSON(labProfile(), snapshot, TemperatureUnit::fahrenheit, std::nullopt));
    snapshot.healthReport.score = 41;
    server.update(labProfile(), snapshot, TemperatureUnit::celsius, std::nullopt);
    EXPECT_NE(bodyOf(httpGet(port, "/metrics")).find("\nvexokesra_health_score 41.000\n"), std::string::npos);
}

TEST_F(LANTelemetryServerTest, RefusedPortAndBusyPortLeaveTheServerStoppedOnItsLastPort) {
    try {
        server.start(0);
        FAIL() << "port 0 was accepted";
    } catch (const LANTelemetryServer::PortError& error) {
        EXPECT_STREQ(error.what(), "Invalid port 0");
        EXPECT_STREQ(LANTelemetryServer::PortError::domainName, "VexoKesra.LANServer");
        EXPECT_EQ(LANTelemetryServer::PortError::code, 1);
    }
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(exchange(port, "GET / HTTP/1.1\r\n\r\n"), "");

    // Someone else listens on the next port: the start fails at once with the system's error.
    LANTelemetryServer other;
    const std::uint16_t busy = freeLoopbackPort();
    other.start(busy);
    EXPECT_THROW(server.start(busy), std::system_error);
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.port(), port);
}

TEST_F(LANTelemetryServerTest, RestartMovesToTheNewPortAndStopIsIdempotent) {
    const std::uint16_t next = freeLoopbackPort();
    server.start(next);
    EXPECT_EQ(server.port(), next);
    EXPECT_EQ(connectLoopback(port).fd(), -1);
    EXPECT_EQ(bodyOf(httpGet(next, "/metrics")), "# VexoKesra starting\n");

    server.start(next);  // the same port is free again at once
    EXPECT_EQ(bodyOf(httpGet(next, "/metrics")), "# VexoKesra starting\n");

    server.stop();
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.port(), next);
    EXPECT_EQ(connectLoopback(next).fd(), -1);

    LANTelemetryServer fresh;
    fresh.stop();
    EXPECT_FALSE(fresh.isRunning());
    EXPECT_EQ(fresh.port(), 48620);
}

TEST_F(LANTelemetryServerTest, AcceptedConnectionsFinishAfterStop) {
    Socket early = connectLoopback(port);
    ASSERT_GE(early.fd(), 0);
    std::this_thread::sleep_for(100ms);  // accepted by now
    server.stop();
    const std::string request = "GET /metrics HTTP/1.1\r\n\r\n";
    ASSERT_GT(::send(early.fd(), request.data(), request.size(), MSG_NOSIGNAL), 0);
    EXPECT_EQ(bodyOf(readUntilClosed(early, 5s)), "# VexoKesra starting\n");
}

TEST_F(LANTelemetryServerTest, PeerClosingWithoutDataGetsNothingAndServingGoesOn) {
    {
        Socket silent = connectLoopback(port);
        ASSERT_GE(silent.fd(), 0);
    }
    Socket halfClosed = connectLoopback(port);
    ASSERT_GE(halfClosed.fd(), 0);
    ::shutdown(halfClosed.fd(), SHUT_WR);
    bool closed = false;
    EXPECT_EQ(readUntilClosed(halfClosed, 5s, &closed), "");
    EXPECT_TRUE(closed);
    EXPECT_EQ(bodyOf(httpGet(port, "/metrics")), "# VexoKesra starting\n");
}

TEST(LANTelemetryServerLimits, SilentPeerIsClosedAfterTheIdleTimeout) {
    LANTelemetryServer server(LANTelemetryServer::Limits{.idleTimeout = 300ms, .maxConnections = 256});
    const std::uint16_t port = freeLoopbackPort();
    server.start(port);
    Socket silent = connectLoopback(port);
    ASSERT_GE(silent.fd(), 0);
    const auto began = std::chrono::steady_clock::now();
    bool closed = false;
    EXPECT_EQ(readUntilClosed(silent, 5s, &closed), "");
    EXPECT_TRUE(closed);
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 3s);
    EXPECT_EQ(bodyOf(httpGet(port, "/metrics")), "# VexoKesra starting\n");
}

/// Whether the server has closed its end: the socket reads its end (or a reset) at once.
bool closedByServer(const Socket& s) {
    pollfd p{s.fd(), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char byte = 0;
    return ::recv(s.fd(), &byte, 1, MSG_DONTWAIT) <= 0;
}

std::size_t closedCount(const std::vector<Socket>& sockets) {
    return static_cast<std::size_t>(std::count_if(sockets.begin(), sockets.end(), closedByServer));
}

TEST(LANTelemetryServerLimits, AtTheCapTheOldestSilentPeerMakesRoom) {
    LANTelemetryServer server(LANTelemetryServer::Limits{.idleTimeout = 20s, .maxConnections = 3, .requestTimeout = 20s});
    const std::uint16_t port = freeLoopbackPort();
    server.start(port);
    std::vector<Socket> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(connectLoopback(port));
        ASSERT_GE(silent.back().fd(), 0);
        std::this_thread::sleep_for(30ms);  // accepted in this order
    }
    EXPECT_EQ(bodyOf(httpGet(port, "/metrics", 2s)), "# VexoKesra starting\n");
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(closedByServer(silent[0]));
    EXPECT_FALSE(closedByServer(silent[1]));
    EXPECT_FALSE(closedByServer(silent[2]));

    // A peer that sends its request late is still answered while it holds its place.
    const std::string request = "GET /api/snapshot HTTP/1.1\r\n\r\n";
    ASSERT_GT(::send(silent[2].fd(), request.data(), request.size(), MSG_NOSIGNAL), 0);
    EXPECT_EQ(bodyOf(readUntilClosed(silent[2], 5s)), R"({"status":"starting"})");
}

TEST(LANTelemetryServerLimits, ThreeHundredSilentPeersNeitherLockOutAClientNorStay) {
    LANTelemetryServer server;  // the shipped limits: 256 connections, 2 s for a request
    const std::uint16_t port = freeLoopbackPort();
    server.start(port);
    std::vector<Socket> silent;
    for (int i = 0; i < 300; ++i) {
        silent.push_back(connectLoopback(port));
        ASSERT_GE(silent.back().fd(), 0);
    }
    const auto held = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(300ms);  // all accepted; the 44 beyond the cap pushed out the oldest

    const auto asked = std::chrono::steady_clock::now();
    const std::string answer = httpGet(port, "/metrics", 2s);
    const auto took = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(bodyOf(answer), "# VexoKesra starting\n");
    EXPECT_LT(took, 100ms);
    EXPECT_GE(closedCount(silent), 45u);

    // Two seconds after they were accepted the silent ones are all gone.
    std::this_thread::sleep_until(held + 2500ms);
    EXPECT_EQ(closedCount(silent), silent.size());
    EXPECT_EQ(bodyOf(httpGet(port, "/api/snapshot", 2s)), R"({"status":"starting"})");
}

TEST(LANTelemetryServerLimits, DestroyingTheServerDropsOpenConnectionsAtOnce) {
    const std::uint16_t port = freeLoopbackPort();
    Socket idle;
    const auto began = std::chrono::steady_clock::now();
    {
        LANTelemetryServer server;
        server.start(port);
        idle = connectLoopback(port);
        ASSERT_GE(idle.fd(), 0);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    bool closed = false;
    EXPECT_EQ(readUntilClosed(idle, 2s, &closed), "");
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace vexo
