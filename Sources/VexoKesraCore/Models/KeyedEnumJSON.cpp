/*
 * Reads and writes the single-key object form used by enumerations that carry a payload.
 */
#include "VexoKesraCore/Models/KeyedEnumJSON.hpp"

#include <string>

namespace vexo {

KeyedEnumJSON::Case KeyedEnumJSON::read(const Json& json, std::initializer_list<std::string_view> caseNames) {
    if (!json.is_object()) throw JSONDecodingError("expected an object");
    const Json* body = nullptr;
    std::string_view name;
    int found = 0;
    // Every key is compared with every case name, so found counts how many case names are present.
    // {"a":{},"b":{}} with both as cases gives 2 and fails.
    for (auto it = json.begin(); it != json.end(); ++it) {
        for (std::string_view candidate : caseNames) {
            if (it.key() == candidate) {
                ++found;
                name = candidate;
                body = &it.value();
            }
        }
    }
    if (found != 1 || body == nullptr) throw JSONDecodingError("Invalid number of keys found, expected one.");
    // Even a case without a payload must hold an object. A null or a number under the case key is
    // rejected.
    if (!body->is_object()) throw JSONDecodingError(std::string(name) + ": expected an object");
    return Case{name, *body};
}

Json KeyedEnumJSON::write(std::string_view name, std::optional<Json> payload) {
    Json body = Json::object();
    // Without a payload the body stays an empty object, not null, so read's object check still
    // accepts it.
    if (payload) body["_0"] = std::move(*payload);
    Json out = Json::object();
    out[std::string(name)] = std::move(body);
    return out;
}

}  // namespace vexo
