/*
 * Checks KesraAlertEvaluator::evaluate. It turns a snapshot, the steady time the snapshot was
 * sampled at, alert and charge coach settings and a display unit into events. Each alert kind
 * fires once its value reaches the threshold, with severity raised past a second limit, then waits
 * out its own cooldown on the steady clock. The charge coach fires once and re-arms only after the
 * charge falls or the charger is unplugged. resetCooldowns clears both kinds of state, and events
 * come in a fixed order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Services/KesraAlertEvaluator.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// A calm machine with no battery: nothing raises an alert.
SystemKesraSnapshot calmAt(std::chrono::seconds offset) {
    // 50 °C, 10 % CPU and 40 of 100 bytes stay below every threshold used here; with a total of
    // 100, used bytes read directly as a memory percentage.
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder(testing::sampleInstant() + offset);
    s.thermal.cpuAverageCelsius = 50;
    s.cpu.userPercent = 10;
    s.memory.totalBytes = 100;
    s.memory.usedBytes = 40;
    return s;
}

// The cooldown is a parameter because the cooldown tests shorten or lengthen it; the other
// thresholds stay fixed for every case.
AlertSettings thresholds(double cooldownSeconds = 60) {
    AlertSettings settings = AlertSettings::defaultRecord();
    settings.alertsEnabled = true;
    settings.highCPUTempCelsius = 90;
    settings.highCPUUsagePercent = 90;
    settings.highMemoryPercent = 85;
    settings.lowBatteryPercent = 20;
    settings.cooldownSeconds = cooldownSeconds;
    return settings;
}

// Keeps the charge coach silent in the threshold tests, so only alert kinds produce events.
const ChargeCoachSettings coachOff{.isEnabled = false, .targetPercent = 80};

/// The snapshot, taken at its timestamp on a wall clock that is never stepped.
std::vector<KesraAlertEvent> evaluateAt(KesraAlertEvaluator& evaluator, const SystemKesraSnapshot& snapshot,
                                        const AlertSettings& settings, const ChargeCoachSettings& coach,
                                        TemperatureUnit unit) {
    // testing::steadyAt maps the wall timestamp to a steady time point, so the steady time moves
    // exactly as the timestamps do.
    return evaluator.evaluate(snapshot, testing::steadyAt(snapshot.timestamp), settings, coach, unit);
}

std::vector<KesraAlertKind> kinds(const std::vector<KesraAlertEvent>& events) {
    std::vector<KesraAlertKind> out;
    for (const auto& event : events) out.push_back(event.kind);
    return out;
}

/// Evaluates one snapshot on a fresh evaluator and returns its single event of `kind`.
std::optional<KesraAlertEvent> only(const SystemKesraSnapshot& snapshot, const AlertSettings& settings,
                                    TemperatureUnit unit = TemperatureUnit::celsius) {
    KesraAlertEvaluator evaluator;
    const auto events = evaluateAt(evaluator, snapshot, settings, coachOff, unit);
    // Gives nothing unless exactly one event came back, so a case also fails when a second kind
    // fires alongside the expected one.
    if (events.size() != 1) return std::nullopt;
    return events.front();
}

TEST(KesraAlertEvaluator, ThresholdsAndSeverities) {
    struct Case {
        const char* name;
        void (*change)(SystemKesraSnapshot&);
        std::int64_t lowBatteryPercent;
        std::optional<KesraAlertKind> kind;
        KesraAlertSeverity severity;
        double measured;
    };
    using K = KesraAlertKind;
    using S = KesraAlertSeverity;
    // Severity limits traced from the cases: temperature turns critical at threshold + 6, so 96
    // for 90, and CPU at 97. Battery is critical at or below the larger of half the threshold and
    // 5, so 10 for 20 and 5 for 8. A critical pressure level alone makes memory critical at 40 %,
    // and at 95 % a warning level still gives only a warning.
    const std::vector<Case> cases{
        {"temperature at threshold", [](auto& s) { s.thermal.cpuAverageCelsius = 90; }, 20, K::highCPUTemperature,
         S::warning, 90},
        {"temperature just below critical", [](auto& s) { s.thermal.cpuAverageCelsius = 95.9; }, 20,
         K::highCPUTemperature, S::warning, 95.9},
        {"temperature at threshold + 6", [](auto& s) { s.thermal.cpuAverageCelsius = 96; }, 20, K::highCPUTemperature,
         S::critical, 96},
        {"temperature from the first sensor",
         [](auto& s) {
             // With no average, the first sensor's reading stands in for it.
             s.thermal.cpuAverageCelsius.reset();
             s.thermal.sensors = {ThermalSensorReading{.id = "hid:x", .celsius = 91}};
         },
         20, K::highCPUTemperature, S::warning, 91},
        {"temperature just below threshold", [](auto& s) { s.thermal.cpuAverageCelsius = 89.99; }, 20, std::nullopt,
         S::warning, 0},
        {"CPU at threshold", [](auto& s) { s.cpu.userPercent = 90; }, 20, K::highCPUUsage, S::warning, 90},
        {"CPU below 97", [](auto& s) { s.cpu.userPercent = 96.9; }, 20, K::highCPUUsage, S::warning, 96.9},
        {"CPU at 97", [](auto& s) { s.cpu.userPercent = 97; }, 20, K::highCPUUsage, S::critical, 97},
        {"memory at threshold", [](auto& s) { s.memory.usedBytes = 85; }, 20, K::highMemoryPressure, S::warning, 85},
        {"memory low but pressure critical", [](auto& s) { s.memory.pressureLevel = MemoryPressureLevel::critical; },
         20, K::highMemoryPressure, S::critical, 40},
        {"memory high with pressure warning",
         [](auto& s) {
             s.memory.usedBytes = 95;
             s.memory.pressureLevel = MemoryPressureLevel::warning;
         },
         20, K::highMemoryPressure, S::warning, 95},
        {"battery at half of 20", [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 10}; }, 20,
         K::lowBattery, S::critical, 10},
        {"battery above half of 20", [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 11}; }, 20,
         K::lowBattery, S::warning, 11},
        {"battery at the floor of 5", [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 5}; }, 8,
         K::lowBattery, S::critical, 5},
        {"battery above the floor of 5", [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 6}; }, 8,
         K::lowBattery, S::warning, 6},
        {"battery at threshold", [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 20}; }, 20,
         K::lowBattery, S::warning, 20},
        {"battery low but plugged in",
         [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 3, .isPluggedIn = true}; }, 20, std::nullopt,
         S::warning, 0},
        {"no battery", [](auto& s) { s.battery = {.hasBattery = false, .chargePercent = 0}; }, 20, std::nullopt,
         S::warning, 0},
    };
    // A fresh evaluator per case, so no cooldown left from an earlier case can hide its event.
    for (const Case& c : cases) {
        SystemKesraSnapshot snapshot = calmAt(std::chrono::seconds(0));
        c.change(snapshot);
        AlertSettings settings = thresholds();
        settings.lowBatteryPercent = c.lowBatteryPercent;
        KesraAlertEvaluator evaluator;
        const auto events = evaluateAt(evaluator, snapshot, settings, coachOff, TemperatureUnit::celsius);
        if (!c.kind) {
            EXPECT_TRUE(events.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].kind, *c.kind) << c.name;
        EXPECT_EQ(events[0].severity, c.severity) << c.name;
        EXPECT_DOUBLE_EQ(events[0].measuredValue, c.measured) << c.name;
        // The event carries the snapshot's wall timestamp, not the steady time used for cooldowns.
        EXPECT_EQ(events[0].timestamp, snapshot.timestamp) << c.name;
    }
}

TEST(KesraAlertEvaluator, MessagesInBothLanguages) {
    struct Case {
        void (*change)(SystemKesraSnapshot&);
        TemperatureUnit unit;
        const char* messageEN;
        const char* messageTR;
    };
    const auto hot = [](SystemKesraSnapshot& s) { s.thermal.cpuAverageCelsius = 95.94; };
    // Worked values: CPU 91.6 is rounded to 92, and 95.94 °C shows as 95.9. In Fahrenheit, 95.94 ×
    // 9/5 + 32 = 204.692 shows as 204.7, and the threshold 90 becomes 194.
    const std::vector<Case> cases{
        {[](auto& s) { s.cpu.userPercent = 91.6; }, TemperatureUnit::celsius,
         "CPU load sustained at 92% (threshold 90%)", "CPU yükü %92 seviyesinde (eşik %90)"},
        {hot, TemperatureUnit::celsius, "CPU temperature reached 95.9°C (threshold 90°C)",
         "CPU sıcaklığı 95.9°C seviyesine ulaştı (eşik 90°C)"},
        {hot, TemperatureUnit::fahrenheit, "CPU temperature reached 204.7°F (threshold 194°F)",
         "CPU sıcaklığı 204.7°F seviyesine ulaştı (eşik 194°F)"},
        {[](auto& s) { s.memory.usedBytes = 88; }, TemperatureUnit::celsius, "Memory pressure high: 88% used",
         "Bellek basıncı yüksek: %88 kullanımda"},
        {[](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 7}; }, TemperatureUnit::celsius,
         "Battery low: 7% remaining", "Düşük pil: %7 kaldı"},
    };
    for (const Case& c : cases) {
        SystemKesraSnapshot snapshot = calmAt(std::chrono::seconds(0));
        c.change(snapshot);
        const auto event = only(snapshot, thresholds(), c.unit);
        ASSERT_TRUE(event) << c.messageEN;
        EXPECT_EQ(event->messageEN, c.messageEN);
        EXPECT_EQ(event->messageTR, c.messageTR);
    }

    // Only the texts follow the display unit: the figures stay in degrees Celsius.
    SystemKesraSnapshot snapshot = calmAt(std::chrono::seconds(0));
    hot(snapshot);
    const auto fahrenheit = only(snapshot, thresholds(), TemperatureUnit::fahrenheit);
    ASSERT_TRUE(fahrenheit);
    EXPECT_DOUBLE_EQ(fahrenheit->measuredValue, 95.94);
    EXPECT_EQ(fahrenheit->thresholdValue, 90);
}

TEST(KesraAlertEvaluator, EveryKindHasItsOwnCooldownOfAtLeastFiveSeconds) {
    KesraAlertEvaluator evaluator;
    // Builds a snapshot s seconds after the sample instant with the given temperature and CPU
    // load, memory staying below its threshold.
    const auto at = [](int s, double celsius, double cpu) {
        SystemKesraSnapshot snapshot = calmAt(std::chrono::seconds(s));
        snapshot.thermal.cpuAverageCelsius = celsius;
        snapshot.cpu.userPercent = cpu;
        return snapshot;
    };
    const auto run = [&](int s, double celsius, double cpu) {
        return kinds(evaluateAt(evaluator, at(s, celsius, cpu), thresholds(2), coachOff, TemperatureUnit::celsius));
    };
    using K = KesraAlertKind;
    // thresholds(2) is raised to a 5 s cooldown, and each kind keeps its own last firing.
    // Temperature fires at 0 and 5, and CPU first at 3 and again at 8. 4 s falls inside both
    // windows.
    EXPECT_EQ(run(0, 95, 10), (std::vector<K>{K::highCPUTemperature}));
    EXPECT_EQ(run(3, 95, 95), (std::vector<K>{K::highCPUUsage}));  // 2 s counts as 5 s
    EXPECT_EQ(run(4, 95, 95), (std::vector<K>{}));
    EXPECT_EQ(run(5, 95, 95), (std::vector<K>{K::highCPUTemperature}));
    // A sample earlier than the last firing gives a negative elapsed time, so it stays silent.
    EXPECT_EQ(run(1, 95, 95), (std::vector<K>{}));  // older than the last firing
    EXPECT_EQ(run(8, 95, 95), (std::vector<K>{K::highCPUUsage}));

    // A condition below its threshold keeps the old firing time.
    KesraAlertEvaluator longCooldown;
    const auto runLong = [&](int s, double cpu) {
        return kinds(evaluateAt(longCooldown, at(s, 50, cpu), thresholds(60), coachOff, TemperatureUnit::celsius));
    };
    EXPECT_EQ(runLong(0, 95), (std::vector<K>{K::highCPUUsage}));
    // Dropping below the threshold does not restart the wait: 59 s after the firing at 0 is still
    // silent, and exactly 60 s fires, so reaching the cooldown is enough.
    EXPECT_EQ(runLong(30, 10), (std::vector<K>{}));
    EXPECT_EQ(runLong(59, 95), (std::vector<K>{}));
    EXPECT_EQ(runLong(60, 95), (std::vector<K>{K::highCPUUsage}));

    // Clearing the cooldowns lets a condition that still holds fire at once.
    longCooldown.resetCooldowns();
    // Only 1 s after the firing at 60, yet it fires because resetCooldowns forgot that firing.
    EXPECT_EQ(runLong(61, 95), (std::vector<K>{K::highCPUUsage}));
}

TEST(KesraAlertEvaluator, TheCooldownRunsOnTheSteadyClockWhateverTheWallClockReads) {
    // Each sample: steady seconds since the first, and the wall clock's step away from it.
    struct Step {
        int steadySeconds;
        std::chrono::hours wallStep;
        bool fires;
    };
    // The wall step shifts only the snapshot's timestamp, while sampledAt advances by steady
    // seconds alone; every scenario's firings follow steady time.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases{
        {"forward a day: no early firing", {{0, 0h, true}, {30, 25h, false}, {59, 25h, false}, {60, 25h, true}}},
        {"back an hour: no silence", {{0, 0h, true}, {30, -1h, false}, {60, -1h, true}, {120, -1h, true}}},
        {"forward and back again", {{0, 0h, true}, {2, 25h, false}, {4, 0h, false}, {60, 0h, true}}},
    };
    for (const auto& [name, steps] : cases) {
        KesraAlertEvaluator evaluator;
        for (const Step& step : steps) {
            SystemKesraSnapshot busy = calmAt(std::chrono::seconds(step.steadySeconds) + step.wallStep);
            busy.cpu.userPercent = 99;
            const SteadyTime sampledAt =
                testing::steadyAt(testing::sampleInstant()) + std::chrono::seconds(step.steadySeconds);
            const auto events = evaluator.evaluate(busy, sampledAt, thresholds(60), coachOff, TemperatureUnit::celsius);
            EXPECT_EQ(events.size(), step.fires ? 1u : 0u) << name << " at " << step.steadySeconds << " s";
            for (const auto& event : events) EXPECT_EQ(event.timestamp, busy.timestamp) << name;
        }
    }
}

TEST(KesraAlertEvaluator, EventsComeCoachTemperatureCPUMemoryBattery) {
    SystemKesraSnapshot everything = calmAt(std::chrono::seconds(0));
    everything.thermal.cpuAverageCelsius = 99;
    everything.cpu.userPercent = 99;
    everything.memory.usedBytes = 99;
    everything.battery = {.hasBattery = true, .chargePercent = 85, .isPluggedIn = true};
    const ChargeCoachSettings coach{.isEnabled = true, .targetPercent = 80};
    using K = KesraAlertKind;

    KesraAlertEvaluator pluggedIn;
    const auto events = evaluateAt(pluggedIn, everything, thresholds(), coach, TemperatureUnit::celsius);
    // At 85 % while plugged in the coach reaches its target of 80 and is listed before
    // temperature, CPU and memory.
    EXPECT_EQ(kinds(events),
              (std::vector<K>{K::chargeTargetReached, K::highCPUTemperature, K::highCPUUsage, K::highMemoryPressure}));
    for (const auto& event : events) EXPECT_EQ(event.timestamp, everything.timestamp);
    EXPECT_EQ(events[0].messageEN,
              "Battery reached 85% (Charge Coach target 80%) — unplug to preserve battery lifespan.");
    EXPECT_EQ(events[0].messageTR,
              "Pil %85 seviyesine ulaştı (Şarj Koçu hedefi %80) — pil ömrünü korumak için şarjı çıkarabilirsiniz.");
    EXPECT_EQ(events[0].severity, KesraAlertSeverity::warning);

    // On battery at 10 % the coach stays quiet and the low-battery event comes last.
    everything.battery = {.hasBattery = true, .chargePercent = 10, .isPluggedIn = false};
    KesraAlertEvaluator onBattery;
    EXPECT_EQ(kinds(evaluateAt(onBattery, everything, thresholds(), coach, TemperatureUnit::celsius)),
              (std::vector<K>{K::highCPUTemperature, K::highCPUUsage, K::highMemoryPressure, K::lowBattery}));

    // With alerts switched off only the coach speaks.
    AlertSettings off = thresholds();
    // The coach reads its own settings, so alertsEnabled does not silence it.
    off.alertsEnabled = false;
    everything.battery = {.hasBattery = true, .chargePercent = 85, .isPluggedIn = true};
    KesraAlertEvaluator silenced;
    EXPECT_EQ(kinds(evaluateAt(silenced, everything, off, coach, TemperatureUnit::celsius)),
              (std::vector<K>{K::chargeTargetReached}));

    // Without any temperature the other kinds are still evaluated.
    everything.thermal = ThermalSnapshot::placeholder();
    KesraAlertEvaluator noTemperature;
    EXPECT_EQ(kinds(evaluateAt(noTemperature, everything, thresholds(), ChargeCoachSettings{false, 80},
                                           TemperatureUnit::celsius)),
              (std::vector<K>{K::highCPUUsage, K::highMemoryPressure}));
}

TEST(KesraAlertEvaluator, ChargeCoachFiresOncePerChargingCycle) {
    struct Step {
        std::int64_t charge;
        bool pluggedIn;
        bool fires;
    };
    // Each replay keeps one evaluator, advances one second per step and turns threshold alerts
    // off, so every event comes from the coach; firings a few seconds apart show the 60 s cooldown
    // does not hold it back. For target 80 it fires at 80, stays disarmed through 81, 82, 76 and
    // 80, re-arms at 75 and fires at the next 80. Unplugging at 82 re-arms it without firing, and
    // plugging back in fires at once.
    const auto replay = [](std::int64_t target, const std::vector<Step>& steps) {
        KesraAlertEvaluator evaluator;
        const ChargeCoachSettings coach{.isEnabled = true, .targetPercent = target};
        AlertSettings settings = thresholds();
        settings.alertsEnabled = false;
        int second = 0;
        for (const Step& step : steps) {
            SystemKesraSnapshot s = calmAt(std::chrono::seconds(second++));
            s.battery = {.hasBattery = true, .chargePercent = step.charge, .isPluggedIn = step.pluggedIn};
            const auto events = evaluateAt(evaluator, s, settings, coach, TemperatureUnit::celsius);
            EXPECT_EQ(events.size(), step.fires ? 1u : 0u)
                << "target " << target << ", step " << second << " at " << step.charge << "%";
        }
    };
    // Target 80: re-arms at 75 % or below, or when unplugged.
    replay(80, {{79, true, false},
                {80, true, true},
                {81, true, false},
                {82, true, false},
                {76, true, false},
                {80, true, false},
                {75, true, false},
                {80, true, true},
                {82, false, false},
                {82, true, true}});
    // Target 42: the re-arm floor is 40, so 41 % keeps the coach disarmed.
    replay(42, {{42, true, true}, {41, true, false}, {42, true, false}, {40, true, false}, {42, true, true}});
    // A disabled coach or a machine without battery leaves the flag as it is; reset re-arms it.
    KesraAlertEvaluator evaluator;
    AlertSettings settings = thresholds();
    SystemKesraSnapshot s = calmAt(std::chrono::seconds(0));
    s.battery = {.hasBattery = true, .chargePercent = 90, .isPluggedIn = true};
    const ChargeCoachSettings on{.isEnabled = true, .targetPercent = 80};
    const ChargeCoachSettings off{.isEnabled = false, .targetPercent = 80};
    // Fires at 90 % while plugged in and leaves the coach disarmed.
    EXPECT_EQ(evaluateAt(evaluator, s, settings, on, TemperatureUnit::celsius).size(), 1u);
    s.battery.isPluggedIn = false;
    // With the coach off, unplugging does not re-arm it, so the next plugged-in reading under the
    // enabled coach stays silent.
    EXPECT_TRUE(evaluateAt(evaluator, s, settings, off, TemperatureUnit::celsius).empty());
    s.battery.isPluggedIn = true;
    EXPECT_TRUE(evaluateAt(evaluator, s, settings, on, TemperatureUnit::celsius).empty());
    // resetCooldowns also re-arms the coach, so the same snapshot fires again.
    evaluator.resetCooldowns();
    EXPECT_EQ(evaluateAt(evaluator, s, settings, on, TemperatureUnit::celsius).size(), 1u);
}

}  // namespace
}  // namespace vexo
