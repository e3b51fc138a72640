#pragma once

#include <optional>
#include <string>

#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/System/VexoSemVer.hpp"

namespace vexo {

/// The application's marketing version and build number.
struct VexoAppVersion {
    std::string shortVersion;
    std::string buildNumber;

    /// The bundle's "CFBundleShortVersionString" and "CFBundleVersion", each trimmed of white space
    /// and line breaks; an entry that is missing, not a text or blank gives its fallback unchanged.
    static VexoAppVersion current(const VexoBundle& bundle, const std::string& fallbackVersion,
                                  const std::string& fallbackBuild);

    /// "v1.2.0".
    std::string tag() const;
    /// "v1.2.0 (103)".
    std::string detailedDisplay() const;
    /// The short version as a semantic version, when it reads as one.
    std::optional<VexoSemVer> semVer() const;

    bool operator==(const VexoAppVersion&) const = default;
};

}  // namespace vexo
