/*
 * Converts the local model sizing to and from JSON objects, using each field's own name as its
 * key. Both directions cover the same fourteen keys.
 */
#include "VexoKit/Cloud/VexoAILocalModelSizing.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

// Writes one key per field, in the order the struct declares them.
Json JSONCoder<VexoAILocalModelSpecs>::encode(const VexoAILocalModelSpecs& v) {
    return JSONObjectWriter()
        .field("parameterSizeB", v.parameterSizeB)
        .field("activeParametersB", v.activeParametersB)
        .field("architecture", v.architecture)
        .field("quantizationDefault", v.quantizationDefault)
        .field("quantizations", v.quantizations)
        .field("minRamGb", v.minRamGb)
        .field("recommendedRamGb", v.recommendedRamGb)
        .field("diskSizeGb", v.diskSizeGb)
        .field("kvCacheMbPer4k", v.kvCacheMbPer4k)
        .field("appleSiliconOptimized", v.appleSiliconOptimized)
        .field("ollamaTag", v.ollamaTag)
        .field("lmStudioId", v.lmStudioId)
        .field("mlxRepo", v.mlxRepo)
        .field("huggingFaceRepo", v.huggingFaceRepo)
        .take();
}

// Every key is read as optional, so a missing key leaves its field empty rather than failing the
// whole decode. The braces fill the struct by position, so this list must follow the header's
// field order exactly. Neighbouring fields of the same type, such as minRamGb and
// recommendedRamGb, would otherwise swap with no compile error.
VexoAILocalModelSpecs JSONCoder<VexoAILocalModelSpecs>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.optional<double>("parameterSizeB"),
            r.optional<double>("activeParametersB"),
            r.optional<std::string>("architecture"),
            r.optional<std::string>("quantizationDefault"),
            r.optional<std::vector<std::string>>("quantizations"),
            r.optional<double>("minRamGb"),
            r.optional<double>("recommendedRamGb"),
            r.optional<double>("diskSizeGb"),
            r.optional<std::int64_t>("kvCacheMbPer4k"),
            r.optional<bool>("appleSiliconOptimized"),
            r.optional<std::string>("ollamaTag"),
            r.optional<std::string>("lmStudioId"),
            r.optional<std::string>("mlxRepo"),
            r.optional<std::string>("huggingFaceRepo")};
}

}  // namespace vexo
