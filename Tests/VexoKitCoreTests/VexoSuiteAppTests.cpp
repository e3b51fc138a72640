/*
 * Tests the suite-app catalogue enum and its helpers: raw display names, bundle identifiers,
 * symbol names, command-line tool names, install location, running state and launching. The
 * helpers that touch the system also take explicit home and system folders or a workspace object,
 * so tests pass temporary folders and a FakeWorkspace. Their defaulted forms read HOME and the
 * live process list. The last test starts a real child process to check the live lookup.
 */
#include <gtest/gtest.h>

#include <set>

#include "KitTestSupport.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "Support/ChildProcess.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using Running = platform::Workspace::RunningApplication;

TEST(VexoSuiteApp, CatalogueOrderNamesAndRules) {
    const auto apps = allCases<VexoSuiteApp>();
    // The catalogue has 49 cases and begins with the three apps checked in detail below.
    ASSERT_EQ(apps.size(), 49u);
    EXPECT_EQ(apps[0], VexoSuiteApp::vexoHalt);
    EXPECT_EQ(apps[1], VexoSuiteApp::vexoMemra);
    EXPECT_EQ(apps[2], VexoSuiteApp::vexoKesra);

    struct Row {
        VexoSuiteApp app;
        const char* name;
        const char* bundle;
        const char* symbol;
        std::vector<std::string> tools;
    };
    const Row rows[] = {
        {VexoSuiteApp::vexoHalt,
         "VexoHalt",
         "com.morvane.vexohalt",
         "xmark.octagon.fill",
         {"vexohalt-cli", "vexohalt"}},
        {VexoSuiteApp::vexoMemra,
         "VexoMemra",
         "com.morvane.vexomemra",
         "memorychip.fill",
         {"vexomemra-cli", "vexomemra"}},
        {VexoSuiteApp::vexoKesra,
         "VexoKesra",
         "com.morvane.vexokesra",
         "waveform.path.ecg",
         {"vexokesra-cli", "vexokesra"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rawValue(row.app), row.name);
        EXPECT_EQ(bundleIdentifier(row.app), row.bundle);
        EXPECT_EQ(symbolName(row.app), row.symbol);
        EXPECT_EQ(cliBinaryNames(row.app), row.tools);
    }

    // Every display name and symbol is set and the names are distinct; all but two applications
    // follow the tool-name rule, those two carry lists of two and three names.
    std::set<std::string_view> names;
    int ownLists = 0;
    for (auto app : apps) {
        EXPECT_FALSE(symbolName(app).empty());
        EXPECT_TRUE(rawValue(app).starts_with("Vexo"));
        names.insert(rawValue(app));
        const auto tools = cliBinaryNames(app);
        // The default list is the lower-cased name with "-cli" first, then the bare lower-cased
        // name. Any app whose list differs counts as having its own list.
        if (tools != std::vector<std::string>{lowercasedName(app) + "-cli", lowercasedName(app)}) {
            ++ownLists;
            EXPECT_TRUE(tools.size() == 2 || tools.size() == 3) << rawValue(app);
        }
    }
    // A set of 49 distinct names proves that no two raw values collide.
    EXPECT_EQ(names.size(), 49u);
    EXPECT_EQ(ownLists, 2);
}

TEST(VexoSuiteApp, RawValueAndJSONAreExactDisplayNames) {
    EXPECT_EQ(enumFromRaw<VexoSuiteApp>("VexoKesra"), VexoSuiteApp::vexoKesra);
    // Raw lookup is exact: a lower-cased name or a leading space gives no case, and JSON decoding
    // throws on a differently cased name.
    EXPECT_EQ(enumFromRaw<VexoSuiteApp>("vexokesra"), std::nullopt);
    EXPECT_EQ(enumFromRaw<VexoSuiteApp>(" VexoKesra"), std::nullopt);
    EXPECT_EQ(toJSON(VexoSuiteApp::vexoHalt).dump(), "\"VexoHalt\"");
    EXPECT_EQ(fromJSON<VexoSuiteApp>(Json("VexoMemra")), VexoSuiteApp::vexoMemra);
    EXPECT_THROW(fromJSON<VexoSuiteApp>(Json("VEXOMEMRA")), JSONDecodingError);
}

TEST(VexoSuiteApp, InstalledLocationPrefersTheHomeApplicationsFolder) {
    test::TempDir home;
    test::TempDir system;
    const auto inHome = home / "Applications/VexoMemra.app";
    const auto inSystem = system / "VexoMemra.app";

    // installedURL looks for Name.app under home's Applications folder and directly under the
    // system folder, and gives nullopt when neither exists.
    EXPECT_EQ(installedURL(VexoSuiteApp::vexoMemra, home.path(), system.path()), std::nullopt);
    std::filesystem::create_directories(inSystem);
    EXPECT_EQ(installedURL(VexoSuiteApp::vexoMemra, home.path(), system.path()), inSystem);
    std::filesystem::create_directories(inHome);
    // Once both copies exist, the one under home wins.
    EXPECT_EQ(installedURL(VexoSuiteApp::vexoMemra, home.path(), system.path()), inHome);
    // Other apps still resolve to nothing, since only this app's bundle was created.
    EXPECT_EQ(installedURL(VexoSuiteApp::vexoHalt, home.path(), system.path()), std::nullopt);

    // The defaults take the home folder from HOME.
    test::ScopedEnv env("HOME", home.path().string());
    EXPECT_EQ(installedURL(VexoSuiteApp::vexoMemra), inHome);
    // isInstalled uses the same default folders and agrees with installedURL, true for the bundle
    // created under home and false for an app with none.
    EXPECT_TRUE(isInstalled(VexoSuiteApp::vexoMemra));
    EXPECT_FALSE(isInstalled(VexoSuiteApp::vexoKesra));
}

TEST(VexoSuiteApp, RunningTestIgnoresLetterCase) {
    platform::FakeWorkspace workspace;
    // A running entry matches on bundle identifier or on name, ignoring case. Entry 11 matches by
    // identifier and entry 12 by name, and the entry with neither set does not make the third app
    // count as running.
    workspace.running = {Running{10, std::nullopt, "Terminal"}, Running{11, "COM.MORVANE.VEXOMEMRA", "Other"},
                         Running{12, std::nullopt, "vexohalt"}, Running{13, std::nullopt, std::nullopt}};
    EXPECT_TRUE(isRunning(VexoSuiteApp::vexoMemra, workspace));
    EXPECT_TRUE(isRunning(VexoSuiteApp::vexoHalt, workspace));
    EXPECT_FALSE(isRunning(VexoSuiteApp::vexoKesra, workspace));
}

TEST(VexoSuiteApp, LaunchActivatesARunningInstanceElseOpensTheBundle) {
    test::TempDir home;
    test::TempDir system;
    const auto bundle = home / "Applications/VexoMemra.app";

    {  // Running but installed nowhere: the running instance is activated.
        platform::FakeWorkspace workspace;
        // Matching ignores case here too, and the running instance is activated even though no
        // bundle exists anywhere.
        workspace.running = {Running{7, std::nullopt, "VEXOMEMRA"}};
        EXPECT_TRUE(launch(VexoSuiteApp::vexoMemra, workspace, home.path(), system.path()));
        EXPECT_EQ(workspace.activated, workspace.running);
        EXPECT_TRUE(workspace.opened.empty());
    }
    {  // Neither running nor installed.
        platform::FakeWorkspace workspace;
        EXPECT_FALSE(launch(VexoSuiteApp::vexoMemra, workspace, home.path(), system.path()));
        EXPECT_TRUE(workspace.opened.empty());
    }
    // The home bundle now exists for the remaining cases.
    std::filesystem::create_directories(bundle);
    {  // Installed, not running: the bundle is opened.
        platform::FakeWorkspace workspace;
        EXPECT_TRUE(launch(VexoSuiteApp::vexoMemra, workspace, home.path(), system.path()));
        EXPECT_EQ(workspace.opened, std::vector<std::filesystem::path>{bundle});
        EXPECT_TRUE(workspace.activated.empty());
    }
    {  // A bundle that can't even be started is reported.
        platform::FakeWorkspace workspace;
        // With openSucceeds false the fake's open fails, and launch passes that failure on as
        // false.
        workspace.openSucceeds = false;
        EXPECT_FALSE(launch(VexoSuiteApp::vexoMemra, workspace, home.path(), system.path()));
    }
}

TEST(VexoSuiteApp, RunningTestFindsARealProcessByItsExecutableName) {
    test::TempDir folder;
    // Before the child starts, no process with this executable name may be running.
    EXPECT_FALSE(isRunning(VexoSuiteApp::vexoMemra));
    // NamedProcess runs a child from the temporary folder under the executable name the live
    // lookup searches for. Stopping it makes the app read as not running again.
    test::NamedProcess process(folder.path(), "vexomemra");
    ASSERT_GT(process.pid(), 0);
    EXPECT_TRUE(isRunning(VexoSuiteApp::vexoMemra));
    EXPECT_FALSE(isRunning(VexoSuiteApp::vexoHalt));
    process.stop();
    EXPECT_FALSE(isRunning(VexoSuiteApp::vexoMemra));
}

}  // namespace
}  // namespace vexo
