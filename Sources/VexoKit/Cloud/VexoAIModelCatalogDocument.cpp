/*
 * Looks up providers and models in a decoded catalogue, filters its models, and maps the catalogue
 * to and from JSON. Lookups and filters return copies in catalogue order, and lookups stop at the
 * first match, so a later duplicate id is never reached. All text comparisons go through
 * UnicodeText's case handling. Only the model lookup trims its input.
 */
#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>

#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

// True only for a present, non-empty text, so filteredModels treats an empty filter string as no
// filter rather than as a test that nothing passes.
bool given(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

std::optional<VexoAIProviderSpec> VexoAIModelCatalogDocument::provider(std::string_view id) const {
    for (const auto& p : providers) {
        if (UnicodeText::equalsIgnoringCase(p.id, id)) return p;
    }
    return std::nullopt;
}

std::optional<VexoAIModelSpec> VexoAIModelCatalogDocument::model(std::string_view idOrAlias) const {
    // Trimming and lowercasing first makes " Foo-1 " and "foo-1" give the same key. A blank input
    // becomes empty and returns nothing rather than matching a model whose id is empty.
    const std::string key = UnicodeText::lowercased(UnicodeText::trimWhitespaceAndNewlines(idOrAlias));
    if (key.empty()) return std::nullopt;
    for (const auto& m : models) {
        // Catalogue texts are lowercased again on every call. All of one model's names are checked
        // before the next model is tried.
        if (UnicodeText::lowercased(m.id) == key || UnicodeText::lowercased(m.apiModelId) == key) return m;
        if (std::any_of(m.aliases.begin(), m.aliases.end(),
                        [&](const std::string& alias) { return UnicodeText::lowercased(alias) == key; }))
            return m;
    }
    return std::nullopt;
}

std::vector<VexoAIModelSpec> VexoAIModelCatalogDocument::filteredModels(
    const std::optional<std::string>& providerId, const std::optional<std::string>& deployment,
    const std::optional<std::string>& recommendedFor, bool requiringToolCalling, bool requiringVision) const {
    std::vector<VexoAIModelSpec> out;
    for (const auto& m : models) {
        if (given(providerId) && !UnicodeText::equalsIgnoringCase(m.providerId, *providerId)) continue;
        if (given(deployment) && !UnicodeText::equalsIgnoringCase(m.deployment, *deployment)) continue;
        // This is an exact membership test, so an entry "Coding" does not pass the filter
        // "coding".
        if (given(recommendedFor) &&
            std::find(m.recommendedFor.begin(), m.recommendedFor.end(), *recommendedFor) == m.recommendedFor.end())
            continue;
        if (requiringToolCalling && !m.capabilities.toolCalling) continue;
        if (requiringVision && !m.capabilities.vision) continue;
        out.push_back(m);
    }
    return out;
}

Json JSONCoder<VexoAIModelCatalogDocument>::encode(const VexoAIModelCatalogDocument& v) {
    return JSONObjectWriter()
        .field("schemaVersion", v.schemaVersion)
        .field("catalogVersion", v.catalogVersion)
        .field("updatedAt", v.updatedAt)
        .field("ttlSeconds", v.ttlSeconds)
        .field("source", v.source)
        .field("providers", v.providers)
        .field("models", v.models)
        .take();
}

VexoAIModelCatalogDocument JSONCoder<VexoAIModelCatalogDocument>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Reads follow declaration order for the braced initialiser. A provider or model that fails to
    // decode makes the whole document fail.
    return {r.required<std::int64_t>("schemaVersion"),
            r.required<std::string>("catalogVersion"),
            r.required<std::string>("updatedAt"),
            r.required<std::int64_t>("ttlSeconds"),
            r.required<std::string>("source"),
            r.required<std::vector<VexoAIProviderSpec>>("providers"),
            r.required<std::vector<VexoAIModelSpec>>("models")};
}

}  // namespace vexo
