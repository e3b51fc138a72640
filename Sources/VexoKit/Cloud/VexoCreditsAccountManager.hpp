#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/Cloud/HTTPSession.hpp"
#include "VexoKit/Cloud/VexoAppBudgetStatus.hpp"
#include "VexoKit/Cloud/VexoCreditAccountProfile.hpp"
#include "VexoKit/Cloud/VexoCreditsError.hpp"
#include "VexoKit/Cloud/VexoDevicePollResult.hpp"
#include "VexoKit/Cloud/VexoDeviceSignInStart.hpp"
#include "VexoKit/Cloud/VexoGatewayAIModelsResponse.hpp"
#include "VexoKit/Cloud/VexoSignInCancellation.hpp"
#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The one place that knows the signed-in credits account: the bearer token in the suite's
/// shared "account.json", the gateway's base URL and every REST call to the gateway.
///
/// It holds no account state: every operation reads the token file afresh. A file that holds no
/// object (damaged, too large, unreadable) is moved aside as "account.json.invalid" (".invalid.2"
/// and on when that is taken) before a saved token replaces it. Operations block the
/// calling thread; any thread may call them. File access is serialised; requests run in parallel.
/// Gateway calls throw VexoCreditsError, HTTPError (no reply) or JSONDecodingError.
class VexoCreditsAccountManager {
public:
    /// The maker's API gateway and account portal (placeholder hosts until the services are named).
    static constexpr std::string_view defaultGatewayURL = "https://api.morvane.invalid";
    static constexpr std::string_view defaultPortalURL = "https://account.morvane.invalid";
    static constexpr std::string_view gatewayURLDefaultsKey = "com.morvane.creditsGatewayURL";
    static constexpr std::string_view gatewayURLEnvironmentVariable = "MORVANE_API_URL";

