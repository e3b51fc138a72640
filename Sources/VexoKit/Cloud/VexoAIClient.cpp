/*
 * Sends system and user prompts to a chat endpoint for three providers. buildRequest turns
 * prompts, configuration and key into a JSON POST; complete sends it and takes the trimmed answer
 * from the whole reply. completeStreaming runs the exchange on a worker thread that pushes text
 * pieces into a Stream's shared State, which next() takes from. Error replies become
 * VexoAIClientError through parseHTTPError. For morvaneCredits, balances found in headers or JSON
 * go to the BillingUpdate callback, which applyingToStore turns into a post to the main queue.
 */
#include "VexoKit/Cloud/VexoAIClient.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "VexoKit/Cloud/HTTPLineSplitter.hpp"
#include "VexoKit/Cloud/HTTPURL.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/Graphemes.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/JSONText.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

std::string_view trimmedAnswer(std::string_view text) {
    return UnicodeText::trimWhitespaceAndNewlines(text);
}

/// The value of `key` in `object` when it is text.
std::optional<std::string> textAt(const Json* object, const char* key) {
    // A null object is accepted, so callers can pass the result of objectAt straight in without
    // checking it.
    if (object == nullptr || !object->is_object()) return std::nullopt;
    const auto it = object->find(key);
    if (it == object->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

/// The value of `key` in `object` when it is an object.
const Json* objectAt(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

bool isArrayOfObjects(const Json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_object(); });
}

/// The first element of "choices" when that is an array of objects.
const Json* firstChoice(const Json& object) {
    const auto it = object.find("choices");
    // An empty array, or one that holds any non-object, gives no choice at all.
    if (it == object.end() || !isArrayOfObjects(*it) || it->empty()) return nullptr;
    return &it->front();
}

/// The "text" values of content parts (an array of objects) joined with `separator`; none when
/// `content` is not such an array.
std::optional<std::string> joinedPartTexts(const Json& content, std::string_view separator) {
    // Parts without a "text" string are skipped and add no separator; an array with no text parts
    // gives an empty string, not none.
    if (!isArrayOfObjects(content)) return std::nullopt;
    std::string out;
    bool first = true;
    for (const auto& part : content) {
        const auto text = textAt(&part, "text");
        if (!text) continue;
        if (!first) out += separator;
        out += *text;
        first = false;
    }
    return out;
}

/// The reply text of a whole answer: an OpenAI-style first choice, else Ollama's chat or
/// generate answer; trimmed.
std::optional<std::string> extractNonStreamingContent(const Json& object) {
    // A string content wins. An array content counts only when its joined text is not empty;
    // otherwise the top-level "message" form and then "response" are tried.
    if (const Json* choice = firstChoice(object)) {
        if (const Json* message = objectAt(*choice, "message")) {
            const auto content = message->find("content");
            if (content != message->end() && content->is_string())
                return std::string(trimmedAnswer(content->get_ref<const std::string&>()));
            if (content != message->end()) {
                if (const auto joined = joinedPartTexts(*content, "\n"); joined && !joined->empty())
                    return std::string(trimmedAnswer(*joined));
            }
        }
    }
    if (const auto content = textAt(objectAt(object, "message"), "content"))
        return std::string(trimmedAnswer(*content));
    if (const auto response = textAt(&object, "response")) return std::string(trimmedAnswer(*response));
    return std::nullopt;
}

/// The text piece of one OpenAI-style stream chunk (never trimmed).
std::optional<std::string> extractOpenAIStreamDelta(const Json& object) {
    const Json* choice = firstChoice(object);
    if (choice == nullptr) return std::nullopt;
    // An array of parts that joins to nothing gives no piece at once, without trying "message" or
    // "text".
    if (const Json* delta = objectAt(*choice, "delta")) {
        const auto content = delta->find("content");
        if (content != delta->end() && content->is_string()) return content->get<std::string>();
        if (content != delta->end()) {
            if (const auto joined = joinedPartTexts(*content, "")) {
                if (joined->empty()) return std::nullopt;
                return joined;
            }
        }
    }
    // With no usable delta, a whole message content or a bare "text" field of the choice is taken.
    if (const auto content = textAt(objectAt(*choice, "message"), "content")) return content;
    return textAt(choice, "text");
}

/// The text piece of one Ollama stream line (never trimmed).
std::optional<std::string> extractOllamaStreamDelta(const Json& object) {
    if (const auto content = textAt(objectAt(object, "message"), "content")) return content;
    return textAt(&object, "response");
}

std::optional<double> finiteOrNone(std::optional<double> value) {
    // Infinity and NaN become no value, so a balance is never passed on as a non-finite number.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<double> parseFiniteDouble(std::string_view text) {
    return finiteOrNone(CLocaleFormat::parseDouble(trimmedAnswer(text)));
}

/// A JSON number, or a text holding one; finite only.
std::optional<double> parseFiniteDouble(const Json* value) {
    if (value == nullptr) return std::nullopt;
    // Numbers are taken as they are; text is trimmed first, so " 12.5 " gives 12.5.
    if (value->is_number()) return finiteOrNone(value->get<double>());
    if (value->is_string()) return parseFiniteDouble(std::string_view(value->get_ref<const std::string&>()));
    return std::nullopt;
}

const Json* memberAt(const Json& object, const char* key) {
    const auto it = object.find(key);
    // Unlike objectAt, this returns a member of any type, so number and text balances both reach
    // parseFiniteDouble.
    return it == object.end() ? nullptr : &*it;
}

/// The first `limit` user-perceived characters of `text`.
std::string prefixCharacters(const std::string& text, std::size_t limit) {
    std::vector<std::size_t> boundaries;
    Graphemes::boundaries(text, boundaries);
    // Text with at most limit + 1 boundary offsets is returned whole; otherwise it is cut at the
    // offset at index limit, never inside a character.
    if (boundaries.size() <= limit + 1) return text;
    return text.substr(0, boundaries[limit]);
}

Json parsedObject(std::string_view text) {
    // The false argument makes bad JSON give a discarded value instead of throwing; that value and
    // any non-object become a null Json, which callers test with is_object().
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_object() ? std::move(parsed) : Json();
}

}  // namespace

