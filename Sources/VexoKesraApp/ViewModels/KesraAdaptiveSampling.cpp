/*
 * Chooses what the engine samples and how often, from the settings and what is visible. While any
 * foreground surface is up, nearly every source is read and a few costly ones are added per studio
 * tab or for the LAN portal. Otherwise only the sources behind metrics on show are read, plus
 * those that battery-driven features such as alerts, charge limit and automation need. `interval`
 * clamps the configured refresh and raises it to a floor when nothing is visible.
 */
#include "VexoKesraApp/ViewModels/KesraAdaptiveSampling.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace vexo {

namespace {

// True only when automation is on and at least one enabled rule uses the battery sleep-blocker
// trigger; it keeps power assertions sampled even in the background.
bool sleepRuleActive(const KesraAppConfiguration& config) {
    if (!config.automation.isEnabled) return false;
    return std::any_of(config.automation.rules.begin(), config.automation.rules.end(), [](const AutomationRule& rule) {
        return rule.isEnabled && rule.trigger == AutomationTriggerKind::sleepBlockerOnBattery;
    });
}

// Union of the metrics the tray and HUD draw. The tray's list is skipped while the tray is off or
// in icon-only style.
std::set<KesraMetricKind> metricsOnShow(const KesraAppConfiguration& config) {
    std::set<KesraMetricKind> shown;
    if (config.tray.isEnabled && config.tray.style != TrayDisplayStyle::iconOnly) {
        shown.insert(config.tray.enabledMetrics.begin(), config.tray.enabledMetrics.end());
    }
    if (config.hud.isEnabled) {
        shown.insert(config.hud.enabledMetrics.begin(), config.hud.enabledMetrics.end());
        if (config.hud.layout == HUDLayoutMode::proTelemetry || config.hud.layout == HUDLayoutMode::notchIsland) {
            // These two layouts always draw these figures.
            shown.insert({KesraMetricKind::cpu, KesraMetricKind::memory, KesraMetricKind::temperature,
                          KesraMetricKind::gpu, KesraMetricKind::fan, KesraMetricKind::power});
        }
    }
    return shown;
}

}  // namespace

