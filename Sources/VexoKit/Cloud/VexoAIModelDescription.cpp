/*
 * Gives a catalogue model its local check and memory-fit rating, and maps the model to and from a
 * JSON object with one key per field. Nested records are decoded through their own JSONCoder
 * specialisations, so a failure anywhere inside fails the whole model.
 */
#include "VexoKit/Cloud/VexoAIModelDescription.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

bool VexoAIModelSpec::isLocal() const {
    // Only an exact "local" after lowercasing counts, so " local" with a space returns false and
    // ramFit then reports cloud.
    return UnicodeText::lowercased(deployment) == "local";
}

VexoAIRamFit VexoAIModelSpec::ramFit(double hostRamGB) const {
    // A local model without localSpecs is also rated cloud, not exceeds.
    if (!isLocal() || !localSpecs) return VexoAIRamFit::cloud;
    const double minimum = localSpecs->minRamGb.value_or(8);
    // Example: with both figures absent, minimum is 8 and recommended is 12, so a 16 GB host is
    // comfortable, 10 GB is tight and 4 GB exceeds. With only minRamGb 24 given, recommended is
    // 36.
    const double recommended = localSpecs->recommendedRamGb.value_or(minimum * 1.5);
    // Both comparisons are inclusive, so a host with exactly the recommended amount is comfortable
    // and one with exactly the minimum is tight.
    if (hostRamGB >= recommended) return VexoAIRamFit::comfortable;
    if (hostRamGB >= minimum) return VexoAIRamFit::tight;
    return VexoAIRamFit::exceeds;
}

Json JSONCoder<VexoAIModelSpec>::encode(const VexoAIModelSpec& v) {
    return JSONObjectWriter()
        .field("id", v.id)
        .field("providerId", v.providerId)
        .field("apiModelId", v.apiModelId)
        .field("aliases", v.aliases)
        .field("displayName", v.displayName)
        .field("family", v.family)
        .field("vendor", v.vendor)
        .field("tier", v.tier)
        .field("deployment", v.deployment)
        .field("status", v.status)
        .field("releaseDate", v.releaseDate)
        .field("knowledgeCutoff", v.knowledgeCutoff)
        .field("license", v.license)
        .field("contextWindow", v.contextWindow)
        .field("maxOutputTokens", v.maxOutputTokens)
        .field("defaultMaxOutputTokens", v.defaultMaxOutputTokens)
        .field("defaultTemperature", v.defaultTemperature)
        .field("supportsTemperature", v.supportsTemperature)
        .field("usesMaxCompletionTokens", v.usesMaxCompletionTokens)
        .field("modalities", v.modalities)
        .field("capabilities", v.capabilities)
        .field("reasoningEffortLevels", v.reasoningEffortLevels)
        .field("pricing", v.pricing)
        .field("performance", v.performance)
        .field("localSpecs", v.localSpecs)
        .field("recommendedFor", v.recommendedFor)
        .field("tags", v.tags)
        .field("sortOrder", v.sortOrder)
        .field("summary", v.summary)
        .field("strengths", v.strengths)
        .field("limitations", v.limitations)
        .take();
}

VexoAIModelSpec JSONCoder<VexoAIModelSpec>::decode(const Json& json) {
    const JSONObjectReader r(json);
    using Texts = std::vector<std::string>;
    // The reads follow declaration order because braced initialisation assigns by position.
    // Optional reads give nullopt for a missing key, while required reads fail the decode.
    return {r.required<std::string>("id"),
            r.required<std::string>("providerId"),
            r.required<std::string>("apiModelId"),
            r.required<Texts>("aliases"),
            r.required<std::string>("displayName"),
            r.required<std::string>("family"),
            r.required<std::string>("vendor"),
            r.required<std::string>("tier"),
            r.required<std::string>("deployment"),
            r.required<std::string>("status"),
            r.optional<std::string>("releaseDate"),
            r.optional<std::string>("knowledgeCutoff"),
            r.optional<std::string>("license"),
            r.required<std::int64_t>("contextWindow"),
            r.required<std::int64_t>("maxOutputTokens"),
            r.required<std::int64_t>("defaultMaxOutputTokens"),
            r.required<double>("defaultTemperature"),
            r.required<bool>("supportsTemperature"),
            r.required<bool>("usesMaxCompletionTokens"),
            r.required<VexoAIModelModalities>("modalities"),
            r.required<VexoAIModelCapabilities>("capabilities"),
            r.required<Texts>("reasoningEffortLevels"),
            r.optional<VexoAIModelPricing>("pricing"),
            r.optional<VexoAIModelPerformance>("performance"),
            r.optional<VexoAILocalModelSpecs>("localSpecs"),
            r.required<Texts>("recommendedFor"),
            r.required<Texts>("tags"),
            r.required<std::int64_t>("sortOrder"),
            r.required<VexoAILocalizedText>("summary"),
            r.required<VexoAILocalizedList>("strengths"),
            r.required<VexoAILocalizedList>("limitations")};
}

}  // namespace vexo
