/*
 * Checks how VexoKesraApp picks Qt's windowing platform before Qt starts, and the text it logs
 * about that choice. decideStart takes an Environment, whose fields are filled in the order
 * qtPlatform, waylandDisplay and x11Display. It also takes DisplayChecks callbacks, which the
 * table replaces with fakes so no real X or Wayland server is contacted. The result is a Start
 * holding a platform to force, a failure message, or the reason XWayland was given up.
 * Environment::current builds the Environment from the command line and the process environment.
 * platformDescription and nativeWaylandNote turn an Environment and a Start into log text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "VexoKesraApp/Shell/VexoKesraApp.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using Environment = VexoKesraApp::Environment;
using Start = VexoKesraApp::Start;
using X11Outcome = KesraDisplayProbe::X11Outcome;

// Each case fixes the environment, which X displays answer and how, and which Wayland displays
// connect, then compares the whole Start.
TEST(VexoKesraAppStart, ChoosesTheWindowingSystemFromTheEnvironment) {
    struct Case {
        const char* name;
        Environment environment;
        std::map<std::string, X11Outcome> answering;  // X displays that answer; any other fails
        std::set<std::string> connecting;  // Wayland displays that connect
        Start start;
    };
    // With no platform of the user's, an opened X display gives xcb even beside a stale Wayland
    // display. A failing X display beside a connecting Wayland display gives wayland and records
    // why XWayland failed, and with neither working the failure names both. A platform the user
    // set is left to Qt, with an empty Start, unless it is xcb without a usable DISPLAY or wayland
    // with a stale display.
    const std::vector<Case> cases{
        {"Wayland with XWayland: XWayland",
         {"", "wayland-0", ":0"},
         {{":0", X11Outcome::opened}},
         {"wayland-0"},
         {.platform = "xcb"}},
        // Where XWayland fails the start falls back to native Wayland and says what failed.
        {"Wayland with an X display that does not open: native",
         {"", "wayland-0", ":0"},
         {},
         {"wayland-0"},
         {.platform = "wayland", .xwaylandFailure = "X display :0 could not be opened"}},
        {"Wayland with an X display that refuses the client: native",
         {"", "wayland-0", ":0"},
         {{":0", X11Outcome::refused}},
         {"wayland-0"},
         {.platform = "wayland", .xwaylandFailure = "X display :0 refused the connection"}},
        {"Wayland with an X display that never answers: native",
         {"", "wayland-0", ":0"},
         {{":0", X11Outcome::unanswered}},
         {"wayland-0"},
         {.platform = "wayland", .xwaylandFailure = "X display :0 did not answer within 5 s"}},
        {"Wayland alone: native", {"", "wayland-0", ""}, {}, {"wayland-0"}, {.platform = "wayland"}},
        {"a stale Wayland display alone",
         {"", "wayland-1", ""},
         {},
         {},
         {.failure = "vexokesra: cannot open Wayland display wayland-1"}},
        {"a stale Wayland display beside an X display that refuses the client",
         {"", "wayland-1", ":7"},
         {{":7", X11Outcome::refused}},
         {},
         {.failure = "vexokesra: cannot open Wayland display wayland-1 or display :7"}},
        {"XWayland needs no Wayland connection",
         {"", "wayland-1", ":0"},
         {{":0", X11Outcome::opened}},
         {},
         {.platform = "xcb"}},
        {"X11 alone", {"", "", ":0"}, {{":0", X11Outcome::opened}}, {}, {.platform = "xcb"}},
        {"X11 display naming no server", {"", "", ":7"}, {}, {}, {.failure = "vexokesra: cannot open display :7"}},
        {"X11 display refusing the client",
         {"", "", ":7"},
         {{":7", X11Outcome::refused}},
         {},
         {.failure = "vexokesra: cannot open display :7"}},
        {"no display at all",
         {"", "", ""},
         {},
         {"wayland-0"},
         {.failure = "vexokesra: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"}},
        {"the user's wayland under Wayland with XWayland",
         {"wayland", "wayland-0", ":0"},
         {{":0", X11Outcome::opened}},
         {"wayland-0"},
         {}},
        {"the user's wayland with a stale Wayland display",
         {"wayland", "wayland-1", ":0"},
         {{":0", X11Outcome::opened}},
         {},
         {.failure = "vexokesra: cannot open Wayland display wayland-1"}},
        {"the user's wayland-egl without WAYLAND_DISPLAY: libwayland's default",
         {"wayland-egl", "", ""},
         {},
         {"wayland-0"},
         {}},
        {"the user's list of platforms is Qt's to try", {"wayland;xcb", "wayland-1", ":7"}, {}, {}, {}},
        {"the user's offscreen needs no display", {"offscreen", "", ""}, {}, {}, {}},
        {"the user's xcb under Wayland", {"xcb", "wayland-0", ":0"}, {{":0", X11Outcome::opened}}, {}, {}},
        {"the user's xcb without DISPLAY",
         {"xcb", "wayland-0", ""},
         {},
         {"wayland-0"},
         {.failure = "vexokesra: cannot open a display: DISPLAY is not set"}},
        {"the user's xcb with options, display naming no server",
         {"xcb:nograb", "", ":7"},
         {},
         {},
         {.failure = "vexokesra: cannot open display :7"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> opened;
        std::vector<std::string> connected;
        // openX11 answers with the table's outcome and reports failed for any display not listed.
        // waylandConnects is true only for listed displays. Both callbacks log what they were
        // asked.
        const VexoKesraApp::DisplayChecks checks{.openX11 =
                                                     [&](const std::string& display) {
                                                         opened.push_back(display);
                                                         const auto answer = c.answering.find(display);
                                                         return answer != c.answering.end() ? answer->second
                                                                                            : X11Outcome::failed;
                                                     },
                                                 .waylandConnects =
                                                     [&](const std::string& display) {
                                                         connected.push_back(display);
                                                         return c.connecting.contains(display);
                                                     }};
        const Start start = VexoKesraApp::decideStart(c.environment, checks);
        EXPECT_EQ(start.platform, c.start.platform) << c.name;
        EXPECT_EQ(start.failure, c.start.failure) << c.name;
        EXPECT_EQ(start.xwaylandFailure, c.start.xwaylandFailure) << c.name;
        // Only the displays of the environment are ever tried, each at most once.
        EXPECT_LE(opened.size(), 1u) << c.name;
        for (const auto& display : opened) EXPECT_EQ(display, c.environment.x11Display) << c.name;
        EXPECT_LE(connected.size(), 1u) << c.name;
        // An empty WAYLAND_DISPLAY is probed as "wayland-0", which is why the wayland-egl case
        // with no display set still succeeds.
        const std::string wayland = c.environment.waylandDisplay.empty() ? "wayland-0" : c.environment.waylandDisplay;
        for (const auto& display : connected) EXPECT_EQ(display, wayland) << c.name;
    }
}

// ScopedEnv sets these variables for this test's scope. The -platform and --display arguments win
// over QT_QPA_PLATFORM and DISPLAY, while WAYLAND_DISPLAY has no argument here and comes from the
// environment.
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

TEST(VexoKesraAppStart, TheLogLineNamesThePlatformItsDisplayAndWhyNotXWayland) {
    // A native Wayland start that records why XWayland was given up. The description quotes that
    // reason after the Wayland display.
    const Start refused{.platform = "wayland", .xwaylandFailure = "X display :1 refused the connection"};
    // The description names the platform, then the X or Wayland display actually used. XWayland is
    // mentioned when a Wayland display sits beside the X one, and offscreen names no display.
    EXPECT_EQ(VexoKesraApp::platformDescription("xcb", {"", "wayland-0", ":1"}, {.platform = "xcb"}),
              "Windowing platform xcb on X display :1 (XWayland beside Wayland display wayland-0)");
    EXPECT_EQ(VexoKesraApp::platformDescription("xcb", {"", "", ":0"}, {.platform = "xcb"}),
              "Windowing platform xcb on X display :0");
    EXPECT_EQ(VexoKesraApp::platformDescription("wayland", {"wayland", "wayland-0", ":1"}, {}),
              "Windowing platform wayland on Wayland display wayland-0");
    EXPECT_EQ(VexoKesraApp::platformDescription("wayland", {"", "wayland-0", ":1"}, refused),
              "Windowing platform wayland on Wayland display wayland-0 (not XWayland: X display :1 refused the "
              "connection)");
    EXPECT_EQ(VexoKesraApp::platformDescription("offscreen", {"offscreen", "", ""}, {}),
              "Windowing platform offscreen");
}

/// A native Wayland client's hot-key report never tells a user to drop a platform they did not
/// choose.
TEST(VexoKesraAppStart, TheNativeWaylandHotKeyNoteSaysHowTheClientCameToBeOne) {
    // The note picks one of three texts. A recorded XWayland failure is quoted. Without an X
    // display, it says X11 key grabs cannot stand in. When the user chose wayland while an X
    // display exists, it points to the default platform.
    struct Case {
        const char* name;
        Environment environment;
        Start start;
        std::string note;
    };
    const std::vector<Case> cases{
        {"XWayland refused",
         {"", "wayland-0", ":1"},
         {.platform = "wayland", .xwaylandFailure = "X display :1 refused the connection"},
         "it runs as one because XWayland failed: X display :1 refused the connection."},
        {"Wayland alone",
         {"", "wayland-0", ""},
         {.platform = "wayland"},
         "without an X display (XWayland) no X11 key grabs can stand in."},
        {"the user's wayland without an X display",
         {"wayland", "wayland-0", ""},
         {},
         "without an X display (XWayland) no X11 key grabs can stand in."},
        {"the user's wayland beside XWayland",
         {"wayland", "wayland-0", ":1"},
         {},
         "its default platform (XWayland, without QT_QPA_PLATFORM or -platform) brings them back as X11 key grabs, "
         "which see the keys while a window of the application has the focus."},
    };
    for (const auto& c : cases) EXPECT_EQ(VexoKesraApp::nativeWaylandNote(c.environment, c.start), c.note) << c.name;
}

}  // namespace
}  // namespace vexo
