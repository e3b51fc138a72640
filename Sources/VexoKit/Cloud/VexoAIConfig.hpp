#pragma once

#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoAIProvider.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Which provider a chat request goes to, the complete URL it is posted to (no path is ever
/// added) and the model named in it.
struct VexoAIConfig {
    VexoAIProvider provider = VexoAIProvider::ollamaLocal;
    std::string endpointURL;
    std::string model;

    /// An absent endpoint or model takes the provider's default; an empty text stays empty.
    static VexoAIConfig make(VexoAIProvider provider, std::optional<std::string> endpointURL = std::nullopt,
                             std::optional<std::string> model = std::nullopt);

    bool operator==(const VexoAIConfig&) const = default;
};

/// "provider", "endpointURL" and "model", all required.
template <>
struct JSONCoder<VexoAIConfig> {
    static Json encode(const VexoAIConfig& value);
    static VexoAIConfig decode(const Json& json);
};

}  // namespace vexo
