#pragma once

#include <string>
#include <vector>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The input and output modalities of a catalogue model.
struct VexoAIModelModalities {
    std::vector<std::string> input;
    std::vector<std::string> output;

    bool operator==(const VexoAIModelModalities&) const = default;
};

template <>
struct JSONCoder<VexoAIModelModalities> {
    static Json encode(const VexoAIModelModalities& value);
    static VexoAIModelModalities decode(const Json& json);
};

}  // namespace vexo
