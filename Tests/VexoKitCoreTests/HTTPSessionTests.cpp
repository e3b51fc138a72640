#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Support/LoopbackStubServer.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/HTTPLineSplitter.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackStubServer;
using test::StubChunk;
using test::StubResponse;

HTTPError::Kind failureKind(HTTPSession& session, const HTTPRequest& request,
                            const HTTPCancellation* cancellation = nullptr) {
    try {
        session.send(request, cancellation);
    } catch (const HTTPError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no HTTPError for " << request.url;
    return HTTPError::Kind::transport;
}

TEST(HTTPSession, SendsMethodHeadersAndBodyAndReadsTheWholeReply) {
    LoopbackStubServer server;
    server.route("PUT", "/v1/thing", StubResponse::json(201, R"({"ok":true})").withHeader("ETag", "\"abc\""));
    server.route("DELETE", "/v1/thing", StubResponse::text(500, "broken"));
    CurlHTTPSession session;

    HTTPRequest put{"PUT",
                    server.url("/v1/thing?x=1"),
                    {{"Content-Type", "application/json"}, {"X-Empty", ""}},
                    R"({"a":null})",
                    2s};
    const auto reply = session.send(put);
    EXPECT_EQ(reply.statusCode, 201);
    EXPECT_EQ(reply.body, R"({"ok":true})");
    EXPECT_EQ(reply.header("etag"), "\"abc\"");
    EXPECT_FALSE(reply.header("X-Missing"));

    HTTPRequest del{"DELETE", server.url("/v1/thing"), {}, "", 2s};
    const auto error = session.send(del);
    EXPECT_EQ(error.statusCode, 500);
    EXPECT_EQ(error.body, "broken");
    EXPECT_FALSE(error.isSuccess());

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].target, "/v1/thing?x=1");
    EXPECT_EQ(seen[0].body, R"({"a":null})");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(seen[0].header("X-Empty"), "");
    EXPECT_FALSE(seen[0].header("Expect"));
    EXPECT_EQ(seen[1].method, "DELETE");
    EXPECT_EQ(seen[1].body, "");
    EXPECT_FALSE(seen[1].header("Content-Type"));
}

TEST(HTTPSession, FailuresWithoutAReply) {
    LoopbackStubServer server;
    server.route("GET", "/hang", StubResponse::hang());
    server.route("GET", "/close", StubResponse::closeWithoutReply());
    server.route("GET", "/slow", StubResponse::text(200, "late").after(2s));
    CurlHTTPSession session;

    // The idle time-out ends it, not the low-speed window (30 s) or the deadline (a minute) that
    // would otherwise.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(failureKind(session, {"GET", server.url("/hang"), {}, "", 300ms}), HTTPError::Kind::timedOut);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 10s);

    // The same late reply, with a time-out far shorter and far longer than its delay.
    EXPECT_EQ(failureKind(session, {"GET", server.url("/slow"), {}, "", 300ms}), HTTPError::Kind::timedOut);
    EXPECT_EQ(session.send({"GET", server.url("/slow"), {}, "", 30s}).body, "late");
    EXPECT_EQ(failureKind(session, {"GET", server.url("/close"), {}, "", 2s}), HTTPError::Kind::transport);
    EXPECT_EQ(failureKind(session, {"GET", "ftp://127.0.0.1/file", {}, "", 2s}), HTTPError::Kind::badURL);
    EXPECT_EQ(failureKind(session, {"GET", "not a url", {}, "", 2s}), HTTPError::Kind::badURL);

    // A port nobody listens on: take one from a server that has stopped.
    std::string closedURL;
    {
        LoopbackStubServer gone;
        closedURL = gone.url("/");
    }
    EXPECT_EQ(failureKind(session, {"GET", closedURL, {}, "", 2s}), HTTPError::Kind::cannotConnect);
}

