#pragma once

#include <map>
#include <string>

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// One language pack document. Only `strings` and `templates` translate; the other fields
/// describe the pack.
struct VexoLocalizationPack {
    std::string code;
    std::string nativeName;
    std::string englishName;
    bool isRTL = false;
    /// Stable key or English text → translation.
    std::map<std::string, std::string> strings;
    /// English pattern with {0}, {1}, … → translated pattern.
    std::map<std::string, std::string> templates;

    bool operator==(const VexoLocalizationPack&) const = default;
};

/// Encoding writes all six keys. Decoding takes a missing (or null) key as empty (or false); a key of the
/// wrong type, or a non-string value in "strings" or "templates", fails the decode. Other keys
/// are ignored.
template <>
struct JSONCoder<VexoLocalizationPack> {
    static Json encode(const VexoLocalizationPack& pack);
    static VexoLocalizationPack decode(const Json& json);
};

}  // namespace vexo
