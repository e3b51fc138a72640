/*
 * Sends user feedback to the feedback site, either as a multipart upload or as a prefilled browser
 * page. submit() validates the email, message and screenshots, resolves the endpoint through
 * resolvedBaseURL(), builds the form body with buildMultipartBody() and sends it through the given
 * HTTPSession. It turns the reply into a receipt or a VexoFeedbackError. webFeedbackURL() and
 * openInBrowser() use the same base address, application slug and operating-system description to
 * build a query string instead.
 */
#include "VexoKit/Cloud/VexoFeedbackService.hpp"

#include <errno.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "VexoKit/Cloud/HTTPURL.hpp"
#include "VexoKit/Cloud/VexoCloudSetting.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"
#include "VexoKit/Utilities/Graphemes.hpp"
#include "VexoKit/Utilities/UUID.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

namespace {

std::string trimmedText(std::string_view text) {
    return std::string(UnicodeText::trimWhitespaceAndNewlines(text));
}

// Absent input and input that trims to nothing both give nullopt, so callers treat a blank setting
// like a missing one.
std::optional<std::string> nonBlankText(std::optional<std::string_view> candidate) {
    if (!candidate) return std::nullopt;
    std::string value = trimmedText(*candidate);
    if (value.empty()) return std::nullopt;
    return value;
}

// Only http and https addresses with a non-empty host pass, which keeps other schemes out of the
// base address.
bool isWebAddress(std::string_view text) {
    const auto url = HTTPURL::parse(text);
    return url && (url->scheme == "http" || url->scheme == "https") && !url->host.empty();
}

// Only `text` is lowercased, so `part` must already be lowercase to match; every caller passes
// lowercase literals.
bool containsCaseInsensitive(std::string_view text, std::string_view part) {
    return UnicodeText::lowercased(text).find(part) != std::string::npos;
}

/// A system-control text as shown: up to its first NUL, valid UTF-8, trimmed; none when blank.
std::optional<std::string> factText(const platform::MachineFacts& facts, std::string_view name) {
    auto raw = facts.sysctlString(name);
    if (!raw) return std::nullopt;
    std::string_view bytes = *raw;
    // Anything after the first NUL is dropped, so a value stored with its C terminator, e.g.
    // "x86_64\0", yields "x86_64".
    if (const auto zero = bytes.find('\0'); zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    // Invalid UTF-8 is replaced rather than rejected, and the result is trimmed; a value of only
    // blanks gives nullopt.
    return nonBlankText(UTF8Decoder::decodeReplacing(bytes));
}

/// A query value percent-encoded: unreserved characters and ":/@!$'()*,;" stay, so "&", "=",
/// "+", "#" and blanks can never split the query.
std::string encodedQueryValue(std::string_view text) {
    static constexpr std::string_view kept = "-._~:/@!$'()*,;";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The test works on single bytes, so each byte of a multi-byte UTF-8 character is escaped
        // on its own, e.g. "ü" (C3 BC) becomes "%C3%BC".
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || kept.find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string removingQuotesAndLineBreaks(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Dropping these characters keeps the filename from closing the quoted header value or
        // starting a new header line in the multipart body.
        if (c != '"' && c != '\r' && c != '\n') out += c;
    }
    return out;
}

VexoFeedbackReceipt readAcceptedReply(const nlohmann::json& reply, std::size_t screenshotsSent, VexoLanguage language) {
    VexoFeedbackReceipt receipt;
    // This looks a key up without inserting it; the reply is const, so find() is used instead of
    // operator[].
    const auto member = [&](const char* key) -> const nlohmann::json* {
        const auto it = reply.find(key);
        return it == reply.end() ? nullptr : &*it;
    };
    const auto* code = member("reference_code");
    receipt.referenceCode = code && code->is_string() ? code->get<std::string>()
                                                      : std::string(VexoFeedbackService::fallbackReferenceCode);
    const auto* count = member("attachments_count");
    // The JSON library stores a non-negative integer as unsigned, so such a count is accepted only
    // while it fits in int64.
    if (count && count->is_number_unsigned() && count->get<std::uint64_t>() <= INT64_MAX) {
        receipt.attachmentsCount = static_cast<std::int64_t>(count->get<std::uint64_t>());
    } else if (count && count->is_number_integer() && !count->is_number_unsigned()) {
        receipt.attachmentsCount = count->get<std::int64_t>();
    } else {
        receipt.attachmentsCount = static_cast<std::int64_t>(screenshotsSent);
    }
    // A missing or non-string message falls back to the thank-you text in the request's language.
    const auto* message = member("message");
    receipt.message = message && message->is_string()
                          ? message->get<std::string>()
                          : vexoText("Thank you! Your feedback has been received.",
                                     "Teşekkürler! Geri bildiriminiz bize ulaştı.", language);
    return receipt;
}

}  // namespace

std::string VexoFeedbackService::resolvedBaseURL(const std::optional<std::string>& override) {
    // The caller's own override is taken as given; an address from outside the program (the
    // environment, the user defaults) only when it is a web address.
    if (auto value = nonBlankText(override)) return std::string(VexoCloudSetting::withoutSlashesAtEnds(*value));
    // The environment variable takes precedence over the user defaults; each is trimmed, and a
    // blank one counts as unset.
    const char* environment = std::getenv(std::string(baseURLEnvironmentVariable).c_str());
    auto outside = nonBlankText(environment ? std::optional<std::string_view>(environment) : std::nullopt);
    if (!outside) outside = nonBlankText(UserDefaults::standard()->string(baseURLDefaultsKey));
    if (outside) {
        // Slashes are stripped from both ends before the check, so a trailing "/" does not double
        // up when a path is appended.
        const std::string base(VexoCloudSetting::withoutSlashesAtEnds(*outside));
        if (isWebAddress(base)) return base;
    }
    // Reached when nothing was given, or when the outside address is not a web address; such a
    // value is ignored without any report.
    return std::string(defaultBaseURL);
}

std::string VexoFeedbackService::siteDomain() {
    std::string_view url = defaultBaseURL;
    // This skips past the scheme separator and keeps everything up to the first slash, i.e. the
    // host and any port.
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    return std::string(url.substr(0, url.find('/')));
}

std::string VexoFeedbackService::normalizedAppSlug(std::string_view name) {
    // The whole name is lowercased first. Each code point is then kept only if it is a letter,
    // mark or number, so spaces, punctuation and symbols are dropped, e.g. "My App 2!" gives
    // "myapp2".
    const std::string lower = UnicodeText::lowercased(name);
    std::string out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lower.data());
    const auto length = static_cast<std::int32_t>(lower.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        // U8_NEXT moves the offset past a malformed sequence and sets c negative, so bad bytes are
        // skipped without stalling the loop.
        if (c < 0) continue;
        // The kept bytes are copied from the lowercased string instead of re-encoding c, so the
        // character keeps its exact byte sequence.
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0)
            out.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start));
    }
    return out;
}

