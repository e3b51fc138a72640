#include "VexoKit/System/VexoPermissionCenter.hpp"

#include "VexoKit/System/DesktopSession.hpp"

namespace vexo {

bool VexoPermissionCenter::isAccessibilityGranted(bool /*prompt*/) {
    return platform::DesktopSession::x11Display().has_value();
}

bool VexoPermissionCenter::isScreenRecordingGranted() {
    return platform::DesktopSession::x11Display().has_value();
}

void VexoPermissionCenter::openSystemSettings(VexoSystemPermissionKind /*kind*/) {}

}  // namespace vexo