// MARK: - Stream

bool VexoAIClient::Stream::State::isCancelled() {
    std::lock_guard guard(lock);
    return cancelled;
}

// Pieces that arrive after a cancel are dropped. The notify comes after the lock is released, so a
// woken next() does not block on it.
void VexoAIClient::Stream::State::yield(std::string piece) {
    {
        std::lock_guard guard(lock);
        if (cancelled) return;
        pieces.push_back(std::move(piece));
    }
    changed.notify_all();
}

// ended is set even when cancelled, but an error is kept only for a stream that was not cancelled,
// so a consumer that cancelled never sees a failure.
void VexoAIClient::Stream::State::finish(std::exception_ptr failure) {
    {
        std::lock_guard guard(lock);
        ended = true;
        if (!cancelled) error = std::move(failure);
    }
    changed.notify_all();
}

// The worker lambda holds its own shared_ptr to State, so State stays alive while the request
// winds down, even after the Stream is gone.
VexoAIClient::Stream::Stream(std::function<void(State&)> work)
    : state_(std::make_shared<State>()), worker_([state = state_, work = std::move(work)] { work(*state); }) {}

// The stream being replaced is cancelled and its worker joined before this one takes the other's
// state and thread.
VexoAIClient::Stream& VexoAIClient::Stream::operator=(Stream&& other) noexcept {
    if (this != &other) {
        if (state_) stop(*state_);
        if (worker_.joinable()) worker_.join();
        state_ = std::move(other.state_);
        worker_ = std::move(other.worker_);
    }
    return *this;
}

VexoAIClient::Stream::~Stream() {
    if (state_) stop(*state_);
}

