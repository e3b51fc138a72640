/*
 * Reads the marketing version and build number from a bundle's information entries and formats
 * them as tags. Each entry falls back on its own, so a bundle may give a real version with a
 * fallback build.
 */
#include "VexoKit/System/VexoAppVersion.hpp"

#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

std::string infoText(const VexoBundle& bundle, const char* key, const std::string& fallback) {
    const auto& info = bundle.infoDictionary;
    if (!info.is_object()) return fallback;
    const auto entry = info.find(key);
    if (entry == info.end() || !entry->is_string()) return fallback;
    // Trimming before the blank test means an entry of only spaces or line breaks counts as
    // missing: "  " gives the fallback.
    const auto trimmed = UnicodeText::trimWhitespaceAndNewlines(entry->get_ref<const std::string&>());
    return trimmed.empty() ? fallback : std::string(trimmed);
}

}  // namespace

VexoAppVersion VexoAppVersion::current(const VexoBundle& bundle, const std::string& fallbackVersion,
                                       const std::string& fallbackBuild) {
    return {infoText(bundle, "CFBundleShortVersionString", fallbackVersion),
            infoText(bundle, "CFBundleVersion", fallbackBuild)};
}

std::string VexoAppVersion::tag() const {
    return "v" + shortVersion;
}

std::string VexoAppVersion::detailedDisplay() const {
    return "v" + shortVersion + " (" + buildNumber + ")";
}

std::optional<VexoSemVer> VexoAppVersion::semVer() const {
    return VexoSemVer::parsing(shortVersion);
}

}  // namespace vexo
