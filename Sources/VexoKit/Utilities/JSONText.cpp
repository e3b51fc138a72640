#include "VexoKit/Utilities/JSONText.hpp"

#include <nlohmann/json.hpp>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

namespace {

bool isValidThroughout(const Json& value) {
    if (value.is_string()) return UTF8::isValid(value.get_ref<const std::string&>());
    if (value.is_object()) {
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (!UTF8::isValid(item.key()) || !isValidThroughout(item.value())) return false;
        }
        return true;
    }
    if (value.is_array()) {
        for (const auto& element : value) {
            if (!isValidThroughout(element)) return false;
        }
    }
    return true;
}

Json madeValid(const Json& value) {
    if (value.is_string()) return UTF8Decoder::decodeReplacing(value.get_ref<const std::string&>());
    if (value.is_object()) {
        Json object = Json::object();
        for (auto item = value.begin(); item != value.end(); ++item) {
            object[UTF8Decoder::decodeReplacing(item.key())] = madeValid(item.value());
        }
        return object;
    }
    if (value.is_array()) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(madeValid(element));
        return array;
    }
    return value;
}

}  // namespace

std::string JSONText::dump(const Json& document, int indent) {
    // Documents are almost always valid throughout: checked without a copy.
    if (isValidThroughout(document)) return document.dump(indent);
    return madeValid(document).dump(indent);
}

}  // namespace vexo
