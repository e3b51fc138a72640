/*
 * Checks the Linux system helpers: the autostart entry that launch-at-login writes under
 * XDG_CONFIG_HOME, how that entry quotes the program path, that generated entries pass
 * desktop-file-validate when the tool is installed, the permission kinds and their settings URLs,
 * and which display variables grant permissions. ScopedEnv puts each variable back when its guard
 * leaves scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/System/VexoBinaryLocator.hpp"
#include "VexoKit/System/VexoLaunchAtLogin.hpp"
#include "VexoKit/System/VexoPermissionCenter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(VexoLaunchAtLogin, TheAutostartEntryAppearsAndDisappears) {
    TempDir config;
    ScopedEnv home("XDG_CONFIG_HOME", config.path().string());
    // The entry lives at <XDG_CONFIG_HOME>/autostart/vexokesra.desktop, and no file there means
    // disabled.
    const auto file = config / "autostart" / "vexokesra.desktop";
    EXPECT_EQ(VexoLaunchAtLogin::autostartFile(), file);
    EXPECT_FALSE(VexoLaunchAtLogin::isEnabled());

    EXPECT_TRUE(VexoLaunchAtLogin::setEnabled(true));
    std::string entry;
    // The read must report no failure before its text is compared with the entry built from
    // VexoBinaryLocator::programPath().
    ASSERT_FALSE(FileContents::read(file, entry));
    EXPECT_EQ(entry, VexoLaunchAtLogin::desktopEntry(*VexoBinaryLocator::programPath()));
    EXPECT_TRUE(VexoLaunchAtLogin::isEnabled());

    // Switched off in the desktop's settings: present but hidden. "Hidden" of another group
    // does not count.
    test::writeFile(file, entry + "Hidden = true\n");
    EXPECT_FALSE(VexoLaunchAtLogin::isEnabled());
    // Only Hidden inside the [Desktop Entry] group matters: Hidden=true under [Desktop Action
    // quit] leaves the entry enabled.
    test::writeFile(file, entry + "Hidden=false\n[Desktop Action quit]\nHidden=true\n");
    EXPECT_TRUE(VexoLaunchAtLogin::isEnabled());

    EXPECT_TRUE(VexoLaunchAtLogin::setEnabled(false));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(VexoLaunchAtLogin::isEnabled());
    EXPECT_TRUE(VexoLaunchAtLogin::setEnabled(false));  // already absent

    // A folder that can't be written reports the failure.
    test::writeFile(config / "autostart-blocker", "");
    // The config home now names a regular file, so no autostart folder can be created under it.
    ScopedEnv blocked("XDG_CONFIG_HOME", (config / "autostart-blocker").string());
    EXPECT_FALSE(VexoLaunchAtLogin::setEnabled(true));
}

TEST(VexoLaunchAtLogin, QuotesTheProgramPathOfTheEntry) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // A plain path stays bare and a space forces double quotes. A percent sign is doubled. Inside
    // quotes, a quote, dollar sign or backtick gets two backslashes in front of it in the file, a
    // backslash becomes four, and a newline becomes the two characters \n.
    const std::vector<Case> cases{
        {"/usr/bin/vexokesra", "Exec=/usr/bin/vexokesra\n"},
        {"/opt/Vexo Kesra/vexokesra", "Exec=\"/opt/Vexo Kesra/vexokesra\"\n"},
        {"/opt/100%/vexokesra", "Exec=/opt/100%%/vexokesra\n"},
        {"/opt/a\"b$c`d/vexokesra", "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/vexokesra\"\n"},
        {"/opt/x\\y;z/vexokesra", "Exec=\"/opt/x\\\\\\\\y;z/vexokesra\"\n"},
        {"/opt/new\nline/vexokesra", "Exec=\"/opt/new\\nline/vexokesra\"\n"},
    };
    for (const auto& c : cases) {
        const std::string entry = VexoLaunchAtLogin::desktopEntry(c.path);
        EXPECT_NE(entry.find(c.exec), std::string::npos) << entry;
        EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\nName=VexoKesra\n")) << entry;
    }
}

TEST(VexoLaunchAtLogin, EveryEntryPassesDesktopFileValidate) {
    // std::system returns non-zero when the shell cannot find the tool, so the test skips instead
    // of failing.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    TempDir folder;
    for (const char* path : {"/usr/local/bin/vexokesra", "/opt/Vexo Kesra/vexokesra", "/opt/100%/vexokesra",
                             "/opt/a\"b$c`d/vexokesra", "/opt/x\\y;z/vexokesra"}) {
        const auto file = folder / "vexokesra.desktop";
        test::writeFile(file, VexoLaunchAtLogin::desktopEntry(path));
        // Standard error is folded into the output, so any warning the validator prints fails the
        // empty-output check below, not only a non-zero status.
        const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << path << ": " << output;
        EXPECT_EQ(output, "") << path;
    }
}

TEST(VexoSystemPermissionKind, ListsThreeKindsWithTheirSettingsPages) {
    EXPECT_EQ(allCases<VexoSystemPermissionKind>(),
              (std::array{VexoSystemPermissionKind::accessibility, VexoSystemPermissionKind::screenRecording,
                          VexoSystemPermissionKind::systemAudio}));
    // Raw values are matched case-sensitively, so a capitalised name yields nullopt.
    EXPECT_EQ(enumFromRaw<VexoSystemPermissionKind>("screenRecording"), VexoSystemPermissionKind::screenRecording);
    EXPECT_EQ(enumFromRaw<VexoSystemPermissionKind>("ScreenRecording"), std::nullopt);
    EXPECT_EQ(rawValue(VexoSystemPermissionKind::systemAudio), "systemAudio");
    EXPECT_EQ(settingsURL(VexoSystemPermissionKind::accessibility),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    EXPECT_EQ(settingsURL(VexoSystemPermissionKind::screenRecording),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");
    EXPECT_EQ(settingsURL(VexoSystemPermissionKind::systemAudio),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_AudioCapture");
}

TEST(VexoPermissionCenter, GrantsBothPrivilegesInAnX11SessionOnly) {
    struct Case {
        std::optional<std::string> display;
        std::optional<std::string> wayland;
        std::optional<std::string> sessionType;
        bool granted;
    };
    // Only a DISPLAY with no sign of Wayland grants permissions, and a missing XDG_SESSION_TYPE is
    // accepted. Either WAYLAND_DISPLAY or a "wayland" session type denies, and with no DISPLAY
    // nothing is granted. A nullopt value unsets the variable for that case.
    const std::vector<Case> cases{
        {":0", std::nullopt, "x11", true},
        {":0", std::nullopt, std::nullopt, true},
        {":0", "wayland-0", "wayland", false},
        {":0", std::nullopt, "wayland", false},
        {std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedEnv session("XDG_SESSION_TYPE", c.sessionType);
        EXPECT_EQ(VexoPermissionCenter::isAccessibilityGranted(false), c.granted);
        // The flag passed to the accessibility check changes nothing in any of these sessions.
        EXPECT_EQ(VexoPermissionCenter::isAccessibilityGranted(true), c.granted);
        EXPECT_EQ(VexoPermissionCenter::isScreenRecordingGranted(), c.granted);
    }
    VexoPermissionCenter::openSystemSettings(VexoSystemPermissionKind::accessibility);  // opens nothing
}

}  // namespace
}  // namespace vexo
