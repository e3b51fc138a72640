/*
 * Resolves a setting the user may change by taking the first value that is non-blank after
 * trimming: an override, then an environment variable, then a user-defaults string. It also strips
 * slashes from both ends of base addresses, so a path can be appended without doubling them.
 */
#include "VexoKit/Cloud/VexoCloudSetting.hpp"

#include <cstdlib>

#include "VexoKit/Utilities/UnicodeText.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

namespace {

// Absent input and input that trims to nothing both give none; otherwise the result owns its own
// trimmed copy.
std::optional<std::string> nonBlank(std::optional<std::string_view> candidate) {
    if (!candidate) return std::nullopt;
    const auto trimmed = UnicodeText::trimWhitespaceAndNewlines(*candidate);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace

std::optional<std::string> VexoCloudSetting::firstNonBlank(const std::optional<std::string>& override,
                                                           std::string_view environmentVariable,
                                                           std::string_view defaultsKey) {
    if (auto value = nonBlank(override)) return value;
    const char* environment = std::getenv(std::string(environmentVariable).c_str());
    if (auto value = nonBlank(environment ? std::optional<std::string_view>(environment) : std::nullopt)) return value;
    return nonBlank(UserDefaults::standard()->string(defaultsKey));
}

// Removes every leading and trailing slash and keeps inner ones: "//api/v1//" gives "api/v1". The
// view points into the caller's text, so that text must outlive it.
std::string_view VexoCloudSetting::withoutSlashesAtEnds(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return text;
}

}  // namespace vexo