std::string VexoFeedbackService::currentOSDescription() {
    static const platform::LinuxMachineFacts facts;
    return osDescription(facts);
}

std::string VexoFeedbackService::osDescription(const platform::MachineFacts& facts) {
    std::string system = trimmedText(facts.operatingSystemVersionString());
    // A blank version string falls back to the plain "Linux" label.
    if (system.empty()) system = "Linux";
    const auto brand = factText(facts, "machdep.cpu.brand_string");
    const auto model = factText(facts, "hw.model");
    const auto architecture = factText(facts, "hw.machine");
    // An Apple machine names its processor family only; others name the processor they have.
    const bool armArchitecture =
        architecture && (containsCaseInsensitive(*architecture, "arm") || containsCaseInsensitive(*architecture, "aarch64"));
    // The fixed family label is chosen when the brand string names that vendor, or when the model
    // name starts with it on an ARM or AArch64 architecture.
    const bool appleSilicon = (brand && containsCaseInsensitive(*brand, "apple")) ||
                              (model && UnicodeText::lowercased(*model).rfind("apple", 0) == 0 && armArchitecture);
    std::string processor;
    if (appleSilicon) {
        processor = "Apple Silicon";
    } else if (brand) {
        processor = *brand;
    } else if (architecture) {
        processor = *architecture;
    }
    // Without a brand or an architecture, only the system text is returned, e.g. "Linux" instead
    // of "Linux (x86_64)".
    if (processor.empty()) return system;
    return system + " (" + processor + ")";
}

