/*
 * Keeps the signed-in credits account: stores a bearer token per gateway in private JSON files,
 * sends gateway requests and runs two sign-in flows. Each token is keyed by the gateway address
 * and written to a primary file and, when one is known, a legacy file. Reads prefer the primary
 * file, and filesLock_ serialises every file access. Requests pass through exchange, which builds
 * the URL and headers, and send, which turns 401 and other failures into errors. One-click sign-in
 * waits on a loopback port for a PKCE-protected code; device sign-in is started once and then
 * polled.
 */
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <variant>

#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/HTTPURL.hpp"
#include "VexoKit/Cloud/VexoCloudSetting.hpp"
#include "VexoKit/Cloud/VexoLoopbackHTTP.hpp"
#include "VexoKit/Cloud/VexoPKCECrypto.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/JSONText.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

std::string trimmedField(std::string_view text) {
    return std::string(UnicodeText::trimWhitespaceAndNewlines(text));
}

// The process-wide name and version sent to the gateway, read and written only under its own
// mutex.
struct ApplicationIdentity {
    std::mutex lock;
    std::string name = "Morvane";
    /// The program's own short version until the application names one.
    std::string version = VexoAppVersion::current(VexoBundle::main(), "1.0.0", "100").shortVersion;
};

// A function-local static, so the version lookup runs on first use rather than at program start.
ApplicationIdentity& identity() {
    static ApplicationIdentity value;
    return value;
}

// Joins the portal base, with slashes stripped from its ends, to an absolute page path. A result
// that does not parse as an HTTP URL gives none.
std::optional<std::string> portalPage(std::string_view portalBase, std::string_view suffix) {
    std::string url = std::string(VexoCloudSetting::withoutSlashesAtEnds(portalBase)) + std::string(suffix);
    if (!HTTPURL::parse(url)) return std::nullopt;
    return url;
}

/// A positive, finite limit, else null (no cap).
Json limitOrNull(std::optional<double> value) {
    // Zero, negatives, NaN and infinities all become JSON null, which the budget request sends as
    // "no cap".
    if (value && std::isfinite(*value) && *value > 0) return *value;
    return nullptr;
}

// A blank or all-whitespace identifier is rejected as a 400 error before any request is made.
std::string appName(const std::string& app) {
    std::string name = trimmedField(app);
    if (name.empty()) throw VexoCreditsError::serverError(400, "Missing app identifier.");
    return name;
}

}  // namespace

VexoCreditsAccountManager::VexoCreditsAccountManager(std::optional<std::filesystem::path> accountDirectory,
                                                     std::optional<std::filesystem::path> legacyRankerDirectory,
                                                     std::optional<std::string> gatewayURLOverride,
                                                     std::shared_ptr<HTTPSession> session, VexoURLOpener::Open openURL)
    : gatewayURLOverride_(std::move(gatewayURLOverride)),
      session_(std::move(session)),
      openURL_(openURL ? std::move(openURL)
                       : VexoURLOpener::Open([](const std::string& url) { (void)VexoURLOpener::openInBrowser(url); })) {
    // An explicit directory wins, and the legacy file is used only when a legacy directory is
    // given as well.
    if (accountDirectory) {
        primaryAccountFile_ = *accountDirectory / "account.json";
        if (legacyRankerDirectory) legacyRankerAccountFile_ = *legacyRankerDirectory / "account.json";
        return;
    }
    // The second variable is read only when the first is unset. A first variable that is set but
    // blank skips the second and leads to the application-support default.
    const char* directory = std::getenv("MORVANE_ACCOUNT_DIR");
    if (directory == nullptr) directory = std::getenv("MORVELRANKER_ACCOUNT_DIR");
    if (directory != nullptr && !UnicodeText::trimWhitespaceAndNewlines(directory).empty()) {
        // A directory taken from the environment gets no legacy file beside it.
        primaryAccountFile_ = std::filesystem::path(directory) / "account.json";
        return;
    }
    const auto support = AppDirectories::applicationSupport();
    primaryAccountFile_ = support / "Morvane" / "account.json";
    legacyRankerAccountFile_ = support / "com.morvelRanker.morvelRanker" / "account.json";
}

