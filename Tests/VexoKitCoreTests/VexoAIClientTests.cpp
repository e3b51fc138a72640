/*
 * Drives the chat client against loopback stub servers: the credits fixture's gateway_ and
 * session_, plus service_, a second stub on another port for the local and OpenAI-compatible
 * providers. Each test builds a provider configuration and calls complete for a whole reply, or
 * completeStreaming and then next for pieces. It then checks what the stub received, the text
 * returned or the VexoAIClientError thrown. clientFailure and drain turn calls into comparable
 * values, and recordingBalances captures each live balance the client reports. Static helpers such
 * as parseHTTPError, extractBillingBalance and HTTPURL's origin test are checked directly on
 * inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CreditsTestSupport.hpp"
#include "VexoKit/Cloud/HTTPURL.hpp"
#include "VexoKit/Cloud/VexoAIClient.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"

namespace vexo {

// Googletest finds PrintTo through the error's namespace, so failed comparisons print the error's
// what() text instead of raw bytes.
void PrintTo(const VexoAIClientError& error, std::ostream* out) {
    *out << error.what();
}

namespace {

using namespace std::chrono_literals;
using test::ScopedEnv;
using test::StubChunk;
using test::StubRequest;
using test::StubResponse;
using Balance = VexoAIClient::LiveBalance;

// This is the one chat path that the gateway stub routes and gatewayConfig posts to; sharing it
// keeps the two in step.
constexpr const char* gatewayChatPath = "/v1/ai/chat/completions";

// Frames one payload as a server-sent event ended by a blank line: sse("x") gives "data: x\n\n".
std::string sse(std::string_view payload) {
    return "data: " + std::string(payload) + "\n\n";
}

/// The error a call ends with, or none.
std::optional<VexoAIClientError> clientFailure(const std::function<void()>& call) {
    // Only VexoAIClientError is caught; transport errors such as HTTPError reach the test
    // unchanged.
    try {
        call();
    } catch (const VexoAIClientError& error) {
        return error;
    }
    return std::nullopt;
}

/// Reads a stream to its end: its pieces, and the client error it ended with.
struct StreamResult {
    std::vector<std::string> pieces;
    std::optional<VexoAIClientError> error;
};

// Pulls pieces until next returns none. If next throws a client error, the pieces read before it
// stay in the result. The stream is taken by value, so the caller hands it over.
StreamResult drain(VexoAIClient::Stream stream) {
    StreamResult result;
    result.error = clientFailure([&] {
        while (auto piece = stream.next()) result.pieces.push_back(*piece);
    });
    return result;
}

/// A chat client over the credits test's manager (stub gateway, temporary token file) that
/// records each live balance it is told. `service_` stands for Ollama and OpenAI-compatible
/// servers: another port, so another origin than the gateway.
class AIClientTest : public test::CreditsTest {
protected:
    // client_ is declared after balances_ and its lock, so it is destroyed first and its callback
    // can't outlive the vector it writes to.
    AIClientTest() : client_(session_, manager_, recordingBalances()) {}

    /// Keeps each balance it is told in `balances_`.
    VexoAIClient::BillingUpdate recordingBalances() {
        return [this](std::optional<double> usd, std::optional<double> credits) {
            // This is the same lock balances() takes, so a copy never sees a push that is half
            // done.
            std::lock_guard guard(balancesLock_);
            balances_.push_back({usd, credits});
        };
    }

    std::vector<Balance> balances() {
        std::lock_guard guard(balancesLock_);
        return balances_;
    }
    // Only the gateway configuration points at gateway_. The other two go to service_, which is on
    // a different port and so is a different origin.
    VexoAIConfig gatewayConfig() const { return {VexoAIProvider::morvaneCredits, gateway_.url(gatewayChatPath), "m"}; }
    VexoAIConfig ollamaConfig() const { return {VexoAIProvider::ollamaLocal, service_.url("/api/chat"), "llama3.2"}; }
    VexoAIConfig openAIConfig() const {
        return {VexoAIProvider::openAI, service_.url("/v1/chat/completions"), "gpt-4o-mini"};
    }
    // Counts requests that reached either stub, so a test can prove that exactly one request, or
    // none, was sent.
    std::size_t stubRequests() const { return gateway_.requestCount() + service_.requestCount(); }

    test::LoopbackStubServer service_;
    std::mutex balancesLock_;
    std::vector<Balance> balances_;
    VexoAIClient client_;
};

// MARK: - Providers and configuration

TEST_F(AIClientTest, ProviderNamesAndDefaults) {
    EXPECT_EQ(rawValue(allCases<VexoAIProvider>()[0]), "ollamaLocal");
    EXPECT_EQ(rawValue(allCases<VexoAIProvider>()[1]), "openAI");
    EXPECT_EQ(rawValue(allCases<VexoAIProvider>()[2]), "morvaneCredits");
    const std::string host = VexoCreditsAccountManager::portalHost();
    // Names depend on the language passed, and the credits name embeds the portal host.
    EXPECT_EQ(displayName(VexoAIProvider::ollamaLocal, VexoLanguage::tr), "Yerel Ollama (%100 Çevrimdışı)");
    EXPECT_EQ(displayName(VexoAIProvider::openAI, VexoLanguage::en), "OpenAI-Compatible (BYO Key)");
    EXPECT_EQ(displayName(VexoAIProvider::morvaneCredits, VexoLanguage::en), "Morvane Credits (" + host + ")");
    EXPECT_EQ(displayName(VexoAIProvider::morvaneCredits, VexoLanguage::tr), "Morvane Kredisi (" + host + ")");

    const auto ollama = VexoAIConfig::make(VexoAIProvider::ollamaLocal);
    EXPECT_EQ(ollama.endpointURL, "http://127.0.0.1:11434/api/chat");
    EXPECT_EQ(ollama.model, "llama3.2");
    EXPECT_EQ(VexoAIConfig::make(VexoAIProvider::openAI).endpointURL, "https://api.openai.com/v1/chat/completions");
    EXPECT_EQ(VexoAIConfig::make(VexoAIProvider::openAI).model, "gpt-4o-mini");
    EXPECT_EQ(VexoAIConfig::make(VexoAIProvider::morvaneCredits).model, "morvane-auto");
    // Only absence takes the default.
    EXPECT_EQ(VexoAIConfig::make(VexoAIProvider::ollamaLocal, "", "").endpointURL, "");
    EXPECT_EQ(VexoAIConfig::make(VexoAIProvider::ollamaLocal, "", "").model, "");

    // The gateway's endpoint follows the gateway setting of the moment.
    EXPECT_EQ(defaultEndpoint(VexoAIProvider::morvaneCredits),
              std::string(VexoCreditsAccountManager::defaultGatewayURL) + "/v1/ai/chat/completions");
    const ScopedEnv gateway("MORVANE_API_URL", " http://127.0.0.1:9/ ");
    EXPECT_EQ(VexoAIConfig::make(VexoAIProvider::morvaneCredits).endpointURL,
              "http://127.0.0.1:9/v1/ai/chat/completions");
}

TEST(AIProviderTest, ConfigurationJSON) {
    const VexoAIConfig config{VexoAIProvider::openAI, "http://127.0.0.1:1/x", "m"};
    const Json encoded = JSONCoder<VexoAIConfig>::encode(config);
    EXPECT_EQ(encoded, Json({{"provider", "openAI"}, {"endpointURL", "http://127.0.0.1:1/x"}, {"model", "m"}}));
    EXPECT_EQ(JSONCoder<VexoAIConfig>::decode(encoded), config);
    // These are rejected in turn: a provider name in the wrong case, a missing endpointURL, a
    // missing model, a missing provider, and an endpointURL that is a number.
    for (const char* broken : {R"({"provider":"OpenAI","endpointURL":"","model":""})",
                               R"({"provider":"openAI","model":""})", R"({"provider":"openAI","endpointURL":""})",
                               R"({"endpointURL":"","model":""})", R"({"provider":"openAI","endpointURL":1,"model":""})"}) {
        EXPECT_THROW(JSONCoder<VexoAIConfig>::decode(Json::parse(broken)), JSONDecodingError) << broken;
    }
}

// MARK: - Requests

TEST_F(AIClientTest, HeadersAndBodiesPerProvider) {
    manager_->saveToken("saved-token");
    const auto wholeReply = StubResponse::json(200, R"({"choices":[{"message":{"content":"ok"}}]})");
    const auto streamReply = StubResponse::streamed(200, "text/event-stream", {{0ms, "data: [DONE]\n"}});
    const auto ndjsonReply = StubResponse::streamed(200, "application/x-ndjson", {{0ms, R"({"done":true})"}});
    std::optional<bool> streaming;
    // The handler reads streaming by reference when a request arrives. So one route per path
    // serves both modes as the loop flips it, and streaming must be set before each call.
    const auto reply = [&](StubResponse whole, StubResponse streamed) {
        return [&streaming, whole, streamed](const StubRequest&) { return *streaming ? streamed : whole; };
    };
    gateway_.route("POST", gatewayChatPath, reply(wholeReply, streamReply));
    service_.route("POST", "/v1/chat/completions", reply(wholeReply, streamReply));
    service_.route("POST", "/api/chat", reply(StubResponse::json(200, R"({"message":{"content":"ok"}})"), ndjsonReply));

    struct Case {
        VexoAIConfig config;
        std::optional<std::string> key;
        bool stream;
        std::optional<std::string> accept, authorization, streamKey;
        bool appHeader;
    };
    // The key is trimmed, so "  sk-1 \n" becomes "sk-1", and it is never sent to the local
    // provider. On the gateway a blank or absent key falls back to the saved token, while a given
    // key wins. Only the local provider's body always has "stream"; the others add it only when
    // streaming. Every stream except the local one asks for text/event-stream.
    const std::vector<Case> cases{
        {ollamaConfig(), "ignored", false, {}, {}, "false", false},
        {ollamaConfig(), "ignored", true, {}, {}, "true", false},
        {openAIConfig(), "  sk-1 \n", false, {}, "Bearer sk-1", {}, false},
        {openAIConfig(), "sk-1", true, "text/event-stream", "Bearer sk-1", "true", false},
        {gatewayConfig(), " \t", false, {}, "Bearer saved-token", {}, true},
        {gatewayConfig(), std::nullopt, true, "text/event-stream", "Bearer saved-token", "true", true},
        {gatewayConfig(), " own-key ", false, {}, "Bearer own-key", {}, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        streaming = c.stream;
        const std::size_t before = stubRequests();
        if (c.stream) {
            // The streamed call passes an empty system prompt; the body check below shows a system
            // message is still sent, with empty content.
            EXPECT_FALSE(drain(client_.completeStreaming("", "hello", c.config, c.key)).error);
        } else {
            EXPECT_EQ(client_.complete("be brief", "hello", c.config, c.key), "ok");
        }
        ASSERT_EQ(stubRequests(), before + 1);
        const bool onGateway = c.config.provider == VexoAIProvider::morvaneCredits;
        const StubRequest sent = onGateway ? gateway_.requests().back() : service_.requests().back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        EXPECT_EQ(sent.header("Accept"), c.accept.value_or("*/*"));  // else the transport's own
        EXPECT_EQ(sent.header("Authorization"), c.authorization);
        if (c.appHeader) {
            // The app header goes only to the gateway, never to the other providers.
            EXPECT_EQ(sent.header("X-Morvel-App"), VexoCreditsAccountManager::currentAppHeader());
        } else {
            EXPECT_FALSE(sent.header("X-Morvel-App"));
        }
        const Json body = Json::parse(sent.body);
        EXPECT_EQ(body.at("model"), c.config.model);
        EXPECT_EQ(body.at("messages"),
                  Json::parse(std::string(R"([{"role":"system","content":")") + (c.stream ? "" : "be brief") +
                              R"("},{"role":"user","content":"hello"}])"));
        if (c.streamKey) {
            EXPECT_EQ(body.at("stream").dump(), *c.streamKey);
        } else {
            EXPECT_FALSE(body.contains("stream"));
        }
        // Streams get a 180-second time-out and whole replies a 90-second one, as session_ records
        // them.
        EXPECT_EQ(session_->requests().back().timeout, c.stream ? 180'000ms : 90'000ms);
    }
}

