/*
 * Checks each snapshot against the charge-coach target and four alert thresholds and returns the
 * events it raises. Each threshold alert needs canFire, which tests the kind's last firing time
 * and records a new one under lock_ in one step, so a passing check also starts the next cooldown.
 * The coach instead keeps one flag, set when its notice fires and cleared once the battery leaves
 * the plugged-in-above-floor state. The lock is held only around that state, never while texts are
 * built.
 */
#include "VexoKesraCore/Services/KesraAlertEvaluator.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {
namespace {

// Every event gets a fresh random id but the snapshot's timestamp, so all events from one snapshot
// share a time.
KesraAlertEvent makeEvent(const SystemKesraSnapshot& snapshot, KesraAlertKind kind, bool critical, double measured,
                          double threshold, std::string messageEN, std::string messageTR) {
    return KesraAlertEvent{
        .id = UUID::random(),
        .timestamp = snapshot.timestamp,
        .kind = kind,
        .severity = critical ? KesraAlertSeverity::critical : KesraAlertSeverity::warning,
        .measuredValue = measured,
        .thresholdValue = threshold,
        .messageEN = std::move(messageEN),
        .messageTR = std::move(messageTR),
    };
}

}  // namespace

bool KesraAlertEvaluator::canFire(KesraAlertKind kind, SteadyTime at, double cooldownSeconds) {
    // max(5, c) rather than max(c, 5): a cooldown that is not a number gives the 5 s floor.
    const double cooldown = std::max(minimumCooldownSeconds, cooldownSeconds);
    std::lock_guard guard(lock_);
    const auto last = lastFiredAt_.find(kind);
    // A kind never fired passes at once. Otherwise, with a cooldown of 60, a firing at t blocks
    // that kind until t + 60 s.
    if (last != lastFiredAt_.end() && secondsBetween(last->second, at) < cooldown) {
        return false;
    }
    // Recording inside the same lock as the test keeps two threads from both passing for one kind.
    lastFiredAt_[kind] = at;
    return true;
}

