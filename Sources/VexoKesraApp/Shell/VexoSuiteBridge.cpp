/*
 * Looks for a companion's bundle first in the user's Applications folder and then in the
 * system-wide one, and launches the first one found through the workspace. isInstalled and launch
 * both go through installedURL, so all three always agree on which path counts.
 */
#include "VexoKesraApp/Shell/VexoSuiteBridge.hpp"

#include <string>
#include <system_error>

namespace vexo {

std::optional<std::filesystem::path> VexoSuiteBridge::installedURL(VexoCompanionApp app,
                                                                   const std::filesystem::path& home,
                                                                   const std::filesystem::path& systemApplications) {
    const std::string bundle = std::string(rawValue(app)) + ".app";
    for (const auto& candidate : {home / "Applications" / bundle, systemApplications / bundle}) {
        // Passing an error code keeps exists from throwing; a path that cannot be examined counts
        // as absent and the next candidate is tried.
        std::error_code ignored;
        // A dangling link names nothing, as the file manager's existence test says.
        if (std::filesystem::exists(candidate, ignored)) return candidate;
    }
    return std::nullopt;
}

bool VexoSuiteBridge::isInstalled(VexoCompanionApp app, const std::filesystem::path& home,
                                  const std::filesystem::path& systemApplications) {
    return installedURL(app, home, systemApplications).has_value();
}

bool VexoSuiteBridge::launch(VexoCompanionApp app, platform::Workspace& workspace, const std::filesystem::path& home,
                             const std::filesystem::path& systemApplications) {
    const auto bundle = installedURL(app, home, systemApplications);
    if (!bundle) return false;
    workspace.openApplication(*bundle);
    return true;
}

}  // namespace vexo
