/*
 * Checks the bridge to the companion applications. It covers the companion enum's names and
 * symbols, where an installed bundle is looked up, and how a launch is requested. CompanionFolders
 * gives each test a temporary home folder and system-wide applications folder, with HOME pointed
 * at the home folder, so the bridge's default paths land there too. installedURL looks in the home
 * folder's Applications before the system-wide one. launch hands the bundle to a workspace, which
 * in turn hands the executable inside the bundle to a launcher. The last test runs a real script
 * through the real launcher to see the exact arguments it gets.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/DetachedProcessLauncher/FakeDetachedProcessLauncher.hpp"
#include "Platform/DetachedProcessLauncher/LinuxDetachedProcessLauncher.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "VexoKesraApp/Shell/VexoSuiteBridge.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;

TEST(VexoCompanionApp, CasesNamesAndSymbols) {
    struct Row {
        VexoCompanionApp app;
        const char* name;
        const char* symbol;
    };
    // The rows follow the order of allCases, and each is checked for its raw name, identifier,
    // symbol name and round trip through enumFromRaw.
    const Row rows[] = {
        {VexoCompanionApp::vexoMemra, "VexoMemra", "memorychip.fill"},
        {VexoCompanionApp::vexoHalt, "VexoHalt", "xmark.octagon.fill"},
        {VexoCompanionApp::vexoWeft, "VexoWeft", "antenna.radiowaves.left.and.right"},
        {VexoCompanionApp::vexoSweep, "VexoSweep", "sparkles"},
    };
    const auto cases = allCases<VexoCompanionApp>();
    ASSERT_EQ(cases.size(), std::size(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(cases[i], rows[i].app);
        EXPECT_EQ(rawValue(rows[i].app), rows[i].name);
        EXPECT_EQ(id(rows[i].app), rows[i].name);
        EXPECT_EQ(symbolName(rows[i].app), rows[i].symbol);
        EXPECT_EQ(enumFromRaw<VexoCompanionApp>(rows[i].name), rows[i].app);
    }
    // Parsing wants the exact name: a lowercase name or one with ".app" gives nullopt.
    EXPECT_EQ(enumFromRaw<VexoCompanionApp>("vexomemra"), std::nullopt);
    EXPECT_EQ(enumFromRaw<VexoCompanionApp>("VexoMemra.app"), std::nullopt);
}

/// A home folder and a stand-in for "/Applications", both temporary; HOME points at the home
/// folder for the test's length, so the bridge's defaults look there too.
struct CompanionFolders {
    // Members are built in declaration order, so `dir` exists before the two paths under it, and
    // `home` exists before HOME is set to it.
    test::TempDir dir;
    fs::path home = dir / "home";
    fs::path system = dir / "Applications";
    test::ScopedEnv homeVariable{"HOME", home.string()};

    // Only the two Applications folders are created; each test adds the bundles it needs.
    CompanionFolders() {
        fs::create_directories(home / "Applications");
        fs::create_directories(system);
    }
};

TEST(VexoSuiteBridge, LooksInTheHomeFolderFirstThenSystemWide) {
    CompanionFolders folders;
    // VexoMemra in both places, VexoHalt only system-wide (as a plain file: anything counts),
    // VexoWeft nowhere, VexoSweep only as a link to nothing.
    fs::create_directories(folders.home / "Applications" / "VexoMemra.app");
    fs::create_directories(folders.system / "VexoMemra.app");
    std::ofstream(folders.system / "VexoHalt.app") << "";
    fs::create_symlink(folders.dir / "missing", folders.home / "Applications" / "VexoSweep.app");

    // VexoMemra is in both folders, and the home copy wins. VexoHalt, a plain file system-wide, is
    // found. VexoWeft is absent, and the link to a missing target counts as absent too.
    EXPECT_EQ(VexoSuiteBridge::installedURL(VexoCompanionApp::vexoMemra, folders.home, folders.system),
              folders.home / "Applications" / "VexoMemra.app");
    EXPECT_EQ(VexoSuiteBridge::installedURL(VexoCompanionApp::vexoHalt, folders.home, folders.system),
              folders.system / "VexoHalt.app");
    EXPECT_EQ(VexoSuiteBridge::installedURL(VexoCompanionApp::vexoWeft, folders.home, folders.system), std::nullopt);
    EXPECT_EQ(VexoSuiteBridge::installedURL(VexoCompanionApp::vexoSweep, folders.home, folders.system), std::nullopt);
    EXPECT_TRUE(VexoSuiteBridge::isInstalled(VexoCompanionApp::vexoHalt, folders.home, folders.system));
    EXPECT_FALSE(VexoSuiteBridge::isInstalled(VexoCompanionApp::vexoWeft, folders.home, folders.system));

    // The defaults follow HOME; the bundle name is case-sensitive.
    EXPECT_EQ(VexoSuiteBridge::installedURL(VexoCompanionApp::vexoMemra),
              folders.home / "Applications" / "VexoMemra.app");
    // A lowercase bundle in the home folder with a system folder that does not exist gives
    // nullopt, because bundle names are matched with their case.
    fs::create_directories(folders.home / "Applications" / "vexohalt.app");
    EXPECT_EQ(VexoSuiteBridge::installedURL(VexoCompanionApp::vexoHalt, folders.home, folders.dir / "none"),
              std::nullopt);
}

TEST(VexoSuiteBridge, LaunchStartsTheBundleExecutableOrReportsItMissing) {
    CompanionFolders folders;
    fs::create_directories(folders.home / "Applications" / "VexoSweep.app");
    platform::FakeDetachedProcessLauncher launcher;
    platform::LinuxWorkspace workspace(platform::SysRoot{}, 0, &launcher);

    // A companion that is not installed returns false and nothing is started.
    EXPECT_FALSE(VexoSuiteBridge::launch(VexoCompanionApp::vexoWeft, workspace, folders.home, folders.system));
    EXPECT_TRUE(launcher.calls.empty());

    // Only the bundle folder exists. The launcher is still given the executable path inside it,
    // Contents/MacOS/VexoSweep, with no arguments.
    EXPECT_TRUE(VexoSuiteBridge::launch(VexoCompanionApp::vexoSweep, workspace, folders.home, folders.system));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].path,
              (folders.home / "Applications" / "VexoSweep.app" / "Contents" / "MacOS" / "VexoSweep").string());
    EXPECT_TRUE(launcher.calls[0].arguments.empty());

    // A start that fails at once is not reported: the request was made.
    launcher.startsSucceed = false;
    // With a workspace whose open fails, launch still returns true. The workspace is handed the
    // bundle path itself, not the executable.
    platform::FakeWorkspace fake;
    fake.openSucceeds = false;
    EXPECT_TRUE(VexoSuiteBridge::launch(VexoCompanionApp::vexoSweep, fake, folders.home, folders.system));
    EXPECT_EQ(fake.opened, std::vector<fs::path>{folders.home / "Applications" / "VexoSweep.app"});
}

TEST(VexoSuiteBridge, LaunchRunsTheProgramWithoutAShellWhateverThePathHolds) {
    // A home path that a shell would split and run: the program must see it as one path.
    test::TempDir dir;
    // Spaces, a semicolon and a command substitution in the home path would split the path or run
    // commands if a shell parsed it.
    const fs::path home = dir / "home with space;touch pwned$(touch pwned2)";
    const fs::path macos = home / "Applications" / "VexoHalt.app" / "Contents" / "MacOS";
    fs::create_directories(macos);
    const fs::path marker = dir / "started";
    {
        std::ofstream script(macos / "VexoHalt");
        // The script writes its argument count and its own path ($0) into the marker file. The
        // marker path is quoted in single quotes.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$0\" > '" << marker.string() << "'\n";
    }
    ::chmod((macos / "VexoHalt").c_str(), 0755);
    platform::LinuxDetachedProcessLauncher launcher;
    platform::LinuxWorkspace workspace(platform::SysRoot{}, 0, &launcher);

    ASSERT_TRUE(VexoSuiteBridge::launch(VexoCompanionApp::vexoHalt, workspace, home, dir / "none"));
    // The process runs detached, so the marker is polled every 20 ms for up to 10 s instead of
    // waiting on the child.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string written;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(marker);
        if (std::getline(in, written) && !written.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // "0|" followed by the full path shows the script got no arguments and saw the whole path as
    // one word.
    EXPECT_EQ(written, "0|" + (macos / "VexoHalt").string());
    // None of the files the path's embedded commands would create exists, either in the working
    // folder or the temporary one.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned2"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

}  // namespace
}  // namespace vexo
