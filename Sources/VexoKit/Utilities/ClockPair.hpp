#pragma once

#include <functional>

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// The two clocks a long-running service reads: the wall clock for the stamps it keeps and
/// shows, the steady clock for every "how long has it been". Tests script both, and step the
/// wall clock alone the way NTP or a user does.
struct ClockPair {
    /// One reading of both clocks, taken together.
    struct Reading {
        Date wall;
        SteadyTime steady;
    };

    std::function<Date()> wall;
    std::function<SteadyTime()> steady;

    Reading now() const { return {wall(), steady()}; }

    /// The system's wall clock and the steady clock.
    static ClockPair system();
};

}  // namespace vexo
