#pragma once

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The feature flags of a catalogue model; all fifteen are required in its JSON form.
struct VexoAIModelCapabilities {
    bool toolCalling = false;
    bool parallelToolCalling = false;
    bool vision = false;
    bool reasoning = false;
    bool structuredOutputs = false;
    bool jsonMode = false;
    bool streaming = false;
    bool systemPrompt = false;
    bool promptCaching = false;
    bool webSearch = false;
    bool computerUse = false;
    bool codeExecution = false;
    bool pdfInput = false;
    bool audioInput = false;
    bool audioOutput = false;

    bool operator==(const VexoAIModelCapabilities&) const = default;
};

template <>
struct JSONCoder<VexoAIModelCapabilities> {
    static Json encode(const VexoAIModelCapabilities& value);
    static VexoAIModelCapabilities decode(const Json& json);
};

}  // namespace vexo
