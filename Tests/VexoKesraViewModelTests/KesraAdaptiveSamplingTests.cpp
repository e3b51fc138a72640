/*
 * Checks KesraAdaptiveSampling's two static functions. interval() turns the configured refresh
 * seconds into a sampling period given what is on screen. options() chooses what a sample reads
 * from the configuration, the visibility, a flag and an optional list of display snapshots. Each
 * test starts from KesraAppConfiguration::makeDefault() and changes only the fields it is about. A
 * shown Studio window, the LAN portal alone or a flight recording alone gets the foreground
 * options, while hidden() reads only what the menu bar, HUD, alerts and enabled automation rules
 * need.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "VexoKesraApp/ViewModels/KesraAdaptiveSampling.hpp"
#include "VexoKesraCore/Models/AutomationRule.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Visibility = KesraAdaptiveSampling::Visibility;

// Only the Studio window flag is set false; every other field keeps its default.
Visibility hidden() {
    return Visibility{.isStudioWindowVisible = false};
}

TEST(KesraAdaptiveSampling, IntervalIsLimitedAndRaisedWhileNothingIsShown) {
    struct Case {
        double configured;
        Visibility visibility;
        bool hudEnabled;
        std::chrono::nanoseconds expected;
    };
    // The configured value is clamped to 0.5 s–10 s, and NaN goes to 10 s. With nothing shown, the
    // floor is 2 s with the HUD on and 3 s with it off, and 4 s, being above the floor, passes
    // through. A popover, the LAN portal or a benchmark removes the floor.
    const std::vector<Case> cases{
        {0.2, Visibility{}, true, 500ms},
        {-3, Visibility{}, true, 500ms},
        {25, Visibility{}, true, 10s},
        {std::nan(""), Visibility{}, true, 10s},
        {1, hidden(), true, 2s},
        {1, hidden(), false, 3s},
        {4, hidden(), false, 4s},
        {1.5, Visibility{.isStudioWindowVisible = false, .isPopoverVisible = true}, false, 1500ms},
        {1, Visibility{.isStudioWindowVisible = false, .isLANPortalActive = true}, false, 1s},
        {1, Visibility{.isStudioWindowVisible = false, .isBenchmarkRunning = true}, false, 1s},
        // A flight recording selects the foreground options but does not lift the floors.
        {1, Visibility{.isStudioWindowVisible = false, .isFlightRecording = true}, true, 2s},
    };
    for (const auto& c : cases) {
        auto config = KesraAppConfiguration::makeDefault();
        config.refreshIntervalSeconds = c.configured;
        config.hud.isEnabled = c.hudEnabled;
        // The configured value is streamed so a failure shows which row it was.
        EXPECT_EQ(KesraAdaptiveSampling::interval(config, c.visibility), c.expected) << c.configured;
    }
}

TEST(KesraAdaptiveSampling, ForegroundOptionsFollowThePageAndThePortal) {
    auto config = KesraAppConfiguration::makeDefault();
    config.hud.pinnedSensorIDs.clear();
    config.chargeLimit.isEnabled = false;
    config.automation.isEnabled = false;
    config.networkMonitor.pingEnabled = true;
    config.networkMonitor.pingTargetHost = "192.0.2.7";

    // Studio shown on the default page with the flag false: everything but the full thermal sweep
    // and battery cells is read, process network and latency included, with a process limit of 8
    // and a minimum process refresh of 3 s.
    auto overview = KesraAdaptiveSampling::options(config, Visibility{}, false, std::vector<DisplayRefreshSnapshot>{});
    EXPECT_FALSE(overview.fullThermalSweep);
    EXPECT_TRUE(overview.includeGPU && overview.includeSiliconClocks && overview.includeFans && overview.includePower &&
                overview.includeBattery && overview.includeDisk && overview.includeNetwork);
    EXPECT_TRUE(overview.includeProcessNetwork);
    EXPECT_TRUE(overview.includeLatencyAndVPN);
    EXPECT_TRUE(overview.pingEnabled);
    EXPECT_EQ(overview.pingTargetHost, "192.0.2.7");
    EXPECT_TRUE(overview.includeWiFiAndPeripherals);
    EXPECT_TRUE(overview.includePowerAssertions);
    EXPECT_FALSE(overview.includeBatteryCells);
    EXPECT_TRUE(overview.includeTopProcesses);
    EXPECT_EQ(overview.processLimit, 8);
    EXPECT_EQ(overview.minProcessRefreshSeconds, 3);
    // An empty display list, passed with the Studio window shown, still sets displaysOverride.
    EXPECT_TRUE(overview.displaysOverride);

    const Visibility thermals{.selectedTab = KesraStudioTab::thermalsPower};
    // Thermals tab, flag set, no display list: the sweep and battery cells are added, process
    // network and latency are dropped, and the process refresh falls to 0.5 s.
    auto thermal = KesraAdaptiveSampling::options(config, thermals, true, std::nullopt);
    EXPECT_TRUE(thermal.fullThermalSweep);
    EXPECT_TRUE(thermal.includeBatteryCells);
    EXPECT_FALSE(thermal.includeProcessNetwork);
    EXPECT_FALSE(thermal.includeLatencyAndVPN);
    EXPECT_EQ(thermal.minProcessRefreshSeconds, 0.5);

    const Visibility lanOnly{.isStudioWindowVisible = false, .isLANPortalActive = true};
    // LAN portal with the window hidden: sweep, latency, battery cells and power assertions are
    // read, but not Wi-Fi and peripherals or per-process network.
    auto lan = KesraAdaptiveSampling::options(config, lanOnly, false, std::vector<DisplayRefreshSnapshot>{});
    EXPECT_TRUE(lan.fullThermalSweep);
    EXPECT_TRUE(lan.includeLatencyAndVPN);
    EXPECT_FALSE(lan.includeProcessNetwork);
    EXPECT_TRUE(lan.includeBatteryCells);
    EXPECT_TRUE(lan.includePowerAssertions);
    EXPECT_FALSE(lan.includeWiFiAndPeripherals);
    EXPECT_EQ(lan.minProcessRefreshSeconds, 5);
    EXPECT_FALSE(lan.displaysOverride);  // displays only for a visible Studio window

    // A flight recording alone is foreground too.
    auto flight = KesraAdaptiveSampling::options(config, Visibility{.isStudioWindowVisible = false, .isFlightRecording = true},
                                                 false, std::nullopt);
    // Foreground keeps the process limit of 8, against 5 in the background.
    EXPECT_EQ(flight.processLimit, 8);
}

TEST(KesraAdaptiveSampling, BackgroundOptionsReadOnlyWhatTheMenuBarAndTheHUDShow) {
    using M = KesraMetricKind;
    // The booleans after alerts are the expected gpu, clocks, fans, power, battery, disk, network
    // and top-process choices, in that order.
    struct Case {
        const char* name;
        std::vector<M> tray;
        TrayDisplayStyle trayStyle;
        bool hudEnabled;
        HUDLayoutMode layout;
        std::vector<M> hud;
        bool alerts;
        bool gpu, clocks, fans, power, battery, disk, network, topProcesses;
    };
    // An icon-only tray reads nothing and enabled alerts add the battery. Tray clock, disk and
    // network metrics select clocks, disk and network. Notch island and pro telemetry read GPU,
    // clocks, fans, power and battery whatever their metric list, and only pro telemetry adds
    // processes.
    const std::vector<Case> cases{
        {"icon-only tray, HUD off", {M::gpu, M::network}, TrayDisplayStyle::iconOnly, false,
         HUDLayoutMode::compactCard, {}, false, false, false, false, false, false, false, false, false},
        {"battery kept for alerts", {M::gpu, M::network}, TrayDisplayStyle::iconOnly, false,
         HUDLayoutMode::compactCard, {}, true, false, false, false, false, true, false, false, false},
        {"tray metrics", {M::clock, M::disk, M::network}, TrayDisplayStyle::stackedPro, false,
         HUDLayoutMode::compactCard, {}, false, false, true, false, false, false, true, true, false},
        {"notch island draws its own set", {}, TrayDisplayStyle::stackedPro, true, HUDLayoutMode::notchIsland,
         {M::cpu}, false, true, true, true, true, true, false, false, false},
        {"pro telemetry lists processes", {}, TrayDisplayStyle::stackedPro, true, HUDLayoutMode::proTelemetry,
         {M::battery}, false, true, true, true, true, true, false, false, true},
        {"memory selects nothing", {M::memory, M::virtualMemory, M::temperature, M::cpu}, TrayDisplayStyle::stackedPro,
         false, HUDLayoutMode::compactCard, {}, false, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        auto config = KesraAppConfiguration::makeDefault();
        config.tray.isEnabled = true;
        config.tray.enabledMetrics = c.tray;
        config.tray.style = c.trayStyle;
        config.hud.isEnabled = c.hudEnabled;
        config.hud.layout = c.layout;
        config.hud.enabledMetrics = c.hud;
        config.hud.showTopProcesses = true;
        // This pinned sensor reaches the options only when the HUD is enabled.
        config.hud.pinnedSensorIDs = {"TC0P"};
        config.alerts.alertsEnabled = c.alerts;
        config.chargeCoach.isEnabled = false;
        config.chargeLimit.isEnabled = false;
        config.automation.isEnabled = false;
        // Ping is enabled here, yet the background options always turn it off.
        config.networkMonitor.pingEnabled = true;

        const auto options = KesraAdaptiveSampling::options(config, hidden(), true, std::nullopt);
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(options.fullThermalSweep);
        EXPECT_EQ(options.includeGPU, c.gpu);
        EXPECT_EQ(options.includeSiliconClocks, c.clocks);
        EXPECT_EQ(options.includeFans, c.fans);
        EXPECT_EQ(options.includePower, c.power);
        EXPECT_EQ(options.includeBattery, c.battery);
        EXPECT_EQ(options.includeDisk, c.disk);
        EXPECT_EQ(options.includeNetwork, c.network);
        EXPECT_EQ(options.includeTopProcesses, c.topProcesses);
        EXPECT_FALSE(options.includeProcessNetwork || options.includeLatencyAndVPN || options.pingEnabled ||
                     options.includeWiFiAndPeripherals || options.includePowerAssertions || options.includeBatteryCells);
        // Asking for full processes changes nothing in the background.
        EXPECT_EQ(options.processLimit, 5);
        EXPECT_EQ(options.minProcessRefreshSeconds, 6);
        EXPECT_EQ(options.pinnedSensorIDs, c.hudEnabled ? std::vector<std::string>{"TC0P"} : std::vector<std::string>{});
        EXPECT_FALSE(options.displaysOverride);
    }
}

TEST(KesraAdaptiveSampling, AnEnabledSleepBlockerRuleReadsPowerAssertionsEvenInTheBackground) {
    auto config = KesraAppConfiguration::makeDefault();
    // The default rules are cleared so that only this rule can ask for power assertions.
    config.automation.rules.clear();
    config.automation.isEnabled = true;
    config.automation.rules.push_back(AutomationRule::make(UUID::random(), "Awake on battery", true,
                                                           AutomationTriggerKind::sleepBlockerOnBattery, 0, 0, 60,
                                                           AutomationActionKind::notifyOnly()));
    // Power assertions need both automation and the sleep-blocker rule enabled; turning off either
    // one, as the next two checks do, drops them.
    EXPECT_TRUE(KesraAdaptiveSampling::options(config, hidden(), false, std::nullopt).includePowerAssertions);
    config.automation.rules[0].isEnabled = false;
    EXPECT_FALSE(KesraAdaptiveSampling::options(config, hidden(), false, std::nullopt).includePowerAssertions);
    config.automation.rules[0].isEnabled = true;
    config.automation.isEnabled = false;
    EXPECT_FALSE(KesraAdaptiveSampling::options(config, hidden(), false, std::nullopt).includePowerAssertions);
}

}  // namespace
}  // namespace vexo