std::string VexoFeedbackService::resolvedCurrentAppName(const VexoBundle& bundle, const std::string& fallback) {
    // The display name is tried before the plain bundle name; a missing, non-string or blank entry
    // moves on to the next key.
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const auto it = bundle.infoDictionary.find(key);
        if (it == bundle.infoDictionary.end() || !it->is_string()) continue;
        if (auto name = nonBlankText(it->get_ref<const std::string&>())) return *name;
    }
    // Next comes the process's short invocation name from glibc, decoded with replacement; the
    // caller's fallback is used only when that is blank too.
    if (auto name = nonBlankText(UTF8Decoder::decodeReplacing(program_invocation_short_name))) return *name;
    return fallback;
}

std::optional<std::string> VexoFeedbackService::webFeedbackURL(const std::string& appName,
                                                               const VexoAppVersion& version, VexoFeedbackKind kind,
                                                               VexoLanguage language,
                                                               const std::optional<std::string>& baseURL) {
    // Turkish has its own localised path; every other language uses its raw value followed by
    // "/feedback".
    const std::string path =
        language == VexoLanguage::tr ? std::string("/tr/geri-bildirim") : "/" + std::string(language.rawValue()) + "/feedback";
    std::string url = resolvedBaseURL(baseURL) + path;
    // The address is checked before the query is appended; a base and path that do not parse give
    // nullopt, and openInBrowser() then does nothing.
    if (!HTTPURL::parse(url)) return std::nullopt;
    url += "?type=" + encodedQueryValue(rawValue(kind));
    url += "&source=" + encodedQueryValue(sourceValue);
    url += "&os=" + encodedQueryValue(currentOSDescription());
    // A name with no letter, mark or number gives an empty slug and no app parameter; likewise, an
    // empty short version leaves out the version parameter.
    if (const std::string slug = normalizedAppSlug(appName); !slug.empty()) url += "&app=" + encodedQueryValue(slug);
    if (!version.shortVersion.empty()) url += "&version=" + encodedQueryValue(version.shortVersion);
    return url;
}

void VexoFeedbackService::openInBrowser(const std::string& appName, const VexoAppVersion& version,
                                        VexoFeedbackKind kind, VexoLanguage language,
                                        const std::optional<std::string>& baseURL, const VexoURLOpener::Open& open) {
    const auto url = webFeedbackURL(appName, version, kind, language, baseURL);
    if (!url) return;
    // A caller-supplied opener receives the URL only if it passes isWebURL; without an opener, the
    // result of the shared opener is discarded.
    if (open) {
        if (VexoURLOpener::isWebURL(*url)) open(*url);
    } else {
        (void)VexoURLOpener::openInBrowser(*url);
    }
}

