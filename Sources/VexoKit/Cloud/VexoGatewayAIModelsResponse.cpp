/*
 * Converts the gateway's model list to and from JSON under snake_case keys. decode reads all three
 * keys with required() and passes them in order to brace initialization, so the order of its
 * arguments must match the member order declared in the header.
 */
#include "VexoKit/Cloud/VexoGatewayAIModelsResponse.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<VexoGatewayAIModelsResponse>::encode(const VexoGatewayAIModelsResponse& v) {
    return JSONObjectWriter()
        .field("credit_unit_micros", v.creditUnitMicros)
        .field("providers", v.providers)
        .field("aliases", v.aliases)
        .take();
}

VexoGatewayAIModelsResponse JSONCoder<VexoGatewayAIModelsResponse>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<std::int64_t>("credit_unit_micros"), r.required<std::vector<VexoGatewayAIProvider>>("providers"),
            r.required<std::vector<std::string>>("aliases")};
}

}  // namespace vexo
