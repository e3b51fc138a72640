#pragma once

#include <cstdint>

#include "VexoKesraCore/Models/AlertSettings.hpp"
#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"
#include "VexoKesraCore/Models/AutomationSettings.hpp"
#include "VexoKesraCore/Models/ChargeCoachSettings.hpp"
#include "VexoKesraCore/Models/FanControlSettings.hpp"
#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKesraCore/Models/HardwareChargeLimitSettings.hpp"
#include "VexoKesraCore/Models/MemoryDisplayFormat.hpp"
#include "VexoKesraCore/Models/NetworkMonitorSettings.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Models/TraySettings.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The one persisted settings document: nine top-level settings and nine groups.
struct KesraAppConfiguration {
    /// Pause between two samples; the sampling loop limits it to 0.5…10 s.
    double refreshIntervalSeconds;
    TemperatureUnit temperatureUnit;
    MemoryDisplayFormat memoryDisplayFormat;
    /// History points kept in memory.
    std::int64_t historyCapacity;
    bool hideDockIcon;
    /// The Studio window stays hidden at launch.
    bool startMinimized;
    /// The overview's timeline charts start collapsed.
    bool collapseHeavyCharts;
    bool lanPortalEnabled;
    std::uint16_t lanPortalPort;
    HUDSettings hud;
    AppAwareHUDSettings appAwareHUD;
    TraySettings tray;
    AlertSettings alerts;
    ChargeCoachSettings chargeCoach;
    HardwareChargeLimitSettings chargeLimit;
    FanControlSettings fanControl;
    AutomationSettings automation;
    NetworkMonitorSettings networkMonitor;

    /// The default document. Its fan curve gets new point identifiers on every call, so two
    /// default documents are not equal.
    static KesraAppConfiguration makeDefault();
    /// The document a first start on Linux begins with, and what the store hands out when it
    /// has no usable file: the default document with the tray's fresh record
    /// (`TraySettings::freshRecord`). Reading a stored document never takes from it.
    static KesraAppConfiguration makeFreshDocument();

    bool operator==(const KesraAppConfiguration&) const = default;
};

/// Writes every key of the document and its groups (a non-finite number fails the encode).
/// Reads the top level, "hud", "tray" and "alerts" key by key (missing or null → default)
/// and every other group strictly; any failure fails the whole document.
template <>
struct JSONCoder<KesraAppConfiguration> {
    static Json encode(const KesraAppConfiguration& value);
    static KesraAppConfiguration decode(const Json& json);
};

}  // namespace vexo