// Created once, by static initialisation, with no overrides and a curl-backed session; every
// caller shares its files and its lock.
std::shared_ptr<VexoCreditsAccountManager> VexoCreditsAccountManager::shared() {
    static const auto manager = std::make_shared<VexoCreditsAccountManager>(std::nullopt, std::nullopt, std::nullopt,
                                                                            std::make_shared<CurlHTTPSession>());
    return manager;
}

std::string VexoCreditsAccountManager::resolvedGatewayURL(const std::optional<std::string>& override) {
    // A configured address loses slashes at both ends so paths such as "/v1/me" join cleanly; with
    // none configured, the built-in default is used as it is.
    if (auto url = VexoCloudSetting::firstNonBlank(override, gatewayURLEnvironmentVariable, gatewayURLDefaultsKey))
        return std::string(VexoCloudSetting::withoutSlashesAtEnds(*url));
    return std::string(defaultGatewayURL);
}

void VexoCreditsAccountManager::setApplicationIdentity(std::string name, std::string shortVersion) {
    auto& id = identity();
    std::lock_guard guard(id.lock);
    // A blank name resets to the default name, while a blank version keeps the current one, so a
    // partial update cannot clear the version.
    id.name = trimmedField(name).empty() ? "Morvane" : trimmedField(name);
    if (!trimmedField(shortVersion).empty()) id.version = trimmedField(shortVersion);
}

std::string VexoCreditsAccountManager::currentAppName() {
    auto& id = identity();
    std::lock_guard guard(id.lock);
    return id.name;
}

std::string VexoCreditsAccountManager::currentAppHeader() {
    auto& id = identity();
    std::lock_guard guard(id.lock);
    // Example: name "App" and version "2.1" give "App/2.1 macOS".
    return id.name + "/" + id.version + " macOS";
}

std::string VexoCreditsAccountManager::portalHost() {
    std::string_view url = defaultPortalURL;
    // Drops everything up to and including the first "://"; a URL without a scheme is returned
    // whole.
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    return std::string(url);
}

std::optional<std::string> VexoCreditsAccountManager::topUpURL(std::string_view portalBase, VexoLanguage language) {
    // Turkish gets its own page path; every other language gets the English one.
    return portalPage(portalBase, language == VexoLanguage::tr ? "/kredi" : "/en/credits");
}

std::optional<std::string> VexoCreditsAccountManager::budgetsURL(std::string_view portalBase, VexoLanguage language) {
    return portalPage(portalBase, language == VexoLanguage::tr ? "/kullanim" : "/en/usage");
}

std::string VexoCreditsAccountManager::tokenKey() const {
    // The gateway address is part of the key, so tokens for different gateways live side by side
    // in one file.
    return "account-token " + gatewayURL();
}

std::optional<Json> VexoCreditsAccountManager::readMap(const std::filesystem::path& file) {
    std::string bytes;
    // A read that reports a problem, such as a file larger than maxAccountFileBytes, gives none,
    // as does text that is not a JSON object.
    if (FileContents::read(file, bytes, maxAccountFileBytes)) return std::nullopt;
    Json json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    // Another application's member of another type is no reason to lose the tokens, nor to
    // drop that member when the file is written again.
    return json;
}

