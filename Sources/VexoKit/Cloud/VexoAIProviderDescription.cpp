/*
 * Gives a catalogue provider entry its checks and its JSON form. isLocal() compares the lowercased
 * deployment text, and trustedBaseURL() parses defaultBaseUrl and gates it by whether the request
 * carries a key. The coder maps all nineteen fields under their own names.
 */
#include "VexoKit/Cloud/VexoAIProviderDescription.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include "VexoKit/Cloud/HTTPURL.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

bool VexoAIProviderSpec::isLocal() const {
    // "Local" and "LOCAL" match; " local", with a leading space, does not.
    return UnicodeText::lowercased(deployment) == "local";
}

std::optional<std::string> VexoAIProviderSpec::trustedBaseURL(bool carriesKey) const {
    const auto url = HTTPURL::parse(defaultBaseUrl);
    // A string that does not parse as a URL gives none, whether or not a key is carried.
    if (!url) return std::nullopt;
    const bool allowed = carriesKey ? url->isSecureOrLoopback() : url->scheme == "http" || url->scheme == "https";
    if (!allowed) return std::nullopt;
    // The stored text is returned, not a form rebuilt from the parsed URL.
    return defaultBaseUrl;
}

Json JSONCoder<VexoAIProviderSpec>::encode(const VexoAIProviderSpec& v) {
    return JSONObjectWriter()
        .field("id", v.id)
        .field("name", v.name)
        .field("shortName", v.shortName)
        .field("deployment", v.deployment)
        .field("apiFormat", v.apiFormat)
        .field("defaultBaseUrl", v.defaultBaseUrl)
        .field("chatPath", v.chatPath)
        .field("modelsPath", v.modelsPath)
        .field("authType", v.authType)
        .field("authHeader", v.authHeader)
        .field("requiresApiKey", v.requiresApiKey)
        .field("apiKeyPrefix", v.apiKeyPrefix)
        .field("website", v.website)
        .field("apiKeyUrl", v.apiKeyUrl)
        .field("docsUrl", v.docsUrl)
        .field("status", v.status)
        .field("accentColor", v.accentColor)
        .field("sortOrder", v.sortOrder)
        .field("description", v.description)
        .take();
}

VexoAIProviderSpec JSONCoder<VexoAIProviderSpec>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Every key is required, so one missing or mistyped field makes the whole entry fail to
    // decode.
    return {r.required<std::string>("id"),
            r.required<std::string>("name"),
            r.required<std::string>("shortName"),
            r.required<std::string>("deployment"),
            r.required<std::string>("apiFormat"),
            r.required<std::string>("defaultBaseUrl"),
            r.required<std::string>("chatPath"),
            r.required<std::string>("modelsPath"),
            r.required<std::string>("authType"),
            r.required<std::string>("authHeader"),
            r.required<bool>("requiresApiKey"),
            r.required<std::string>("apiKeyPrefix"),
            r.required<std::string>("website"),
            r.required<std::string>("apiKeyUrl"),
            r.required<std::string>("docsUrl"),
            r.required<std::string>("status"),
            r.required<std::string>("accentColor"),
            r.required<std::int64_t>("sortOrder"),
            r.required<VexoAILocalizedText>("description")};
}

}  // namespace vexo