// Marks the state cancelled, drops queued pieces and any error, and wakes next(). The HTTP request
// is cancelled after the lock is released, so its wakers run without state.lock held.
void VexoAIClient::Stream::stop(State& state) {
    {
        std::lock_guard guard(state.lock);
        state.cancelled = true;
        state.pieces.clear();
        state.error = nullptr;
    }
    state.changed.notify_all();
    state.requests.cancel();
}

// Blocks until a piece arrives, the stream ends or it is cancelled. A cancel gives none, and
// queued pieces come before the end. A stored failure is thrown once: exchange clears it, so the
// next call returns none.
std::optional<std::string> VexoAIClient::Stream::next() {
    if (!state_) return std::nullopt;
    std::unique_lock guard(state_->lock);
    state_->changed.wait(guard, [&] { return state_->cancelled || !state_->pieces.empty() || state_->ended; });
    if (state_->cancelled) return std::nullopt;
    if (!state_->pieces.empty()) {
        std::string piece = std::move(state_->pieces.front());
        state_->pieces.pop_front();
        return piece;
    }
    if (auto failure = std::exchange(state_->error, nullptr)) {
        guard.unlock();
        std::rethrow_exception(failure);
    }
    return std::nullopt;
}

void VexoAIClient::Stream::cancel() {
    if (state_) stop(*state_);
}

// MARK: - Client

VexoAIClient::VexoAIClient(std::shared_ptr<HTTPSession> session,
                           std::shared_ptr<VexoCreditsAccountManager> accountManager, BillingUpdate onBillingUpdate)
    : session_(std::move(session)),
      accountManager_(std::move(accountManager)),
      onBillingUpdate_(std::move(onBillingUpdate)) {}

VexoAIClient::BillingUpdate VexoAIClient::applyingToStore(std::weak_ptr<VexoCreditsAccountStore> store,
                                                          std::shared_ptr<MainQueue> mainQueue) {
    // The callback is called from the streaming worker or the caller's thread, so it hops to the
    // main queue. The store is held weakly, and one that is already gone is skipped.
    return [store = std::move(store), mainQueue = std::move(mainQueue)](std::optional<double> availableUSD,
                                                                         std::optional<double> creditsAvailable) {
        mainQueue->post([store, availableUSD, creditsAvailable] {
            if (const auto target = store.lock()) target->applyLiveBillingBalance(availableUSD, creditsAvailable);
        });
    };
}