/// Answers every request with a short chat reply and keeps what it was handed; nothing leaves
/// the process.
class CannedChatSession final : public HTTPSession {
public:
    // Lets the key rule be checked against hosts that no stub serves. Every request is kept and
    // answered with a fixed chat reply, and streams end at once with an empty body.
    HTTPResponse send(const HTTPRequest& request, const HTTPCancellation*) override {
        requests.push_back(request);
        return {200, {{"Content-Type", "application/json"}}, R"({"choices":[{"message":{"content":"ok"}}]})"};
    }
    HTTPResponse stream(const HTTPRequest& request, const StreamHandler&, const HTTPCancellation*) override {
        requests.push_back(request);
        return {200, {}, {}};
    }
    std::vector<HTTPRequest> requests;
};

TEST_F(AIClientTest, TheKeyGoesOnlyOverHTTPSOrToThisMachine) {
    const auto canned = std::make_shared<CannedChatSession>();
    // No billing callback is given; these openAI requests report no balance.
    const VexoAIClient client(canned, manager_, {});
    struct Case {
        std::string endpoint;
        bool carriesKey;
    };
    // The key goes to HTTPS hosts and to loopback names over plain HTTP. A LAN address or a .lan
    // name over HTTP still gets the request, but without an Authorization header.
    const std::vector<Case> cases{
        {"https://api.example/v1/chat/completions", true},
        {"http://127.0.0.1:1234/v1/chat/completions", true},
        {"http://localhost:1234/v1/chat/completions", true},
        {"http://[::1]:1234/v1/chat/completions", true},
        {"http://192.168.1.20:1234/v1/chat/completions", false},
        {"http://models.lan:11434/v1/chat/completions", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        EXPECT_EQ(client.complete("", "hello", {VexoAIProvider::openAI, c.endpoint, "m"}, "sk-1"), "ok");
        const HTTPRequest& sent = canned->requests.back();
        const bool carries = std::any_of(sent.headers.begin(), sent.headers.end(),
                                         [](const auto& header) { return header.first == "Authorization"; });
        EXPECT_EQ(carries, c.carriesKey);
    }
}

TEST_F(AIClientTest, RefusedRequestsSendNothing) {
    const auto missingKey = VexoAIClientError::of(VexoAIClientError::Kind::missingAPIKey);
    const auto invalidEndpoint = VexoAIClientError::of(VexoAIClientError::Kind::invalidEndpoint);
    const std::string port = std::to_string(gateway_.port());
    struct Case {
        VexoAIConfig config;
        std::optional<std::string> key;
        VexoAIClientError expected;
    };
    const auto credits = [](std::string url) { return VexoAIConfig{VexoAIProvider::morvaneCredits, url, "m"}; };
    // Before any token is saved, a missing or blank key gives missingAPIKey, on the gateway too.
    // An empty, unparsable or relative endpoint gives invalidEndpoint even when a key is given.
    const std::vector<Case> withoutToken{
        {openAIConfig(), std::nullopt, missingKey},
        {openAIConfig(), "", missingKey},
        {openAIConfig(), " \n\t", missingKey},
        {gatewayConfig(), " ", missingKey},
        {{VexoAIProvider::ollamaLocal, "", "m"}, std::nullopt, invalidEndpoint},
        {{VexoAIProvider::ollamaLocal, "not a url", "m"}, std::nullopt, invalidEndpoint},
        {{VexoAIProvider::openAI, "/v1/chat/completions", "m"}, "sk", invalidEndpoint},
    };
    // With a saved token: it belongs to the gateway, so another port, host or scheme gets none.
    const std::vector<Case> foreignEndpoints{
        {credits(service_.url(gatewayChatPath)), std::nullopt, missingKey},
        {credits("http://localhost:" + port + gatewayChatPath), std::nullopt, missingKey},
        {credits("https://127.0.0.1:" + port + gatewayChatPath), std::nullopt, missingKey},
        {credits("http://127.0.0.2:" + port + gatewayChatPath), " ", missingKey},
    };
    // Both call styles must refuse alike. completeStreaming itself returns a stream, and the
    // refusal surfaces from its first next, which drain catches.
    const auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.config.endpointURL);
            EXPECT_EQ(clientFailure([&] { client_.complete("s", "u", c.config, c.key); }), c.expected);
            EXPECT_EQ(drain(client_.completeStreaming("s", "u", c.config, c.key)).error, c.expected);
        }
    };
    check(withoutToken);
    manager_->saveToken("saved-token");
    check(foreignEndpoints);
    // Neither the stubs nor the session saw anything, so refusals happen before any request goes
    // out.
    EXPECT_EQ(stubRequests(), 0u);
    EXPECT_TRUE(session_->requests().empty());

    // An explicit key may go anywhere; the same origin with another path gets the saved token.
    service_.route("POST", gatewayChatPath, StubResponse::json(200, R"({"response":"ok"})"));
    // With the credits provider, an explicit key is still sent to the other origin.
    EXPECT_EQ(client_.complete("s", "u", credits(service_.url(gatewayChatPath)), "own"), "ok");
    EXPECT_EQ(service_.requests().back().header("Authorization"), "Bearer own");
    gateway_.route("POST", "/other", StubResponse::json(200, R"({"response":"ok"})"));
    // The origin check ignores the path, so the gateway's /other route still gets the saved token.
    EXPECT_EQ(client_.complete("s", "u", credits(gateway_.url("/other")), std::nullopt), "ok");
    EXPECT_EQ(gateway_.requests().back().header("Authorization"), "Bearer saved-token");
}

