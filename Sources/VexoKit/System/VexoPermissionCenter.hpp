#pragma once

#include "VexoKit/System/VexoSystemPermissionKind.hpp"

namespace vexo {

/// The desktop privileges the suite's applications ask about. An X11 session has no such
/// privileges: any client may read the keyboard and the screen, so both count as granted there;
/// elsewhere (Wayland, no display) neither is.
struct VexoPermissionCenter {
    /// Never shows a dialog, whatever `prompt` says: there is nothing to ask for.
    static bool isAccessibilityGranted(bool prompt);
    static bool isScreenRecordingGranted();
    /// There are no privacy pages to open on this system: does nothing.
    static void openSystemSettings(VexoSystemPermissionKind kind);
};

}  // namespace vexo
