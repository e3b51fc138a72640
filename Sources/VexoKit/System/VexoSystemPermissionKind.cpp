/*
 * Maps each permission kind to its System Settings privacy page by appending that page's anchor to
 * one shared security-pane prefix.
 */
#include "VexoKit/System/VexoSystemPermissionKind.hpp"

namespace vexo {

std::optional<std::string> settingsURL(VexoSystemPermissionKind kind) {
    const std::string prefix = "x-apple.systempreferences:com.apple.preference.security?";
    switch (kind) {
        case VexoSystemPermissionKind::accessibility: return prefix + "Privacy_Accessibility";
        case VexoSystemPermissionKind::screenRecording: return prefix + "Privacy_ScreenCapture";
        case VexoSystemPermissionKind::systemAudio: return prefix + "Privacy_AudioCapture";
    }
    // Reached only for a value outside the three enumerators.
    return std::nullopt;
}

}  // namespace vexo