// Scheme and host compare without case, and a missing port counts as 443 for https and 80 for
// http; path and query don't matter. A longer host is another origin. So is a URL with a userinfo
// part before @, since the host is the part after it.
TEST(HTTPURLTest, SameOriginComparesSchemeHostAndEffectivePort) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const std::vector<Case> cases{
        {"https://api.example", "HTTPS://API.example:443/v1/ai/chat/completions?x=1", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/other", true},
        {"http://[::1]", "http://[::1]:80/", true},
        {"https://api.example", "http://api.example", false},
        {"https://api.example", "https://api.example:8443", false},
        {"https://api.example", "https://api.example.evil", false},
        {"https://api.example", "https://api.example@evil.example", false},
    };
    for (const Case& c : cases) {
        const auto a = HTTPURL::parse(c.a);
        const auto b = HTTPURL::parse(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(a->isSameOrigin(*b), c.same) << c.a << " " << c.b;
    }
}

// MARK: - Errors

TEST(AIClientErrorTest, HTTPErrorMapping) {
    // Bodies are trimmed and cut to 300 characters, so a thousand x's leave 300. The 400 accented
    // pairs are 800 code points in 1200 bytes. The cut keeps 300 pairs, the first 900 bytes, so it
    // counts characters, not code points or bytes.
    const std::string thousand(1000, 'x');
    std::string accented;  // "e" + combining acute: two code points, one character
    for (int i = 0; i < 400; ++i) accented += "e\xCC\x81";
    struct Case {
        int status;
        std::string body;
        VexoAIClientError expected;
    };
    // On 402, app_budget_exceeded in any letter case means a budget error, with app and message
    // where given. It counts whether it appears in a code field, an error string or plain text.
    // Other 402 replies are insufficientCredits. For other statuses the message is error.message,
    // or error.type when there is none. A top-level code stands in for an empty top-level message,
    // and a top-level message is kept untrimmed. Otherwise the whole body is used, and ill-formed
    // UTF-8 gives an empty message.
    const std::vector<Case> cases{
        {402, R"({"error":{"code":"APP_BUDGET_EXCEEDED","message":"daily cap","app":"Kesra"}})",
         VexoAIClientError::appBudgetExceeded("Kesra", "daily cap")},
        {402, "Refused: App_Budget_Exceeded for today", VexoAIClientError::appBudgetExceeded(std::nullopt, std::nullopt)},
        {402, R"({"error":"app_budget_exceeded","app":"Top","message":"m"})",
         VexoAIClientError::appBudgetExceeded("Top", "m")},
        {402, R"({"error":{"type":"billing"},"message":"top up"})", VexoAIClientError::insufficientCredits("top up")},
        {402, "", VexoAIClientError::insufficientCredits(std::nullopt)},
        {500, thousand, VexoAIClientError::httpError(500, std::string(300, 'x'))},
        {500, "  \n" + thousand + " ", VexoAIClientError::httpError(500, std::string(300, 'x'))},
        {404, "", VexoAIClientError::httpError(404, "")},
        {400, R"({"error":{"message":"bad model","code":"c"}})", VexoAIClientError::httpError(400, "bad model")},
        {400, R"({"error":{"type":"invalid_request"}})", VexoAIClientError::httpError(400, "invalid_request")},
        {400, R"({"code":"top-level","message":""})", VexoAIClientError::httpError(400, "top-level")},
        {400, R"({"message":" spaced "})", VexoAIClientError::httpError(400, " spaced ")},
        {400, R"({"other":1})", VexoAIClientError::httpError(400, R"({"other":1})")},
        {503, "\xff\xfe", VexoAIClientError::httpError(503, "")},
        {500, accented, VexoAIClientError::httpError(500, accented.substr(0, 900))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        EXPECT_EQ(VexoAIClient::parseHTTPError(c.status, c.body), c.expected);
    }
    // The description keeps the "HTTP 404: " prefix even with an empty message, in Turkish too.
    EXPECT_EQ(VexoAIClient::parseHTTPError(404, "").localizedDescription(VexoLanguage::tr), "HTTP 404: ");
}

TEST(AIClientErrorTest, Texts) {
    const std::string host = VexoCreditsAccountManager::portalHost();
    using E = VexoAIClientError;
    // App name and message are trimmed, and the message is appended in parentheses. Blank ones, as
    // in the next case, fall back to the generic wording with no parentheses.
    EXPECT_EQ(E::appBudgetExceeded(" Kesra ", " cap of 5 ").localizedDescription(VexoLanguage::en),
              "Kesra reached its Morvane credit spending limit. Increase or remove the limit from the Credits menu or " +
                  host + "/en/usage, or switch to your own API key / local Ollama. (cap of 5)");
    EXPECT_EQ(E::appBudgetExceeded("  ", " ").localizedDescription(VexoLanguage::tr),
              "Bu uygulama için belirlediğiniz Morvane kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi menüsünden "
              "veya " +
                  host +
                  "/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
                  "geçebilirsiniz.");
    EXPECT_EQ(E::appBudgetExceeded("Kesra", std::nullopt).localizedDescription(VexoLanguage::tr).rfind("Kesra için ", 0), 0u);
    EXPECT_EQ(E::appBudgetExceeded(std::nullopt, std::nullopt).localizedDescription(VexoLanguage::en).rfind("This app reached ", 0),
              0u);
    EXPECT_EQ(E::insufficientCredits("low").localizedDescription(VexoLanguage::en),
              "Insufficient Morvane Credits. Top up at " + host +
                  "/en/credits or switch to your own API key / local Ollama. (low)");
    EXPECT_EQ(E::insufficientCredits(std::nullopt).localizedDescription(VexoLanguage::tr),
              "Morvane Krediniz yetersiz. " + host +
                  "/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel Ollama'ya geçebilirsiniz.");
    EXPECT_EQ(E::httpError(429, "slow down").localizedDescription(VexoLanguage::tr), "HTTP 429: slow down");
    EXPECT_EQ(E::of(VexoAIClientError::Kind::invalidEndpoint).localizedDescription(VexoLanguage::tr),
              "Geçersiz AI uç noktası adresi.");
    EXPECT_EQ(E::of(VexoAIClientError::Kind::missingAPIKey).localizedDescription(VexoLanguage::en),
              "API key or Morvane credit token is required for this provider.");
    EXPECT_EQ(E::of(VexoAIClientError::Kind::emptyResponse).localizedDescription(VexoLanguage::tr),
              "Sağlayıcı boş yanıt döndürdü.");
    // what() gives the English text.
    EXPECT_STREQ(E::of(VexoAIClientError::Kind::emptyResponse).what(), "Provider returned an empty response.");
}

TEST_F(AIClientTest, FailedRepliesThroughTheStub) {
    manager_->saveToken("t");
    // The budget error arrives with a balance header, yet a failed reply reports no balance.
    gateway_.route("POST", gatewayChatPath,
                   StubResponse::json(402, R"({"error":{"code":"app_budget_exceeded","app":"Kesra"}})")
                       .withHeader("X-Morvel-Available-Usd", "1.5"));
    service_.route("POST", "/v1/chat/completions", StubResponse::text(404, "  no such route " + std::string(400, 'r')));
    // A streamed error body is read up to 8192 bytes: the mention beyond them is not seen.
    service_.route("POST", "/late", StubResponse::text(402, std::string(9000, '.') + "app_budget_exceeded"));
    service_.route("POST", "/closed", StubResponse::closeWithoutReply());

    const auto budget = VexoAIClientError::appBudgetExceeded("Kesra", std::nullopt);
    EXPECT_EQ(clientFailure([&] { client_.complete("s", "u", gatewayConfig(), std::nullopt); }), budget);
    EXPECT_EQ(drain(client_.completeStreaming("s", "u", gatewayConfig(), std::nullopt)).error, budget);
    EXPECT_TRUE(balances().empty());  // a failed reply reports no balance

    const auto notFound = clientFailure([&] { client_.complete("s", "u", openAIConfig(), "k"); });
    ASSERT_TRUE(notFound);
    // The body trims to "no such route " followed by the r's. Those 14 characters leave room for
    // 286 r's under the 300-character cap.
    EXPECT_EQ(notFound->errorDescription(), "HTTP 404: no such route " + std::string(300 - 14, 'r'));
    EXPECT_EQ(drain(client_.completeStreaming("s", "u", openAIConfig(), "k")).error, notFound);

    const VexoAIConfig late{VexoAIProvider::openAI, service_.url("/late"), "m"};
    // A whole reply reads its full body, so the mention after 9000 dots is found. The stream's
    // 8192-byte read misses it and gives insufficientCredits.
    EXPECT_EQ(clientFailure([&] { client_.complete("s", "u", late, "k"); })->kind(),
              VexoAIClientError::Kind::appBudgetExceeded);
    EXPECT_EQ(drain(client_.completeStreaming("s", "u", late, "k")).error,
              VexoAIClientError::insufficientCredits(std::nullopt));

    // Transport failures pass through unchanged.
    const VexoAIConfig closed{VexoAIProvider::ollamaLocal, service_.url("/closed"), "m"};
    EXPECT_THROW(client_.complete("s", "u", closed, std::nullopt), HTTPError);
    auto stream = client_.completeStreaming("s", "u", closed, std::nullopt);
    // The stream throws the transport's HTTPError itself from next, not a client error.
    EXPECT_THROW(stream.next(), HTTPError);
    EXPECT_FALSE(stream.next());  // the error is reported once
}

// MARK: - Whole replies

TEST_F(AIClientTest, WholeReplyText) {
    struct Case {
        std::string body;
        std::optional<std::string> text;  // none: emptyResponse
    };
    // Text is trimmed. Content parts give their "text" fields joined by newlines and then trimmed,
    // so "a" and "b " become "a\nb". An empty string is a valid empty reply. When choices yields
    // nothing, including when any element isn't an object, the top-level message content is tried
    // and then "response". Null content, a non-object body or a non-JSON body gives emptyResponse.
    const std::vector<Case> cases{
        {R"({"choices":[{"message":{"content":" \n hi there \n"}}]})", "hi there"},
        {R"({"choices":[{"message":{"content":[{"text":"a"},{"type":"image"},{"text":"b "}]}}]})", "a\nb"},
        {R"({"choices":[{"message":{"content":""}}]})", ""},
        {R"({"choices":[{"message":{"content":[{"type":"image"}]}}],"message":{"content":"chat"}})", "chat"},
        {R"({"choices":[],"response":" generated "})", "generated"},
        {R"({"choices":[{"message":{"content":"x"}}, 1],"response":"not an array of objects"})",
         "not an array of objects"},
        {R"({"message":{"content":"ollama chat"},"done":true})", "ollama chat"},
        {R"({"message":{"content":null}})", std::nullopt},
        {R"(["not an object"])", std::nullopt},
        {"plain text", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        service_.route("POST", "/api/chat", StubResponse::json(200, c.body));
        std::optional<std::string> text;
        const auto failure = clientFailure([&] { text = client_.complete("s", "u", ollamaConfig(), std::nullopt); });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(failure,
                  c.text ? std::nullopt : std::optional(VexoAIClientError::of(VexoAIClientError::Kind::emptyResponse)));
    }
}

// MARK: - Streams

TEST_F(AIClientTest, ServerSentEvents) {
    // Builds one OpenAI-style delta event; dump escapes the content as a JSON string.
    const auto chunk = [](std::string_view content) {
        return R"({"choices":[{"delta":{"content":)" + Json(content).dump() + "}}]}";
    };
    // Comment, event, id and retry lines are ignored. "data:" without a space, CRLF endings and a
    // bare JSON line are all accepted. Unparsable data, an array, a non-JSON line and an empty
    // delta give no piece, and array parts join with no separator ("ab"). A delta whose content
    // yields no text is skipped without looking at message, while a delta with no content falls
    // back to message ("msg"). "data:[DONE]" ends the stream before the last chunk.
    const std::vector<StubChunk> body{
        {0ms, ": keep-alive comment\n\nevent: message\nid: 7\nretry: 1000\n"},
        {0ms, sse(chunk("Hel"))},
        {20ms, "data:" + chunk("lo") + "\r\n\r\n"},
        {0ms, sse(chunk(" "))},  // a blank piece is content
        {0ms, chunk("bare") + "\n"},
        {0ms, "data: {not json\n" + sse(R"([1,2])") + "something else\n" + sse(chunk(""))},
        {0ms, sse(R"({"choices":[{"delta":{"content":[{"text":"a"},{"type":"x"},{"text":"b"}]}}]})")},
        {0ms, sse(R"({"choices":[{"delta":{"content":[{"type":"x"}]},"message":{"content":"skipped"}}]})")},
        {0ms, sse(R"({"choices":[{"delta":{"role":"assistant"},"message":{"content":"msg"}}]})")},
        {0ms, sse(R"({"choices":[{"text":"legacy"}]})")},
        {0ms, "data:[DONE]\n" + sse(chunk("after the end"))},
    };
    service_.route("POST", "/v1/chat/completions", StubResponse::streamed(200, "text/event-stream", body));
    const auto result = drain(client_.completeStreaming("s", "u", openAIConfig(), "k"));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, (std::vector<std::string>{"Hel", "lo", " ", "bare", "ab", "msg", "legacy"}));

    // "data: [DONE]" with a blank ends the stream too; the body's end without it as well.
    service_.route("POST", "/v1/chat/completions",
                   StubResponse::streamed(200, "text/event-stream",
                                          {{0ms, sse(chunk("one")) + "data: [DONE]\n" + sse(chunk("two"))}}));
    // Only "one" comes out, because the text after [DONE] is never read.
    EXPECT_EQ(drain(client_.completeStreaming("s", "u", openAIConfig(), "k")).pieces,
              std::vector<std::string>{"one"});
    service_.route("POST", "/v1/chat/completions",
                   StubResponse::streamed(200, "text/event-stream", {{0ms, "data: " + chunk("last")}}));
    // The last event lacks its blank line, yet the end of the body still delivers it.
    EXPECT_EQ(drain(client_.completeStreaming("s", "u", openAIConfig(), "k")).pieces,
              std::vector<std::string>{"last"});
}

TEST_F(AIClientTest, OllamaLinesEndAtDone) {
    // Unparsable lines are skipped, and "response" is used when there is no message. A message
    // with empty content still wins over "response" and gives no piece. The content of the done
    // line is delivered before the stream ends.
    const std::vector<StubChunk> body{
        {0ms, R"({"message":{"role":"assistant","content":"Mer"},"done":false})"
              "\n"},
        {10ms, "not json\n\n" R"({"response":"ha"})" "\n" R"({"message":{"content":""},"response":"ignored"})" "\n"},
        {0ms, R"({"message":{"content":"ba"},"done":true})" "\n"},
        {600'000ms, R"({"message":{"content":"never read"}})" "\n"},
    };
    service_.route("POST", "/api/chat", StubResponse::streamed(200, "application/x-ndjson", body));
    // "done" ends it without waiting for the body, which goes on for ten minutes: a client that
    // waited would end with its time-out (9 s here) instead.
    const auto result = drain(client_.completeStreaming("s", "u", ollamaConfig(), std::nullopt));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, (std::vector<std::string>{"Mer", "ha", "ba"}));
}

// MARK: - Live balance

TEST(AIClientBalanceTest, ExtractedFromBodyAndHeaders) {
    // These lowercase header names are still found, and " 3.25 " is trimmed.
    HTTPResponse head;
    head.headers = {{"x-morvel-available-usd", " 3.25 "}, {"X-Morvel-Credits-Available", "900"}};
    struct Case {
        const char* body;
        bool withHead;
        Balance expected;
    };
    // Each figure comes from the body when usable, else from the head. USD comes from
    // available_usd, as a string or a number, or from available_micros divided by a million
    // (2500000 gives 2.5). Credits come from credits_available, as a number or a string. NaN,
    // infinity, an overflowing 1e400, a trailing "abc" and a boolean are unusable, while -1 is
    // kept. A billing field that isn't an object is ignored, and a top-level available_usd is not
    // read.
    const std::vector<Case> cases{
        {R"({"morvane_billing":{"available_usd":"12.5","credits_available":12500}})", true, {12.5, 12500}},
        {R"({"morvane_billing":{"available_micros":2500000}})", true, {2.5, 900}},
        {R"({"morvane_billing":{"available_usd":"nan","available_micros":"1e400"}})", true, {3.25, 900}},
        {R"({"morvane_billing":{"available_usd":"inf","credits_available":"12abc"}})", false, {}},
        {R"({"morvane_billing":"not an object","available_usd":1})", true, {3.25, 900}},
        {R"({"morvane_billing":{"credits_available":true,"available_usd":-1}})", false, {-1, std::nullopt}},
        {nullptr, true, {3.25, 900}},
        {nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body ? c.body : "no body");
        const Json object = c.body ? Json::parse(c.body) : Json();
        EXPECT_EQ(VexoAIClient::extractBillingBalance(c.withHead ? &head : nullptr, c.body ? &object : nullptr),
                  c.expected);
    }
}

TEST_F(AIClientTest, OneBalanceNotificationPerGatewayReply) {
    manager_->saveToken("t");
    // Streamed: the head's figure holds until a chunk replaces it; one notification at the end.
    gateway_.route("POST", gatewayChatPath,
                   StubResponse::streamed(
                       200, "text/event-stream",
                       {{0ms, sse(R"({"choices":[{"delta":{"content":"a"}}],"morvane_billing":{"credits_available":"1200"}})")},
                        {10ms, sse(R"({"choices":[{"delta":{"content":"b"}}]})")},
                        {10ms, sse(R"({"choices":[],"morvane_billing":{"credits_available":1100}})") + "data: [DONE]\n"}})
                       .withHeader("X-Morvel-Available-Usd", "7.5"));
    auto stream = client_.completeStreaming("s", "u", gatewayConfig(), std::nullopt);
    EXPECT_EQ(stream.next(), "a");
    EXPECT_TRUE(balances().empty());
    EXPECT_EQ(stream.next(), "b");
    EXPECT_FALSE(stream.next());
    // The 7.5 from the head stands because no chunk gives a USD figure. Credits go from 1200 to
    // 1100, and the last one is kept.
    EXPECT_EQ(balances(), (std::vector<Balance>{{7.5, 1100}}));

    // Whole: the body wins over the header for each figure.
    gateway_.route("POST", gatewayChatPath,
                   StubResponse::json(200, R"({"response":"ok","morvane_billing":{"available_micros":2500000}})")
                       .withHeader("X-Morvel-Credits-Available", "2500")
                       .withHeader("X-Morvel-Available-Usd", "9"));
    EXPECT_EQ(client_.complete("s", "u", gatewayConfig(), std::nullopt), "ok");
    // USD comes from the body's micros, so 2.5 beats the header's 9; credits come from the header,
    // since the body has none.
    EXPECT_EQ(balances().back(), (Balance{2.5, 2500}));
    // A balance is passed on even when the reply has no text; none when nothing was reported.
    gateway_.route("POST", gatewayChatPath, StubResponse::json(200, "{}").withHeader("X-Morvel-Available-Usd", "4"));
    EXPECT_EQ(clientFailure([&] { client_.complete("s", "u", gatewayConfig(), std::nullopt); })->kind(),
              VexoAIClientError::Kind::emptyResponse);
    EXPECT_EQ(balances().back(), (Balance{4, std::nullopt}));
    gateway_.route("POST", gatewayChatPath, StubResponse::json(200, R"({"response":"ok"})"));
    client_.complete("s", "u", gatewayConfig(), std::nullopt);
    // Three notifications so far: the stream, the whole reply and the empty reply. The reply with
    // no figures added none.
    EXPECT_EQ(balances().size(), 3u);

    // Other providers' replies never report a balance.
    service_.route("POST", "/v1/chat/completions",
                   StubResponse::json(200, R"({"response":"ok","morvane_billing":{"available_usd":1}})")
                       .withHeader("X-Morvel-Available-Usd", "1"));
    client_.complete("s", "u", openAIConfig(), "k");
    // The openAI reply carries both a body figure and a header, yet the count stays at three.
    EXPECT_EQ(balances().size(), 3u);
}

TEST_F(AIClientTest, BalancesReachTheAccountStoreOnTheMainThread) {
    manager_->saveToken("t");
    auto queue = std::make_shared<ManualMainQueue>();
    // The client from applyingToStore queues one task per balance on the manual queue, as each
    // drain count of 1 shows.
    auto store = std::make_shared<VexoCreditsAccountStore>(manager_, queue);
    const VexoAIClient client(session_, manager_, VexoAIClient::applyingToStore(store, queue));
    gateway_.route("POST", gatewayChatPath,
                   StubResponse::json(200, R"({"response":"ok","morvane_billing":{"available_usd":2.5}})"));
    EXPECT_EQ(client.complete("s", "u", gatewayConfig(), std::nullopt), "ok");
    EXPECT_FALSE(store->profile());  // not before the main thread runs
    EXPECT_EQ(queue->drain(), 1u);
    ASSERT_TRUE(store->profile());
    // 2.5 USD is stored as 2,500,000 micros.
    EXPECT_EQ(store->profile()->availableMicros, 2'500'000);

    // A store that is gone is skipped.
    EXPECT_EQ(client.complete("s", "u", gatewayConfig(), std::nullopt), "ok");
    store.reset();
    // The task queued for the second reply still runs once, after the store has been released.
    EXPECT_EQ(queue->drain(), 1u);
}

// MARK: - Cancellation

TEST_F(AIClientTest, TheConsumerCancelsMidStream) {
    manager_->saveToken("t");
    // The second piece would come after ten minutes, and each request's time-out is a minute: a
    // request that was not stopped would hold its stream that long.
    const VexoAIClient client(std::make_shared<test::RecordingHTTPSession>(1min), manager_, recordingBalances());
    const auto slowStream = StubResponse::streamed(200, "text/event-stream",
                                                   {{0ms, sse(R"({"choices":[{"delta":{"content":"first"}}]})")},
                                                    {600'000ms, sse(R"({"choices":[{"delta":{"content":"late"}}]})")}})
                                .withHeader("X-Morvel-Available-Usd", "5");
    gateway_.route("POST", gatewayChatPath, slowStream);

    auto stream = client.completeStreaming("s", "u", gatewayConfig(), std::nullopt);
    EXPECT_EQ(stream.next(), "first");
    const auto start = std::chrono::steady_clock::now();
    stream.cancel();
    // After cancel, next returns none without throwing, and it goes on returning none.
    EXPECT_NO_THROW(EXPECT_FALSE(stream.next()));
    EXPECT_FALSE(stream.next());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);

    // Dropping a stream stops its request too (its end waits for the request); neither notified a
    // balance.
    {
        auto dropped = client.completeStreaming("s", "u", gatewayConfig(), std::nullopt);
        EXPECT_EQ(dropped.next(), "first");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    // The head carries 5 USD, yet neither the cancelled nor the dropped stream reports a balance.
    EXPECT_TRUE(balances().empty());

    // A whole request stops with its cancellation.
    gateway_.route("POST", gatewayChatPath, StubResponse::hang());
    HTTPCancellation cancellation;
    // The jthread joins when it goes out of scope, which is after the cancel.
    std::jthread canceller([&] {
        // Three gateway requests means the two streams above and this one, so the hanging request
        // is in flight before it is cancelled.
        gateway_.waitForRequests(3, 30s);
        cancellation.cancel();
    });
    try {
        client.complete("s", "u", gatewayConfig(), std::nullopt, &cancellation);
        ADD_FAILURE() << "no error";
    } catch (const HTTPError& error) {
        // A cancelled whole request throws the transport's HTTPError of kind cancelled, not a
        // client error.
        EXPECT_EQ(error.kind(), HTTPError::Kind::cancelled);
    }
}

}  // namespace
}  // namespace vexo
