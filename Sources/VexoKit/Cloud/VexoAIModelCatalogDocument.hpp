#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKit/Cloud/VexoAIModelDescription.hpp"
#include "VexoKit/Cloud/VexoAIProviderDescription.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The AI model catalogue: "models.json", the kit's fallback resource and the download. A
/// document that fails to decode anywhere is rejected whole.
struct VexoAIModelCatalogDocument {
    std::int64_t schemaVersion = 0;
    std::string catalogVersion;
    std::string updatedAt;
    std::int64_t ttlSeconds = 0;
    std::string source;
    std::vector<VexoAIProviderSpec> providers;
    std::vector<VexoAIModelSpec> models;

    /// The first provider whose id equals `id` without regard to letter case (`id` not trimmed).
    std::optional<VexoAIProviderSpec> provider(std::string_view id) const;

    /// The first model, in catalogue order, whose id, else apiModelId, else any alias equals the
    /// key (`idOrAlias` trimmed and lowercased; the catalogue's texts lowercased, not trimmed).
    std::optional<VexoAIModelSpec> model(std::string_view idOrAlias) const;

    /// The filtered model list (named apart from the `models` field): the models, in catalogue
    /// order, passing every given test; absent or empty texts and false flags test nothing.
    /// `recommendedFor` compares exactly, the others ignore letter case.
    std::vector<VexoAIModelSpec> filteredModels(const std::optional<std::string>& providerId,
                                                const std::optional<std::string>& deployment,
                                                const std::optional<std::string>& recommendedFor,
                                                bool requiringToolCalling, bool requiringVision) const;

    bool operator==(const VexoAIModelCatalogDocument&) const = default;
};

template <>
struct JSONCoder<VexoAIModelCatalogDocument> {
    static Json encode(const VexoAIModelCatalogDocument& value);
    static VexoAIModelCatalogDocument decode(const Json& json);
};

}  // namespace vexo
