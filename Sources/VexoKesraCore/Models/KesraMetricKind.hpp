#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The eleven metrics a HUD or a menu-bar item can show.
enum class KesraMetricKind { cpu, clock, memory, virtualMemory, temperature, gpu, fan, power, network, disk, battery };

template <>
struct EnumTraits<KesraMetricKind> {
    static constexpr std::array cases{
        EnumCase<KesraMetricKind>{KesraMetricKind::cpu, "cpu"},
        EnumCase<KesraMetricKind>{KesraMetricKind::clock, "clock"},
        EnumCase<KesraMetricKind>{KesraMetricKind::memory, "memory"},
        EnumCase<KesraMetricKind>{KesraMetricKind::virtualMemory, "virtualMemory"},
        EnumCase<KesraMetricKind>{KesraMetricKind::temperature, "temperature"},
        EnumCase<KesraMetricKind>{KesraMetricKind::gpu, "gpu"},
        EnumCase<KesraMetricKind>{KesraMetricKind::fan, "fan"},
        EnumCase<KesraMetricKind>{KesraMetricKind::power, "power"},
        EnumCase<KesraMetricKind>{KesraMetricKind::network, "network"},
        EnumCase<KesraMetricKind>{KesraMetricKind::disk, "disk"},
        EnumCase<KesraMetricKind>{KesraMetricKind::battery, "battery"},
    };
};

std::string_view titleEN(KesraMetricKind metric);
std::string_view titleTR(KesraMetricKind metric);
/// Three- or four-letter code drawn in tight cells ("CPU", "GHZ", "VRAM").
std::string_view shortCode(KesraMetricKind metric);
/// System symbol name of the metric's icon.
std::string_view symbolName(KesraMetricKind metric);

}  // namespace vexo
