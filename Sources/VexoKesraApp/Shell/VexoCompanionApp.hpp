#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The four siblings of the suite that this application finds and opens by itself. The raw value
/// is the display name and also the bundle's name without ".app".
enum class VexoCompanionApp {
    vexoMemra,
    vexoHalt,
    vexoWeft,
    vexoSweep,
};

template <>
struct EnumTraits<VexoCompanionApp> {
    static constexpr std::array cases{
        EnumCase<VexoCompanionApp>{VexoCompanionApp::vexoMemra, "VexoMemra"},
        EnumCase<VexoCompanionApp>{VexoCompanionApp::vexoHalt, "VexoHalt"},
        EnumCase<VexoCompanionApp>{VexoCompanionApp::vexoWeft, "VexoWeft"},
        EnumCase<VexoCompanionApp>{VexoCompanionApp::vexoSweep, "VexoSweep"},
    };
};

/// The identity of a companion: its raw value.
constexpr std::string_view id(VexoCompanionApp app) {
    return rawValue(app);
}

/// The system symbol that stands for the companion.
std::string_view symbolName(VexoCompanionApp app);

}  // namespace vexo
