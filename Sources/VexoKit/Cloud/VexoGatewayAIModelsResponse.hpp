/*
 * Declares the gateway's model-list value and its JSON coder specialization. The defaulted
 * equality compares the credit unit, the providers and the aliases member by member, and the
 * coder's bodies map each of them to a snake_case key.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKit/Cloud/VexoGatewayAIProvider.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The gateway's model list ("/v1/ai/models"); all three members are required.
struct VexoGatewayAIModelsResponse {
    std::int64_t creditUnitMicros = 0;
    std::vector<VexoGatewayAIProvider> providers;
    std::vector<std::string> aliases;

    bool operator==(const VexoGatewayAIModelsResponse&) const = default;
};

template <>
struct JSONCoder<VexoGatewayAIModelsResponse> {
    static Json encode(const VexoGatewayAIModelsResponse& value);
    static VexoGatewayAIModelsResponse decode(const Json& json);
};

}  // namespace vexo
