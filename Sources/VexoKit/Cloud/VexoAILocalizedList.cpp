/*
 * Resolves a Turkish and English pair of lists to one language, and maps it to and from a JSON
 * object keyed "tr" and "en".
 */
#include "VexoKit/Cloud/VexoAILocalizedList.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::vector<std::string> VexoAILocalizedList::resolved(VexoLanguage language) const {
    // Whole lists are chosen and never merged; when both are empty the result is an empty list.
    if (language == VexoLanguage::tr) return tr.empty() ? en : tr;
    return en.empty() ? tr : en;
}

Json JSONCoder<VexoAILocalizedList>::encode(const VexoAILocalizedList& v) {
    return JSONObjectWriter().field("tr", v.tr).field("en", v.en).take();
}

VexoAILocalizedList JSONCoder<VexoAILocalizedList>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<std::vector<std::string>>("tr"), r.required<std::vector<std::string>>("en")};
}

}  // namespace vexo
