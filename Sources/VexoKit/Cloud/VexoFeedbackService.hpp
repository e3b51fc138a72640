#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VexoKit/Cloud/HTTPCancellation.hpp"
#include "VexoKit/Cloud/HTTPSession.hpp"
#include "VexoKit/Cloud/VexoFeedbackError.hpp"
#include "VexoKit/Cloud/VexoFeedbackKind.hpp"
#include "VexoKit/Cloud/VexoFeedbackReceipt.hpp"
#include "VexoKit/Cloud/VexoFeedbackScreenshot.hpp"
#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"

namespace vexo::platform {
class MachineFacts;
}

namespace vexo {

/// The kit's road from a user to the maker: uploads a feedback report as one multipart form to
/// the feedback site's "/api/v1/feedback", and builds (and opens) the site's web feedback form.
/// Stateless: every call reads the environment and the user defaults afresh.
struct VexoFeedbackService {
    static constexpr int maxScreenshots = 5;
    static constexpr std::int64_t maxScreenshotBytes = 5 * 1'048'576;
    /// The maker's feedback site (a placeholder host until the site is named).
    static constexpr std::string_view defaultBaseURL = "https://morvane.invalid";
    static constexpr std::string_view baseURLDefaultsKey = "com.morvane.feedbackBaseURL";
    static constexpr std::string_view baseURLEnvironmentVariable = "MORVANE_FEEDBACK_BASE_URL";
    static constexpr std::string_view uploadPath = "/api/v1/feedback";
    static constexpr std::chrono::milliseconds uploadTimeout{25'000};
    static constexpr std::string_view boundaryPrefix = "VexoFeedback-";
    static constexpr std::string_view sourceValue = "desktop_app";
    static constexpr std::string_view fallbackReferenceCode = "VEXO-FB-OK";

    /// The feedback site without a trailing "/": the first of the override, the environment
    /// variable and the user default that is not blank, trimmed, then without "/" at either end;
    /// else the built-in site. An address from the environment or the user defaults counts only
    /// when it is an http or https URL; any other gives the built-in site.
    static std::string resolvedBaseURL(const std::optional<std::string>& override);
    /// The built-in site's bare host name, as the network-failure text names it.
    static std::string siteDomain();

    /// The name lower-cased, keeping only letters, marks and digits of any script ("My App 2" →
    /// "myapp2").
    static std::string normalizedAppSlug(std::string_view name);

    /// The running system: os-release's name and version, then the processor in parentheses
    /// ("Apple Silicon" on an Apple machine, else the processor's name, else the architecture),
    /// e.g. "Debian GNU/Linux 12 (Intel(R) Core(TM) i7-1165G7 @ 2.80GHz)".
    static std::string currentOSDescription();
    static std::string osDescription(const platform::MachineFacts& facts);

    /// The bundle's "CFBundleDisplayName", its "CFBundleName", then the process's name: the first
    /// that is not blank, trimmed; else `fallback` unchanged.
    static std::string resolvedCurrentAppName(const VexoBundle& bundle, const std::string& fallback);

    /// The web feedback form: "/tr/geri-bildirim" for Turkish, else "/<code>/feedback", with the
    /// query "type", "source", "os", "app" (when the slug is not empty) and "version" (when not
    /// empty). None when the address is not a URL.
    static std::optional<std::string> webFeedbackURL(const std::string& appName, const VexoAppVersion& version,
                                                     VexoFeedbackKind kind, VexoLanguage language,
                                                     const std::optional<std::string>& baseURL);
    /// Opens webFeedbackURL() with `open` (default: the desktop's browser, web addresses only).
    /// Nothing happens when there is no address.
    static void openInBrowser(const std::string& appName, const VexoAppVersion& version, VexoFeedbackKind kind,
                              VexoLanguage language, const std::optional<std::string>& baseURL,
                              const VexoURLOpener::Open& open = {});

    /// Validates and uploads one report; blocks until the site answers (at most 25 s of
    /// silence). Throws VexoFeedbackError only: the validation errors in the order e-mail,
    /// message, screenshot count, screenshot size, endpoint; serverRejected for a status outside
    /// 200–299; networkFailure when no reply came (also when the request could not be formed,
    /// such as a line break in the application's name, or `cancellation` fired).
    static VexoFeedbackReceipt submit(const std::string& appName, const VexoAppVersion& version, VexoFeedbackKind kind,
                                      const std::string& email, const std::string& senderName,
                                      const std::string& subject, const std::string& message,
                                      const std::vector<VexoFeedbackScreenshot>& screenshots, VexoLanguage language,
                                      const std::optional<std::string>& baseURL, HTTPSession& session,
                                      const HTTPCancellation* cancellation = nullptr);

    /// The form-data body: one part per field with a value (in order), one "screenshots[]" part
    /// per screenshot (its name without quotes and line breaks), then the closing line.
    static std::string buildMultipartBody(std::string_view boundary,
                                          const std::vector<std::pair<std::string, std::string>>& fields,
                                          const std::vector<VexoFeedbackScreenshot>& screenshots);
};

}  // namespace vexo
