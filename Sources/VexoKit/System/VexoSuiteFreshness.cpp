#include "VexoKit/System/VexoSuiteFreshness.hpp"

#include <chrono>
#include <cmath>

namespace vexo {

bool VexoSuiteFreshness::isWithinAge(Date timestamp, Date now, double maxAgeSeconds) {
    const double distance = std::fabs(std::chrono::duration<double>(now - timestamp).count());
    return distance <= maxAgeSeconds;
}

}  // namespace vexo