std::string VexoFeedbackService::buildMultipartBody(std::string_view boundary,
                                                    const std::vector<std::pair<std::string, std::string>>& fields,
                                                    const std::vector<VexoFeedbackScreenshot>& screenshots) {
    static constexpr std::string_view crlf = "\r\n";
    std::string body;
    for (const auto& [name, value] : fields) {
        // Empty fields are left out entirely, so an empty sender name or version adds no part to
        // the body.
        if (value.empty()) continue;
        body.append("--").append(boundary).append(crlf);
        body.append("Content-Disposition: form-data; name=\"").append(name).append("\"").append(crlf);
        body.append(crlf);
        body.append(value).append(crlf);
    }
    for (const auto& screenshot : screenshots) {
        const std::string filename = removingQuotesAndLineBreaks(screenshot.filename);
        body.append("--").append(boundary).append(crlf);
        body.append("Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"")
            .append(filename)
            .append("\"")
            .append(crlf);
        body.append("Content-Type: ").append(screenshot.mimeType).append(crlf);
        body.append(crlf);
        body.append(screenshot.data).append(crlf);
    }
    body.append("--").append(boundary).append("--").append(crlf);
    return body;
}

VexoFeedbackReceipt VexoFeedbackService::submit(const std::string& appName, const VexoAppVersion& version,
                                                VexoFeedbackKind kind, const std::string& email,
                                                const std::string& senderName, const std::string& subject,
                                                const std::string& message,
                                                const std::vector<VexoFeedbackScreenshot>& screenshots,
                                                VexoLanguage language, const std::optional<std::string>& baseURL,
                                                HTTPSession& session, const HTTPCancellation* cancellation) {
    // The email check only tests the shape: after trimming, the text must contain "@" and "." and
    // have at least 5 grapheme clusters.
    const std::string trimmedEmail = trimmedText(email);
    if (trimmedEmail.find('@') == std::string::npos || trimmedEmail.find('.') == std::string::npos ||
        Graphemes::count(trimmedEmail) < 5)
        throw VexoFeedbackError::invalidEmail();
    const std::string trimmedMessage = trimmedText(message);
    if (Graphemes::count(trimmedMessage) < 10) throw VexoFeedbackError::messageTooShort();
    // Validation runs in a fixed order (email, message, screenshot count, then each size), so
    // input with several problems reports only the first.
    if (screenshots.size() > static_cast<std::size_t>(maxScreenshots))
        throw VexoFeedbackError::tooManyScreenshots(maxScreenshots);
    for (const auto& screenshot : screenshots) {
        if (screenshot.data.size() > static_cast<std::size_t>(maxScreenshotBytes))
            throw VexoFeedbackError::screenshotTooLarge(static_cast<int>(maxScreenshotBytes / 1'048'576));
    }
    const std::string endpoint = resolvedBaseURL(baseURL) + std::string(uploadPath);
    // The endpoint is checked after validation, so input errors are reported even when the
    // endpoint is unusable.
    if (!HTTPURL::parse(endpoint)) throw VexoFeedbackError::invalidEndpoint();

    // A random UUID for each request makes the boundary unique to this body.
    const std::string boundary = std::string(boundaryPrefix) + UUID::random().uuidString();
    std::string finalSubject = trimmedText(subject);
    // A subject shorter than 3 grapheme clusters is replaced with the application name and the
    // localised kind title, e.g. "Notes — Bug Report".
    if (Graphemes::count(finalSubject) < 3) finalSubject = appName + " — " + title(kind, language);

    const std::vector<std::pair<std::string, std::string>> fields{
        {"type", std::string(rawValue(kind))},
        {"program_slug", kind == VexoFeedbackKind::newApp ? std::string("new_app") : normalizedAppSlug(appName)},
        {"program_name", appName},
        {"email", trimmedEmail},
        {"sender_name", trimmedText(senderName)},
        {"subject", finalSubject},
        {"message", trimmedMessage},
        {"app_version", version.shortVersion},
        {"os_info", currentOSDescription()},
        {"locale", std::string(language.rawValue())},
        {"source", std::string(sourceValue)},
    };

    HTTPRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.timeout = uploadTimeout;
    request.headers = {
        {"Content-Type", "multipart/form-data; boundary=" + boundary},
        {"Accept", "application/json"},
        {"User-Agent", "Morvane/" + appName + " VexoKit"},
    };
    request.body = buildMultipartBody(boundary, fields, screenshots);

    HTTPResponse response;
    try {
        response = session.send(request, cancellation);
    } catch (const HTTPError& error) {
        // Includes a request the HTTP layer refuses to send, such as a header that would carry
        // the line break of an application name: reported, never sent.
        throw VexoFeedbackError::networkFailure(error.what());
    } catch (const std::exception& error) {
        throw VexoFeedbackError::networkFailure(error.what());
    }
    // A status outside the three-digit range is reported as a network failure rather than as a
    // server answer.
    if (response.statusCode < 100 || response.statusCode > 999)
        throw VexoFeedbackError::networkFailure("Invalid HTTP response");

    // The body is parsed without exceptions; a malformed or non-object body becomes an empty
    // object, so the key lookups below work on any reply.
    nlohmann::json reply = nlohmann::json::parse(response.body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) reply = nlohmann::json::object();
    if (response.isSuccess()) return readAcceptedReply(reply, screenshots.size(), language);
    // On failure, the server's non-empty message is preferred; otherwise only the status is
    // reported, e.g. "HTTP 422".
    if (const auto it = reply.find("message"); it != reply.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
        throw VexoFeedbackError::serverRejected(it->get<std::string>());
    throw VexoFeedbackError::serverRejected("HTTP " + std::to_string(response.statusCode));
}

}  // namespace vexo