HTTPRequest VexoAIClient::buildRequest(const std::string& systemPrompt, const std::string& userPrompt,
                                       const VexoAIConfig& config, const std::optional<std::string>& apiKey,
                                       bool stream) const {
    // An endpoint that does not parse fails before any key is looked at.
    const auto endpoint = HTTPURL::parse(config.endpointURL);
    if (!endpoint) throw VexoAIClientError::of(VexoAIClientError::Kind::invalidEndpoint);

    // A key that is only whitespace counts as no key.
    const std::string key(apiKey ? trimmedAnswer(*apiKey) : std::string_view());
    std::string token;
    switch (config.provider) {
        case VexoAIProvider::ollamaLocal:
            break;
        case VexoAIProvider::openAI:
            if (key.empty()) throw VexoAIClientError::of(VexoAIClientError::Kind::missingAPIKey);
            token = key;
            break;
        case VexoAIProvider::morvaneCredits:
            // A key passed in wins over the manager's saved token.
            if (!key.empty()) {
                token = key;
                break;
            }
            // The saved token belongs to the manager's gateway and goes nowhere else.
            if (const auto gateway = HTTPURL::parse(accountManager_->gatewayURL());
                gateway && gateway->isSameOrigin(*endpoint)) {
                token = accountManager_->savedToken().value_or(std::string());
            }
            if (token.empty()) throw VexoAIClientError::of(VexoAIClientError::Kind::missingAPIKey);
            break;
    }

    // The key never crosses the network in the clear: a plain-http server on another machine (a
    // local model server elsewhere on the LAN) is asked without it.
    if (!endpoint->isSecureOrLoopback()) token.clear();

    const bool ollama = config.provider == VexoAIProvider::ollamaLocal;
    HTTPRequest request;
    request.method = "POST";
    request.url = config.endpointURL;
    // Streaming and whole requests use their own idle time-outs.
    request.timeout = stream ? streamingTimeout : wholeTimeout;
    request.headers.emplace_back("Content-Type", "application/json");
    // Only non-ollamaLocal streams ask for server-sent events; ollamaLocal streams are read as
    // NDJSON in runStream.
    if (stream && !ollama) request.headers.emplace_back("Accept", "text/event-stream");
    // ollamaLocal never gets an Authorization header, and a token cleared for a plain-http remote
    // host gives no header either.
    if (!ollama && !token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
    if (config.provider == VexoAIProvider::morvaneCredits)
        request.headers.emplace_back("X-Morvel-App", VexoCreditsAccountManager::currentAppHeader());

    Json messages = Json::array();
    messages.push_back(Json::object({{"role", "system"}, {"content", systemPrompt}}));
    messages.push_back(Json::object({{"role", "user"}, {"content", userPrompt}}));
    Json body = Json::object({{"model", config.model}, {"messages", std::move(messages)}});
    if (stream) {
        body["stream"] = true;
    } else if (ollama) {
        body["stream"] = false;
    }
    request.body = JSONText::dump(body);
    return request;
}

std::string VexoAIClient::complete(const std::string& systemPrompt, const std::string& userPrompt,
                                   const VexoAIConfig& config, const std::optional<std::string>& apiKey,
                                   const HTTPCancellation* cancellation) const {
    const HTTPRequest request = buildRequest(systemPrompt, userPrompt, config, apiKey, false);
    const HTTPResponse response = session_->send(request, cancellation);
    // Status 0 means no reply head, and it is reported as an empty response rather than an HTTP
    // error.
    if (response.statusCode == 0) throw VexoAIClientError::of(VexoAIClientError::Kind::emptyResponse);
    if (!response.isSuccess()) throw parseHTTPError(response.statusCode, response.body);

    const Json object = parsedObject(response.body);
    const Json* reply = object.is_object() ? &object : nullptr;
    // Billing is reported before the content is checked, so header balances still go out when the
    // body is not JSON or has no answer.
    if (config.provider == VexoAIProvider::morvaneCredits) notifyBillingUpdate(extractBillingBalance(&response, reply));
    if (reply) {
        if (auto text = extractNonStreamingContent(*reply)) return std::move(*text);
    }
    throw VexoAIClientError::of(VexoAIClientError::Kind::emptyResponse);
}

VexoAIClient::Stream VexoAIClient::completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                                                     const VexoAIConfig& config,
                                                     const std::optional<std::string>& apiKey) const {
    // The lambda copies the client (its shared session and manager included) and every argument,
    // so the worker owns all it uses after this returns.
    return Stream([client = *this, systemPrompt, userPrompt, config, apiKey](Stream::State& state) {
        try {
            client.runStream(state, systemPrompt, userPrompt, config, apiKey);
        } catch (...) {
            // A request the consumer cancelled ends quietly, whatever the transport made of it.
            state.finish(state.isCancelled() ? nullptr : std::current_exception());
        }
    });
}

