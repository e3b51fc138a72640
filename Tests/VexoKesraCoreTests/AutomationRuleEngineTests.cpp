/*
 * Tests AutomationRuleEngine. Each evaluate call takes a snapshot, the steady time it was sampled
 * at and the automation settings, and returns one event for each rule that fires on that call. The
 * engine keeps per-rule state between calls, a sustained timer and a last firing time. The tests
 * therefore feed one engine a series of snapshots and record when it fires; turning automation
 * off, disabling a rule and reset each clear part of that state. Events carry English and Turkish
 * texts and the rule's action. runAppleShortcut checks a shortcut name, then starts it through the
 * launcher it is given.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "Platform/DetachedProcessLauncher/FakeDetachedProcessLauncher.hpp"
#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Services/AutomationRuleEngine.hpp"

namespace vexo {
namespace {

// A placeholder snapshot stamped offset after the shared sample instant. It has no CPU
// temperature, which the temperature cases rely on.
SystemKesraSnapshot placeholderAt(std::chrono::milliseconds offset) {
    return SystemKesraSnapshot::placeholder(testing::sampleInstant() + offset);
}

// A placeholder with user CPU at cpuPercent. The default 95 clears the 90 thresholds used here; 10
// does not.
SystemKesraSnapshot busyAt(std::chrono::milliseconds offset, double cpuPercent = 95) {
    SystemKesraSnapshot s = placeholderAt(offset);
    s.cpu.userPercent = cpuPercent;
    return s;
}

/// The snapshot, taken at its timestamp on a wall clock that is never stepped.
std::vector<AutomationExecutionEvent> evaluateRulesAt(AutomationRuleEngine& engine, const SystemKesraSnapshot& snapshot,
                                                      const AutomationSettings& settings) {
    // The steady time is derived from the wall stamp, so through this helper wall and steady
    // seconds advance together.
    return engine.evaluate(snapshot, testing::steadyAt(snapshot.timestamp), settings);
}

// The defaults give a rule that only notifies, fires on its first qualifying snapshot and has no
// cooldown.
AutomationRule rule(const std::string& name, AutomationTriggerKind trigger, double threshold,
                    double sustainedSeconds = 0, double cooldownSeconds = 0,
                    AutomationActionKind action = AutomationActionKind::notifyOnly()) {
    // Aggregate form: no least cooldown is applied, so the engine sees exactly these values.
    return AutomationRule{.id = UUID::random(),
                          .name = name,
                          .isEnabled = true,
                          .trigger = trigger,
                          .threshold = threshold,
                          .sustainedSeconds = sustainedSeconds,
                          .cooldownSeconds = cooldownSeconds,
                          .action = std::move(action)};
}

/// The seconds (from the first snapshot) at which the rule fired over `count` one-second
/// snapshots, with the condition breaking at the seconds in `breaks`.
std::vector<int> firingSeconds(AutomationRuleEngine& engine, const AutomationSettings& settings, int count,
                               const std::vector<int>& breaks = {},
                               std::vector<AutomationExecutionEvent>* events = nullptr) {
    std::vector<int> fired;
    for (int second = 0; second < count; ++second) {
        // A listed break drops CPU to 10% for that second only. A second is recorded once, however
        // many events it produced.
        const bool broken = std::find(breaks.begin(), breaks.end(), second) != breaks.end();
        const auto firing = evaluateRulesAt(engine, busyAt(std::chrono::seconds(second), broken ? 10 : 95), settings);
        if (!firing.empty()) fired.push_back(second);
        if (events) events->insert(events->end(), firing.begin(), firing.end());
    }
    return fired;
}

TEST(AutomationRuleEngine, FiresAfterTheSustainedTimeThenByCooldownAndRunsTheShortcut) {
    const AutomationRule cool = rule("Cool down", AutomationTriggerKind::highCPUUsage, 90, 20, 60,
                                     AutomationActionKind::runShortcut("  Quiet Fans\n"));
    AutomationRuleEngine engine;
    std::vector<AutomationExecutionEvent> events;
    // The condition holds from second 0. The 20 s sustained time first fires at 20, then the 60 s
    // cooldown allows 80 and 140, with no new sustained wait while the condition keeps holding.
    EXPECT_EQ(firingSeconds(engine, {.isEnabled = true, .rules = {cool}}, 150, {}, &events),
              (std::vector<int>{20, 80, 140}));

    // What the owner does with each event's action: start the runner with the trimmed name.
    platform::FakeDetachedProcessLauncher runner;
    for (const auto& event : events) {
        EXPECT_EQ(event.ruleID, cool.id);
        EXPECT_EQ(event.ruleName, "Cool down");
        EXPECT_EQ(event.action, cool.action);
        const auto& shortcut = std::get<AutomationActionKind::RunShortcut>(event.action.value);
        // runAppleShortcut trims the stored name before starting it; the event keeps the name
        // untouched.
        EXPECT_TRUE(AutomationRuleEngine::runAppleShortcut(shortcut.name, runner));
    }
    const platform::FakeDetachedProcessLauncher::Call call{"/usr/bin/shortcuts", {"run", "Quiet Fans"}};
    EXPECT_EQ(runner.calls, (std::vector<platform::FakeDetachedProcessLauncher::Call>(3, call)));
    // The texts quote the shortcut name as stored, spaces and newline included. The Turkish text
    // puts % before the number.
    EXPECT_EQ(events[0].messageEN, "Cool down: CPU 95% ≥ 90% → Shortcut:   Quiet Fans\n");
    EXPECT_EQ(events[0].messageTR, "Cool down: CPU %95 ≥ %90 → Kestirme:   Quiet Fans\n");
    // The event stamp is the wall time of the snapshot that fired.
    EXPECT_EQ(events[0].timestamp, testing::sampleInstant() + std::chrono::seconds(20));
    EXPECT_NE(events[0].id, events[1].id);
}

TEST(AutomationRuleEngine, ABreakRestartsTheSustainedTime) {
    const AutomationRule sustained = rule("Busy", AutomationTriggerKind::highCPUUsage, 90, 20, 60);
    AutomationRuleEngine engine;
    // Held 0–14, broken at 15, held again from 16: 16 + 20 gives the only firing, at 36. The next
    // chance, 96, is past the 60 snapshots.
    EXPECT_EQ(firingSeconds(engine, {.isEnabled = true, .rules = {sustained}}, 60, {15}), (std::vector<int>{36}));

    // Without a sustained time a rule fires on its first snapshot, then as its cooldown allows.
    AutomationRuleEngine immediate;
    const AutomationRule now = rule("Now", AutomationTriggerKind::highCPUUsage, 90, 0, 10);
    // First at 0, then each 10 s cooldown: 10 and 20.
    EXPECT_EQ(firingSeconds(immediate, {.isEnabled = true, .rules = {now}}, 25), (std::vector<int>{0, 10, 20}));
}

TEST(AutomationRuleEngine, SustainedAndCooldownTimesRunOnTheSteadyClock) {
    // One-second samples for 150 s; the wall clock is stepped over seconds 10 to 12 (forward
    // a day, or back an hour) and stays stepped back from 100 on. The rule fires as it would
    // with no step at all, and each event carries the wall stamp of its sample.
    const AutomationRule cool = rule("Cool down", AutomationTriggerKind::highCPUUsage, 90, 20, 60);
    for (const auto step : {std::chrono::hours(25), std::chrono::hours(-1)}) {
        AutomationRuleEngine engine;
        std::vector<int> fired;
        for (int second = 0; second < 150; ++second) {
            std::chrono::milliseconds wall = std::chrono::seconds(second);
            if (second >= 10 && second <= 12) wall += step;
            if (second >= 100) wall -= std::chrono::hours(1);
            const SystemKesraSnapshot busy = busyAt(wall);
            // The steady time advances one second per snapshot whatever the wall stamp does, and
            // only it drives the sustained and cooldown times.
            const SteadyTime sampledAt = testing::steadyAt(testing::sampleInstant()) + std::chrono::seconds(second);
            for (const auto& event : engine.evaluate(busy, sampledAt, {.isEnabled = true, .rules = {cool}})) {
                fired.push_back(second);
                EXPECT_EQ(event.timestamp, busy.timestamp);
            }
        }
        EXPECT_EQ(fired, (std::vector<int>{20, 80, 140})) << step.count() << " h";
    }
}

TEST(AutomationRuleEngine, TriggerConditionsAndTheirTexts) {
    struct Case {
        const char* name;
        AutomationTriggerKind trigger;
        double threshold;
        void (*change)(SystemKesraSnapshot&);
        const char* messageEN;  // nullptr: the condition does not hold
        const char* messageTR;
    };
    using T = AutomationTriggerKind;
    // 93.46 °C prints as 93.5, while a whole threshold prints without decimals. A 20.7 battery
    // threshold prints as 20, and 20 ≤ 20.7 fires. Thermal throttling ignores its threshold:
    // serious and critical fire as Hot and Critical, fair does not. Being plugged in stops both
    // battery triggers.
    const std::vector<Case> cases{
        {"hot", T::highCPUTemperature, 92, [](auto& s) { s.thermal.cpuAverageCelsius = 93.46; },
         "R: CPU 93.5°C ≥ 92°C → Notify & Log Alert", "R: CPU 93.5°C ≥ 92°C → Bildirim & Uyarı Kaydet"},
        {"no temperature", T::highCPUTemperature, -300, [](auto&) {}, nullptr, nullptr},
        {"CPU below", T::highCPUUsage, 90, [](auto& s) { s.cpu.userPercent = 89.9; }, nullptr, nullptr},
        {"memory", T::highMemoryUsage, 80,
         [](auto& s) {
             // 815 of 1000 bytes is 81.5%, shown as 82%.
             s.memory.totalBytes = 1000;
             s.memory.usedBytes = 815;
         },
         "R: RAM 82% ≥ 80% → Notify & Log Alert", "R: RAM %82 ≥ %80 → Bildirim & Uyarı Kaydet"},
        {"low battery with a fractional threshold", T::lowBattery, 20.7,
         [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 20}; },
         "R: Battery 20% ≤ 20% → Notify & Log Alert", "R: Pil %20 ≤ %20 → Bildirim & Uyarı Kaydet"},
        {"low battery plugged in", T::lowBattery, 20.7,
         [](auto& s) { s.battery = {.hasBattery = true, .chargePercent = 5, .isPluggedIn = true}; }, nullptr, nullptr},
        {"throttling serious", T::thermalThrottling, 0,
         [](auto& s) { s.thermal.systemState = SystemThermalState::serious; },
         "R: Thermal state Hot → Notify & Log Alert", "R: Termal durum Sıcak → Bildirim & Uyarı Kaydet"},
        {"throttling critical", T::thermalThrottling, 1e9,
         [](auto& s) { s.thermal.systemState = SystemThermalState::critical; },
         "R: Thermal state Critical → Notify & Log Alert", "R: Termal durum Kritik → Bildirim & Uyarı Kaydet"},
        {"throttling fair", T::thermalThrottling, -1, [](auto& s) { s.thermal.systemState = SystemThermalState::fair; },
         nullptr, nullptr},
        {"sleep blockers on battery", T::sleepBlockerOnBattery, 0,
         [](auto& s) {
             s.battery = {.hasBattery = true, .chargePercent = 50};
             // Two entries block system sleep; mpv blocks only the display, so the count is 2 and
             // the text names rsync.
             s.powerAssertions = {PowerAssertionEntry{.processName = "mpv", .preventsDisplaySleep = true},
                                  PowerAssertionEntry{.processName = "rsync", .preventsSystemSleep = true},
                                  PowerAssertionEntry{.processName = "backupd", .preventsSystemSleep = true}};
         },
         "R: 2 sleep blocker(s) on battery (rsync) → Notify & Log Alert",
         "R: Pilde 2 uyku engelleyici (rsync) → Bildirim & Uyarı Kaydet"},
        {"sleep blockers plugged in", T::sleepBlockerOnBattery, 0,
         [](auto& s) {
             s.battery = {.hasBattery = true, .chargePercent = 50, .isPluggedIn = true};
             s.powerAssertions = {PowerAssertionEntry{.processName = "rsync", .preventsSystemSleep = true}};
         },
         nullptr, nullptr},
        {"only display sleep blocked on battery", T::sleepBlockerOnBattery, 0,
         [](auto& s) {
             // A display-only blocker does not count.
             s.battery = {.hasBattery = true, .chargePercent = 50};
             s.powerAssertions = {PowerAssertionEntry{.processName = "mpv", .preventsDisplaySleep = true}};
         },
         nullptr, nullptr},
    };
    // Each case gets a fresh engine, so earlier cases leave no timers. With sustained time 0, a
    // rule fires on its first qualifying snapshot.
    for (const Case& c : cases) {
        SystemKesraSnapshot snapshot = placeholderAt(std::chrono::seconds(0));
        c.change(snapshot);
        AutomationRuleEngine engine;
        const auto events =
            evaluateRulesAt(engine, snapshot, {.isEnabled = true, .rules = {rule("R", c.trigger, c.threshold)}});
        if (!c.messageEN) {
            EXPECT_TRUE(events.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].messageEN, c.messageEN) << c.name;
        EXPECT_EQ(events[0].messageTR, c.messageTR) << c.name;
    }
}

TEST(AutomationRuleEngine, LowBatteryThresholdsThatAreNoWholeNumber) {
    const double inf = std::numeric_limits<double>::infinity();
    // The threshold prints as an integer with its fraction dropped: infinity as inf, 1e20 in full
    // digits, 20.999 as 20. A charge of 20 is within each threshold, so every case fires.
    const std::vector<std::pair<double, std::string>> cases{
        {inf, "R: Battery 20% ≤ inf% → Notify & Log Alert"},
        {1e20, "R: Battery 20% ≤ 100000000000000000000% → Notify & Log Alert"},
        {20.999, "R: Battery 20% ≤ 20% → Notify & Log Alert"},
    };
    for (const auto& [threshold, message] : cases) {
        SystemKesraSnapshot snapshot = placeholderAt(std::chrono::seconds(0));
        snapshot.battery = {.hasBattery = true, .chargePercent = 20};
        AutomationRuleEngine engine;
        const auto events = evaluateRulesAt(
            engine, snapshot, {.isEnabled = true, .rules = {rule("R", AutomationTriggerKind::lowBattery, threshold)}});
        ASSERT_EQ(events.size(), 1u) << threshold;
        EXPECT_EQ(events[0].messageEN, message);
    }
}

TEST(AutomationRuleEngine, TimersFollowTheSwitchesAndTheConditions) {
    AutomationRule busy = rule("Busy", AutomationTriggerKind::highCPUUsage, 90, 5, 30);
    AutomationRule hot = rule("Hot", AutomationTriggerKind::highCPUTemperature, 80, 5, 0);
    AutomationRuleEngine engine;
    // The lambda changes busy.isEnabled in place and passes both rules on each call. The engine
    // therefore sees the same rule ids with new switches.
    const auto evaluate = [&](int second, bool enabled, bool busyEnabled, bool withTemperature) {
        SystemKesraSnapshot s = busyAt(std::chrono::seconds(second));
        if (withTemperature) s.thermal.cpuAverageCelsius = 85;
        busy.isEnabled = busyEnabled;
        std::vector<std::string> names;
        for (const auto& event : evaluateRulesAt(engine, s, {.isEnabled = enabled, .rules = {busy, hot}})) {
            names.push_back(event.ruleName);
        }
        return names;
    };
    using Names = std::vector<std::string>;
    // Both rules start their 5 s timers at 0.
    EXPECT_EQ(evaluate(0, true, true, true), Names{});
    // Both have held for 5 s. Busy's 30 s cooldown now runs to 35; Hot's cooldown is 0.
    EXPECT_EQ(evaluate(5, true, true, true), (Names{"Busy", "Hot"}));
    // A snapshot without temperature clears the temperature rule's timer.
    EXPECT_EQ(evaluate(6, true, true, false), Names{});
    // Temperature returns at 10, so Hot's timer restarts there and fires at 15.
    EXPECT_EQ(evaluate(10, true, true, true), Names{});
    EXPECT_EQ(evaluate(15, true, true, true), (Names{"Hot"}));
    // Automation off: nothing fires and every sustained timer starts over.
    EXPECT_EQ(evaluate(40, false, true, true), Names{});
    // Both timers restart at 41, and both fire at 46, when Busy is long past its cooldown from 5.
    EXPECT_EQ(evaluate(41, true, true, true), Names{});
    EXPECT_EQ(evaluate(46, true, true, true), (Names{"Busy", "Hot"}));
    // A disabled rule is skipped and loses its timer but keeps its last firing time (the
    // temperature rule stays quiet here: no temperature).
    EXPECT_EQ(evaluate(47, true, false, false), Names{});
    // Busy, enabled again at 60, starts a fresh timer.
    EXPECT_EQ(evaluate(60, true, true, false), Names{});
    EXPECT_EQ(evaluate(65, true, true, false), Names{});  // sustained again, but 30 s cooldown since 46
    // 46 + 30 = 76, and Busy has held since 60.
    EXPECT_EQ(evaluate(76, true, true, false), (Names{"Busy"}));

    // reset clears the firing times as well. Busy, last fired at 76, would otherwise be in
    // cooldown until 106, yet it fires again at 82.
    engine.reset();
    EXPECT_EQ(evaluate(77, true, true, true), Names{});
    EXPECT_EQ(evaluate(82, true, true, true), (Names{"Busy", "Hot"}));
}

TEST(AutomationRuleEngine, ShortcutNamesAreCheckedBeforeAnythingStarts) {
    const std::string accentedE = "e\xCC\x81";  // e + combining acute: one character, three bytes
    std::string hundredAccented;
    for (int i = 0; i < 100; ++i) hundredAccented += accentedE;
    struct Case {
        std::string name;
        std::optional<std::string> started;  // the name argument, or nothing started
    };
    // Leading and trailing whitespace is trimmed, including no-break space and the line separator.
    // Shell characters pass on untouched as one argument. The limit is 100 characters, counted as
    // the comment above counts them: 100 accented e's (300 bytes) pass, and one more character
    // fails. Empty, blank, inner-newline and inner-NUL names are refused, and nothing starts.
    const std::vector<Case> cases{
        {"  Focus Mode\n", "Focus Mode"},
        {"\u00a0Night\u2028", "Night"},
        {"Backup; rm -rf ~ $(reboot)", "Backup; rm -rf ~ $(reboot)"},
        {std::string(100, 'x'), std::string(100, 'x')},
        {hundredAccented, hundredAccented},
        {"", std::nullopt},
        {" \t\n ", std::nullopt},
        {std::string(101, 'x'), std::nullopt},
        {hundredAccented + "e", std::nullopt},
        {"Focus\nMode", std::nullopt},
        {std::string("Focus\0Mode", 10), std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh launcher for each case, so no case sees another's calls.
        platform::FakeDetachedProcessLauncher runner;
        EXPECT_EQ(AutomationRuleEngine::runAppleShortcut(c.name, runner), c.started.has_value()) << c.name;
        if (c.started) {
            ASSERT_EQ(runner.calls.size(), 1u);
            EXPECT_EQ(runner.calls[0].path, "/usr/bin/shortcuts");
            EXPECT_EQ(runner.calls[0].arguments, (std::vector<std::string>{"run", *c.started}));
        } else {
            EXPECT_TRUE(runner.calls.empty()) << c.name;
        }
    }

    // A runner that fails to start reports false.
    platform::FakeDetachedProcessLauncher failing;
    // The name is acceptable; only the launcher's start fails.
    failing.startsSucceed = false;
    EXPECT_FALSE(AutomationRuleEngine::runAppleShortcut("Focus", failing));
}

TEST(AutomationRuleEngine, TheShortcutRunnerIsMissingOnLinux) {
    // Skipped where the shortcuts tool path is executable, because only the missing-tool result is
    // checked here.
    if (::access(AutomationRuleEngine::shortcutsToolPath, X_OK) == 0) GTEST_SKIP() << "this machine has the runner";
    // LinuxMachine's facilities serve as the launcher, and the start fails, so the result is
    // false.
    EXPECT_FALSE(AutomationRuleEngine::runAppleShortcut("Focus", LinuxMachine::facilities()));
}

}  // namespace
}  // namespace vexo
