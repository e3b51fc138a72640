/*
 * Builds chat configurations with provider defaults, and turns them to and from JSON under three
 * keys.
 */
#include "VexoKit/Cloud/VexoAIConfig.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

VexoAIConfig VexoAIConfig::make(VexoAIProvider provider, std::optional<std::string> endpointURL,
                                std::optional<std::string> model) {
    // Only a missing value takes the provider's default; an empty endpoint or model is kept as it
    // is.
    return {provider, endpointURL ? std::move(*endpointURL) : defaultEndpoint(provider),
            model ? std::move(*model) : std::string(defaultModel(provider))};
}

Json JSONCoder<VexoAIConfig>::encode(const VexoAIConfig& v) {
    return JSONObjectWriter().field("provider", v.provider).field("endpointURL", v.endpointURL).field("model", v.model).take();
}

// Decoding reads all three keys with required and does not go through make, so no defaults are
// filled in.
VexoAIConfig JSONCoder<VexoAIConfig>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<VexoAIProvider>("provider"), r.required<std::string>("endpointURL"),
            r.required<std::string>("model")};
}

}  // namespace vexo
