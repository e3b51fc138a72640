/*
 * Builds a fake /proc folder for a running bar inside a temporary folder for each case, then
 * checks the tray icon side that waybarTrayIconSide reads from it. The fake folder holds a
 * NUL-separated command line, an environment whose HOME, XDG_CONFIG_HOME and XDG_CONFIG_DIRS point
 * into the temporary folder, and a cwd link back to that folder. Each case's settings files are
 * written under the same folder, so every place the reader is pointed at lies inside it. A side of
 * 16 is expected wherever no usable icon-size is found.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/MenuBar/Tray/WaybarTraySettings.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders first, so a case can name a file several folders deep; binary
// mode keeps the text byte for byte.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Ends every field, the last one included, with a NUL, as /proc's cmdline and environ do: {"a",
// "b"} gives "a\0b\0".
std::string nulJoined(const std::vector<std::string>& fields) {
    std::string out;
    for (const auto& field : fields) out += field + '\0';
    return out;
}

// A bar's folder under /proc as the reader sees it (command line, environment, starting folder),
// with the settings files the case puts in its home and system folders.
TEST(WaybarTraySettings, TheTraysIconSideComesFromTheSettingsTheBarReads) {
    const std::string barWithTray = R"({"modules-right": ["tray"], "tray": {"icon-size": 21, "spacing": 4}})";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> files;  // relative to the case's folder
        // The side the reader is expected to return for this case.
        int side;
    } cases[] = {
        {"no settings anywhere", {"waybar"}, {}, 16},
        {"the user's own", {"waybar"}, {{"home/.config/waybar/config", barWithTray}}, 21},
        {"XDG_CONFIG_HOME before the home folder",
         {"waybar"},
         {{"xdg/waybar/config", R"({"tray": {"icon-size": 24}})"}, {"home/.config/waybar/config", barWithTray}},
         24},
        {"config.jsonc, with comments",
         {"waybar"},
         {{"home/.config/waybar/config.jsonc", "// mine\n{\"tray\": {/* small */ \"icon-size\": 18}}"}},
         18},
        {"the system's, whose tray sets no size",
         {"waybar"},
         {{"etc/waybar/config", R"({"tray": {"spacing": 10}})"}},
         16},
        {"several bars: the first that has a tray",
         {"waybar"},
         {{"home/.config/waybar/config", R"([{"clock": {}}, {"tray#main": {"icon-size": 20}}, {"tray": {"icon-size": 30}}])"}},
         20},
        {"named on the command line", {"waybar", "-c", "CASE/named.json"}, {{"named.json", barWithTray}}, 21},
        {"named with --config=", {"waybar", "--config=CASE/named.json"}, {{"named.json", barWithTray}}, 21},
        {"named relative to where the bar started", {"waybar", "--config", "named.json"}, {{"named.json", barWithTray}}, 21},
        {"named but missing: no other place is read",
         {"waybar", "-c", "CASE/missing.json"},
         {{"home/.config/waybar/config", barWithTray}},
         16},
        {"not JSON", {"waybar"}, {{"home/.config/waybar/config", "{tray"}}, 16},
        {"a size that is no size", {"waybar"}, {{"home/.config/waybar/config", R"({"tray": {"icon-size": -3}})"}}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh temporary folder per case, so files written for one case are never seen by the
        // next.
        test::TempDir dir;
        const fs::path root = dir.path();
        for (const auto& [name, text] : c.files) write(root / name, text);
        const fs::path process = root / "proc";
        std::vector<std::string> arguments;
        for (std::string argument : c.arguments) {
            // CASE stands for the case's folder, which is only known here: "-c CASE/named.json"
            // becomes an absolute path into the temporary folder. Only the first CASE in an
            // argument is replaced.
            if (const auto at = argument.find("CASE"); at != std::string::npos) argument.replace(at, 4, root.string());
            arguments.push_back(argument);
        }
        write(process / "cmdline", nulJoined(arguments));
        write(process / "environ", nulJoined({"HOME=" + (root / "home").string(),
                                              "XDG_CONFIG_HOME=" + (root / "xdg").string(),
                                              "XDG_CONFIG_DIRS=" + (root / "etc").string()}));
        // The cwd link points at the case's folder, so a relative name such as "--config
        // named.json" can only resolve to the file written there.
        fs::create_directory_symlink(root, process / "cwd");
        EXPECT_EQ(waybarTrayIconSide(process), c.side);
    }
}

}  // namespace
}  // namespace vexo
