#pragma once

#include <functional>
#include <optional>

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

        /// How far the wall clock reads ahead of the steady one (both taken as counting from the
        /// same origin): it changes only when the wall clock is stepped or slewed. Absent when
        /// the difference is beyond a `Date::duration` (a wall reading centuries away).
        std::optional<Date::duration> wallLead() const;
    };

    std::function<Date()> wall;
    std::function<SteadyTime()> steady;

    Reading now() const { return {wall(), steady()}; }

    /// The system's wall clock and the steady clock.
    static ClockPair system();
};

}  // namespace vexo
