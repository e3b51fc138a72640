/*
 * Resolves a Turkish and English text pair to one language, and maps it to and from a JSON object
 * keyed "tr" and "en".
 */
#include "VexoKit/Cloud/VexoAILocalizedText.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::string VexoAILocalizedText::resolved(VexoLanguage language) const {
    // With tr empty and en = "Hi", Turkish gets "Hi"; when both are empty the result is an empty
    // text.
    if (language == VexoLanguage::tr) return tr.empty() ? en : tr;
    return en.empty() ? tr : en;
}

Json JSONCoder<VexoAILocalizedText>::encode(const VexoAILocalizedText& v) {
    return JSONObjectWriter().field("tr", v.tr).field("en", v.en).take();
}

VexoAILocalizedText JSONCoder<VexoAILocalizedText>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<std::string>("tr"), r.required<std::string>("en")};
}

}  // namespace vexo
