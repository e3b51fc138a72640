#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKit/Cloud/VexoAIModelFilterCategory.hpp"
#include "VexoKit/Cloud/VexoAIModelPricing.hpp"
#include "VexoKit/Cloud/VexoAIRamFit.hpp"

namespace vexo {

/// One model the AI settings card offers: a managed model of the credits gateway, a catalogue
/// model, or a model a local server reported as installed. Identified by `id`.
struct VexoUnifiedModelRowItem {
    std::string id;
    /// The model a chat request names.
    std::string apiModelId;
    std::string displayName;
    /// "morvane", a local server's id ("ollama", "lmstudio") or a catalogue provider id.
    std::string providerId;
    std::string vendor;
    bool isMorvaneManaged = false;
    bool isManagedAutoRouter = false;
    bool isLocal = false;
    bool isInstalledLocally = false;
    /// Tokens; 0 when not given.
    std::int64_t contextWindow = 0;
    std::optional<VexoAIModelPricing> pricing;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<std::int64_t> localSizeBytes;
    VexoAIRamFit ramFit = VexoAIRamFit::cloud;
    bool supportsVision = false;
    bool supportsReasoning = false;
    bool supportsTools = false;
    /// Already in the list's language.
    std::string summaryText;
    std::vector<std::string> tags;
    /// First sort key, ascending.
    std::int64_t sortPriority = 0;
    std::optional<std::string> ollamaTag;

    /// The category admits the row, and the query (trimmed, lowercased; empty matches all) occurs
    /// in the lowercased name, API model id, vendor, provider id, summary or one of the tags.
    bool matches(VexoAIModelFilterCategory category, std::string_view query) const;

    bool operator==(const VexoUnifiedModelRowItem&) const = default;
};

}  // namespace vexo
