#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The Studio's pages, in the order of its navigation. The raw value (and identifier) is the case
/// name; titles and icons belong to the navigation, not to the page.
enum class KesraStudioTab {
    overview,
    cpuGpu,
    memoryDisk,
    thermalsPower,
    blackbox,
    flightRecorder,
    hudDesigner,
    alertsSettings,
    versionLogs
};

template <>
struct EnumTraits<KesraStudioTab> {
    static constexpr std::array cases{
        EnumCase<KesraStudioTab>{KesraStudioTab::overview, "overview"},
        EnumCase<KesraStudioTab>{KesraStudioTab::cpuGpu, "cpuGpu"},
        EnumCase<KesraStudioTab>{KesraStudioTab::memoryDisk, "memoryDisk"},
        EnumCase<KesraStudioTab>{KesraStudioTab::thermalsPower, "thermalsPower"},
        EnumCase<KesraStudioTab>{KesraStudioTab::blackbox, "blackbox"},
        EnumCase<KesraStudioTab>{KesraStudioTab::flightRecorder, "flightRecorder"},
        EnumCase<KesraStudioTab>{KesraStudioTab::hudDesigner, "hudDesigner"},
        EnumCase<KesraStudioTab>{KesraStudioTab::alertsSettings, "alertsSettings"},
        EnumCase<KesraStudioTab>{KesraStudioTab::versionLogs, "versionLogs"}};
};

}  // namespace vexo
