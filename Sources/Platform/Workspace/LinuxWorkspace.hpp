#pragma once

#include <optional>
#include <string>

#include "Platform/DetachedProcessLauncher/DetachedProcessLauncher.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "Platform/Workspace/Workspace.hpp"

namespace vexo::platform {

/// The workspace on Linux without a window system at hand. Running applications are the
/// processes of the calling user under `<root>/proc`, each named by its executable's file name
/// (the short command name when the executable link can't be read); zombies are left out and no
/// process has a bundle identifier. Activation has nothing to raise here and does nothing.
/// Opening a bundle `<Name>.app` starts `<Name>.app/Contents/MacOS/<Name>` through the launcher
/// (by default detached, in a session of its own, without a shell). The file manager is the
/// session's org.freedesktop.FileManager1 on D-Bus: ShowItems selects files, ShowFolders opens a
/// folder, each with file URIs and an empty start-up identifier, sent without waiting for an
/// answer; without a session bus or a file manager nothing happens.
class LinuxWorkspace : public Workspace {
public:
    /// Lists the processes of `user` (by real user id) under `root`; starts bundles with
    /// `launcher` (none: a detached spawn in a new session); `sessionBusAddress` replaces the
    /// session bus (a D-Bus address such as "unix:path=…"), for tests.
    explicit LinuxWorkspace(SysRoot root = SysRoot{}, unsigned user = currentUser(),
                            DetachedProcessLauncher* launcher = nullptr,
                            std::optional<std::string> sessionBusAddress = {});

    /// The workspace of this machine (root "/").
    static LinuxWorkspace& shared();

    std::vector<RunningApplication> runningApplications() const override;
    void activate(const RunningApplication& application) override;
    bool openApplication(const std::filesystem::path& bundle) override;
    void activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) override;
    void openFolder(const std::filesystem::path& folder) override;

    /// The executable inside a bundle: `<bundle>/Contents/MacOS/<bundle name without ".app">`.
    static std::filesystem::path bundleExecutable(const std::filesystem::path& bundle);
    /// "file://" and the absolute path with every byte other than A–Z, a–z, 0–9, "-", ".", "_",
    /// "~" and "/" percent-encoded.
    static std::string fileURI(const std::filesystem::path& path);

private:
    static unsigned currentUser();
    void callFileManager(const char* method, const std::vector<std::filesystem::path>& paths) const;

    SysRoot root_;
    unsigned user_;
    DetachedProcessLauncher* launcher_;
    std::optional<std::string> sessionBusAddress_;
};

}  // namespace vexo::platform
