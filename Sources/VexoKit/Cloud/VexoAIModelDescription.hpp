#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Cloud/VexoAILocalModelSizing.hpp"
#include "VexoKit/Cloud/VexoAILocalizedList.hpp"
#include "VexoKit/Cloud/VexoAILocalizedText.hpp"
#include "VexoKit/Cloud/VexoAIModelCapabilities.hpp"
#include "VexoKit/Cloud/VexoAIModelModalities.hpp"
#include "VexoKit/Cloud/VexoAIModelPerformance.hpp"
#include "VexoKit/Cloud/VexoAIModelPricing.hpp"
#include "VexoKit/Cloud/VexoAIRamFit.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One model of the AI model catalogue. The three optional texts and three optional records
/// may be missing or null; every other field is required in its JSON form.
struct VexoAIModelSpec {
    std::string id;
    std::string providerId;
    std::string apiModelId;
    std::vector<std::string> aliases;
    std::string displayName;
    std::string family;
    std::string vendor;
    std::string tier;
    std::string deployment;
    std::string status;
    std::optional<std::string> releaseDate;
    std::optional<std::string> knowledgeCutoff;
    std::optional<std::string> license;
    std::int64_t contextWindow = 0;
    std::int64_t maxOutputTokens = 0;
    std::int64_t defaultMaxOutputTokens = 0;
    double defaultTemperature = 0;
    bool supportsTemperature = false;
    bool usesMaxCompletionTokens = false;
    VexoAIModelModalities modalities;
    VexoAIModelCapabilities capabilities;
    std::vector<std::string> reasoningEffortLevels;
    std::optional<VexoAIModelPricing> pricing;
    std::optional<VexoAIModelPerformance> performance;
    std::optional<VexoAILocalModelSpecs> localSpecs;
    std::vector<std::string> recommendedFor;
    std::vector<std::string> tags;
    std::int64_t sortOrder = 0;
    VexoAILocalizedText summary;
    VexoAILocalizedList strengths;
    VexoAILocalizedList limitations;

    /// `deployment`, lowercased and not trimmed, is "local".
    bool isLocal() const;

    /// How the model fits a machine with `hostRamGB` GB of memory: `cloud` unless local with
    /// sizing; otherwise against the recommended figure (else 1.5 × the minimum), then the
    /// minimum (else 8).
    VexoAIRamFit ramFit(double hostRamGB) const;

    bool operator==(const VexoAIModelSpec&) const = default;
};

template <>
struct JSONCoder<VexoAIModelSpec> {
    static Json encode(const VexoAIModelSpec& value);
    static VexoAIModelSpec decode(const Json& json);
};

}  // namespace vexo
