/*
 * Builds the default alert settings and converts alert settings to and from JSON objects. Decoding
 * starts from the default record, so a stored record that lacks some keys still yields a full
 * settings value.
 */
#include "VexoKesraCore/Models/AlertSettings.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

// Alerts and system notifications start on and sound starts off. Temperature and CPU load both
// trip at 92, memory at 90 percent, battery at 15 percent, with 60 seconds between alerts of one
// kind.
AlertSettings AlertSettings::defaultRecord() {
    return AlertSettings{
        .alertsEnabled = true,
        .systemNotificationsEnabled = true,
        .soundAlertEnabled = false,
        .highCPUTempCelsius = 92,
        .highCPUUsagePercent = 92,
        .highMemoryPercent = 90,
        .lowBatteryPercent = 15,
        .cooldownSeconds = 60,
    };
}

// The key names here must match the ones decode reads, or a saved value falls back to its default
// on the next load.
Json JSONCoder<AlertSettings>::encode(const AlertSettings& v) {
    return JSONObjectWriter()
        .field("alertsEnabled", v.alertsEnabled)
        .field("systemNotificationsEnabled", v.systemNotificationsEnabled)
        .field("soundAlertEnabled", v.soundAlertEnabled)
        .field("highCPUTempCelsius", v.highCPUTempCelsius)
        .field("highCPUUsagePercent", v.highCPUUsagePercent)
        .field("highMemoryPercent", v.highMemoryPercent)
        .field("lowBatteryPercent", v.lowBatteryPercent)
        .field("cooldownSeconds", v.cooldownSeconds)
        .take();
}

AlertSettings JSONCoder<AlertSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Each field's fallback comes from this record, so changing a default also changes how older
    // records that lack the key decode.
    const AlertSettings d = AlertSettings::defaultRecord();
    return AlertSettings{
        .alertsEnabled = r.value("alertsEnabled", d.alertsEnabled),
        .systemNotificationsEnabled = r.value("systemNotificationsEnabled", d.systemNotificationsEnabled),
        .soundAlertEnabled = r.value("soundAlertEnabled", d.soundAlertEnabled),
        .highCPUTempCelsius = r.value("highCPUTempCelsius", d.highCPUTempCelsius),
        .highCPUUsagePercent = r.value("highCPUUsagePercent", d.highCPUUsagePercent),
        .highMemoryPercent = r.value("highMemoryPercent", d.highMemoryPercent),
        .lowBatteryPercent = r.value("lowBatteryPercent", d.lowBatteryPercent),
        .cooldownSeconds = r.value("cooldownSeconds", d.cooldownSeconds),
    };
}

}  // namespace vexo
