#pragma once

#include <functional>
#include <memory>
#include <string>

#include "VexoKit/UI/VexoApplicationWindows.hpp"

namespace vexo {

class MainQueue;
class NotificationCenter;
class VexoAppLogger;
struct VexoBundle;

/// A ready-made application delegate for suite applications without one of their own: at launch
/// it logs one line, puts the application in the task bar and brings the Studio window forward;
/// when the user starts the application again it brings the Studio window back or asks the
/// application's scene to open it (`vexoReopenStudioWindow`). Main thread only.
class VexoAppActivationDelegate {
public:
    struct Environment {
        VexoApplicationWindows* windows = nullptr;
        /// Where the deferred step of launch runs.
        std::shared_ptr<MainQueue> mainQueue{};
        /// Absent: `VexoBundle::main()`.
        const VexoBundle* bundle = nullptr;
        /// The process's name (the application's name when the bundle names none).
        std::function<std::string()> processName{};
        /// The operating system as the process reports it ("Debian GNU/Linux 12 (bookworm)").
        std::function<std::string()> operatingSystemVersion{};
        /// Absent: the process-wide logger of the application's name.
        std::function<std::shared_ptr<VexoAppLogger>(const std::string& appName)> logger{};
        /// Absent: the default center.
        NotificationCenter* notifications = nullptr;
    };

    explicit VexoAppActivationDelegate(Environment environment);

    /// Logs "<name> v<version> (<build>) launched (<system>)" (category "lifecycle"), sets the
    /// regular policy and, 0.1 s later, activates the application and brings the Studio window
    /// to the front.
    void applicationDidFinishLaunching();
    /// Activates the application; with visible windows brings the Studio window to the front,
    /// otherwise posts `vexoReopenStudioWindow`. Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    /// The launch line for a name, version, build and system text.
    static std::string launchMessage(const std::string& appName, const std::string& shortVersion,
                                     const std::string& buildNumber, const std::string& operatingSystem);
    /// "CFBundleDisplayName" when it is a text, else "CFBundleName", else `processName`.
    static std::string applicationName(const VexoBundle& bundle, const std::string& processName);

private:
    Environment environment_;
};

}  // namespace vexo