    static constexpr std::chrono::milliseconds profileTimeout{12'000};
    static constexpr std::chrono::milliseconds budgetTimeout{15'000};
    static constexpr std::chrono::milliseconds logoutTimeout{8'000};
    static constexpr std::chrono::milliseconds signInTimeout{15'000};
    /// The largest account file read: 1 MiB. It holds a token per gateway and a few members of
    /// the suite's other applications, a few kilobytes.
    static constexpr std::size_t maxAccountFileBytes = std::size_t{1} << 20;

    /// With `accountDirectory`: "account.json" in it, and in `legacyRankerDirectory` when given.
    /// Without: $MORVANE_ACCOUNT_DIR (or, only when that is not set at all,
    /// $MORVELRANKER_ACCOUNT_DIR) when not blank, no legacy file; else <Application Support>/Morvane
    /// and the legacy <Application Support>/com.morvelRanker.morvelRanker. Creates nothing.
    /// Web pages go through `openURL` (default: the desktop's browser), web addresses only.
    VexoCreditsAccountManager(std::optional<std::filesystem::path> accountDirectory,
                              std::optional<std::filesystem::path> legacyRankerDirectory,
                              std::optional<std::string> gatewayURLOverride, std::shared_ptr<HTTPSession> session,
                              VexoURLOpener::Open openURL = {});

    /// The process's manager: default locations, no override, a libcurl session.
    static std::shared_ptr<VexoCreditsAccountManager> shared();

    /// The first non-blank of the override, $MORVANE_API_URL and the user default
    /// "com.morvane.creditsGatewayURL", trimmed and without "/" at either end; else the default.
    static std::string resolvedGatewayURL(const std::optional<std::string>& override);

    /// The application's name and short version as the gateway sees them ("Morvane" and the
    /// build's own version until the application sets its own; a blank value keeps the current).
    static void setApplicationIdentity(std::string name, std::string shortVersion);
    static std::string currentAppName();
    /// name + "/" + version + " macOS": the "X-Morvel-App" header.
    static std::string currentAppHeader();
    /// The default portal without its scheme, as the error texts name it.
    static std::string portalHost();

    /// The portal's top-up page: "/kredi" (Turkish) or "/en/credits"; none when not a URL.
    static std::optional<std::string> topUpURL(std::string_view portalBase, VexoLanguage language);
    /// The portal's usage page: "/kullanim" (Turkish) or "/en/usage"; none when not a URL.
    static std::optional<std::string> budgetsURL(std::string_view portalBase, VexoLanguage language);

    /// This manager's gateway: resolvedGatewayURL() of its override. Its token is saved for it.
    std::string gatewayURL() const { return resolvedGatewayURL(gatewayURLOverride_); }

    const std::filesystem::path& primaryAccountFile() const { return primaryAccountFile_; }
    const std::optional<std::filesystem::path>& legacyRankerAccountFile() const { return legacyRankerAccountFile_; }

    /// The token for the current gateway from the primary, then the legacy file; trimmed.
    std::optional<std::string> savedToken();
    /// Stores the trimmed token (blank: nothing) in the primary file and the legacy file.
    void saveToken(std::string_view token);
    /// Removes the current gateway's token from both files; other keys stay.
    void clearLocalToken();

    /// `cancellation` ends the request at once (HTTPError cancelled) from any thread.
    VexoCreditAccountProfile fetchProfile(const std::optional<std::string>& tokenOverride = std::nullopt,
                                          const HTTPCancellation* cancellation = nullptr);
    VexoGatewayAIModelsResponse fetchAvailableAIProviders(
        const std::optional<std::string>& tokenOverride = std::nullopt, const HTTPCancellation* cancellation = nullptr);
    /// Limits of 0 or less (or not finite) are sent as null (no cap); an absent threshold is left
    /// out. The answer's cap when one decodes (the body, its "budget" or its "app_budget").
    std::optional<VexoAppBudgetStatus> saveAppBudget(const std::string& app, std::optional<double> dailyLimitCredits,
                                                     std::optional<double> monthlyLimitCredits,
                                                     std::optional<double> lowBalanceThresholdCredits,
                                                     const std::optional<std::string>& tokenOverride = std::nullopt);
    void deleteAppBudget(const std::string& app, const std::optional<std::string>& tokenOverride = std::nullopt);
    /// Tells the gateway (outcome ignored) when a token is saved, then clears it locally.
    void signOut();

    /// The path of a DELETE of a cap: the name percent-encoded as one path segment.
    static std::string encodedPathSegment(std::string_view text);
    /// A query value percent-encoded (unreserved characters and ":/@!$'()*,;" kept).
    static std::string encodedQueryValue(std::string_view text);

    /// Opens an http or https page in the user's browser; anything else is ignored.
    void openURL(const std::string& url) const;

    /// The browser sign-in: PKCE values, a listener on 127.0.0.1, the portal's "/baglan" page
    /// (handed to `onConnectURLReady`, then opened when `openBrowser`), the wait for the callback
    /// (`timeoutSeconds`, at least 1), the code's redemption and the browser's final page. Returns
    /// the saved token. Throws VexoCreditsError (signInCancelled when `cancellation` fires),
    /// HTTPError or JSONDecodingError.
    std::string startOneClickSignIn(const std::string& portalBase, double timeoutSeconds, bool openBrowser,
                                    const std::function<void(const std::string&)>& onConnectURLReady,
                                    const VexoSignInCancellation* cancellation = nullptr);
    /// POST "/v1/device/code" with {"client": clientName + " macOS"}.
    VexoDeviceSignInStart startDeviceSignIn(const std::string& clientName,
                                            const VexoSignInCancellation* cancellation = nullptr);
    /// POST "/v1/device/token"; an approval's token is saved before it is returned.
    VexoDevicePollResult pollDeviceSignIn(const std::string& deviceCode,
                                          const VexoSignInCancellation* cancellation = nullptr);
    /// POST "/v1/connect/token" with the code and the PKCE verifier; saves and returns the token.
    std::string redeemConnectCode(const std::string& code, const std::string& codeVerifier,
                                  const VexoSignInCancellation* cancellation = nullptr);

private:
    std::string tokenKey() const;
    /// The file's JSON object as it stands: members this system does not use, whatever their
    /// values, are kept for the next rewrite. Absent when the file is missing, can't be read, is
    /// larger than `maxAccountFileBytes` (not read at all) or holds no object.
    static std::optional<Json> readMap(const std::filesystem::path& file);
    /// The member's text, when it holds one.
    static std::optional<std::string> textMember(const Json& map, const std::string& key);
    static void persistPrivateMap(const Json& map, const std::filesystem::path& file);
    std::string authorisedToken(const std::optional<std::string>& tokenOverride);
    std::string endpoint(std::string_view path) const;
    /// One gateway request; the reply whatever its status (no reply: serverError 0).
    HTTPResponse exchange(std::string method, std::string_view path, std::chrono::milliseconds timeout,
                          const std::optional<std::string>& token, const std::optional<Json>& body,
                          const HTTPCancellation* cancellation = nullptr);
    /// exchange(), with 401 (when authorised) and every other non-2xx status thrown.
    HTTPResponse send(std::string method, std::string_view path, std::chrono::milliseconds timeout,
                      const std::optional<std::string>& token, const std::optional<Json>& body,
                      const HTTPCancellation* cancellation = nullptr);

    std::filesystem::path primaryAccountFile_;
    std::optional<std::filesystem::path> legacyRankerAccountFile_;
    std::optional<std::string> gatewayURLOverride_;
    std::shared_ptr<HTTPSession> session_;
    VexoURLOpener::Open openURL_;
    std::mutex filesLock_;
};

}  // namespace vexo
