/*
 * Tests LinuxWorkspace's view of running applications and its launching of bundles. The listing
 * comes from the process table, keeps only the given user's processes, leaves out zombies, and
 * names each entry by its executable with no bundle identifier. openApplication maps X.app to
 * X.app/Contents/MacOS/X and starts that program through a DetachedProcessLauncher, either a
 * recording fake or the real launcher. The real launcher gives the program a session of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "Platform/DetachedProcessLauncher/FakeDetachedProcessLauncher.hpp"
#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "Support/ChildProcess.hpp"
#include "Support/Eventually.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo::platform {
namespace {

namespace fs = std::filesystem;

using TempFolder = test::TempDir;

// Scans the whole listing for the pid and returns a copy of the first match.
std::optional<Workspace::RunningApplication> find(const LinuxWorkspace& workspace, int pid) {
    for (auto& application : workspace.runningApplications()) {
        if (application.pid == pid) return application;
    }
    return std::nullopt;
}

TEST(LinuxWorkspace, ListsTheUsersProcessesByExecutableName) {
    TempFolder folder;
    test::NamedProcess process(folder.path(), "VexoWorkspaceProbe");
    ASSERT_GT(process.pid(), 0);
    LinuxWorkspace workspace;
    const auto listed = find(workspace, process.pid());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->localizedName, "VexoWorkspaceProbe");
    // Entries listed on Linux carry no bundle identifier.
    EXPECT_EQ(listed->bundleIdentifier, std::nullopt);
    EXPECT_TRUE(find(workspace, ::getpid()));

    // Another user's processes are not the user's applications.
    EXPECT_FALSE(find(LinuxWorkspace(SysRoot{}, ::getuid() + 1), process.pid()));
}

TEST(LinuxWorkspace, AnEndedButUnreapedProcessIsNotRunning) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child exits at once and stays unreaped.
    if (child == 0) ::_exit(0);
    // Until it is reaped the child is a zombie.
    EXPECT_TRUE(test::eventually([&] {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The state letter after the closing parenthesis of the name is Z for a zombie.
        return line.find(") Z ") != std::string::npos;
    }));
    EXPECT_FALSE(find(LinuxWorkspace{}, child));
    // Reaps the child so no zombie outlives the test.
    test::waitSucceeded(child);
}

TEST(LinuxWorkspace, OpensTheProgramInsideTheBundle) {
    FakeDetachedProcessLauncher launcher;
    // The fake launcher records every call and succeeds or fails as startsSucceed says.
    LinuxWorkspace workspace(SysRoot{}, 0, &launcher);
    EXPECT_TRUE(workspace.openApplication("/Applications/VexoHalt.app"));
    // A failed start makes openApplication return false, yet the call is still recorded below.
    launcher.startsSucceed = false;
    EXPECT_FALSE(workspace.openApplication("/home/u/Applications/VexoMemra.app"));
    // The bundle name without ".app" names the program, and no arguments are passed.
    EXPECT_EQ(launcher.calls, (std::vector<FakeDetachedProcessLauncher::Call>{
                                  {"/Applications/VexoHalt.app/Contents/MacOS/VexoHalt", {}},
                                  {"/home/u/Applications/VexoMemra.app/Contents/MacOS/VexoMemra", {}}}));
}

TEST(LinuxWorkspace, OpensABundleDetachedWithoutAShell) {
    TempFolder folder;
    const fs::path bundle = folder.path() / "VexoHalt.app";
    // bundleExecutable only builds the path; nothing exists on disk yet.
    const fs::path executable = LinuxWorkspace::bundleExecutable(bundle);
    EXPECT_EQ(executable, bundle / "Contents/MacOS/VexoHalt");

    LinuxWorkspace workspace;
    // With no program inside the bundle, the real launcher reports failure.
    EXPECT_FALSE(workspace.openApplication(bundle)) << "no executable inside";

    fs::create_directories(executable.parent_path());
    const fs::path marker = folder.path() / "started";
    // The program records its session and process ids: a session of its own means it is detached.
    std::ofstream(executable) << "#!/bin/sh\nps -o sid= -o pid= -p $$ > '" << marker.string() << ".tmp'\nmv '"
                              << marker.string() << ".tmp' '" << marker.string() << "'\n";
    // The script needs the execute bit to be started without a shell.
    fs::permissions(executable, fs::perms::owner_all);
    ASSERT_TRUE(workspace.openApplication(bundle));
    ASSERT_TRUE(test::eventually([&] { return fs::exists(marker); }));
    long sid = 0;
    long pid = 0;
    std::ifstream(marker) >> sid >> pid;
    // Session id equal to process id means the program leads a new session.
    EXPECT_EQ(sid, pid);
    EXPECT_NE(sid, static_cast<long>(::getsid(0)));
}

}  // namespace
}  // namespace vexo::platform