TEST(HTTPSession, StreamsLinesAsTheyArrive) {
    LoopbackStubServer server;
    // The rest of the body is held until the consumer has the first line: a session that handed
    // lines over only at the body's end would wait for it until its time-out.
    server.route("POST", "/events",
                 StubResponse::streamed(200, "text/event-stream",
                                        {{0ms, "data: one\r\n"},
                                         {.data = "data: t", .held = true},
                                         {50ms, "wo\r\n\r\n: comment\n"},
                                         {50ms, "{\"done\":true}"}}));
    CurlHTTPSession session;

    int heads = 0;
    std::vector<std::string> lines;
    std::optional<HTTPResponse> head;
    try {
        head = session.streamLines(
            {"POST", server.url("/events"), {{"Accept", "text/event-stream"}}, "{}", 10s},
            [&](const HTTPResponse& h) {
                ++heads;
                EXPECT_EQ(h.statusCode, 200);
                EXPECT_EQ(h.header("Content-Type"), "text/event-stream");
                return true;
            },
            [&](std::string_view line) {
                lines.emplace_back(line);
                server.release();
                return true;
            });
    } catch (const HTTPError& error) {
        ADD_FAILURE() << error.what() << " after " << lines.size() << " line(s)";
    }
    EXPECT_EQ(heads, 1);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->statusCode, 200);
    EXPECT_EQ(lines, (std::vector<std::string>{"data: one", "data: two", "", ": comment", "{\"done\":true}"}));
}

