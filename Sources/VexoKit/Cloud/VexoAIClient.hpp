#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "VexoKit/Cloud/HTTPCancellation.hpp"
#include "VexoKit/Cloud/HTTPRequest.hpp"
#include "VexoKit/Cloud/HTTPResponse.hpp"
#include "VexoKit/Cloud/HTTPSession.hpp"
#include "VexoKit/Cloud/VexoAIClientError.hpp"
#include "VexoKit/Cloud/VexoAIConfig.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

class MainQueue;
class VexoCreditsAccountManager;
class VexoCreditsAccountStore;

/// One chat completion to a local Ollama server, an OpenAI-compatible endpoint or the credits
/// gateway: the reply whole, or as a stream of text pieces.
///
/// A client keeps no state between calls and may serve several requests at once from any
/// thread. Failures: VexoAIClientError and HTTPError (no reply: transport, time-out,
/// cancellation). Prompts that are not UTF-8 text are sent with U+FFFD in place of the
/// ill-formed bytes.
///
/// The saved credits token goes only to the account manager's own gateway (same scheme, host and
/// port); any other endpoint needs an explicit key.
class VexoAIClient {
public:
    /// The balance a credits-gateway reply reported.
    struct LiveBalance {
        std::optional<double> availableUSD;
        std::optional<double> creditsAvailable;

        bool operator==(const LiveBalance&) const = default;
    };
    /// Receives the balance once per successful gateway reply that reported one, on the thread of
    /// the request; it must be callable from any thread.
    using BillingUpdate = std::function<void(std::optional<double> availableUSD, std::optional<double> creditsAvailable)>;

    /// The text pieces of a streamed reply, in the order they arrived. The request runs on its own
    /// thread from the moment the stream is created, and its pieces wait in an unbounded buffer.
    /// Destroying the stream, or cancel(), stops the request.
    class Stream {
    public:
        Stream(Stream&& other) noexcept = default;
        Stream& operator=(Stream&& other) noexcept;
        ~Stream();

        /// Blocks until the next piece arrives. No value when the reply ended normally (or the
        /// stream was cancelled); throws the error that ended it, once.
        std::optional<std::string> next();
        /// The consumer stops: the request is cancelled, pieces not yet read are dropped, the stream
        /// ends without an error and without a balance notification.
        void cancel();

    private:
        friend class VexoAIClient;
        struct State {
            std::mutex lock;
            std::condition_variable changed;
            std::deque<std::string> pieces;
            bool ended = false;
            bool cancelled = false;
            std::exception_ptr error;
            HTTPCancellation requests;

            bool isCancelled();
            void yield(std::string piece);
            void finish(std::exception_ptr failure);
        };

        explicit Stream(std::function<void(State&)> work);
        static void stop(State& state);

        std::shared_ptr<State> state_;
        std::jthread worker_;
    };

    /// Time-outs (nothing received for that long).
    static constexpr std::chrono::milliseconds wholeTimeout{90'000};
    static constexpr std::chrono::milliseconds streamingTimeout{180'000};
    /// What is read of the body of a failed streaming request.
    static constexpr std::size_t errorBodyLimit = 8192;
    /// Characters (user-perceived) of a server's message kept in an httpError.
    static constexpr std::size_t errorMessageLimit = 300;

    /// `accountManager` gives the saved credits token, the gateway it belongs to and the
    /// application header. Without `onBillingUpdate` live balances are not passed on.
    VexoAIClient(std::shared_ptr<HTTPSession> session, std::shared_ptr<VexoCreditsAccountManager> accountManager,
                 BillingUpdate onBillingUpdate);

    /// A balance sink that applies each balance to `store` on the main thread (a store that is
    /// gone by then is skipped): the application's way to keep its credits store current.
    static BillingUpdate applyingToStore(std::weak_ptr<VexoCreditsAccountStore> store,
                                         std::shared_ptr<MainQueue> mainQueue);

    /// The whole reply's text. Blocks; `cancellation` stops the request (HTTPError cancelled).
    std::string complete(const std::string& systemPrompt, const std::string& userPrompt, const VexoAIConfig& config,
                         const std::optional<std::string>& apiKey,
                         const HTTPCancellation* cancellation = nullptr) const;

    /// Starts the request and returns at once; failures to build it (invalidEndpoint,
    /// missingAPIKey) end the stream with that error.
    Stream completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                             const VexoAIConfig& config, const std::optional<std::string>& apiKey) const;

    /// The error for a reply with a status outside 200…299 and its body.
    static VexoAIClientError parseHTTPError(int statusCode, std::string_view data);
    /// The live balance in a reply: the body's "morvane_billing" first, then the headers
    /// "X-Morvel-Available-Usd" and "X-Morvel-Credits-Available" for what the body lacks.
    static LiveBalance extractBillingBalance(const HTTPResponse* http, const Json* jsonObject);

private:
    HTTPRequest buildRequest(const std::string& systemPrompt, const std::string& userPrompt, const VexoAIConfig& config,
                             const std::optional<std::string>& apiKey, bool stream) const;
    void runStream(Stream::State& state, const std::string& systemPrompt, const std::string& userPrompt,
                   const VexoAIConfig& config, const std::optional<std::string>& apiKey) const;
    void notifyBillingUpdate(const LiveBalance& balance) const;

    std::shared_ptr<HTTPSession> session_;
    std::shared_ptr<VexoCreditsAccountManager> accountManager_;
    BillingUpdate onBillingUpdate_;
};

}  // namespace vexo
