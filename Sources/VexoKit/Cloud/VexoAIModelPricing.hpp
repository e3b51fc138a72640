#pragma once

#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The prices of a catalogue model, per million tokens in `currency`.
struct VexoAIModelPricing {
    std::string currency;
    std::optional<double> inputPer1M;
    std::optional<double> outputPer1M;
    std::optional<double> cachedInputPer1M;
    std::optional<double> cacheWritePer1M;
    std::optional<double> batchInputPer1M;
    std::optional<double> batchOutputPer1M;
    bool freeTierAvailable = false;

    /// Input and output prices each absent or 0; the other prices and the free tier play no part.
    bool isFree() const;

    bool operator==(const VexoAIModelPricing&) const = default;
};

template <>
struct JSONCoder<VexoAIModelPricing> {
    static Json encode(const VexoAIModelPricing& value);
    static VexoAIModelPricing decode(const Json& json);
};

}  // namespace vexo