void VexoAIClient::runStream(Stream::State& state, const std::string& systemPrompt, const std::string& userPrompt,
                             const VexoAIConfig& config, const std::optional<std::string>& apiKey) const {
    const HTTPRequest request = buildRequest(systemPrompt, userPrompt, config, apiKey, true);
    const bool credits = config.provider == VexoAIProvider::morvaneCredits;
    const bool ndjson = config.provider == VexoAIProvider::ollamaLocal;

    int status = 0;
    std::string errorBody;
    LiveBalance held;
    bool stopped = false;   // a line ended the reading (cancelled, "[DONE]", Ollama's "done")
    bool finished = false;  // Ollama's "done": the stream ends without settling

    const auto stop = [&](bool ollamaDone) {
        stopped = true;
        finished = ollamaDone;
        return false;
    };
    const auto onLine = [&](std::string_view rawLine) {
        // Checked before each line, so a cancel stops parsing between lines even within one chunk.
        if (state.isCancelled()) return stop(false);
        const std::string_view line = trimmedAnswer(rawLine);
        if (line.empty()) return true;
        if (ndjson) {
            const Json object = parsedObject(line);
            // Lines that are not JSON objects are skipped, not treated as errors.
            if (!object.is_object()) return true;
            if (const auto delta = extractOllamaStreamDelta(object); delta && !delta->empty()) state.yield(*delta);
            const Json* done = memberAt(object, "done");
            // "done": true stops the reading with finished set, so no billing update goes out at
            // the end.
            if (done != nullptr && done->is_boolean() && done->get<bool>()) return stop(true);
            return true;
        }
        // Server-sent events: every "data:" line is a payload of its own; bare JSON lines count too.
        std::string_view payload;
        // Comment, event, id and retry lines carry no text and are skipped.
        if (line.starts_with(":") || line.starts_with("event:") || line.starts_with("id:") ||
            line.starts_with("retry:")) {
            return true;
        } else if (line.starts_with("data:")) {
            // Five bytes drop the "data:" prefix; the rest is trimmed, so "data: {...}" gives
            // "{...}".
            payload = trimmedAnswer(line.substr(5));
        } else if (line.starts_with("{")) {
            payload = line;
        } else {
            return true;
        }
        // "[DONE]" stops without setting finished, so the held balance is still reported.
        if (payload == "[DONE]") return stop(false);
        const Json object = parsedObject(payload);
        if (!object.is_object()) return true;
        // Only the fields a chunk reports overwrite held, so the last reported value of each field
        // wins.
        if (credits) {
            const LiveBalance reported = extractBillingBalance(nullptr, &object);
            if (reported.availableUSD) held.availableUSD = reported.availableUSD;
            if (reported.creditsAvailable) held.creditsAvailable = reported.creditsAvailable;
        }
        if (const auto delta = extractOpenAIStreamDelta(object); delta && !delta->empty()) state.yield(*delta);
        return true;
    };

    HTTPLineSplitter splitter;
    HTTPSession::StreamHandler handler;
    handler.onHead = [&](const HTTPResponse& head) {
        status = head.statusCode;
        // A successful head seeds held from its headers; later chunks overwrite the fields they
        // report.
        if (head.isSuccess() && credits) held = extractBillingBalance(&head, nullptr);
        return true;
    };
    handler.onData = [&](std::string_view bytes) {
        // For a non-2xx status the body is kept, up to errorBodyLimit, for parseHTTPError; once
        // full, returning false ends the exchange. With a limit of 1000, 990 held and 50 new
        // bytes, 10 are appended and reading stops.
        if (status < 200 || status > 299) {
            errorBody.append(bytes.substr(0, errorBodyLimit - errorBody.size()));
            return errorBody.size() < errorBodyLimit;
        }
        // The splitter returns false when a line asks to stop or a line grows too long.
        return splitter.feed(bytes, onLine);
    };
    // state.requests is the cancellation, so Stream::stop aborts the transfer itself.
    session_->stream(request, handler, &state.requests);

    // A cancel is checked first so it ends quietly whatever the transfer did; then come overflow,
    // no head and an error status, in that order.
    if (state.isCancelled()) return state.finish(nullptr);
    if (splitter.overflowed()) throw HTTPSession::lineTooLong();
    if (status == 0) throw VexoAIClientError::of(VexoAIClientError::Kind::emptyResponse);
    if (status < 200 || status > 299) throw parseHTTPError(status, errorBody);
    // A last line without a line feed is read only when no line stopped the reading.
    if (!stopped) splitter.finish(onLine);
    // Reading the last line may have seen a cancel, so this is checked again before billing.
    if (state.isCancelled()) return state.finish(nullptr);
    // notifyBillingUpdate skips a balance with neither field, so providers other than
    // morvaneCredits, whose held stays empty, report nothing.
    if (!finished) notifyBillingUpdate(held);
    state.finish(nullptr);
}