std::optional<std::string> VexoCreditsAccountManager::textMember(const Json& map, const std::string& key) {
    const auto it = map.find(key);
    // A missing key and a non-string value both count as absent rather than failing.
    if (it == map.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void VexoCreditsAccountManager::persistPrivateMap(const Json& map, const std::filesystem::path& file) {
    const auto directory = file.parent_path();
    // When the folder cannot be created, nothing is written and the caller is not told.
    if (AppDirectories::createPrivateDirectories(directory)) return;
    // The folder holds secrets: owner only, also when it existed with wider permissions.
    (void)::chmod(directory.c_str(), 0700);
    // The temporary file is created 0600 before the token is written into it and removed when
    // the replace fails.
    (void)AtomicFileWriter::write(file, JSONText::dump(map, 2), 0600);
}

std::optional<std::string> VexoCreditsAccountManager::savedToken() {
    const std::string key = tokenKey();
    std::lock_guard guard(filesLock_);
    // Primary file first, then the legacy one; a null entry stands for "no legacy file" and is
    // skipped.
    for (const auto* file : {&primaryAccountFile_, legacyRankerAccountFile_ ? &*legacyRankerAccountFile_ : nullptr}) {
        if (file == nullptr) continue;
        const auto map = readMap(*file);
        if (!map) continue;
        const auto value = textMember(*map, key);
        if (!value) continue;
        // Only a token that is non-blank after trimming counts, so a blank one in the primary file
        // lets the legacy file answer.
        if (auto token = trimmedField(*value); !token.empty()) return token;
    }
    return std::nullopt;
}

void VexoCreditsAccountManager::saveToken(std::string_view token) {
    const std::string value = trimmedField(token);
    // A blank token is never stored, so it cannot overwrite a working one.
    if (value.empty()) return;
    const std::string key = tokenKey();
    std::lock_guard guard(filesLock_);
    // The token goes into both files, and each file keeps the other keys it already holds.
    for (const auto* file : {&primaryAccountFile_, legacyRankerAccountFile_ ? &*legacyRankerAccountFile_ : nullptr}) {
        if (file == nullptr) continue;
        auto map = readMap(*file);
        if (!map) {
            // A file there that holds no object (damaged, too large, unreadable) is moved aside
            // unchanged before the token replaces it; one that can't be moved is left alone.
            std::filesystem::path copy;
            if (const auto error = AtomicFileWriter::setAside(*file, copy);
                error && error != std::errc::no_such_file_or_directory) {
                continue;
            }
            map = Json::object();
        }
        (*map)[key] = value;
        persistPrivateMap(*map, *file);
    }
}

void VexoCreditsAccountManager::clearLocalToken() {
    const std::string key = tokenKey();
    std::lock_guard guard(filesLock_);
    for (const auto* file : {&primaryAccountFile_, legacyRankerAccountFile_ ? &*legacyRankerAccountFile_ : nullptr}) {
        if (file == nullptr) continue;
        auto map = readMap(*file);
        // Files that lack the key are not rewritten.
        if (!map || map->erase(key) == 0) continue;
        persistPrivateMap(*map, *file);
    }
}

std::string VexoCreditsAccountManager::authorisedToken(const std::optional<std::string>& tokenOverride) {
    // An override is used exactly as given: it is not trimmed and the files are not read.
    if (tokenOverride) return *tokenOverride;
    if (auto token = savedToken()) return *token;
    throw VexoCreditsError::of(VexoCreditsError::Kind::notSignedIn);
}

std::string VexoCreditsAccountManager::endpoint(std::string_view path) const {
    std::string url = gatewayURL() + std::string(path);
    // The path is appended to the gateway address; a result that does not parse gives
    // invalidGatewayURL before any request is sent.
    if (!HTTPURL::parse(url)) throw VexoCreditsError::of(VexoCreditsError::Kind::invalidGatewayURL);
    return url;
}

HTTPResponse VexoCreditsAccountManager::exchange(std::string method, std::string_view path,
                                                 std::chrono::milliseconds timeout,
                                                 const std::optional<std::string>& token,
                                                 const std::optional<Json>& body,
                                                 const HTTPCancellation* cancellation) {
    HTTPRequest request;
    request.method = std::move(method);
    request.url = endpoint(path);
    request.timeout = timeout;
    // Only requests that carry a token get the bearer and app headers; the sign-in calls pass no
    // token and so send neither.
    if (token) {
        request.headers.emplace_back("Authorization", "Bearer " + *token);
        request.headers.emplace_back("X-Morvel-App", currentAppHeader());
    }
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = JSONText::dump(*body);
    }
    HTTPResponse response = session_->send(request, cancellation);
    // A status of 0 is treated as no HTTP answer at all and becomes a server error with status 0.
    if (response.statusCode == 0) throw VexoCreditsError::serverError(0, "No HTTP response");
    return response;
}

namespace {

std::string bodyText(const HTTPResponse& response) {
    // A body that is not valid UTF-8 is replaced by an empty message.
    return UTF8::isValid(response.body) ? response.body : std::string();
}

/// The cancellation of a sign-in flow's requests, when there is a flow.
const HTTPCancellation* requestsOf(const VexoSignInCancellation* cancellation) {
    return cancellation ? &cancellation->requests() : nullptr;
}

}  // namespace

HTTPResponse VexoCreditsAccountManager::send(std::string method, std::string_view path,
                                             std::chrono::milliseconds timeout, const std::optional<std::string>& token,
                                             const std::optional<Json>& body, const HTTPCancellation* cancellation) {
    HTTPResponse response = exchange(std::move(method), path, timeout, token, body, cancellation);
    // A 401 maps to unauthorized only when a token was sent; without a token it falls through to
    // the generic server error.
    if (response.statusCode == 401 && token) throw VexoCreditsError::of(VexoCreditsError::Kind::unauthorized);
    if (!response.isSuccess()) throw VexoCreditsError::serverError(response.statusCode, bodyText(response));
    return response;
}

namespace {

template <class T>
T decodeBody(const std::string& body) {
    const Json json = Json::parse(body, nullptr, false);
    // Text that is not JSON throws JSONDecodingError; errors from fromJSON about the shape pass
    // through unchanged.
    if (json.is_discarded()) throw JSONDecodingError("the reply is not JSON");
    return fromJSON<T>(json);
}

}  // namespace

VexoCreditAccountProfile VexoCreditsAccountManager::fetchProfile(const std::optional<std::string>& tokenOverride,
                                                                  const HTTPCancellation* cancellation) {
    const std::string token = authorisedToken(tokenOverride);
    return decodeBody<VexoCreditAccountProfile>(
        send("GET", "/v1/me", profileTimeout, token, std::nullopt, cancellation).body);
}

VexoGatewayAIModelsResponse VexoCreditsAccountManager::fetchAvailableAIProviders(
    const std::optional<std::string>& tokenOverride, const HTTPCancellation* cancellation) {
    const std::string token = authorisedToken(tokenOverride);
    return decodeBody<VexoGatewayAIModelsResponse>(
        send("GET", "/v1/ai/models", profileTimeout, token, std::nullopt, cancellation).body);
}

std::optional<VexoAppBudgetStatus> VexoCreditsAccountManager::saveAppBudget(
    const std::string& app, std::optional<double> dailyLimitCredits, std::optional<double> monthlyLimitCredits,
    std::optional<double> lowBalanceThresholdCredits, const std::optional<std::string>& tokenOverride) {
    const std::string token = authorisedToken(tokenOverride);
    const std::string name = appName(app);
    Json body = {{"app", name},
                 {"daily_limit_credits", limitOrNull(dailyLimitCredits)},
                 {"monthly_limit_credits", limitOrNull(monthlyLimitCredits)}};
    // The threshold key is sent only when a value is given; a given zero or negative value is sent
    // as null.
    if (lowBalanceThresholdCredits) body["low_balance_threshold_credits"] = limitOrNull(lowBalanceThresholdCredits);

    const auto reply = send("PUT", "/v1/app-budgets", budgetTimeout, token, body);
    const Json json = Json::parse(reply.body, nullptr, false);
    // Once the PUT has succeeded, a reply that is not JSON, or that has no known shape, gives none
    // instead of an error.
    if (json.is_discarded()) return std::nullopt;
    auto attempt = [](const Json& candidate) -> std::optional<VexoAppBudgetStatus> {
        try {
            return fromJSON<VexoAppBudgetStatus>(candidate);
        } catch (const JSONDecodingError&) {
            return std::nullopt;
        }
    };
    // Tries the reply itself, then its "budget" member, then "app_budget". The first key present
    // decides, even when its value fails to decode.
    if (auto whole = attempt(json)) return whole;
    if (!json.is_object()) return std::nullopt;
    if (auto it = json.find("budget"); it != json.end()) return attempt(*it);
    if (auto it = json.find("app_budget"); it != json.end()) return attempt(*it);
    return std::nullopt;
}

void VexoCreditsAccountManager::deleteAppBudget(const std::string& app,
                                                const std::optional<std::string>& tokenOverride) {
    const std::string token = authorisedToken(tokenOverride);
    const std::string name = appName(app);
    // The name is percent-encoded, so a "/" or "?" in it stays inside one path segment.
    send("DELETE", "/v1/app-budgets/" + encodedPathSegment(name), budgetTimeout, token, std::nullopt);
}

void VexoCreditsAccountManager::signOut() {
    // The logout call is made only when a token is saved.
    if (const auto token = savedToken()) {
        try {
            send("POST", "/v1/logout", logoutTimeout, *token, std::nullopt);
        } catch (const std::exception&) {
            // The gateway's answer does not matter: the local token goes in every case.
        }
    }
    // Runs after the call whether the call succeeded or threw.
    clearLocalToken();
}

namespace {

/// Every byte percent-encoded except ASCII letters, digits and `kept`.
std::string percentEncoded(std::string_view text, std::string_view kept) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Example: with "/" not kept, "a b/é" becomes "a%20b%2F%C3%A9". With the ASCII-only kept
        // sets used here, bytes of 0x80 and above are always encoded.
        if ((byte < 0x80 && std::isalnum(byte) != 0) || kept.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
    }
    return out;
}

}  // namespace

