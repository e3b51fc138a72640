#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// A key and its modifiers, in the Mac's terms: `keyCode` is the position-based virtual key code
/// (4 is H, 37 L, 35 P on the ANSI layout), `carbonModifiers` the Carbon mask (command 0x100,
/// shift 0x200, option 0x800, control 0x1000).
struct VexoHotkeyDescriptor {
    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;

    /// Command and shift.
    static constexpr std::uint32_t cmdShiftFlag = 0x300;
    /// Command and option.
    static constexpr std::uint32_t cmdOptionFlag = 0x900;

    bool operator==(const VexoHotkeyDescriptor&) const = default;
};

/// {"keyCode": n, "carbonModifiers": n}: both required unsigned 32-bit numbers; other keys are
/// ignored.
template <>
struct JSONCoder<VexoHotkeyDescriptor> {
    static Json encode(const VexoHotkeyDescriptor& value);
    static VexoHotkeyDescriptor decode(const Json& json);
};

}  // namespace vexo

/// Combines `keyCode`, then `carbonModifiers`.
template <>
struct std::hash<vexo::VexoHotkeyDescriptor> {
    std::size_t operator()(const vexo::VexoHotkeyDescriptor& value) const noexcept;
};
