#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoAILocalizedText.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One provider of the AI model catalogue; all nineteen fields are required in its JSON form.
struct VexoAIProviderSpec {
    std::string id;
    std::string name;
    std::string shortName;
    std::string deployment;
    std::string apiFormat;
    std::string defaultBaseUrl;
    std::string chatPath;
    std::string modelsPath;
    std::string authType;
    std::string authHeader;
    bool requiresApiKey = false;
    std::string apiKeyPrefix;
    std::string website;
    std::string apiKeyUrl;
    std::string docsUrl;
    std::string status;
    std::string accentColor;
    std::int64_t sortOrder = 0;
    VexoAILocalizedText description;

    /// `deployment`, lowercased and not trimmed, is "local".
    bool isLocal() const;

    /// `defaultBaseUrl` when chat requests may go there. A request that carries the user's key
    /// goes only over https or to a loopback address: a catalogue is downloaded, so an entry
    /// pointing elsewhere is not trusted with the key. One without a key may also use plain http
    /// to another host, such as a model server elsewhere on the LAN.
    std::optional<std::string> trustedBaseURL(bool carriesKey = true) const;

    bool operator==(const VexoAIProviderSpec&) const = default;
};

template <>
struct JSONCoder<VexoAIProviderSpec> {
    static Json encode(const VexoAIProviderSpec& value);
    static VexoAIProviderSpec decode(const Json& json);
};

}  // namespace vexo
