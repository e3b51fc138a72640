#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The JSON form of enumerations that carry a payload: an object with exactly one key, the
/// case name, holding {"_0": payload} for a case with a payload or {} for one without.
struct KeyedEnumJSON {
    /// The one case found in `json` and the object under its key.
    struct Case {
        std::string_view name;
        const Json& body;
    };

    /// Keys that are not case names are ignored. Fails with "Invalid number of keys found,
    /// expected one." unless exactly one case name is present, and when its value is not an
    /// object.
    static Case read(const Json& json, std::initializer_list<std::string_view> caseNames);

    /// The payload under "_0" of a case's body; missing or null fails.
    template <class T>
    static T payload(const Case& found) {
        return JSONObjectReader(found.body).required<T>("_0");
    }

    /// {"name": {"_0": payload}} or, without a payload, {"name": {}}.
    static Json write(std::string_view name, std::optional<Json> payload = std::nullopt);
};

}  // namespace vexo
