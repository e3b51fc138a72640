#pragma once

#include "Platform/DetachedProcessLauncher/DetachedProcessLauncher.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "Platform/Workspace/Workspace.hpp"

namespace vexo::platform {

/// The workspace on Linux without a window system at hand. Running applications are the
/// processes of the calling user under `<root>/proc`, each named by its executable's file name
/// (the short command name when the executable link can't be read); zombies are left out and no
/// process has a bundle identifier. Activation has nothing to raise here and does nothing.
/// Opening a bundle `<Name>.app` starts `<Name>.app/Contents/MacOS/<Name>` through the launcher
/// (by default detached, in a session of its own, without a shell).
class LinuxWorkspace : public Workspace {
public:
    /// Lists the processes of `user` (by real user id) under `root`; starts bundles with
    /// `launcher` (none: a detached spawn in a new session).
    explicit LinuxWorkspace(SysRoot root = SysRoot{}, unsigned user = currentUser(),
                            DetachedProcessLauncher* launcher = nullptr);

    /// The workspace of this machine (root "/").
    static LinuxWorkspace& shared();

    std::vector<RunningApplication> runningApplications() const override;
    void activate(const RunningApplication& application) override;
    bool openApplication(const std::filesystem::path& bundle) override;

    /// The executable inside a bundle: `<bundle>/Contents/MacOS/<bundle name without ".app">`.
    static std::filesystem::path bundleExecutable(const std::filesystem::path& bundle);

private:
    static unsigned currentUser();

    SysRoot root_;
    unsigned user_;
    DetachedProcessLauncher* launcher_;
};

}  // namespace vexo::platform
