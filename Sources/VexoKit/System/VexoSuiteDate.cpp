/*
 * Writes suite command dates as ISO 8601 text and reads them back only in the strict whole-second
 * UTC shape. A value that is not a string, or any other shape, throws JSONDecodingError, which
 * fails the whole record.
 */
#include "VexoKit/System/VexoSuiteDate.hpp"

namespace vexo {

Json JSONCoder<VexoSuiteDate>::encode(VexoSuiteDate date) {
    return formatISO8601(date.value);
}

VexoSuiteDate JSONCoder<VexoSuiteDate>::decode(const Json& json) {
    if (!json.is_string()) throw JSONDecodingError("expected a date string");
    const auto& text = json.get_ref<const std::string&>();
    // "YYYY-MM-DDTHH:MM:SSZ": twenty characters, an upper-case "T" and "Z".
    const auto date = text.size() == 20 && text[10] == 'T' && text[19] == 'Z' ? parseISO8601(text) : std::nullopt;
    if (!date) throw JSONDecodingError("expected a date in whole seconds with \"Z\"");
    return {*date};
}

}  // namespace vexo
