#include "VexoKesraCore/Services/SensorMinMaxStats.hpp"

namespace vexo {

SensorMinMaxStats SensorMinMaxStats::initial(double celsius) {
    return SensorMinMaxStats{.minCelsius = celsius, .maxCelsius = celsius};
}

void SensorMinMaxStats::record(double celsius) {
    // Comparisons with NaN are false, so a reading that is not a number leaves both bounds.
    if (celsius < minCelsius) minCelsius = celsius;
    if (celsius > maxCelsius) maxCelsius = celsius;
}

}  // namespace vexo
