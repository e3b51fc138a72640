/*
 * Converts one gateway AI provider to and from JSON with snake_case keys, such as priceMultiplier
 * as "price_multiplier" and holdUSD as "hold_usd". decode reads all seven keys with required() and
 * passes them in order to brace initialization. Its argument order must therefore follow the
 * member order, because swapping two of the four strings would still compile.
 */
#include "VexoKit/Cloud/VexoGatewayAIProvider.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<VexoGatewayAIProvider>::encode(const VexoGatewayAIProvider& v) {
    return JSONObjectWriter()
        .field("id", v.id)
        .field("name", v.name)
        .field("description", v.description)
        .field("status", v.status)
        .field("price_multiplier", v.priceMultiplier)
        .field("hold_usd", v.holdUSD)
        .field("models", v.models)
        .take();
}

VexoGatewayAIProvider JSONCoder<VexoGatewayAIProvider>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<std::string>("id"),
            r.required<std::string>("name"),
            r.required<std::string>("description"),
            r.required<std::string>("status"),
            r.required<double>("price_multiplier"),
            r.required<double>("hold_usd"),
            r.required<std::vector<std::string>>("models")};
}

}  // namespace vexo
