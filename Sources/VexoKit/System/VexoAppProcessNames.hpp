#pragma once

#include <optional>
#include <string>

namespace vexo {

/// What the running program knows of itself, in the order the identity is looked up.
struct VexoAppProcessNames {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> displayName;
    std::optional<std::string> bundleName;
    std::string processName;

    /// This process: no bundle on Linux, the executable's short name as the process name.
    static VexoAppProcessNames running();
};

}  // namespace vexo
