#pragma once

#include <memory>
#include <optional>

#include "Platform/ClockSynchronisation/ClockSynchronisation.hpp"
#include "VexoKit/Utilities/ClockPair.hpp"

namespace vexo {

/// Whether this run may take the wall clock's reading as right, to age what only the wall clock
/// stamped (the records an earlier run left in a file). At start-up the clock may read what a
/// hardware clock said at boot: hours ahead when a dual boot keeps it in local time, years off
/// after a dead clock battery, until a time service corrects it, maybe minutes later. Trust is
/// given once the system reports the clock synchronised, or once the run has gone on for
/// `settlingSeconds` of steady time without a step of the wall clock, whichever comes first, and
/// is kept for the rest of the run. Not safe on its own across threads: its owner's lock guards it.
class WallClockTrust {
public:
    /// Fifteen minutes: time services set the clock within a minute of reaching the network
    /// (chrony's first burst of requests, systemd-timesyncd retrying every 30 s), but the network
    /// may come up only minutes after login (a Wi-Fi joined by hand, a captive portal, a VPN).
    /// Waiting costs little: only records of earlier runs wait to be pruned.
    static constexpr double settlingSeconds = 15 * 60;
    /// The most the wall clock may move apart from the steady clock between two readings (one a
    /// sample, seconds apart) without counting as stepped. Running on, they part by far less: the
    /// kernel slews the clock by at most 0.5 ms a second and chrony by at most 83 ms, a resume
    /// from sleep adds the same time to both (but for the hardware clock's one-second grain), and
    /// the two clocks of a reading are read together. The steps that matter are those of a wrongly
    /// kept clock, from half an hour (a time zone's offset) to years; one under 5 s would age a
    /// record by under 5 s.
    static constexpr double stepToleranceSeconds = 5;

    /// `synchronisation` may be null: the system is then never asked.
    explicit WallClockTrust(std::shared_ptr<platform::ClockSynchronisation> synchronisation);

    /// Takes in one reading of both clocks (in any order of their steady times). The first one
    /// starts the settling time; a step since the reading before starts it again.
    void observe(ClockPair::Reading reading);
    bool isTrusted() const { return trusted_; }
    /// Whether the clock is trusted at `now` on the steady clock, asking the system first (only
    /// while it is not trusted yet).
    bool earn(SteadyTime now);

private:
    std::shared_ptr<platform::ClockSynchronisation> synchronisation_;
    /// The wall clock's lead over the steady clock at the last reading.
    std::optional<Date::duration> lastLead_;
    std::optional<SteadyTime> settlingSince_;
    bool trusted_ = false;
};

}  // namespace vexo
