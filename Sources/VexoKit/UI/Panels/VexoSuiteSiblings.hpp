#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "Platform/Workspace/Workspace.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"

namespace vexo {

/// What the suite panels ask of the sibling applications: whether a sibling's tool or bundle is
/// there, whether it runs, the command bus its commands go through and the workspace that
/// activates and starts it. `system()` is this machine; tests give fakes and temporary folders.
struct VexoSuiteSiblings {
    /// Runs a headless command through the bus with no process, name or payload, without
    /// launching or raising the target, no extra tool folders and the standard 45 s time-out.
    using Execute = std::function<void(VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to,
                                       VexoSuiteCommandBus::Completion completion)>;

    /// Home folder whose "Applications" is searched first for a bundle, then `systemApplications`.
    std::filesystem::path home;
    std::filesystem::path systemApplications;
    /// Whether the sibling's command-line tool is found.
    std::function<bool(VexoSuiteApp)> cliAvailable;
    platform::Workspace* workspace = nullptr;
    const VexoSuiteCommandBus* commandBus = nullptr;
    Execute execute;

    /// The user's home and "/Applications", the catalogue's tool search, this user's processes
    /// and the process-wide command bus.
    static VexoSuiteSiblings system();

    std::optional<std::filesystem::path> installedURL(VexoSuiteApp app) const;
    bool isInstalled(VexoSuiteApp app) const { return installedURL(app).has_value(); }
    bool isCLIAvailable(VexoSuiteApp app) const { return cliAvailable && cliAvailable(app); }
    bool isRunning(VexoSuiteApp app) const;
    /// The tool is asked first; the bundle only when no tool is found.
    bool isAvailable(VexoSuiteApp app) const { return isCLIAvailable(app) || isInstalled(app); }
    /// Activates the running sibling, else starts its installed bundle; false when neither.
    bool launch(VexoSuiteApp app) const;
};

}  // namespace vexo
