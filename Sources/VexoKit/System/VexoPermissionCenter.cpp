#include "VexoKit/System/VexoPermissionCenter.hpp"

#include "VexoKit/System/DesktopSession.hpp"

namespace vexo {

namespace {

/// An X11 session's display; a Wayland session's X display (XWayland) shows an X client neither
/// the keyboard nor the native windows of others.
bool isX11Session() {
    return !platform::DesktopSession::isWaylandSession() && platform::DesktopSession::x11Display().has_value();
}

}  // namespace

bool VexoPermissionCenter::isAccessibilityGranted(bool /*prompt*/) { return isX11Session(); }

bool VexoPermissionCenter::isScreenRecordingGranted() { return isX11Session(); }

void VexoPermissionCenter::openSystemSettings(VexoSystemPermissionKind /*kind*/) {}

}  // namespace vexo
