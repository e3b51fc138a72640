/*
 * Turns a JSON document into text that is always valid UTF-8. A recursive pass first checks every
 * string value and object key, and a repaired copy is built and dumped only when one of them
 * fails. Both public overloads share the same templates, so plain and insertion-ordered documents
 * take one path.
 */
#include "VexoKit/Utilities/JSONText.hpp"

#include <nlohmann/json.hpp>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

namespace {

template <class Document>
bool isValidThroughout(const Document& value) {
    if (value.is_string()) return UTF8::isValid(value.template get_ref<const std::string&>());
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
    // Numbers, booleans and null hold no text, so they are valid as they are.
    return true;
}

template <class Document>
Document madeValid(const Document& value) {
    if (value.is_string()) return UTF8Decoder::decodeReplacing(value.template get_ref<const std::string&>());
    if (value.is_object()) {
        Document object = Document::object();
        for (auto item = value.begin(); item != value.end(); ++item) {
            // Keys are inserted in the source's iteration order, so an ordered_json copy keeps its
            // order.
            object[UTF8Decoder::decodeReplacing(item.key())] = madeValid(item.value());
        }
        return object;
    }
    if (value.is_array()) {
        Document array = Document::array();
        for (const auto& element : value) array.push_back(madeValid(element));
        return array;
    }
    // Non-text scalars are copied unchanged.
    return value;
}

template <class Document>
std::string dumped(const Document& document, int indent) {
    // Documents are almost always valid throughout: checked without a copy.
    if (isValidThroughout(document)) return document.dump(indent);
    return madeValid(document).dump(indent);
}

}  // namespace

std::string JSONText::dump(const Json& document, int indent) {
    return dumped(document, indent);
}

std::string JSONText::dump(const nlohmann::ordered_json& document, int indent) {
    return dumped(document, indent);
}

}  // namespace vexo
