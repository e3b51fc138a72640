#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <vector>

#include "Support/Eventually.hpp"
#include "Support/LoopbackHTTP.hpp"
#include "VexoKesraCore/Services/LANDashboardPage.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::eventually;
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

/// Returns once the server has accepted every peer that connected before: it accepts peers in the
/// order they connected, so a later peer's answer comes after those peers were accepted.
void awaitAcceptedSoFar(std::uint16_t port) {
    EXPECT_EQ(bodyOf(httpGet(port, "/metrics")), "# VexoKesra starting\n");
}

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

    // Time-outs far beyond any test here, so that only what a test does ends a connection.
    LANTelemetryServer server{LANTelemetryServer::Limits{.idleTimeout = 60s, .requestTimeout = 60s}};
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
    awaitAcceptedSoFar(port);
    server.stop();
    const std::string request = "GET /metrics HTTP/1.1\r\n\r\n";
    ASSERT_GT(::send(early.fd(), request.data(), request.size(), MSG_NOSIGNAL), 0);
    EXPECT_EQ(bodyOf(readUntilClosed(early, 20s)), "# VexoKesra starting\n");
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
    EXPECT_EQ(readUntilClosed(halfClosed, 20s, &closed), "");
    EXPECT_TRUE(closed);
    EXPECT_EQ(bodyOf(httpGet(port, "/metrics")), "# VexoKesra starting\n");
}

TEST(LANTelemetryServerLimits, SilentPeerIsClosedAfterTheIdleTimeout) {
    // The idle time-out is set to 300 ms; the request time-out, 60 s, would keep the peer far
    // past the bound.
    LANTelemetryServer server(
        LANTelemetryServer::Limits{.idleTimeout = 300ms, .maxConnections = 256, .requestTimeout = 60s});
    const std::uint16_t port = freeLoopbackPort();
    server.start(port);
    // Taken before the peer connects, so before the server can have accepted it.
    const auto began = std::chrono::steady_clock::now();
    Socket silent = connectLoopback(port);
    ASSERT_GE(silent.fd(), 0);
    bool closed = false;
    EXPECT_EQ(readUntilClosed(silent, 30s, &closed), "");
    EXPECT_TRUE(closed);
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 15s);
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

/// `count` peers that connect to `port` and send nothing.
std::vector<Socket> silentPeers(std::uint16_t port, int count) {
    std::vector<Socket> silent;
    for (int i = 0; i < count; ++i) {
        silent.push_back(connectLoopback(port));
        EXPECT_GE(silent.back().fd(), 0);
    }
    return silent;
}

TEST(LANTelemetryServerLimits, AtTheCapTheOldestSilentPeerMakesRoom) {
    LANTelemetryServer server(LANTelemetryServer::Limits{.idleTimeout = 20s, .maxConnections = 3, .requestTimeout = 20s});
    const std::uint16_t port = freeLoopbackPort();
    server.start(port);
    // The server accepts them in the order they connected.
    const std::vector<Socket> silent = silentPeers(port, 3);
    EXPECT_EQ(bodyOf(httpGet(port, "/metrics")), "# VexoKesra starting\n");
    EXPECT_TRUE(eventually([&] { return closedByServer(silent[0]); }));
    EXPECT_FALSE(closedByServer(silent[1]));
    EXPECT_FALSE(closedByServer(silent[2]));

    // A peer that sends its request late is still answered while it holds its place.
    const std::string request = "GET /api/snapshot HTTP/1.1\r\n\r\n";
    ASSERT_GT(::send(silent[2].fd(), request.data(), request.size(), MSG_NOSIGNAL), 0);
    EXPECT_EQ(bodyOf(readUntilClosed(silent[2], 20s)), R"({"status":"starting"})");
}

TEST(LANTelemetryServerLimits, ThreeHundredSilentPeersNeitherLockOutAClientNorStay) {
    const LANTelemetryServer::Limits shipped;
    EXPECT_EQ(shipped.maxConnections, 256u);
    EXPECT_EQ(shipped.requestTimeout, 2s);
    EXPECT_EQ(shipped.idleTimeout, 10s);
    {
        // The shipped cap, with both time-outs set to 60 s: a client kept waiting until a silent
        // peer times out would not be answered within the bound.
        LANTelemetryServer server(LANTelemetryServer::Limits{.idleTimeout = 60s, .requestTimeout = 60s});
        const std::uint16_t port = freeLoopbackPort();
        server.start(port);
        const std::vector<Socket> silent = silentPeers(port, 300);
        EXPECT_EQ(bodyOf(httpGet(port, "/metrics", 20s)), "# VexoKesra starting\n");
        // The 44 beyond the cap and then the client each pushed out the oldest silent peer.
        EXPECT_TRUE(eventually([&] { return closedCount(silent) >= 45; }));
        EXPECT_EQ(closedCount(silent), 45u);
    }
    {
        // The shipped cap and request time-out, waited out; the idle time-out is set to 60 s, so
        // peers kept until then would still be there at the bound.
        LANTelemetryServer server(LANTelemetryServer::Limits{.idleTimeout = 60s});
        const std::uint16_t port = freeLoopbackPort();
        server.start(port);
        const auto began = std::chrono::steady_clock::now();
        const std::vector<Socket> silent = silentPeers(port, 300);
        EXPECT_TRUE(eventually([&] { return closedCount(silent) == silent.size(); }, 30s))
            << closedCount(silent) << " of " << silent.size() << " closed";
        EXPECT_GE(std::chrono::steady_clock::now() - began, shipped.requestTimeout);
        EXPECT_EQ(bodyOf(httpGet(port, "/api/snapshot")), R"({"status":"starting"})");
    }
}

TEST(LANTelemetryServerLimits, DestroyingTheServerDropsOpenConnectionsAtOnce) {
    const std::uint16_t port = freeLoopbackPort();
    Socket idle;
    const auto began = std::chrono::steady_clock::now();
    {
        // Time-outs of 60 s: a release that waited for the open connection would take that long.
        LANTelemetryServer server(LANTelemetryServer::Limits{.idleTimeout = 60s, .requestTimeout = 60s});
        server.start(port);
        idle = connectLoopback(port);
        ASSERT_GE(idle.fd(), 0);
        awaitAcceptedSoFar(port);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, 20s);
    bool closed = false;
    EXPECT_EQ(readUntilClosed(idle, 20s, &closed), "");
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace vexo
