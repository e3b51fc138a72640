#include "VexoKit/System/VexoPermissionCenter.hpp"

#include <cstdlib>
#include <string_view>

#include "VexoKit/System/DesktopSession.hpp"

namespace vexo {

namespace {

/// An X11 session's display; a Wayland session's X display (XWayland) shows an X client neither
/// the keyboard nor the native windows of others.
bool isX11Session() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const bool waylandSession =
        (wayland != nullptr && wayland[0] != '\0') || (type != nullptr && std::string_view(type) == "wayland");
    return !waylandSession && platform::DesktopSession::x11Display().has_value();
}

}  // namespace

bool VexoPermissionCenter::isAccessibilityGranted(bool /*prompt*/) { return isX11Session(); }

bool VexoPermissionCenter::isScreenRecordingGranted() { return isX11Session(); }

void VexoPermissionCenter::openSystemSettings(VexoSystemPermissionKind /*kind*/) {}

}  // namespace vexo
