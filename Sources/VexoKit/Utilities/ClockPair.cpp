/*
 * Reads the wall and steady clocks through replaceable functions, and system() wires them to the
 * real clocks.
 */
#include "VexoKit/Utilities/ClockPair.hpp"

#include <chrono>

namespace vexo {

std::optional<Date::duration> ClockPair::Reading::wallLead() const {
    const auto sinceBoot = std::chrono::duration_cast<Date::duration>(steady.time_since_epoch()).count();
    Date::rep lead = 0;
    // A checked subtraction: an overflowing difference gives no value.
    if (__builtin_sub_overflow(wall.time_since_epoch().count(), sinceBoot, &lead)) return std::nullopt;
    return Date::duration(lead);
}

ClockPair ClockPair::system() {
    return {[] { return std::chrono::system_clock::now(); }, [] { return SteadyClock::now(); }};
}

}  // namespace vexo
