/*
 * Builds the default and fresh settings documents and converts the whole document to and from
 * JSON. makeDefault fixes every starting value, and makeFreshDocument differs from it only in the
 * tray group. Encoding writes every key. Decoding starts from a new makeDefault document and takes
 * each key from the JSON, handing that default's value to the reader as the fallback for the key.
 */
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <string>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"

namespace vexo {

KesraAppConfiguration KesraAppConfiguration::makeDefault() {
    // Of the switches spelled out here, only ping monitoring, charge-limit heat protection and
    // restore-on-quit start on. The coach target and the hardware limit both start at 80 percent,
    // with a 5 percent sailing band and a 38 °C heat ceiling.
    return KesraAppConfiguration{
        .refreshIntervalSeconds = 1.0,
        .temperatureUnit = TemperatureUnit::celsius,
        .memoryDisplayFormat = MemoryDisplayFormat::percent,
        .historyCapacity = 600,
        .hideDockIcon = false,
        .startMinimized = false,
        .collapseHeavyCharts = false,
        .lanPortalEnabled = false,
        .lanPortalPort = 48620,
        .hud = HUDSettings::defaultRecord(),
        .appAwareHUD = AppAwareHUDSettings{.isEnabled = false, .rules = {}},
        .tray = TraySettings::defaultRecord(),
        .alerts = AlertSettings::defaultRecord(),
        .chargeCoach = ChargeCoachSettings{.isEnabled = false, .targetPercent = 80},
        .chargeLimit =
            HardwareChargeLimitSettings{
                .isEnabled = false,
                .limitPercent = 80,
                .sailingDeltaPercent = 5,
                .heatProtectionEnabled = true,
                .heatProtectionMaxCelsius = 38.0,
                .topUpToFullActive = false,
                .restoreOnQuit = true,
            },
        .fanControl = FanControlSettings::make(FanControlMode::auto_),
        .automation = AutomationSettings{.isEnabled = false, .rules = {}},
        .networkMonitor =
            NetworkMonitorSettings{.pingEnabled = true, .pingTargetHost = std::string(defaultProbeTarget)},
    };
}

KesraAppConfiguration KesraAppConfiguration::makeFreshDocument() {
    KesraAppConfiguration document = makeDefault();
    // Only the tray group is replaced, so every other value stays the same as makeDefault's.
    document.tray = TraySettings::freshRecord();
    return document;
}

// Writes every top-level key, groups included, so a stored document always carries all eighteen.
Json JSONCoder<KesraAppConfiguration>::encode(const KesraAppConfiguration& v) {
    return JSONObjectWriter()
        .field("refreshIntervalSeconds", v.refreshIntervalSeconds)
        .field("temperatureUnit", v.temperatureUnit)
        .field("memoryDisplayFormat", v.memoryDisplayFormat)
        .field("historyCapacity", v.historyCapacity)
        .field("hideDockIcon", v.hideDockIcon)
        .field("startMinimized", v.startMinimized)
        .field("collapseHeavyCharts", v.collapseHeavyCharts)
        .field("lanPortalEnabled", v.lanPortalEnabled)
        .field("lanPortalPort", v.lanPortalPort)
        .field("hud", v.hud)
        .field("appAwareHUD", v.appAwareHUD)
        .field("tray", v.tray)
        .field("alerts", v.alerts)
        .field("chargeCoach", v.chargeCoach)
        .field("chargeLimit", v.chargeLimit)
        .field("fanControl", v.fanControl)
        .field("automation", v.automation)
        .field("networkMonitor", v.networkMonitor)
        .take();
}

KesraAppConfiguration JSONCoder<KesraAppConfiguration>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The fallbacks come from makeDefault, not makeFreshDocument, so a file with no "tray" key
    // gets the default tray record and not the fresh one. d is a local copy made only for this
    // call, which is why its groups can be moved from.
    KesraAppConfiguration d = KesraAppConfiguration::makeDefault();
    // Designated initialisers run in declaration order, and each member of d is named by exactly
    // one field. A moved-from group is therefore never read again.
    return KesraAppConfiguration{
        .refreshIntervalSeconds = r.value("refreshIntervalSeconds", d.refreshIntervalSeconds),
        .temperatureUnit = r.value("temperatureUnit", d.temperatureUnit),
        .memoryDisplayFormat = r.value("memoryDisplayFormat", d.memoryDisplayFormat),
        .historyCapacity = r.value("historyCapacity", d.historyCapacity),
        .hideDockIcon = r.value("hideDockIcon", d.hideDockIcon),
        .startMinimized = r.value("startMinimized", d.startMinimized),
        .collapseHeavyCharts = r.value("collapseHeavyCharts", d.collapseHeavyCharts),
        .lanPortalEnabled = r.value("lanPortalEnabled", d.lanPortalEnabled),
        .lanPortalPort = r.value("lanPortalPort", d.lanPortalPort),
        .hud = r.value("hud", std::move(d.hud)),
        .appAwareHUD = r.value("appAwareHUD", std::move(d.appAwareHUD)),
        .tray = r.value("tray", std::move(d.tray)),
        .alerts = r.value("alerts", d.alerts),
        .chargeCoach = r.value("chargeCoach", d.chargeCoach),
        .chargeLimit = r.value("chargeLimit", d.chargeLimit),
        .fanControl = r.value("fanControl", std::move(d.fanControl)),
        .automation = r.value("automation", std::move(d.automation)),
        .networkMonitor = r.value("networkMonitor", std::move(d.networkMonitor)),
    };
}

}  // namespace vexo
