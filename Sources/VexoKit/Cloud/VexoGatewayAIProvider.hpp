#pragma once

#include <string>
#include <vector>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One AI provider the credits gateway offers; all seven members are required.
struct VexoGatewayAIProvider {
    std::string id;
    std::string name;
    std::string description;
    std::string status;
    double priceMultiplier = 0;
    double holdUSD = 0;
    std::vector<std::string> models;

    bool operator==(const VexoGatewayAIProvider&) const = default;
};

template <>
struct JSONCoder<VexoGatewayAIProvider> {
    static Json encode(const VexoGatewayAIProvider& value);
    static VexoGatewayAIProvider decode(const Json& json);
};

}  // namespace vexo
