/*
 * Checks the JSON form of KesraAppConfiguration: the makeDefault document, lenient reading and
 * whole-document failure. Top-level keys and the HUD, tray and alerts groups take missing or null
 * keys as their defaults. Charge coach, charge limit, network monitor, fan control and automation
 * groups fail when a key is missing. One bad value anywhere makes fromJSON throw
 * JSONDecodingError, and a non-finite number makes toJSON throw JSONEncodingError. Curve points
 * carry random UUIDs, so comparisons go through withoutCurveIDs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCoreTests/ConfigurationTestSupport.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using testing::withoutCurveIDs;

// Parses and decodes in one step; a JSONDecodingError from fromJSON reaches the caller.
KesraAppConfiguration decode(const char* text) {
    return fromJSON<KesraAppConfiguration>(Json::parse(text));
}

TEST(KesraAppConfiguration, DefaultDocumentHoldsEveryGroupsDefaults) {
    Json json = toJSON(KesraAppConfiguration::makeDefault());
    ASSERT_EQ(json["fanControl"]["curvePoints"].size(), 4u);
    // Each curve point's id must parse as a UUID and is then erased, because every makeDefault
    // call draws fresh ids that no fixed document could hold.
    for (auto& point : json["fanControl"]["curvePoints"]) {
        EXPECT_TRUE(UUID::parse(point["id"].get<std::string>()).has_value());
        point.erase("id");
    }
    Json expected = Json::parse(R"({
        "refreshIntervalSeconds": 1.0, "temperatureUnit": "celsius", "memoryDisplayFormat": "percent",
        "historyCapacity": 600, "hideDockIcon": false, "startMinimized": false, "collapseHeavyCharts": false,
        "lanPortalEnabled": false, "lanPortalPort": 48620,
        "hud": {
            "isEnabled": true, "anchor": "topRight", "layout": "compactCard", "layerLevel": "alwaysOnTop",
            "themeStyle": "tintrelle", "palette": "deepEmerald", "opacity": 0.9, "scale": 1.0,
            "marginX": 16, "marginY": 14, "isPositionLocked": false, "isClickThrough": false,
            "autoFadeOnHover": false, "hideInFullscreen": false, "kesraGlowOnAlert": true,
            "showOnAllDisplays": false, "showSparklines": true, "showPerCoreBars": true, "showTopProcesses": true,
            "enabledMetrics": ["cpu", "clock", "memory", "virtualMemory", "temperature", "gpu", "fan", "power",
                               "network"],
            "pinnedSensorIDs": []
        },
        "appAwareHUD": {"isEnabled": false, "rules": []},
        "tray": {
            "isEnabled": true, "style": "stackedPro", "useSemanticColors": true, "showBrandIcon": true,
            "useSeparateItems": false, "enabledMetrics": ["cpu", "memory", "virtualMemory", "temperature", "gpu"]
        },
        "alerts": {
            "alertsEnabled": true, "systemNotificationsEnabled": true, "soundAlertEnabled": false,
            "highCPUTempCelsius": 92, "highCPUUsagePercent": 92, "highMemoryPercent": 90,
            "lowBatteryPercent": 15, "cooldownSeconds": 60
        },
        "chargeCoach": {"isEnabled": false, "targetPercent": 80},
        "chargeLimit": {
            "isEnabled": false, "limitPercent": 80, "sailingDeltaPercent": 5, "heatProtectionEnabled": true,
            "heatProtectionMaxCelsius": 38.0, "topUpToFullActive": false, "restoreOnQuit": true
        },
        "fanControl": {"mode": "auto", "curvePoints": [
            {"temperatureCelsius": 45, "fanPercent": 25}, {"temperatureCelsius": 65, "fanPercent": 50},
            {"temperatureCelsius": 80, "fanPercent": 80}, {"temperatureCelsius": 92, "fanPercent": 100}]},
        "automation": {"isEnabled": false, "rules": []},
        "networkMonitor": {"pingEnabled": true}
    })");
    // The ping target is taken from defaultProbeTarget, so the expected document follows that
    // constant.
    expected["networkMonitor"]["pingTargetHost"] = std::string(defaultProbeTarget);
    EXPECT_EQ(json, expected) << json.dump(2);
    // Integer fields must be written as JSON integers, not as floating values.
    EXPECT_TRUE(json["historyCapacity"].is_number_integer());
    EXPECT_TRUE(json["alerts"]["lowBatteryPercent"].is_number_integer());
    // The resume point is the limit less the sailing delta: 80 − 5 = 75.
    EXPECT_EQ(KesraAppConfiguration::makeDefault().chargeLimit.sailingResumePercent(), 75);
}

TEST(KesraAppConfiguration, DefaultDocumentsDifferOnlyInCurveIdentifiers) {
    const auto a = KesraAppConfiguration::makeDefault();
    const auto b = KesraAppConfiguration::makeDefault();
    // Two defaults differ only because each draws new curve-point UUIDs; with ids removed they
    // match, and a default survives a round trip through JSON.
    EXPECT_NE(a, b);
    EXPECT_EQ(withoutCurveIDs(a), withoutCurveIDs(b));
    EXPECT_EQ(fromJSON<KesraAppConfiguration>(toJSON(a)), a);
}

TEST(KesraAppConfiguration, ReadsTolerantlyAtTheTopAndInHUDTrayAndAlerts) {
    const KesraAppConfiguration d = withoutCurveIDs(KesraAppConfiguration::makeDefault());
    EXPECT_EQ(withoutCurveIDs(decode("{}")), d);
    // Null for a whole group, a top-level value or an alerts key reads as absent, and an unknown
    // key with nested content is skipped.
    EXPECT_EQ(withoutCurveIDs(decode(R"({"hud": null, "tray": null, "chargeCoach": null,
        "chargeLimit": null, "fanControl": null, "automation": null, "networkMonitor": null, "appAwareHUD": null,
        "historyCapacity": null, "temperatureUnit": null, "lanPortalPort": null,
        "alerts": {"alertsEnabled": null}, "unknownKey": {"deep": [1, 2]}})")),
              d);

    auto expected = d;
    expected.historyCapacity = 1200;
    EXPECT_EQ(withoutCurveIDs(decode(R"({"historyCapacity": 1200})")), expected);

    expected = d;
    expected.hud.scale = 1.2;
    EXPECT_EQ(withoutCurveIDs(decode(R"({"hud": {"scale": 1.2}})")), expected);

    expected = d;
    expected.alerts.lowBatteryPercent = 20;
    expected.tray.useSeparateItems = true;
    // 65535 is accepted, while 70000 and −1 fail below.
    expected.lanPortalPort = 65535;
    expected.temperatureUnit = TemperatureUnit::fahrenheit;
    EXPECT_EQ(withoutCurveIDs(decode(R"({"alerts": {"lowBatteryPercent": 20}, "tray": {"useSeparateItems": true},
        "lanPortalPort": 65535, "temperatureUnit": "fahrenheit"})")),
              expected);

    // A fan control group with both keys decodes even with an empty curve; no default points are
    // put back.
    const auto quiet = decode(R"({"fanControl": {"mode": "quiet", "curvePoints": []}})");
    EXPECT_EQ(quiet.fanControl.mode, FanControlMode::quiet);
    EXPECT_TRUE(quiet.fanControl.curvePoints.empty());
}

TEST(KesraAppConfiguration, OneBadValueAnywhereFailsTheWholeDocument) {
    const std::string id = UUID::random().uuidString();
    // Each document fails on its own account. It may have a value of the wrong kind, a fractional
    // number for an integer field, a port outside the accepted range or an unknown case name. It
    // may have a group missing a required key or a curve point without fanPercent. Or an
    // automation rule or app-aware rule does not decode, the latter holding two action cases at
    // once.
    const std::vector<std::string> bad = {
        "[]",
        "null",
        R"({"historyCapacity": "1200"})",
        R"({"historyCapacity": 12.5})",
        R"({"lanPortalPort": 70000})",
        R"({"lanPortalPort": -1})",
        R"({"temperatureUnit": "kelvin"})",
        R"({"hideDockIcon": "false"})",
        R"({"hud": {"anchor": "middle"}})",
        R"({"hud": []})",
        R"({"tray": {"style": "StackedPro"}})",
        R"({"alerts": {"lowBatteryPercent": 20.5}})",
        R"({"chargeCoach": {"isEnabled": true}})",
        R"({"chargeLimit": {"isEnabled": false}})",
        R"({"networkMonitor": {"pingEnabled": true}})",
        R"({"fanControl": {"mode": "customCurve"}})",
        R"({"fanControl": {"mode": "auto", "curvePoints": [{"id": ")" + id + R"(", "temperatureCelsius": 50}]}})",
        R"({"automation": {"isEnabled": true}})",
        R"({"automation": {"isEnabled": true, "rules": [{"id": ")" + id +
            R"(", "name": "n", "isEnabled": true, "trigger": "lowBattery", "threshold": 20,
                "sustainedSeconds": 0, "action": {"notifyOnly": {}}}]}})",
        R"({"appAwareHUD": {"isEnabled": true, "rules": [{"id": ")" + id +
            R"(", "appName": "A", "bundleIdentifier": "a", "isEnabled": true,
                "action": {"applyPreset": {"_0": "developerPro"}, "hideHUD": {}}}]}})",
    };
    for (const auto& text : bad) {
        // fromJSON throws instead of returning a configuration with the bad part left at its
        // default.
        EXPECT_THROW(fromJSON<KesraAppConfiguration>(Json::parse(text)), JSONDecodingError) << text;
    }
}

TEST(KesraAppConfiguration, NonFiniteNumbersCannotBeWritten) {
    auto configuration = KesraAppConfiguration::makeDefault();
    // A NaN in a top-level group and an infinity in a nested curve point both make encoding throw,
    // so the check reaches nested values.
    configuration.hud.opacity = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(toJSON(configuration), JSONEncodingError);
    configuration = KesraAppConfiguration::makeDefault();
    configuration.fanControl.curvePoints[1].fanPercent = std::numeric_limits<double>::infinity();
    EXPECT_THROW(toJSON(configuration), JSONEncodingError);
}

}  // namespace
}  // namespace vexo
