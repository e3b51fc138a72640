#pragma once

#include "VexoKit/System/VexoHotkeyDescriptor.hpp"

namespace vexo::test {

/// ⌥⌘H: key code 4 (H) with Option and Command.
inline constexpr VexoHotkeyDescriptor kOptionCommandH{4, VexoHotkeyDescriptor::cmdOptionFlag};

}  // namespace vexo::test
