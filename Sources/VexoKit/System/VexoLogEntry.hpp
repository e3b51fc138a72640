#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/System/VexoLogLevel.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// One line of the runtime log. Its identity is `id`.
struct VexoLogEntry {
    std::string id;         ///< upper-case hyphenated UUID text
    std::string timestamp;  ///< UTC internet date-time with milliseconds, e.g. 2025-03-01T09:15:30.123Z
    VexoLogLevel level = VexoLogLevel::info;
    std::string category;  ///< as the caller gave it
    std::string message;   ///< after redaction
    std::string version;   ///< short version of the application when logged
    std::string build;     ///< build number of the application when logged

    bool operator==(const VexoLogEntry&) const = default;

    /// The log file's form: one compact JSON object with sorted keys, every "/" written "\/",
    /// ill-formed UTF-8 replaced by U+FFFD, followed by a line feed.
    std::string jsonLine() const;
    /// One line of the log file; no value when it is not an object with all seven keys as texts
    /// and a known level. Either form of the slash is read.
    static std::optional<VexoLogEntry> fromJSONLine(std::string_view line);
};

template <>
struct JSONCoder<VexoLogEntry> {
    static Json encode(const VexoLogEntry& entry);
    static VexoLogEntry decode(const Json& json);
};

}  // namespace vexo
