/*
 * Reads the session kind from environment variables; an unset variable and one set to an empty
 * string both count as absent.
 */
#include "VexoKit/System/DesktopSession.hpp"

#include <cstdlib>
#include <string_view>

namespace vexo::platform {
namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view{};
}

}  // namespace

std::optional<std::string> DesktopSession::x11Display() {
    const std::string_view display = variable("DISPLAY");
    if (display.empty()) return std::nullopt;
    return std::string(display);
}

bool DesktopSession::isWaylandSession() {
    // Either variable is enough, so a set WAYLAND_DISPLAY counts even when XDG_SESSION_TYPE names
    // another type.
    return !variable("WAYLAND_DISPLAY").empty() || variable("XDG_SESSION_TYPE") == "wayland";
}

}  // namespace vexo::platform
