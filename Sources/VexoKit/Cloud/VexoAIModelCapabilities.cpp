/*
 * Maps the fifteen capability flags of a catalogue model to and from a JSON object that has one
 * boolean key per field.
 */
#include "VexoKit/Cloud/VexoAIModelCapabilities.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<VexoAIModelCapabilities>::encode(const VexoAIModelCapabilities& v) {
    // Keys are written under the same names that decode reads, so encoding and then decoding gives
    // back an equal value.
    return JSONObjectWriter()
        .field("toolCalling", v.toolCalling)
        .field("parallelToolCalling", v.parallelToolCalling)
        .field("vision", v.vision)
        .field("reasoning", v.reasoning)
        .field("structuredOutputs", v.structuredOutputs)
        .field("jsonMode", v.jsonMode)
        .field("streaming", v.streaming)
        .field("systemPrompt", v.systemPrompt)
        .field("promptCaching", v.promptCaching)
        .field("webSearch", v.webSearch)
        .field("computerUse", v.computerUse)
        .field("codeExecution", v.codeExecution)
        .field("pdfInput", v.pdfInput)
        .field("audioInput", v.audioInput)
        .field("audioOutput", v.audioOutput)
        .take();
}

VexoAIModelCapabilities JSONCoder<VexoAIModelCapabilities>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Braced initialisation fills the fields by position, so these reads must keep the struct's
    // declaration order. All values are bools, so a reordered read would still compile and
    // silently put a key into the wrong flag. Each key is required.
    return {r.required<bool>("toolCalling"), r.required<bool>("parallelToolCalling"), r.required<bool>("vision"),
            r.required<bool>("reasoning"),   r.required<bool>("structuredOutputs"),   r.required<bool>("jsonMode"),
            r.required<bool>("streaming"),   r.required<bool>("systemPrompt"),        r.required<bool>("promptCaching"),
            r.required<bool>("webSearch"),   r.required<bool>("computerUse"),         r.required<bool>("codeExecution"),
            r.required<bool>("pdfInput"),    r.required<bool>("audioInput"),          r.required<bool>("audioOutput")};
}

}  // namespace vexo