std::vector<KesraAlertEvent> KesraAlertEvaluator::evaluate(const SystemKesraSnapshot& snapshot,
                                                           SteadyTime sampledAt, const AlertSettings& settings,
                                                           const ChargeCoachSettings& chargeCoach,
                                                           TemperatureUnit unit) {
    std::vector<KesraAlertEvent> events;
    const BatterySnapshot& battery = snapshot.battery;

    if (chargeCoach.isEnabled && battery.hasBattery) {
        const std::int64_t target = chargeCoach.targetPercent;
        // A stored target is not limited: keep target − 5 from overflowing.
        const std::int64_t rearmFloor =
            std::max(std::max(target, std::numeric_limits<std::int64_t>::min() + 5) - 5, chargeCoachRearmFloorPercent);
        // With target 80 the floor is max(75, 40) = 75. Plugged in at 76–79 leaves the flag alone,
        // 80 or more fires once, and 75 or below (or unplugged) re-arms. With the coach off or no
        // battery the flag is not touched.
        if (battery.isPluggedIn && battery.chargePercent > rearmFloor) {
            if (battery.chargePercent >= target) {
                bool raise = false;
                {
                    std::lock_guard guard(lock_);
                    // Read and set together under the lock, so only one call per cycle raises the
                    // notice.
                    raise = !chargeCoachFiredThisCycle_;
                    chargeCoachFiredThisCycle_ = true;
                }
                if (raise) {
                    const std::string charge = std::to_string(battery.chargePercent);
                    const std::string goal = std::to_string(target);
                    events.push_back(makeEvent(snapshot, KesraAlertKind::chargeTargetReached, false,
                                               static_cast<double>(battery.chargePercent), static_cast<double>(target),
                                               "Battery reached " + charge + "% (Charge Coach target " + goal +
                                                   "%) — unplug to preserve battery lifespan.",
                                               "Pil %" + charge + " seviyesine ulaştı (Şarj Koçu hedefi %" + goal +
                                                   ") — pil ömrünü korumak için şarjı çıkarabilirsiniz."));
                }
            }
        } else {
            std::lock_guard guard(lock_);
            chargeCoachFiredThisCycle_ = false;
        }
    }

    if (!settings.alertsEnabled) return events;

    if (const auto headline = snapshot.thermal.headlineCelsius()) {
        const double threshold = settings.highCPUTempCelsius;
        // The threshold is tested before canFire, so a reading below it leaves the cooldown
        // untouched. With a threshold of 90, the alert is critical from 96 (90 + 6).
        if (*headline >= threshold &&
            canFire(KesraAlertKind::highCPUTemperature, sampledAt, settings.cooldownSeconds)) {
            // One decimal for the reading and none for the threshold, in the chosen unit; the
            // event's numbers stay in °C.
            const std::string measured = format(unit, *headline, 1);
            const std::string limit = format(unit, threshold, 0);
            events.push_back(makeEvent(snapshot, KesraAlertKind::highCPUTemperature,
                                       *headline >= threshold + criticalTemperatureMarginCelsius, *headline, threshold,
                                       "CPU temperature reached " + measured + " (threshold " + limit + ")",
                                       "CPU sıcaklığı " + measured + " seviyesine ulaştı (eşik " + limit + ")"));
        }
    }

    const double cpu = snapshot.cpu.totalPercent();
    // Critical from 97 % whatever the threshold, so with a threshold above 97 every usage alert is
    // critical.
    if (cpu >= settings.highCPUUsagePercent &&
        canFire(KesraAlertKind::highCPUUsage, sampledAt, settings.cooldownSeconds)) {
        const double threshold = settings.highCPUUsagePercent;
        events.push_back(
            makeEvent(snapshot, KesraAlertKind::highCPUUsage, cpu >= criticalCPUUsagePercent, cpu, threshold,
                      CLocaleFormat::printf("CPU load sustained at %.0f%% (threshold %.0f%%)", cpu, threshold),
                      CLocaleFormat::printf("CPU yükü %%%.0f seviyesinde (eşik %%%.0f)", cpu, threshold)));
    }

    const double memory = snapshot.memory.usedPercent();
    const bool pressureCritical = snapshot.memory.pressureLevel == MemoryPressureLevel::critical;
    // Critical memory pressure raises the alert even below the percent threshold and alone makes
    // it critical; the event still reports the used percent against that threshold.
    if ((memory >= settings.highMemoryPercent || pressureCritical) &&
        canFire(KesraAlertKind::highMemoryPressure, sampledAt, settings.cooldownSeconds)) {
        events.push_back(makeEvent(snapshot, KesraAlertKind::highMemoryPressure, pressureCritical, memory,
                                   settings.highMemoryPercent,
                                   CLocaleFormat::printf("Memory pressure high: %.0f%% used", memory),
                                   CLocaleFormat::printf("Bellek basıncı yüksek: %%%.0f kullanımda", memory)));
    }

    // Only on battery power; while plugged in, no low-battery alert comes.
    if (battery.hasBattery && !battery.isPluggedIn && battery.chargePercent <= settings.lowBatteryPercent &&
        canFire(KesraAlertKind::lowBattery, sampledAt, settings.cooldownSeconds)) {
        // Integer half of the threshold, but at least 5: threshold 20 gives 10, and threshold 8
        // gives 5 (4 raised to 5).
        const std::int64_t criticalLevel = std::max<std::int64_t>(settings.lowBatteryPercent / 2, 5);
        const std::string charge = std::to_string(battery.chargePercent);
        events.push_back(makeEvent(snapshot, KesraAlertKind::lowBattery, battery.chargePercent <= criticalLevel,
                                   static_cast<double>(battery.chargePercent),
                                   static_cast<double>(settings.lowBatteryPercent),
                                   "Battery low: " + charge + "% remaining", "Düşük pil: %" + charge + " kaldı"));
    }

    return events;
}

// Clearing the coach flag too means a plugged-in battery already at its target raises the notice
// again on the next evaluate.
void KesraAlertEvaluator::resetCooldowns() {
    std::lock_guard guard(lock_);
    lastFiredAt_.clear();
    chargeCoachFiredThisCycle_ = false;
}

}  // namespace vexo
