#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// How the cloud services pick an address the user may change: an explicit override, then an
/// environment variable, then a string in the standard user defaults.
struct VexoCloudSetting {
    /// The first of the three that is not empty once white space and line breaks are trimmed
    /// from both ends, trimmed; none when all are absent or blank. Read afresh on every call.
    static std::optional<std::string> firstNonBlank(const std::optional<std::string>& override,
                                                    std::string_view environmentVariable, std::string_view defaultsKey);
    /// `text` without every "/" at its start and its end (base addresses before a path is added).
    static std::string_view withoutSlashesAtEnds(std::string_view text);
};

}  // namespace vexo
