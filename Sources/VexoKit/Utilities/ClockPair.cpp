#include "VexoKit/Utilities/ClockPair.hpp"

#include <chrono>

namespace vexo {

ClockPair ClockPair::system() {
    return {[] { return std::chrono::system_clock::now(); }, [] { return SteadyClock::now(); }};
}

}  // namespace vexo