SystemKesraEngine::SampleOptions KesraAdaptiveSampling::options(
    const KesraAppConfiguration& config, const Visibility& visibility, bool forceFullProcesses,
    std::optional<std::vector<DisplayRefreshSnapshot>> displays) {
    // Any one of these five states selects the full option set below.
    const bool foreground = visibility.isStudioWindowVisible || visibility.isPopoverVisible ||
                            visibility.isLANPortalActive || visibility.isBenchmarkRunning ||
                            visibility.isFlightRecording;
    const bool sleepRule = sleepRuleActive(config);

    if (foreground) {
        // True only when the studio window is visible and its selected tab is one of those given.
        auto studioOn = [&](std::initializer_list<KesraStudioTab> tabs) {
            return visibility.isStudioWindowVisible &&
                   std::find(tabs.begin(), tabs.end(), visibility.selectedTab) != tabs.end();
        };
        const bool lan = visibility.isLANPortalActive;
        const bool shown = visibility.isStudioWindowVisible || visibility.isPopoverVisible;
        // Example: with only the popover open, `shown` is true and no studio tab matches, so Wi-Fi
        // and peripherals are read and processes refresh at most every 3 s, while process network
        // and the full thermal sweep stay off unless the LAN portal or pinned sensors ask for
        // them.
        return SystemKesraEngine::SampleOptions{
            .fullThermalSweep = studioOn({KesraStudioTab::thermalsPower}) || lan || !config.hud.pinnedSensorIDs.empty(),
            .includeGPU = true,
            .includeSiliconClocks = true,
            .includeFans = true,
            .includePower = true,
            .includeBattery = true,
            .includeDisk = true,
            .includeNetwork = true,
            .includeProcessNetwork = studioOn({KesraStudioTab::overview, KesraStudioTab::memoryDisk}),
            .includeLatencyAndVPN = studioOn({KesraStudioTab::overview, KesraStudioTab::memoryDisk}) || lan,
            .pingEnabled = config.networkMonitor.pingEnabled,
            .pingTargetHost = config.networkMonitor.pingTargetHost,
            .includeWiFiAndPeripherals = shown,
            .includePowerAssertions = sleepRule || visibility.isStudioWindowVisible || lan,
            .includeBatteryCells = studioOn({KesraStudioTab::thermalsPower}) || config.chargeLimit.isEnabled || lan,
            .includeTopProcesses = true,
            .processLimit = 8,
            .minProcessRefreshSeconds = forceFullProcesses ? 0.5 : (shown ? 3.0 : 5.0),
            .pinnedSensorIDs = config.hud.pinnedSensorIDs,
            .displaysOverride = visibility.isStudioWindowVisible ? std::move(displays) : std::nullopt,
        };
    }

    // Example: a HUD showing only CPU and memory, in neither fixed layout, with the tray off,
    // turns off GPU, clocks, fans, power, disk and network.
    const auto shown = metricsOnShow(config);
    auto has = [&](KesraMetricKind metric) { return shown.contains(metric); };
    // Pinned sensors pass only while the HUD is on, and top processes only for the pro-telemetry
    // layout with its process list on.
    return SystemKesraEngine::SampleOptions{
        .fullThermalSweep = false,
        .includeGPU = has(KesraMetricKind::gpu),
        .includeSiliconClocks = has(KesraMetricKind::clock) || has(KesraMetricKind::power),
        .includeFans = has(KesraMetricKind::fan),
        .includePower = has(KesraMetricKind::power),
        .includeBattery = has(KesraMetricKind::battery) || has(KesraMetricKind::power) || config.alerts.alertsEnabled ||
                          config.chargeCoach.isEnabled || config.chargeLimit.isEnabled || config.automation.isEnabled,
        .includeDisk = has(KesraMetricKind::disk),
        .includeNetwork = has(KesraMetricKind::network),
        .includeProcessNetwork = false,
        .includeLatencyAndVPN = false,
        .pingEnabled = false,
        .pingTargetHost = config.networkMonitor.pingTargetHost,
        .includeWiFiAndPeripherals = false,
        .includePowerAssertions = sleepRule,
        .includeBatteryCells = config.chargeLimit.isEnabled,
        .includeTopProcesses = config.hud.isEnabled && config.hud.layout == HUDLayoutMode::proTelemetry &&
                               config.hud.showTopProcesses,
        .processLimit = 5,
        .minProcessRefreshSeconds = 6,
        .pinnedSensorIDs = config.hud.isEnabled ? config.hud.pinnedSensorIDs : std::vector<std::string>{},
        .displaysOverride = std::nullopt,
    };
}

std::chrono::nanoseconds KesraAdaptiveSampling::interval(const KesraAppConfiguration& config,
                                                         const Visibility& visibility) {
    // Clamp examples: 0.2 s becomes 0.5 s, 4 s stays 4 s, 25 s becomes 10 s.
    const double configured = config.refreshIntervalSeconds;
    // A value that is not a number fails the comparison and gives 10 s.
    double seconds = configured < 10 ? std::max(configured, 0.5) : 10.0;
    // With no studio, popover, benchmark or LAN portal, the floor is 2 s while the HUD is on and 3
    // s otherwise; e.g. 1 s configured with the HUD on becomes 2 s. Flight recording alone does
    // not lift the floor.
    if (!visibility.isStudioWindowVisible && !visibility.isPopoverVisible && !visibility.isBenchmarkRunning &&
        !visibility.isLANPortalActive) {
        seconds = std::max(seconds, config.hud.isEnabled ? 2.0 : 3.0);
    }
    // Rounds to the nearest whole nanosecond; 2 s gives 2 000 000 000.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

}  // namespace vexo
