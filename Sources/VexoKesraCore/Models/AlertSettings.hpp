#pragma once

#include <cstdint>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Threshold alerts: whether and how they are delivered, the thresholds and the cooldown.
/// Values are stored as given; the alert evaluator reads them without range checks.
struct AlertSettings {
    bool alertsEnabled;
    bool systemNotificationsEnabled;
    bool soundAlertEnabled;
    double highCPUTempCelsius;
    double highCPUUsagePercent;
    double highMemoryPercent;
    std::int64_t lowBatteryPercent;
    /// Least time between two alerts of one kind.
    double cooldownSeconds;

    /// The record of the default settings document; it also supplies the value of every
    /// key missing from a stored record.
    static AlertSettings defaultRecord();

    bool operator==(const AlertSettings&) const = default;
};

/// Writes all eight keys; reads key by key, a missing or null key taking its default.
template <>
struct JSONCoder<AlertSettings> {
    static Json encode(const AlertSettings& value);
    static AlertSettings decode(const Json& json);
};

}  // namespace vexo
