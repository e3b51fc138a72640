/*
 * Follows the wall clock's lead over the steady clock from one reading to the next, and restarts a
 * settling time whenever that lead jumps by more than the tolerance. Trust is granted once the
 * system reports the clock synchronised or the settling time has run out. observe takes in
 * readings and earn checks at a steady-time now; once trust is latched, both return at once.
 */
#include "VexoKesraCore/Services/WallClockTrust.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vexo {

namespace {

// The tolerance is in Date's own ticks, so it compares directly with differences of lead counts.
constexpr auto stepTolerance =
    std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(WallClockTrust::stepToleranceSeconds));

}  // namespace

WallClockTrust::WallClockTrust(std::shared_ptr<platform::ClockSynchronisation> synchronisation)
    : synchronisation_(std::move(synchronisation)) {}

void WallClockTrust::observe(ClockPair::Reading reading) {
    if (trusted_) return;
    const auto lead = reading.wallLead();
    Date::rep moved = 0;
    // A step is any of these: a reading with no lead, the first reading, a difference that
    // overflows Date::rep, or one beyond ±tolerance. For example, a lead of 3600 s after one of 0
    // s is a step, while 2 s after 0 s is not.
    const bool stepped = !lead || !lastLead_ || __builtin_sub_overflow(lead->count(), lastLead_->count(), &moved) ||
                         moved > stepTolerance.count() || moved < -stepTolerance.count();
    // Settling never starts again earlier than it last did: a reading may be older than the one before.
    if (stepped) settlingSince_ = settlingSince_ ? std::max(*settlingSince_, reading.steady) : reading.steady;
    lastLead_ = lead;
}

bool WallClockTrust::earn(SteadyTime now) {
    if (trusted_) return true;
    if (synchronisation_ && synchronisation_->isWallClockSynchronised()) {
        trusted_ = true;
    } else if (settlingSince_ && secondsBetween(*settlingSince_, now) >= settlingSeconds) {
        trusted_ = true;
    }
    return trusted_;
}

}  // namespace vexo