void VexoAIClient::notifyBillingUpdate(const LiveBalance& balance) const {
    if (!balance.availableUSD && !balance.creditsAvailable) return;
    if (onBillingUpdate_) onBillingUpdate_(balance.availableUSD, balance.creditsAvailable);
}

VexoAIClientError VexoAIClient::parseHTTPError(int statusCode, std::string_view data) {
    // raw is the trimmed body only when it is valid UTF-8, otherwise empty, so invalid bytes never
    // reach an error message.
    const std::string raw(UTF8::isValid(data) ? trimmedAnswer(data) : std::string_view());
    std::optional<std::string> code;
    std::optional<std::string> message;
    std::optional<std::string> app;
    const Json object = parsedObject(data);
    if (object.is_object()) {
        const Json* error = objectAt(object, "error");
        // The code is looked for as a top-level "error" string, then error.code, error.type, then
        // a top-level "code".
        code = textAt(&object, "error");
        if (!code) code = textAt(error, "code");
        if (!code) code = textAt(error, "type");
        if (!code) code = textAt(&object, "code");
        message = textAt(&object, "message");
        if (!message) message = textAt(error, "message");
        app = textAt(&object, "app");
        if (!app) app = textAt(error, "app");
    }

    if (statusCode != 402) {
        // The message wins, then the code, then the raw body, cut to errorMessageLimit characters:
        // status 400 with {"error":{"message":"Bad model"}} gives httpError(400, "Bad model").
        const std::string& chosen = message && !message->empty() ? *message : code && !code->empty() ? *code : raw;
        return VexoAIClientError::httpError(statusCode, prefixCharacters(chosen, errorMessageLimit));
    }
    // For 402, "app_budget_exceeded" in the code (any case) or anywhere in the raw body makes a
    // budget error; any other 402 means insufficient credits.
    constexpr std::string_view budgetCode = "app_budget_exceeded";
    if ((code && UnicodeText::lowercased(*code) == budgetCode) ||
        UnicodeText::lowercased(raw).find(budgetCode) != std::string::npos)
        return VexoAIClientError::appBudgetExceeded(std::move(app), std::move(message));
    return VexoAIClientError::insufficientCredits(std::move(message));
}

// Fields in the JSON "morvane_billing" object win over headers. available_usd is preferred, else
// available_micros divided by a million (2500000 gives 2.5). Headers fill only the fields still
// missing, and either pointer may be null.
VexoAIClient::LiveBalance VexoAIClient::extractBillingBalance(const HTTPResponse* http, const Json* jsonObject) {
    LiveBalance balance;
    if (jsonObject != nullptr && jsonObject->is_object()) {
        if (const Json* billing = objectAt(*jsonObject, "morvane_billing")) {
            balance.availableUSD = parseFiniteDouble(memberAt(*billing, "available_usd"));
            if (!balance.availableUSD) {
                if (const auto micros = parseFiniteDouble(memberAt(*billing, "available_micros")))
                    balance.availableUSD = *micros / 1'000'000.0;
            }
            balance.creditsAvailable = parseFiniteDouble(memberAt(*billing, "credits_available"));
        }
    }
    if (http != nullptr) {
        if (!balance.availableUSD) {
            if (const auto header = http->header("X-Morvel-Available-Usd"))
                balance.availableUSD = parseFiniteDouble(std::string_view(*header));
        }
        if (!balance.creditsAvailable) {
            if (const auto header = http->header("X-Morvel-Credits-Available"))
                balance.creditsAvailable = parseFiniteDouble(std::string_view(*header));
        }
    }
    return balance;
}

}  // namespace vexo
