#pragma once

#include <array>
#include <optional>
#include <string>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// A privilege the user grants in the system's settings. Its raw value (`rawValue(kind)`) is
/// also its identifier.
enum class VexoSystemPermissionKind { accessibility, screenRecording, systemAudio };

template <>
struct EnumTraits<VexoSystemPermissionKind> {
    static constexpr std::array cases{
        EnumCase{VexoSystemPermissionKind::accessibility, "accessibility"},
        EnumCase{VexoSystemPermissionKind::screenRecording, "screenRecording"},
        EnumCase{VexoSystemPermissionKind::systemAudio, "systemAudio"},
    };
};

/// The address of the privilege's page in the Mac's System Settings.
std::optional<std::string> settingsURL(VexoSystemPermissionKind kind);

}  // namespace vexo
