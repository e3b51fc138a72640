/*
 * Sizing of a model that runs on this machine, with JSON coding that keeps each field optional.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The sizing of a model that runs on this machine; every field is optional.
struct VexoAILocalModelSpecs {
    // Field order matters: the decoder fills these by position.
    std::optional<double> parameterSizeB;
    std::optional<double> activeParametersB;
    std::optional<std::string> architecture;
    std::optional<std::string> quantizationDefault;
    std::optional<std::vector<std::string>> quantizations;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<double> diskSizeGb;
    // The only integer field; the decoder reads it as std::int64_t.
    std::optional<std::int64_t> kvCacheMbPer4k;
    std::optional<bool> appleSiliconOptimized;
    std::optional<std::string> ollamaTag;
    std::optional<std::string> lmStudioId;
    std::optional<std::string> mlxRepo;
    std::optional<std::string> huggingFaceRepo;

    // Compares every field, including the whole quantizations list.
    bool operator==(const VexoAILocalModelSpecs&) const = default;
};

// Keys are the field names exactly.
template <>
struct JSONCoder<VexoAILocalModelSpecs> {
    static Json encode(const VexoAILocalModelSpecs& value);
    static VexoAILocalModelSpecs decode(const Json& json);
};

}  // namespace vexo