TEST(HTTPSession, AStreamStopsWhenTheCallerSaysSoOrCancels) {
    LoopbackStubServer server;
    // A line every 50 ms for a minute: far longer than the cancelled stream may last.
    std::vector<StubChunk> endless;
    for (int i = 0; i < 1200; ++i) endless.push_back({50ms, "line\n"});
    server.route("GET", "/endless", StubResponse::streamed(200, "application/x-ndjson", endless));
    CurlHTTPSession session;

    int seen = 0;
    session.streamLines({"GET", server.url("/endless"), {}, "", 2s}, nullptr,
                        [&](std::string_view) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);

    HTTPCancellation cancellation;
    std::thread canceller([&] {
        std::this_thread::sleep_for(200ms);
        cancellation.cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    HTTPError::Kind kind = HTTPError::Kind::transport;
    try {
        session.streamLines(
            {"GET", server.url("/endless"), {}, "", 10s}, nullptr, [](std::string_view) { return true; },
            &cancellation);
        ADD_FAILURE() << "the stream ran to its end";
    } catch (const HTTPError& error) {
        kind = error.kind();
    }
    canceller.join();
    EXPECT_EQ(kind, HTTPError::Kind::cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);

    // A cancelled cancellation fails the next request before anything is sent.
    const auto before = server.requestCount();
    EXPECT_EQ(failureKind(session, {"GET", server.url("/endless"), {}, "", 2s}, &cancellation),
              HTTPError::Kind::cancelled);
    EXPECT_EQ(server.requestCount(), before);
}

TEST(HTTPSession, AReplyOrALineBeyondItsLimitFailsTheExchange) {
    const std::string mebibyte(std::size_t{1} << 20, 'x');
    LoopbackStubServer server;
    server.route("GET", "/fits", StubResponse::text(200, std::string(HTTPSession::maxReplyBodyBytes, 'a')));
    server.route("GET", "/huge", StubResponse::text(200, std::string(HTTPSession::maxReplyBodyBytes + 1, 'a')));
    // A reply that never sends a line feed: 12 MiB in one line.
    std::vector<StubChunk> endlessLine(12, StubChunk{0ms, mebibyte});
    server.route("GET", "/one-line", StubResponse::streamed(200, "application/x-ndjson", endlessLine));
    std::vector<StubChunk> shortLines(12, StubChunk{0ms, std::string(mebibyte.size() - 1, 'y') + "\n"});
    server.route("GET", "/lines", StubResponse::streamed(200, "application/x-ndjson", shortLines));
    CurlHTTPSession session;

    EXPECT_EQ(session.send({"GET", server.url("/fits"), {}, "", 5s}).body.size(), HTTPSession::maxReplyBodyBytes);
    EXPECT_EQ(failureKind(session, {"GET", server.url("/huge"), {}, "", 5s}), HTTPError::Kind::transport);

    std::size_t delivered = 0;
    try {
        session.streamLines({"GET", server.url("/one-line"), {}, "", 5s}, nullptr, [&](std::string_view) {
            ++delivered;
            return true;
        });
        ADD_FAILURE() << "a line without end was taken";
    } catch (const HTTPError& error) {
        EXPECT_EQ(error.kind(), HTTPError::Kind::transport);
    }
    EXPECT_EQ(delivered, 0u);

    // Many long lines, each within the limit, stream on.
    session.streamLines({"GET", server.url("/lines"), {}, "", 5s}, nullptr, [&](std::string_view line) {
        EXPECT_EQ(line.size(), mebibyte.size() - 1);
        ++delivered;
        return true;
    });
    EXPECT_EQ(delivered, 12u);
}

/// A reply that trickles in: a small chunk every 30 ms, for 30 s, longer than any test waits.
StubResponse trickle() {
    return StubResponse::streamed(200, "text/event-stream", std::vector<StubChunk>(1000, StubChunk{30ms, "data: x\n"}));
}

/// A reply whose head comes one byte every 10 ms, a short header line every 80 ms, and is too
/// long to ever end in a test.
StubResponse drippedHead() {
    StubResponse response;
    response.body = "never";
    response.headDrippedEvery(10ms);
    for (int i = 0; i < 500; ++i) response.withHeader("X-" + std::to_string(i % 10), "1");
    return response;
}

struct Outcome {
    std::optional<HTTPError> error;
    std::size_t lines = 0;
    std::chrono::milliseconds took{0};
};

/// Sends the request whole, or streamed and stopped after `stopAfter` lines (0: never).
Outcome exchange(HTTPSession& session, const HTTPRequest& request, bool streamed, std::size_t stopAfter = 0) {
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    try {
        if (streamed) {
            session.streamLines(request, nullptr, [&](std::string_view) {
                return ++outcome.lines != stopAfter;
            });
        } else {
            session.send(request);
        }
    } catch (const HTTPError& error) {
        outcome.error = error;
    }
    outcome.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return outcome;
}

TEST(HTTPSession, APeerThatDripsIsCutByTheLowSpeedLimitButAFlowingStreamIsNot) {
    LoopbackStubServer server;
    server.route("GET", "/trickle", trickle());
    server.route("GET", "/dripped-head", drippedHead());
    // At most 13 bytes every 30 ms arrive, or a header line every 80 ms, under 1000 bytes per
    // second; the idle time-out (0.5 s) never runs out and the deadline is far. Cut by the
    // low-speed limit after its 1 s window; without it the trickle would run 30 s, and the dripped
    // head until the deadline.
    CurlHTTPSession session({.lowSpeedBytesPerSecond = 1000, .lowSpeedTime = 1s, .transferAllowance = 30s});
    const std::string host = "127.0.0.1:" + std::to_string(server.port());

    struct Case {
        const char* path;
        bool streamed;
        bool cut;
    };
    for (const Case& c : {Case{"/trickle", false, true}, Case{"/dripped-head", false, true},
                          Case{"/dripped-head", true, true}, Case{"/trickle", true, false}}) {
        SCOPED_TRACE(std::string(c.path) + (c.streamed ? " streamed" : " whole"));
        const auto outcome = exchange(session, {"GET", server.url(c.path), {}, "", 500ms}, c.streamed, 50);
        RecordProperty(std::string(c.streamed ? "stream" : "send") + c.path + "Milliseconds",
                       static_cast<int>(outcome.took.count()));
        if (!c.cut) {
            // Its consumer sees every line: it runs until the consumer stops it after 50 lines
            // (1.5 s, past the window).
            EXPECT_FALSE(outcome.error) << outcome.error->what();
            EXPECT_EQ(outcome.lines, 50u);
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind(), HTTPError::Kind::timedOut);
        EXPECT_EQ(std::string(outcome.error->what()),
                  "The request to " + host + " timed out: fewer than 1000 bytes per second for 1 s.");
        EXPECT_GE(outcome.took, 1s);
        EXPECT_LT(outcome.took, 10s);
    }
}

TEST(HTTPSession, AWholeRequestEndsByItsDeadlineWhichGrowsWithTheBodyToSendButAFlowingStreamDoesNot) {
    LoopbackStubServer server;
    server.route("POST", "/trickle", trickle());
    // Fast enough for the low-speed limit, and well within the idle time-out: only the deadline
    // ends it, 0.5 s + 0.5 s, plus one second per MiB of body. Without it the trickle would run
    // 30 s.
    CurlHTTPSession session({.lowSpeedBytesPerSecond = 1, .transferAllowance = 500ms, .uploadBytesPerSecond = 1 << 20});
    const std::string host = "127.0.0.1:" + std::to_string(server.port());

    const auto plain = exchange(session, {"POST", server.url("/trickle"), {}, "{}", 500ms}, false);
    const auto upload =
        exchange(session, {"POST", server.url("/trickle"), {}, std::string(std::size_t{1} << 19, 'u'), 500ms}, false);
    RecordProperty("plainMilliseconds", static_cast<int>(plain.took.count()));
    RecordProperty("uploadMilliseconds", static_cast<int>(upload.took.count()));
    ASSERT_TRUE(plain.error);
    EXPECT_EQ(std::string(plain.error->what()), "The request to " + host + " timed out: not finished after 1 s.");
    EXPECT_GE(plain.took, 1s);
    EXPECT_LT(plain.took, 10s);
    ASSERT_TRUE(upload.error);
    EXPECT_EQ(upload.error->kind(), HTTPError::Kind::timedOut);
    EXPECT_EQ(std::string(upload.error->what()), "The request to " + host + " timed out: not finished after 1.5 s.");
    EXPECT_GE(upload.took, 1500ms);
    EXPECT_LT(upload.took, 10s);

    // A stream's body is not under the deadline: 50 lines take 1.5 s.
    const auto streamed = exchange(session, {"POST", server.url("/trickle"), {}, "{}", 500ms}, true, 50);
    EXPECT_FALSE(streamed.error) << streamed.error->what();
    EXPECT_EQ(streamed.lines, 50u);
    EXPECT_GE(streamed.took, 1s);
}

TEST(HTTPSession, FailureTextsNameTheHostLastAsked) {
    LoopbackStubServer first;
    LoopbackStubServer second;
    second.route("GET", "/hang", StubResponse::hang());
    first.route("GET", "/moved", StubResponse::text(302, "").withHeader("Location", second.url("/hang")));
    CurlHTTPSession session;
    const auto moved = exchange(session, {"GET", first.url("/moved"), {}, "", 200ms}, false);
    ASSERT_TRUE(moved.error);
    EXPECT_EQ(std::string(moved.error->what()),
              "The request to 127.0.0.1:" + std::to_string(second.port()) + " timed out: no data for 0.2 s.");

    // A port nobody listens on: that of a server that has stopped.
    std::string closedURL;
    std::uint16_t closedPort = 0;
    {
        LoopbackStubServer gone;
        closedURL = gone.url("/");
        closedPort = gone.port();
    }
    const auto refused = exchange(session, {"GET", closedURL, {}, "", 2s}, false);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind(), HTTPError::Kind::cannotConnect);
    EXPECT_EQ(std::string(refused.error->what()).rfind("The request to 127.0.0.1:" + std::to_string(closedPort) + " failed: ", 0),
              0u)
        << refused.error->what();
}

TEST(HTTPLineSplitter, JoinsPiecesAndDropsOneCarriageReturn) {
    HTTPLineSplitter splitter;
    std::vector<std::string> lines;
    auto collect = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    splitter.feed("a\r", collect);
    splitter.feed("\nb\r\r\n\n", collect);
    splitter.feed("tail\r", collect);
    splitter.finish(collect);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b\r", "", "tail"}));

    // A line may reach the limit, in pieces or whole, but not pass it.
    lines.clear();
    HTTPLineSplitter limited;
    const std::string half(HTTPLineSplitter::maxLineBytes / 2, 'h');
    EXPECT_TRUE(limited.feed(half, collect));
    EXPECT_TRUE(limited.feed(half + "\n", collect));
    EXPECT_TRUE(limited.feed(std::string(HTTPLineSplitter::maxLineBytes, 'w') + "\n", collect));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(limited.overflowed());
    EXPECT_TRUE(limited.feed(half, collect));
    EXPECT_FALSE(limited.feed(half + "!", collect));
    EXPECT_TRUE(limited.overflowed());
    EXPECT_FALSE(limited.feed("more\n", collect));  // nothing more is taken
    EXPECT_FALSE(limited.finish(collect));
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace vexo
