/*
 * Parses a URL with libcurl's URL API into a lowercased scheme, a lowercased bracket-free host and
 * a numeric port, then answers questions about them: whether the host is loopback, whether the
 * address may carry a credential, and whether two addresses share an origin.
 */
#include "VexoKit/Cloud/HTTPURL.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace vexo {

namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned int flags = 0) {
    char* value = nullptr;
    if (curl_url_get(url, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

}  // namespace

std::optional<HTTPURL> HTTPURL::parse(std::string_view text) {
    // curl_url_cleanup frees the handle on every return path.
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url) return std::nullopt;
    const std::string copy(text);
    // CURLU_NON_SUPPORT_SCHEME lets schemes libcurl itself does not handle still parse, so callers
    // decide which schemes they accept.
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    auto scheme = part(url.get(), CURLUPART_SCHEME);
    auto host = part(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    std::string h = lowercased(*host);
    // Strips IPv6 brackets, so "[::1]" becomes "::1", which inet_pton can read in isLoopbackHost.
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    int port = 0;
    if (const auto digits = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)) port = std::atoi(digits->c_str());
    return HTTPURL{lowercased(*scheme), h, port};
}

bool HTTPURL::isLoopbackHost() const {
    if (host == "localhost") return true;
    in_addr v4{};
    // Any IPv4 address whose first byte is 127 counts, such as 127.0.0.2.
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

bool HTTPURL::isSecureOrLoopback() const {
    return scheme == "https" || (scheme == "http" && isLoopbackHost());
}

bool HTTPURL::isSameOrigin(const HTTPURL& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
}

}  // namespace vexo
