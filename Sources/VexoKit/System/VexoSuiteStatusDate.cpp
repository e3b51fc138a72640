#include "VexoKit/System/VexoSuiteStatusDate.hpp"

namespace vexo {

Json JSONCoder<VexoSuiteStatusDate>::encode(VexoSuiteStatusDate date) {
    return formatISO8601(date.value);
}

VexoSuiteStatusDate JSONCoder<VexoSuiteStatusDate>::decode(const Json& json) {
    if (!json.is_string()) throw JSONDecodingError("expected a date string");
    // Whole seconds with "Z" or "±HH:MM"; an instant a Date cannot hold gives none.
    const auto date = parseISO8601(json.get_ref<const std::string&>());
    if (!date) throw JSONDecodingError("expected an internet date-time in whole seconds with its zone");
    return {*date};
}

}  // namespace vexo
