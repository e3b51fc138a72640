#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// One released version of one application, as a line of the release log.
struct VexoReleaseLogRecord {
    std::string timestamp;
    std::string app;
    std::string fromVersion = "0.0.0";
    std::string toVersion = "1.0.0";
    std::int64_t fromBuild = 0;
    std::int64_t toBuild = 100;
    std::string bumpKind = "patch";  ///< a VexoVersionBumpKind raw value, kept as plain text
    std::string section = "Changed";
    std::string summary;
    std::vector<std::string> details;
    std::map<std::string, std::string> summaryI18n;               ///< language code → text
    std::map<std::string, std::vector<std::string>> detailsI18n;  ///< language code → lines
    std::string gitCommit;

    bool operator==(const VexoReleaseLogRecord&) const = default;

    /// timestamp-app-toVersion-toBuild.
    std::string id() const;
    /// The first 10 characters of the timestamp (its calendar date), or all of a shorter one.
    std::string shortDate() const;

    /// The first non-empty summary under the language's code, then (pt-PT, zh-Hant) its parent's
    /// code, then "en"; else `summary`.
    std::string localizedSummary(VexoLanguage language) const;
    /// The same order over `detailsI18n`, where only a list with lines counts; else `details`.
    std::vector<std::string> localizedDetails(VexoLanguage language) const;
};

/// JSON keys are the field names except "summary_i18n" and "details_i18n". Decoding gives a
/// missing or null key its default and fails the record on a value of the wrong type; encoding
/// writes all thirteen keys.
template <>
struct JSONCoder<VexoReleaseLogRecord> {
    static Json encode(const VexoReleaseLogRecord& record);
    static VexoReleaseLogRecord decode(const Json& json);
};

}  // namespace vexo
