#pragma once

#include <filesystem>
#include <optional>

#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "VexoKesraApp/Shell/VexoCompanionApp.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"

namespace vexo {

/// Finds an installed companion and opens it, without the suite command bus. Stateless; main
/// thread. The home folder, the system-wide folder and the workspace are parameters so tests run
/// over temporary folders; the defaults are this user's.
struct VexoSuiteBridge {
    /// The first existing of `<home>/Applications/<Name>.app` and `<systemApplications>/<Name>.app`.
    /// Anything at the path counts; its contents are not examined.
    static std::optional<std::filesystem::path> installedURL(
        VexoCompanionApp app, const std::filesystem::path& home = AppDirectories::home(),
        const std::filesystem::path& systemApplications = "/Applications");

    static bool isInstalled(VexoCompanionApp app, const std::filesystem::path& home = AppDirectories::home(),
                            const std::filesystem::path& systemApplications = "/Applications");

    /// Asks the workspace to start the installed bundle and returns true at once (the start's
    /// outcome is not observed); false, without touching the workspace, when it is not installed.
    static bool launch(VexoCompanionApp app, platform::Workspace& workspace = platform::LinuxWorkspace::shared(),
                       const std::filesystem::path& home = AppDirectories::home(),
                       const std::filesystem::path& systemApplications = "/Applications");
};

}  // namespace vexo
