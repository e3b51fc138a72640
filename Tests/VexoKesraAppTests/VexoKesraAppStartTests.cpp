#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "VexoKesraApp/Shell/VexoKesraApp.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using Environment = VexoKesraApp::Environment;
using Start = VexoKesraApp::Start;

TEST(VexoKesraAppStart, ChoosesTheWindowingSystemFromTheEnvironment) {
    struct Case {
        const char* name;
        Environment environment;
        std::set<std::string> answering;  // X displays that open
        Start start;
    };
    const std::vector<Case> cases{
        {"Wayland with XWayland: XWayland", {"", "wayland-0", ":0"}, {":0"}, {.platform = "xcb"}},
        {"Wayland with an X display that does not open: native", {"", "wayland-0", ":0"}, {}, {.platform = "wayland"}},
        {"Wayland alone: native", {"", "wayland-0", ""}, {}, {.platform = "wayland"}},
        {"X11 alone", {"", "", ":0"}, {":0"}, {.platform = "xcb"}},
        {"X11 display naming no server", {"", "", ":7"}, {}, {.failure = "vexokesra: cannot open display :7"}},
        {"no display at all",
         {"", "", ""},
         {},
         {.failure = "vexokesra: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"}},
        {"the user's wayland under Wayland with XWayland", {"wayland", "wayland-0", ":0"}, {":0"}, {}},
        {"the user's offscreen needs no display", {"offscreen", "", ""}, {}, {}},
        {"the user's xcb under Wayland", {"xcb", "wayland-0", ":0"}, {":0"}, {}},
        {"the user's xcb without DISPLAY",
         {"xcb", "wayland-0", ""},
         {},
         {.failure = "vexokesra: cannot open a display: DISPLAY is not set"}},
        {"the user's xcb with options, display naming no server",
         {"xcb:nograb", "", ":7"},
         {},
         {.failure = "vexokesra: cannot open display :7"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tried;
        const Start start = VexoKesraApp::decideStart(c.environment, [&](const std::string& display) {
            tried.push_back(display);
            return c.answering.contains(display);
        });
        EXPECT_EQ(start.platform, c.start.platform) << c.name;
        EXPECT_EQ(start.failure, c.start.failure) << c.name;
        // Only the X display of the environment is ever tried, at most once.
        EXPECT_LE(tried.size(), 1u) << c.name;
        for (const auto& display : tried) EXPECT_EQ(display, c.environment.x11Display) << c.name;
    }
}

TEST(VexoKesraAppStart, ThePlatformArgumentsOfTheCommandLineComeBeforeTheEnvironment) {
    const test::ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    const test::ScopedEnv display("DISPLAY", ":0");
    const test::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-3");
    std::vector<std::string> words{"vexokesra", "-platform", "offscreen", "--display", ":5"};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    const auto fromArguments = Environment::current(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(fromArguments.qtPlatform, "offscreen");
    EXPECT_EQ(fromArguments.x11Display, ":5");
    EXPECT_EQ(fromArguments.waylandDisplay, "wayland-3");
    // A trailing option without its value is Qt's business, not a value.
    const auto fromEnvironment = Environment::current(2, argv.data());
    EXPECT_EQ(fromEnvironment.qtPlatform, "xcb");
    EXPECT_EQ(fromEnvironment.x11Display, ":0");
}

TEST(VexoKesraAppStart, TheLogLineNamesThePlatformAndItsDisplay) {
    EXPECT_EQ(VexoKesraApp::platformDescription("xcb", {"", "wayland-0", ":1"}),
              "Windowing platform xcb on X display :1 (XWayland beside Wayland display wayland-0)");
    EXPECT_EQ(VexoKesraApp::platformDescription("xcb", {"", "", ":0"}), "Windowing platform xcb on X display :0");
    EXPECT_EQ(VexoKesraApp::platformDescription("wayland", {"wayland", "wayland-0", ":1"}),
              "Windowing platform wayland on Wayland display wayland-0");
    EXPECT_EQ(VexoKesraApp::platformDescription("offscreen", {"offscreen", "", ""}), "Windowing platform offscreen");
}

}  // namespace
}  // namespace vexo
