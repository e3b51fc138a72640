/*
 * Checks that DesktopSession::x11Display() reports DISPLAY as given, whatever WAYLAND_DISPLAY and
 * XDG_SESSION_TYPE say, and reports nothing when DISPLAY is unset or empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "VexoKit/System/DesktopSession.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using platform::DesktopSession;

TEST(DesktopSession, TheX11DisplayIsDISPLAYUnderAWaylandSessionToo) {
    struct Case {
        std::optional<std::string> display;
        std::optional<std::string> wayland;
        std::optional<std::string> sessionType;
        std::optional<std::string> x11Display;
    };
    // The last two rows show that WAYLAND_DISPLAY alone, or an empty DISPLAY, yields no X11
    // display.
    const std::vector<Case> cases{
        {":0", std::nullopt, "x11", ":0"},
        // XWayland's display: the application's X11 work goes through it.
        {":1", "wayland-0", "wayland", ":1"},
        {":1", std::nullopt, "wayland", ":1"},
        {std::nullopt, "wayland-0", "wayland", std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        test::ScopedEnv display("DISPLAY", c.display);
        test::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        test::ScopedEnv session("XDG_SESSION_TYPE", c.sessionType);
        // A failing case is labelled by its DISPLAY value, or "(unset)" for nullopt.
        EXPECT_EQ(DesktopSession::x11Display(), c.x11Display) << c.display.value_or("(unset)");
    }
}

}  // namespace
}  // namespace vexo
