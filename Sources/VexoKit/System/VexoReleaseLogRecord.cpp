/*
 * Implements a release record's derived texts and its JSON form. The localized getters walk the
 * codes from lookupCodes and return the first non-empty entry, else the plain field. encode writes
 * the eleven plain fields through the writer and adds the two language maps as objects; decode
 * reads each field with the default record's value as fallback and the maps through decodeMap,
 * which fails the whole record on a wrong shape.
 */
#include "VexoKit/System/VexoReleaseLogRecord.hpp"

#include <vector>

#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {

namespace {

using Texts = std::vector<std::string>;

/// The codes to try for a language: its own, its parent's (pt-PT, zh-Hant), then "en".
std::vector<std::string> lookupCodes(VexoLanguage language) {
    // A language with a parent gives three codes: its own, the parent's, then "en". When the own
    // code is "en" it is tried twice, which changes nothing.
    std::vector<std::string> codes{std::string(language.rawValue())};
    if (const auto parent = language.fallbackParent()) codes.emplace_back(parent->rawValue());
    codes.emplace_back("en");
    return codes;
}

template <class T>
Json encodeMap(const std::map<std::string, T>& map) {
    Json object = Json::object();
    for (const auto& [key, value] : map) object[key] = JSONCoder<T>::encode(value);
    return object;
}

template <class T>
std::map<std::string, T> decodeMap(const JSONObjectReader& reader, const char* key) {
    std::map<std::string, T> map;
    // An absent key, as the reader reports it, gives an empty map.
    if (!reader.has(key)) return map;
    const Json& object = reader.json().at(key);
    // Throwing fails the whole record, so the reader skips its line.
    if (!object.is_object()) throw JSONDecodingError(std::string(key) + ": expected an object");
    // A value of the wrong type throws from its decoder with the same effect.
    for (const auto& [code, value] : object.items()) map.emplace(code, JSONCoder<T>::decode(value));
    return map;
}

}  // namespace

std::string VexoReleaseLogRecord::id() const {
    // A timestamp T, app A, toVersion 1.2.3 and toBuild 120 give "T-A-1.2.3-120".
    return timestamp + "-" + app + "-" + toVersion + "-" + std::to_string(toBuild);
}

std::string VexoReleaseLogRecord::shortDate() const {
    std::vector<std::size_t> boundaries;
    Graphemes::boundaries(timestamp, boundaries);
    // Cutting at the boundary with index 10 falls between grapheme clusters, so a multi-byte
    // character is never split; 11 or fewer boundaries return the whole timestamp.
    if (boundaries.size() <= 11) return timestamp;
    return timestamp.substr(0, boundaries[10]);
}

std::string VexoReleaseLogRecord::localizedSummary(VexoLanguage language) const {
    for (const auto& code : lookupCodes(language)) {
        const auto found = summaryI18n.find(code);
        // An empty string counts as missing and moves on to the next code.
        if (found != summaryI18n.end() && !found->second.empty()) return found->second;
    }
    return summary;
}

std::vector<std::string> VexoReleaseLogRecord::localizedDetails(VexoLanguage language) const {
    for (const auto& code : lookupCodes(language)) {
        const auto found = detailsI18n.find(code);
        // An empty list counts as missing, like an empty summary.
        if (found != detailsI18n.end() && !found->second.empty()) return found->second;
    }
    return details;
}

Json JSONCoder<VexoReleaseLogRecord>::encode(const VexoReleaseLogRecord& record) {
    Json json = JSONObjectWriter()
                    .field("timestamp", record.timestamp)
                    .field("app", record.app)
                    .field("fromVersion", record.fromVersion)
                    .field("toVersion", record.toVersion)
                    .field("fromBuild", record.fromBuild)
                    .field("toBuild", record.toBuild)
                    .field("bumpKind", record.bumpKind)
                    .field("section", record.section)
                    .field("summary", record.summary)
                    .field("details", record.details)
                    .field("gitCommit", record.gitCommit)
                    .take();
    // Written even when empty, so every encoded record carries all thirteen keys.
    json["summary_i18n"] = encodeMap(record.summaryI18n);
    json["details_i18n"] = encodeMap(record.detailsI18n);
    return json;
}

VexoReleaseLogRecord JSONCoder<VexoReleaseLogRecord>::decode(const Json& json) {
    const JSONObjectReader reader(json);
    // Missing keys take these defaults, so a line without toBuild decodes to 100 and one without
    // bumpKind to "patch".
    VexoReleaseLogRecord defaults;
    // Aggregate initialization follows declaration order, so this list must stay in the struct's
    // field order, with the two maps before gitCommit.
    return VexoReleaseLogRecord{
        reader.value<std::string>("timestamp", defaults.timestamp),
        reader.value<std::string>("app", defaults.app),
        reader.value<std::string>("fromVersion", defaults.fromVersion),
        reader.value<std::string>("toVersion", defaults.toVersion),
        reader.value<std::int64_t>("fromBuild", defaults.fromBuild),
        reader.value<std::int64_t>("toBuild", defaults.toBuild),
        reader.value<std::string>("bumpKind", defaults.bumpKind),
        reader.value<std::string>("section", defaults.section),
        reader.value<std::string>("summary", defaults.summary),
        reader.value<Texts>("details", defaults.details),
        decodeMap<std::string>(reader, "summary_i18n"),
        decodeMap<Texts>(reader, "details_i18n"),
        reader.value<std::string>("gitCommit", defaults.gitCommit),
    };
}

}  // namespace vexo