std::string VexoCreditsAccountManager::encodedPathSegment(std::string_view text) {
    // What a path segment may hold as it is (RFC 3986 pchar); "/", "?" and "#" are encoded.
    return percentEncoded(text, "-._~!$&'()*+,;=:@");
}

std::string VexoCreditsAccountManager::encodedQueryValue(std::string_view text) {
    // "&", "=", "+", "#" and blanks are encoded, so the value cannot split the query.
    return percentEncoded(text, "-._~:/@!$'()*,;");
}

void VexoCreditsAccountManager::openURL(const std::string& url) const {
    // A URL that is not a web address is dropped without notice.
    if (VexoURLOpener::isWebURL(url)) openURL_(url);
}

namespace {

/// Closes the listener, the browser's connection and the cancel signal on every way out.
struct SignInResources {
    int listenFD = -1;
    int clientFD = -1;
    std::shared_ptr<VexoLoopbackCancelSignal> signal;
    // The client connection is closed before the listener, and the cancel signal last; -1 marks a
    // descriptor that was never opened.
    ~SignInResources() {
        if (clientFD >= 0) ::close(clientFD);
        if (listenFD >= 0) ::close(listenFD);
        if (signal) signal->close();
    }
};

std::optional<std::string> accessToken(const std::string& body) {
    const Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto it = json.find("access_token");
    // An empty access_token counts as no token.
    if (it == json.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

std::string VexoCreditsAccountManager::startOneClickSignIn(
    const std::string& portalBase, double timeoutSeconds, bool openBrowser,
    const std::function<void(const std::string&)>& onConnectURLReady, const VexoSignInCancellation* cancellation) {
    // The verifier stays local and only its SHA-256 challenge goes into the URL; the random state
    // is handed to the accept loop to match against the callback.
    const std::string verifier = VexoPKCECrypto::randomBase64URL(32);
    const std::string challenge = VexoPKCECrypto::sha256Base64URL(verifier);
    const std::string state = VexoPKCECrypto::randomBase64URL(16);

    SignInResources resources;
    const auto listener = VexoLoopbackHTTP::bindEphemeralLoopback();
    resources.listenFD = listener.fd;
    resources.signal = std::make_shared<VexoLoopbackCancelSignal>();
    // The same signal is attached to the cancellation and passed to the accept loop below, which
    // ties the two together.
    if (cancellation) cancellation->attach(resources.signal);

    // Every query value is percent-encoded, so neither the loopback redirect address nor the
    // client header can split the query.
    const std::string connectURL =
        std::string(VexoCloudSetting::withoutSlashesAtEnds(portalBase)) +
        "/baglan?redirect_uri=" + encodedQueryValue("http://127.0.0.1:" + std::to_string(listener.port)) +
        "&code_challenge=" + encodedQueryValue(challenge) +
        "&code_challenge_method=S256&state=" + encodedQueryValue(state) +
        "&client=" + encodedQueryValue(currentAppHeader());
    if (!HTTPURL::parse(connectURL)) throw VexoCreditsError::of(VexoCreditsError::Kind::invalidGatewayURL);
    // The URL is handed out before any browser opens, so a caller can show it when openBrowser is
    // false.
    if (onConnectURLReady) onConnectURLReady(connectURL);
    if (openBrowser) openURL(connectURL);

    auto outcome = VexoLoopbackHTTP::blockingAcceptLoop(listener.fd, state, timeoutSeconds, *resources.signal);
    // The loop yields either an error, which is rethrown here, or the callback's code and
    // connection.
    if (auto* error = std::get_if<VexoCreditsError>(&outcome)) throw *error;
    auto hit = std::get<VexoLoopbackCallbackHit>(std::move(outcome));
    // From here the browser's connection belongs to resources, so it is closed after the page
    // below is written, on both paths.
    resources.clientFD = hit.clientFD;

    // Read once so that the success and failure pages share a language.
    const auto language = VexoLanguage::current();
    try {
        std::string token = redeemConnectCode(hit.code, verifier, cancellation);
        VexoLoopbackHTTP::writeRawResponse(
            hit.clientFD, VexoLoopbackHTTP::page(
                              200, "OK", vexoText("✓ Morvane Account Connected", "✓ Morvane Hesabı Bağlandı", language),
                              vexoText("Your shared credits are ready across all Morvane apps. You can close this "
                                       "browser tab.",
                                       "Ortak kredileriniz tüm Morvane uygulamalarında kullanıma hazır. Bu "
                                       "tarayıcı sekmesini kapatabilirsiniz.",
                                       language),
                              "#3ee6a8"));
        return token;
    } catch (...) {
        VexoLoopbackHTTP::writeRawResponse(
            hit.clientFD,
            VexoLoopbackHTTP::page(
                400, "Bad Request",
                vexoText("Connection code expired or invalid", "Bağlantı kodu geçersiz veya süresi doldu", language),
                vexoText("Please return to your Morvane app and click Connect again.",
                         "Lütfen Morvane uygulamanıza dönüp yeniden Bağlan düğmesine tıklayın.", language),
                "#ff647c"));
        throw;
    }
}

std::string VexoCreditsAccountManager::redeemConnectCode(const std::string& code, const std::string& codeVerifier,
                                                         const VexoSignInCancellation* cancellation) {
    // No bearer token is sent; the code and its verifier are all the gateway receives.
    const auto reply = exchange("POST", "/v1/connect/token", signInTimeout, std::nullopt,
                                Json{{"code", code}, {"code_verifier", codeVerifier}}, requestsOf(cancellation));
    const auto token = reply.isSuccess() ? accessToken(reply.body) : std::nullopt;
    // A failing status and a reply without a usable access_token both throw with the reply's
    // status, so a 200 without a token reports 200.
    if (!token) throw VexoCreditsError::serverError(reply.statusCode, bodyText(reply));
    // Saved to the account files before it is returned.
    saveToken(*token);
    return *token;
}

VexoDeviceSignInStart VexoCreditsAccountManager::startDeviceSignIn(const std::string& clientName,
                                                                   const VexoSignInCancellation* cancellation) {
    // The client label gets " macOS" appended.
    const auto reply = exchange("POST", "/v1/device/code", signInTimeout, std::nullopt,
                                Json{{"client", clientName + " macOS"}}, requestsOf(cancellation));
    if (!reply.isSuccess()) throw VexoCreditsError::serverError(reply.statusCode, bodyText(reply));
    return decodeBody<VexoDeviceSignInStart>(reply.body);
}

VexoDevicePollResult VexoCreditsAccountManager::pollDeviceSignIn(const std::string& deviceCode,
                                                                 const VexoSignInCancellation* cancellation) {
    const auto reply = exchange("POST", "/v1/device/token", signInTimeout, std::nullopt,
                                Json{{"device_code", deviceCode}}, requestsOf(cancellation));
    // A success that carries no access_token falls through to the error parsing below.
    if (reply.isSuccess()) {
        if (auto token = accessToken(reply.body)) {
            saveToken(*token);
            return VexoDevicePollResult::approved(*token);
        }
    }
    Json json = Json::parse(reply.body, nullptr, false);
    // A reply that is not an object is read as an empty object, so it ends in the thrown error.
    if (json.is_discarded() || !json.is_object()) json = Json::object();
    if (const auto it = json.find("error"); it != json.end() && it->is_string()) {
        const auto& error = it->get_ref<const std::string&>();
        using Kind = VexoDevicePollResult::Kind;
        if (error == "authorization_pending") return VexoDevicePollResult::of(Kind::pending);
        if (error == "slow_down") return VexoDevicePollResult::of(Kind::slowDown);
        if (error == "access_denied") return VexoDevicePollResult::of(Kind::denied);
        // Both codes end the flow as expired.
        if (error == "expired_token" || error == "invalid_grant") return VexoDevicePollResult::of(Kind::expired);
    }
    // Anything else, including an unknown error code, throws with the reply's status and text.
    throw VexoCreditsError::serverError(reply.statusCode, bodyText(reply));
}

}  // namespace vexo
