/*
 * Declares a catalogue model's speed tier and its optional speed and score estimates, with
 * defaulted equality and a JSON coder.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Speed and quality estimates of a catalogue model.
struct VexoAIModelPerformance {
    std::string speedTier;
    std::optional<std::int64_t> tokensPerSecEstimate;
    std::optional<std::int64_t> ttftMsEstimate;
    std::optional<std::int64_t> qualityScore;
    std::optional<std::int64_t> codingScore;
    std::optional<std::int64_t> agenticScore;
    std::optional<std::int64_t> visionScore;
    std::optional<std::int64_t> reasoningScore;

    // Compares all eight fields, so an absent score never equals any present one, including 0.
    bool operator==(const VexoAIModelPerformance&) const = default;
};

// Its decode fails without speedTier but accepts any of the seven optional keys being missing.
template <>
struct JSONCoder<VexoAIModelPerformance> {
    static Json encode(const VexoAIModelPerformance& value);
    static VexoAIModelPerformance decode(const Json& json);
};

}  // namespace vexo
