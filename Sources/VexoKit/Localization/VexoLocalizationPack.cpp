/*
 * Converts a language pack to and from JSON. Encoding writes each field under its own key.
 * Decoding reads the four descriptive fields with defaults and passes the two translation maps
 * through a strict helper that rejects the wrong shapes.
 */
#include "VexoKit/Localization/VexoLocalizationPack.hpp"

namespace vexo {

namespace {

std::map<std::string, std::string> decodeStringMap(const JSONObjectReader& reader, const char* key) {
    std::map<std::string, std::string> out;
    if (!reader.has(key)) return out;  // missing or null
    const Json& value = reader.json().at(key);
    // Any non-object here, such as an array, throws, and so does a single non-string value below,
    // so the whole decode fails.
    if (!value.is_object()) throw JSONDecodingError(std::string(key) + ": expected an object");
    for (const auto& [k, v] : value.items()) {
        if (!v.is_string()) throw JSONDecodingError(std::string(key) + ": expected string values");
        out.emplace(k, v.get<std::string>());
    }
    return out;
}

}  // namespace

Json JSONCoder<VexoLocalizationPack>::encode(const VexoLocalizationPack& pack) {
    Json out = Json::object();
    out["code"] = pack.code;
    out["nativeName"] = pack.nativeName;
    out["englishName"] = pack.englishName;
    out["isRTL"] = pack.isRTL;
    out["strings"] = Json(pack.strings);
    out["templates"] = Json(pack.templates);
    return out;
}

VexoLocalizationPack JSONCoder<VexoLocalizationPack>::decode(const Json& json) {
    JSONObjectReader reader(json);
    VexoLocalizationPack pack;
    // A missing descriptive key becomes an empty string or false; a value of the wrong type is
    // left to reader.value to reject.
    pack.code = reader.value<std::string>("code", "");
    pack.nativeName = reader.value<std::string>("nativeName", "");
    pack.englishName = reader.value<std::string>("englishName", "");
    pack.isRTL = reader.value<bool>("isRTL", false);
    pack.strings = decodeStringMap(reader, "strings");
    pack.templates = decodeStringMap(reader, "templates");
    return pack;
}

}  // namespace vexo
