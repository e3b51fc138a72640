/*
 * Exercises browser and device sign-in: the PKCE helpers, the loopback HTTP listener that waits
 * for the authorization callback, and the HTML pages it answers with. It also runs a full browser
 * sign-in against a stub gateway and checks the device-code polling outcomes. A raw-socket client
 * stands in for the browser. CallbackWait runs the blocking accept loop on its own thread, so the
 * test thread can send requests and then collect the outcome.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CreditsTestSupport.hpp"
#include "VexoKit/Cloud/VexoLoopbackHTTP.hpp"
#include "VexoKit/Cloud/VexoPKCECrypto.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::StubRequest;
using test::StubResponse;

/// Acts as the browser: sends one request line and reads the whole answer.
std::string browse(std::uint16_t port, const std::string& requestLine) {
    // A bare TCP client. A refused connection returns a marker instead of failing, so a listener
    // that is gone shows up in the comparison.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "(refused)";
    }
    // Adds a Host header and the blank line that ends the headers, then reads until the listener
    // closes. Every answer checked here therefore has to end with a close.
    const std::string request = requestLine + "\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return answer;
}

std::string get(std::uint16_t port, const std::string& target) {
    return browse(port, "GET " + target + " HTTP/1.1");
}

/// The query value `name` of a URL, percent-decoded.
std::string queryValue(const std::string& url, const std::string& name) {
    // Takes the first "name=" anywhere in the URL, and the '=' keeps "code_challenge" from
    // matching "code_challenge_method". The value runs up to the next '&'.
    const auto start = url.find(name + "=");
    if (start == std::string::npos) return {};
    std::string raw = url.substr(start + name.size() + 1);
    raw = raw.substr(0, raw.find('&'));
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Decodes each %XX whose two hex digits are present, and keeps '+' as it is.
        if (raw[i] == '%' && i + 2 < raw.size()) {
            out.push_back(static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

std::string bodyOf(const std::string& answer) {
    return answer.substr(answer.find("\r\n\r\n") + 4);
}

TEST(VexoPKCECrypto, AppendixBVectorAndLengths) {
    // A known verifier and challenge pair checks the SHA-256 hash and its unpadded base64url form.
    EXPECT_EQ(VexoPKCECrypto::sha256Base64URL("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const auto verifier = VexoPKCECrypto::randomBase64URL(32);
    const auto state = VexoPKCECrypto::randomBase64URL(16);
    // Unpadded base64url uses four characters for every three bytes, so 32 bytes give 43
    // characters, 16 give 22, and zero gives an empty string.
    EXPECT_EQ(verifier.size(), 43u);
    EXPECT_EQ(state.size(), 22u);
    EXPECT_EQ(VexoPKCECrypto::randomBase64URL(0), "");
    EXPECT_NE(verifier, VexoPKCECrypto::randomBase64URL(32));
    EXPECT_EQ((verifier + state).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
}

/// One wait for the callback on its own thread.
class CallbackWait {
public:
    // Binds an ephemeral loopback port first, so port() is valid before the accept loop starts on
    // the async thread. The timeout is in seconds.
    explicit CallbackWait(std::string state, double timeout = 10)
        : listener_(VexoLoopbackHTTP::bindEphemeralLoopback()) {
        outcome_ = std::async(std::launch::async, [this, state, timeout] {
            return VexoLoopbackHTTP::blockingAcceptLoop(listener_.fd, state, timeout, signal_);
        });
    }
    // Cancels, waits for the loop to return, and only then closes the listener, so the descriptor
    // stays open for as long as the loop runs. Once result() has taken the value, outcome_ is no
    // longer valid and is not waited on.
    ~CallbackWait() {
        signal_.cancel();
        if (outcome_.valid()) outcome_.wait();
        ::close(listener_.fd);
    }
    std::uint16_t port() const { return listener_.port; }
    VexoLoopbackCancelSignal& signal() { return signal_; }
    // With the default zero wait, this only polls.
    bool finished(std::chrono::milliseconds within = 0ms) {
        return outcome_.wait_for(within) == std::future_status::ready;
    }
    // A future yields its value once, so call this at most once per wait.
    VexoLoopbackHTTP::Outcome result() { return outcome_.get(); }

private:
    VexoLoopbackHTTP::Listener listener_;
    VexoLoopbackCancelSignal signal_;
    std::future<VexoLoopbackHTTP::Outcome> outcome_;
};

TEST(VexoLoopbackHTTP, RequestsThatDoNotEndTheWait) {
    CallbackWait wait("S");
    // The favicon and robots.txt get the fixed no-content answer and leave the wait running.
    EXPECT_EQ(get(wait.port(), "/favicon.ico"), VexoLoopbackHTTP::noContentResponse);
    EXPECT_EQ(get(wait.port(), "/robots.txt?x=1"), VexoLoopbackHTTP::noContentResponse);
    EXPECT_EQ(browse(wait.port(), "GET"), "");  // no target: closed without an answer

    // The code decodes to a space and a newline, which trim to nothing, so it counts as missing
    // and gets a 400 page in amber.
    const auto missingCode = get(wait.port(), "/?state=S&code=%20%0A");
    EXPECT_EQ(missingCode.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u);
    EXPECT_NE(missingCode.find("color:#ffb84d;"), std::string::npos);
    EXPECT_NE(missingCode.find("Missing authorization code"), std::string::npos);
    // Parameter names are case-sensitive, so "Code" is not the code.
    EXPECT_NE(get(wait.port(), "/?state=S&Code=abc").find("Missing authorization code"), std::string::npos);

    // A callback without the expected state may neither hand in a code nor end the wait.
    for (const char* target :
         {"/?code=abc&state=X", "/?code=abc", "/?code=abc&state=", "/", "/?error=access_denied&state=X"}) {
        const auto answer = get(wait.port(), target);
        EXPECT_NE(answer.find("Connection verification failed"), std::string::npos) << target;
        EXPECT_NE(answer.find("color:#ff647c;"), std::string::npos) << target;
    }
    // A malformed percent escape in the path is rejected as an invalid request.
    EXPECT_NE(get(wait.port(), "/%zz?state=S").find("Invalid request"), std::string::npos);
    EXPECT_FALSE(wait.finished(100ms));

    // The wait still ends with a good callback: code trimmed, the later of two codes.
    std::string late;
    // The state decodes to " S\n" and is trimmed to match. Of the two code parameters the later
    // one counts, trimmed to "abc".
    std::thread browser([&] { late = get(wait.port(), "/cb?code=a&state=%20S%0A&code=%20abc%0A"); });
    ASSERT_TRUE(wait.finished(30s));
    auto hit = std::get<VexoLoopbackCallbackHit>(wait.result());
    EXPECT_EQ(hit.code, "abc");
    // The hit hands over the browser's connection. The caller writes the answer and closes it, and
    // that close is what ends the browser thread's read.
    VexoLoopbackHTTP::writeRawResponse(hit.clientFD, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    ::close(hit.clientFD);
    browser.join();
    EXPECT_EQ(bodyOf(late), "ok");
}

TEST(VexoLoopbackHTTP, DeclinedTimedOutAndCancelled) {
    {
        CallbackWait wait("S");
        const auto answer =
            get(wait.port(), "/?state=S&error=access_denied&error_description=%3Cb%3E%20%22no%22%20%26");
        EXPECT_NE(answer.find("<p style=\"color:rgba(255,255,255,0.78);margin:0\">&lt;b&gt; &quot;no&quot; &amp;</p>"),
                  std::string::npos);
        ASSERT_TRUE(wait.finished(30s));
        const auto error = std::get<VexoCreditsError>(wait.result());
        EXPECT_EQ(error.kind(), VexoCreditsError::Kind::signInFailed);
        EXPECT_EQ(error.message(), "<b> \"no\" &");
    }
    {
        CallbackWait wait("S");
        get(wait.port(), "/?state=S&error=access_denied&code=abc");
        ASSERT_TRUE(wait.finished(30s));
        EXPECT_EQ(std::get<VexoCreditsError>(wait.result()).message(), "access_denied");
    }
    {
        const auto started = std::chrono::steady_clock::now();
        // A zero time-out still waits at least a second before it reports signInTimedOut.
        CallbackWait wait("S", 0);
        ASSERT_TRUE(wait.finished(30s));
        EXPECT_EQ(std::get<VexoCreditsError>(wait.result()).kind(), VexoCreditsError::Kind::signInTimedOut);
        EXPECT_GE(std::chrono::steady_clock::now() - started, 1s);
    }
    {
        // Its time-out is a minute away, and a wait that overlooked the cancellation would look
        // again only then: ended well before, it was the cancellation that woke it.
        CallbackWait wait("S", 60);
        std::this_thread::sleep_for(100ms);
        wait.signal().cancel();
        ASSERT_TRUE(wait.finished(20s));
        EXPECT_EQ(std::get<VexoCreditsError>(wait.result()).kind(), VexoCreditsError::Kind::signInCancelled);
    }
}

TEST(VexoLoopbackHTTP, PagesCountUTF8BytesAndEscape) {
    // The title holds multi-byte UTF-8 letters, so Content-Length must count bytes, which is
    // body.size().
    const auto answer = VexoLoopbackHTTP::page(400, "Bad Request", "Bağlantı reddedildi", "a<b>\"c\"&'d'", "#ff647c");
    const auto body = bodyOf(answer);
    EXPECT_NE(answer.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 9);
    EXPECT_EQ(body.rfind("<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Bağlantı reddedildi"
                         "</title></head>\n",
                         0),
              0u);
    // <, >, " and & are escaped, but single quotes are left as they are.
    EXPECT_NE(body.find("a&lt;b&gt;&quot;c&quot;&amp;'d'"), std::string::npos);
    // The page ends with </html> and no trailing newline.
    EXPECT_EQ(body.substr(body.size() - 7), "</html>");
    EXPECT_EQ(answer.rfind("HTTP/1.1 400 Bad Request\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ", 0),
              0u);
}

using SignInTest = test::CreditsTest;

TEST_F(SignInTest, BrowserSignInEndToEnd) {
    std::mutex lock;
    std::string challenge;
    // The stub token endpoint grants only "the-code" with a verifier that hashes to the challenge
    // read from the portal URL. The lock guards challenge, which the URL callback sets from
    // another thread.
    gateway_.route("POST", "/v1/connect/token", [&](const StubRequest& request) {
        const auto body = Json::parse(request.body);
        std::lock_guard guard(lock);
        // The portal's side of PKCE: the verifier must hash to the challenge it was shown.
        if (body.at("code") == "the-code" &&
            VexoPKCECrypto::sha256Base64URL(body.at("code_verifier").get<std::string>()) == challenge)
            return StubResponse::json(200, R"({"access_token":"tok-new"})");
        return StubResponse::json(400, R"({"error":"invalid_grant"})");
    });

    std::vector<std::string> opened;
    VexoCreditsAccountManager manager(folder_ / "Morvane", std::nullopt, gateway_.baseURL(), session_,
                                      [&](const std::string& url) { opened.push_back(url); });
    for (const std::string code : {"the-code", "wrong-code"}) {
        std::string browserPage;
        std::thread browser;
        auto run = std::async(std::launch::async, [&] {
            // The callback gets the portal URL and checks its query. It reads the loopback port
            // after the redirect URI's last colon, then starts a browser thread that calls back
            // with this round's code and the 22-character state.
            return manager.startOneClickSignIn("https://portal.example/", 30, true, [&](const std::string& url) {
                {
                    std::lock_guard guard(lock);
                    challenge = queryValue(url, "code_challenge");
                }
                EXPECT_EQ(url.rfind("https://portal.example/baglan?redirect_uri=http://127.0.0.1:", 0), 0u);
                EXPECT_EQ(queryValue(url, "code_challenge_method"), "S256");
                EXPECT_EQ(queryValue(url, "client"), VexoCreditsAccountManager::currentAppHeader());
                const auto redirect = queryValue(url, "redirect_uri");
                const auto port = static_cast<std::uint16_t>(std::stoi(redirect.substr(redirect.rfind(':') + 1)));
                const auto state = queryValue(url, "state");
                EXPECT_EQ(state.size(), 22u);
                browser =
                    std::thread([&, port, state] { browserPage = get(port, "/?code=" + code + "&state=" + state); });
            });
        });
        // The right code yields the token, which is also saved. The wrong one draws invalid_grant
        // from the stub, and the run throws.
        if (code == "the-code") {
            EXPECT_EQ(run.get(), "tok-new");
            EXPECT_EQ(manager.savedToken(), "tok-new");
        } else {
            EXPECT_THROW(run.get(), VexoCreditsError);
        }
        // The browser's page reflects the exchange's result, so the manager answers it only once
        // the token request is done.
        browser.join();
        if (code == "the-code") {
            EXPECT_EQ(browserPage.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
            EXPECT_NE(browserPage.find("color:#3ee6a8;"), std::string::npos);
        } else {
            EXPECT_NE(browserPage.find("Connection code expired or invalid"), std::string::npos);
        }
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(queryValue(opened[0], "state"), queryValue(opened[1], "state"));  // fresh values each time
    // The token exchange carries no Authorization header.
    EXPECT_FALSE(gateway_.requests().at(0).header("Authorization"));
}

TEST_F(SignInTest, DevicePollOutcomes) {
    const std::map<std::string, std::pair<int, std::string>> replies = {
        {"pending", {400, R"({"error":"authorization_pending"})"}},
        {"slow", {400, R"({"error":"slow_down"})"}},
        {"denied", {400, R"({"error":"access_denied"})"}},
        {"expired", {400, R"({"error":"expired_token"})"}},
        {"grant", {400, R"({"error":"invalid_grant"})"}},
        {"approved", {200, R"({"access_token":"dev-token"})"}},
        {"empty", {200, R"({"access_token":""})"}},
        {"text", {500, "oops"}},
    };
    gateway_.route("POST", "/v1/device/token", [&](const StubRequest& request) {
        // The device_code in the request body picks the canned reply, and an unknown one makes
        // at() throw.
        const auto& [status, body] = replies.at(Json::parse(request.body).at("device_code").get<std::string>());
        return StubResponse::json(status, body);
    });
    using Kind = VexoDevicePollResult::Kind;
    EXPECT_EQ(manager_->pollDeviceSignIn("pending").kind, Kind::pending);
    EXPECT_EQ(manager_->pollDeviceSignIn("slow").kind, Kind::slowDown);
    EXPECT_EQ(manager_->pollDeviceSignIn("denied").kind, Kind::denied);
    EXPECT_EQ(manager_->pollDeviceSignIn("expired").kind, Kind::expired);
    // invalid_grant counts as expired, just like expired_token.
    EXPECT_EQ(manager_->pollDeviceSignIn("grant").kind, Kind::expired);
    EXPECT_EQ(manager_->pollDeviceSignIn("approved"), VexoDevicePollResult::approved("dev-token"));
    EXPECT_EQ(manager_->savedToken(), "dev-token");
    // A 200 reply with an empty access token is still an error.
    EXPECT_THROW(manager_->pollDeviceSignIn("empty"), VexoCreditsError);
    try {
        manager_->pollDeviceSignIn("text");
    } catch (const VexoCreditsError& error) {
        // A non-JSON error body is shown as the status followed by the raw text.
        EXPECT_EQ(error.description(VexoLanguage::en), "HTTP 500: oops");
    }

    gateway_.route("POST", "/v1/device/code", StubResponse::json(200, R"({"device_code":"d","user_code":"U",
        "verification_uri":"https://v","verification_uri_complete":"https://v?u=U","expires_in":600,"interval":5})"));
    EXPECT_EQ(manager_->startDeviceSignIn("Morvane").userCode, "U");
    const auto start = gateway_.requests().back();
    // The client name "Morvane" is sent as "Morvane macOS". The start request carries neither
    // Authorization nor X-Morvel-App and is sent with a 15-second time-out.
    EXPECT_EQ(Json::parse(start.body), Json({{"client", "Morvane macOS"}}));
    EXPECT_FALSE(start.header("Authorization"));
    EXPECT_FALSE(start.header("X-Morvel-App"));
    EXPECT_EQ(session_->requests().back().timeout, 15s);
}

}  // namespace
}  // namespace vexo
