#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexo::platform {

/// The user's running applications, the starting of installed ones and the file manager: what
/// the suite's catalogue and the runtime log ask of the desktop workspace.
class Workspace {
public:
    /// One running application as the workspace lists it. Either name may be unknown.
    struct RunningApplication {
        int pid = 0;
        std::optional<std::string> bundleIdentifier;
        std::optional<std::string> localizedName;
        bool operator==(const RunningApplication&) const = default;
    };

    virtual ~Workspace() = default;

    /// The user's running applications, in the workspace's order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    /// Asks a running application to come to the front. The outcome is not observed.
    virtual void activate(const RunningApplication& application) = 0;
    /// Starts the application bundle at `bundle` without waiting for it. False when it could not
    /// even be started; a failure after the start is not observed.
    virtual bool openApplication(const std::filesystem::path& bundle) = 0;
    /// Shows `files` selected in the file manager. The outcome is not observed.
    virtual void activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) = 0;
    /// Opens `folder` in the file manager. The outcome is not observed.
    virtual void openFolder(const std::filesystem::path& folder) = 0;
};

}  // namespace vexo::platform
