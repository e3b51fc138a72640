#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "VexoKesraCore/Models/AlertSettings.hpp"
#include "VexoKesraCore/Models/ChargeCoachSettings.hpp"
#include "VexoKesraCore/Models/KesraAlertEvent.hpp"
#include "VexoKesraCore/Models/KesraAlertKind.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// Turns each snapshot into the threshold alerts it raises. Every kind has its own cooldown of at
/// least 5 s, measured on the steady clock between the samples (a wall clock that is stepped
/// neither silences an alert nor repeats it early); the charge coach's notice comes once per
/// charging cycle. Safe on any thread; it keeps no events and delivers nothing.
class KesraAlertEvaluator {
public:
    /// The least cooldown whatever the settings say, in seconds.
    static constexpr double minimumCooldownSeconds = 5;
    /// Degrees above the temperature threshold from which a temperature alert is critical.
    static constexpr double criticalTemperatureMarginCelsius = 6;
    /// Total CPU load from which a usage alert is critical, in percent.
    static constexpr double criticalCPUUsagePercent = 97;
    /// The charge coach re-arms at max(target − 5, this) percent or below.
    static constexpr std::int64_t chargeCoachRearmFloorPercent = 40;

    KesraAlertEvaluator() = default;
    KesraAlertEvaluator(const KesraAlertEvaluator&) = delete;
    KesraAlertEvaluator& operator=(const KesraAlertEvaluator&) = delete;

    /// The new alerts of `snapshot`, taken at `sampledAt` on the steady clock, in the order:
    /// charge-coach notice, CPU temperature, CPU usage, memory, low battery. The coach works even
    /// while alerts are switched off. Temperature texts follow `unit`; measured and threshold
    /// values stay in °C; events carry the snapshot's timestamp.
    std::vector<KesraAlertEvent> evaluate(const SystemKesraSnapshot& snapshot, SteadyTime sampledAt,
                                          const AlertSettings& settings, const ChargeCoachSettings& chargeCoach,
                                          TemperatureUnit unit);

    /// Forgets every firing time and re-arms the coach, so every condition may fire at once.
    void resetCooldowns();

private:
    /// True, and the firing time recorded, when `kind` last fired at least max(cooldown, 5) s of
    /// steady time before `at` (or never).
    bool canFire(KesraAlertKind kind, SteadyTime at, double cooldownSeconds);

    std::mutex lock_;
    std::map<KesraAlertKind, SteadyTime> lastFiredAt_;
    bool chargeCoachFiredThisCycle_ = false;
};

}  // namespace vexo
