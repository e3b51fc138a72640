/*
 * Maps a catalogue model's input and output modality lists to and from a JSON object; decoding
 * requires both keys.
 */
#include "VexoKit/Cloud/VexoAIModelModalities.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<VexoAIModelModalities>::encode(const VexoAIModelModalities& v) {
    return JSONObjectWriter().field("input", v.input).field("output", v.output).take();
}

VexoAIModelModalities JSONCoder<VexoAIModelModalities>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<std::vector<std::string>>("input"), r.required<std::vector<std::string>>("output")};
}

}  // namespace vexo
