/*
 * Checks the JSON coding of snapshots, history points, hardware profiles and alert events. The
 * placeholder snapshot must give sorted top-level keys, no nulls, no derived values and absent
 * optionals left out, and must decode back equal. The full sample must survive a text round trip
 * with its large counters written exactly. A table of single edits shows which malformed inputs
 * make the whole decode throw, and another shows which looser inputs are accepted. A NaN or
 * infinity at any depth makes encoding throw. Every case edits a fresh copy of the encoded sample.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraAlertEvent.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKesraCoreTests/TelemetrySamples.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using testing::fullSnapshot;
using testing::sampleInstant;
using testing::sampleProfile;

// Every key of every object in the document, at any depth, and whether a null occurs.
void collectKeys(const Json& j, std::set<std::string>& keys, bool& sawNull) {
    // A null at any depth sets the flag. Keys from every object at every depth are pooled into one
    // set, so a derived name anywhere is caught.
    if (j.is_null()) sawNull = true;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            keys.insert(it.key());
            collectKeys(it.value(), keys, sawNull);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) collectKeys(e, keys, sawNull);
    }
}

TEST(TelemetryJSON, PlaceholderSnapshotHasItsSortedKeysNoNullsAndNoDerivedValues) {
    const auto placeholder = SystemKesraSnapshot::placeholder(sampleInstant());
    const Json json = toJSON(placeholder);

    std::vector<std::string> topKeys;
    // The expected list is in byte order ("battery" before "batteryCells", capitals before lower
    // case), the order the objects iterate in.
    for (auto it = json.begin(); it != json.end(); ++it) topKeys.push_back(it.key());
    const std::vector<std::string> expected{"battery",
                                            "batteryCells",
                                            "cpu",
                                            "disk",
                                            "displays",
                                            "gpu",
                                            "healthReport",
                                            "memory",
                                            "metalMemory",
                                            "network",
                                            "networkLatency",
                                            "peripherals",
                                            "power",
                                            "powerAssertions",
                                            "silicon",
                                            "thermal",
                                            "timestamp",
                                            "topCPUProcesses",
                                            "topDiskProcesses",
                                            "topEnergyProcesses",
                                            "topMemoryProcesses",
                                            "topNetworkProcesses",
                                            "wifi"};
    EXPECT_EQ(topKeys, expected);

    // The pretty text the tool writes lists them in that same order.
    const std::string text = json.dump(2);
    // Only top-level keys sit at a line start indented by exactly two spaces. Each must be found
    // after the previous one, so the pretty text keeps the sorted order.
    std::size_t last = 0;
    for (const auto& key : expected) {
        const auto at = text.find("\n  \"" + key + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }

    std::set<std::string> keys;
    bool sawNull = false;
    collectKeys(json, keys, sawNull);
    EXPECT_FALSE(sawNull);
    // These names are computed from the stored fields and must never be written.
    for (const char* derived :
         {"totalPercent",         "usedPercent",        "headlineCelsius",     "maxFanRPM",
          "headlineWatts",        "headlineClockGHz",   "speedPercent",        "snrDb",
          "signalQualityPercent", "isVPNActive",        "totalBytesPerSec",    "totalDiskBytesPerSec",
          "primaryVolume",        "terabytesRead",      "terabytesWritten",    "hasCells",
          "balanceHealthEN",      "remainingWattHours", "netBatteryRateWatts", "totalUSBCOutputWatts",
          "isProMotion",          "supportsHDR",        "isDrawingPower",      "coreSummary"}) {
        EXPECT_EQ(keys.count(derived), 0u) << derived;
    }
    // Names stored on other records but derived on these.
    EXPECT_FALSE(json["disk"]["smart"].contains("healthPercent"));
    // usedBytes is checked on a volume of the full sample, because the placeholder has no volumes.
    EXPECT_FALSE(toJSON(fullSnapshot().disk.volumes.at(0)).contains("usedBytes"));

    // Absent optionals are left out, so these parts are (nearly) empty objects.
    EXPECT_EQ(json["power"], Json::object());
    // The placeholder's silicon part carries only its availability flag.
    EXPECT_EQ(json["silicon"], Json::parse(R"({"isAvailable": false})"));
    EXPECT_EQ(json["thermal"].size(), 3u);  // systemState, sensors, fans
    EXPECT_EQ(json["timestamp"], "2026-03-01T12:30:05Z");
    EXPECT_EQ(json["networkLatency"]["targetHost"], std::string(defaultProbeTarget));
    EXPECT_EQ(json["peripherals"], Json::array());

    // Decoding the pretty text gives back an equal snapshot, so leaving absent optionals out loses
    // nothing.
    EXPECT_EQ(fromJSON<SystemKesraSnapshot>(Json::parse(text)), placeholder);
}

TEST(TelemetryJSON, FullSnapshotSurvivesTextRoundTrip) {
    const auto snapshot = fullSnapshot();
    const std::string text = toJSON(snapshot).dump(2);
    const auto back = fromJSON<SystemKesraSnapshot>(Json::parse(text));
    EXPECT_EQ(back, snapshot);
    // Counters above 2^53 are written exactly, not through a double.
    EXPECT_NE(text.find("\"totalWrittenBytes\": 9007199254740993"), std::string::npos);
    EXPECT_NE(text.find("\"totalReadBytes\": 18446744073709551615"), std::string::npos);
    // An optional present with value 0 is kept, and differs from absent.
    ASSERT_TRUE(back.healthReport.insights.at(0).culpritPID.has_value());
    // A culprit pid of 0 comes back present, not folded into absent.
    EXPECT_EQ(*back.healthReport.insights.at(0).culpritPID, 0);
}

TEST(TelemetryJSON, MalformedDocumentsFailTheWholeDecode) {
    const Json good = toJSON(fullSnapshot());
    ASSERT_NO_THROW(fromJSON<SystemKesraSnapshot>(good));

    struct Case {
        const char* what;
        const char* pointer;
        Json value;  // a discarded value means: remove the key
    };
    // No real JSON value has the discarded type, so it serves as the "erase this key" marker.
    const Json remove(Json::value_t::discarded);
    const std::vector<Case> cases{
        {"missing required key", "/cpu/uptimeSeconds", remove},
        {"required key null", "/cpu/uptimeSeconds", nullptr},
        {"missing part", "/healthReport", remove},
        {"missing list", "/displays", remove},
        {"12.5 for an integer", "/battery/chargePercent", 12.5},
        {"12.5 for an optional integer", "/battery/timeRemainingMinutes", 12.5},
        {"out-of-range Int32", "/topCPUProcesses/0/pid", 2147483648LL},
        {"out-of-range Int32 id", "/topNetworkProcesses/0/id", -2147483649LL},
        {"UInt8 above 255", "/disk/smart/criticalWarning", 256},
        {"negative UInt64", "/network/sessionUploadBytes", -1},
        {"string for a Bool", "/wifi/isConnected", "true"},
        {"number for a String", "/gpu/modelName", 5},
        {"string for a Double", "/memory/pressurePercent", "74"},
        {"object for an array", "/cpu/perCore", Json::object()},
        {"array for a record", "/thermal", Json::array()},
        {"enum in another case", "/memory/pressureLevel", "Warning"},
        {"title where a raw value belongs", "/thermal/systemState", "Warm"},
        {"bad date", "/timestamp", "2026-13-01T00:00:00Z"},
        {"date with fraction", "/timestamp", "2026-03-01T12:30:05.250Z"},
        {"date as number", "/timestamp", 1772368205},
        {"bad nested element", "/thermal/sensors/1/category", "disk"},
        {"bad optional value", "/thermal/ssdCelsius", "hot"},
    };
    for (const auto& c : cases) {
        Json doc = good;
        const Json::json_pointer at(c.pointer);
        if (c.value.is_discarded()) {
            // parent_pointer finds the containing object and back() names the key, so the key is
            // removed rather than set to a value.
            doc.at(at.parent_pointer()).erase(at.back());
        } else {
            // Indexing by pointer replaces the value at that path.
            doc[at] = c.value;
        }
        // Each case is a single edit to an otherwise valid document and must still throw, so one
        // bad field rejects the whole decode.
        EXPECT_THROW(fromJSON<SystemKesraSnapshot>(doc), JSONDecodingError) << c.what;
    }
}

TEST(TelemetryJSON, BadIdentifiersFailToDecode) {
    const Json point = toJSON(TelemetryHistoryPoint::fromSnapshot(fullSnapshot()));
    // Rejected identifiers: text that is not hexadecimal, one that is a digit short in its last
    // group, and a number.
    for (const Json& bad : {Json("not-a-uuid"), Json("E621E1F8-C36C-495A-93FC-0C247A3E6E5"), Json(42)}) {
        Json doc = point;
        doc["id"] = bad;
        EXPECT_THROW(fromJSON<TelemetryHistoryPoint>(doc), JSONDecodingError) << bad.dump();
    }
    Json lower = point;
    std::string text = lower["id"];
    // Lower-case hexadecimal decodes to the same identifier as the upper-case text written.
    for (auto& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    lower["id"] = text;
    EXPECT_EQ(fromJSON<TelemetryHistoryPoint>(lower).id, fromJSON<TelemetryHistoryPoint>(point).id);
}

TEST(TelemetryJSON, LenientWhereTheFormAllows) {
    const Json good = toJSON(fullSnapshot());

    Json doc = good;
    // An optional reads as absent whether its key holds null or is missing.
    doc["thermal"]["ssdCelsius"] = nullptr;
    EXPECT_FALSE(fromJSON<SystemKesraSnapshot>(doc).thermal.ssdCelsius.has_value());
    doc["thermal"].erase("ssdCelsius");
    EXPECT_FALSE(fromJSON<SystemKesraSnapshot>(doc).thermal.ssdCelsius.has_value());
    // A volume without a reserve (a Mac's, or one written before the reserve was kept).
    ASSERT_EQ(doc["disk"]["volumes"][0]["reservedBytes"], 25000000000);
    doc["disk"]["volumes"][0].erase("reservedBytes");
    EXPECT_FALSE(fromJSON<SystemKesraSnapshot>(doc).disk.volumes.at(0).reservedBytes.has_value());

    doc = good;
    // The tolerated inputs are decoded together: −1 in a signed byte count, an integer where a
    // double is expected, an unknown key, and a wrong-typed value under a derived name, which is
    // ignored.
    doc["memory"]["totalBytes"] = -1;  // a signed byte count takes -1
    doc["cpu"]["loadAverage1m"] = 12;  // a Double takes an integer
    doc["unknownKey"] = {{"nested", true}};
    doc["cpu"]["totalPercent"] = "ignored";
    const auto decoded = fromJSON<SystemKesraSnapshot>(doc);
    EXPECT_EQ(decoded.memory.totalBytes, -1);
    EXPECT_EQ(decoded.cpu.loadAverage1m, 12.0);

    // Identifier keys are read as written, never derived from the pid.
    doc = good;
    // Only the id changes; the pid keeps the sample's value, here the Int32 maximum.
    doc["topCPUProcesses"][0]["id"] = 7;
    const auto entry = fromJSON<SystemKesraSnapshot>(doc).topCPUProcesses.at(0);
    EXPECT_EQ(entry.id, 7);
    EXPECT_EQ(entry.pid, std::numeric_limits<std::int32_t>::max());
}

TEST(TelemetryJSON, NonFiniteNumberAnywhereFailsTheEncode) {
    // Each entry spoils one double at a different depth: a plain field, an array element, an
    // optional, a nested list or a record inside a list.
    const std::vector<std::pair<const char*, std::function<void(SystemKesraSnapshot&, double)>>> places{
        {"cpu share", [](auto& s, double v) { s.cpu.userPercent = v; }},
        {"core entry", [](auto& s, double v) { s.cpu.perCore.at(1).systemPercent = v; }},
        {"optional temperature", [](auto& s, double v) { s.thermal.ssdCelsius = v; }},
        {"sensor", [](auto& s, double v) { s.thermal.sensors.at(0).celsius = v; }},
        {"fan", [](auto& s, double v) { s.thermal.fans.at(0).targetRPM = v; }},
        {"power", [](auto& s, double v) { s.power.batteryPowerWatts = v; }},
        {"USB-C port", [](auto& s, double v) { s.battery.usbCOutputPorts.at(0).filteredWatts = v; }},
        {"cell voltage", [](auto& s, double v) { s.batteryCells.cellVoltagesVolts.at(2) = v; }},
        {"SMART total", [](auto& s, double v) { s.disk.smart.totalBytesWritten = v; }},
        {"latency history", [](auto& s, double v) { s.networkLatency.recentLatencyMs.at(0) = v; }},
        {"display", [](auto& s, double v) { s.displays.at(0).potentialEDRHeadroom = v; }},
        {"assertion", [](auto& s, double v) { s.powerAssertions.at(0).activeSeconds = v; }},
        {"process list", [](auto& s, double v) { s.topEnergyProcesses.at(0).energyImpactScore = v; }},
        {"network process", [](auto& s, double v) { s.topNetworkProcesses.at(0).uploadBytesPerSec = v; }},
    };
    for (const auto& [what, spoil] : places) {
        // NaN, positive infinity and negative infinity are each tried at every place.
        for (const double bad : {test::kNaN, test::kInf, -test::kInf}) {
            auto snapshot = fullSnapshot();
            spoil(snapshot, bad);
            EXPECT_THROW(toJSON(snapshot), JSONEncodingError) << what << " = " << bad;
            if (std::isnan(bad)) {
                // NaN compares unequal to itself, so a spoiled snapshot is not even equal to
                // itself.
                EXPECT_NE(snapshot, snapshot) << what << ": a NaN makes the snapshot unequal to itself";
            }
        }
    }

    auto point = TelemetryHistoryPoint::fromSnapshot(fullSnapshot());
    point.systemWatts = test::kNaN;
    // History points refuse a non-finite figure the same way.
    EXPECT_THROW(toJSON(point), JSONEncodingError);
}

TEST(TelemetryJSON, FractionalTimestampIsDroppedSoTheCopyDiffers) {
    auto snapshot = fullSnapshot();
    snapshot.timestamp += std::chrono::milliseconds(250);
    // Timestamps are written in whole seconds, so the 250 ms is lost and the copy decodes to the
    // sample instant.
    const auto back = fromJSON<SystemKesraSnapshot>(toJSON(snapshot));
    EXPECT_EQ(back.timestamp, sampleInstant());
    EXPECT_NE(back, snapshot);
}

TEST(TelemetryJSON, HistoryPointLeavesAbsentFiguresOut) {
    const auto point = TelemetryHistoryPoint::fromSnapshot(SystemKesraSnapshot::placeholder(sampleInstant()));
    const Json json = toJSON(point);
    EXPECT_EQ(json.size(), 11u);  // 18 fields, 7 of them absent
    for (const char* key :
         {"pCoreMHz", "gpuMHz", "cpuTempCelsius", "gpuTempCelsius", "maxFanRPM", "systemWatts", "gpuWatts"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    const std::string id = json["id"];
    EXPECT_EQ(id, point.id.uuidString());
    // uuidString gives upper-case hexadecimal, so no lower-case hex letters appear.
    EXPECT_EQ(id.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(fromJSON<TelemetryHistoryPoint>(json), point);

    const auto full = TelemetryHistoryPoint::fromSnapshot(fullSnapshot());
    // The full point, with every figure present, survives a text round trip.
    EXPECT_EQ(fromJSON<TelemetryHistoryPoint>(Json::parse(toJSON(full).dump())), full);
}

TEST(TelemetryJSON, ProfileAndAlertEventRoundTrip) {
    const HardwareProfile profile = sampleProfile();
    const Json profileJSON = toJSON(profile);
    // The encoded profile has 10 keys.
    EXPECT_EQ(profileJSON.size(), 10u);
    EXPECT_EQ(fromJSON<HardwareProfile>(profileJSON), profile);

    const KesraAlertEvent event{.id = UUID::random(),
                                .timestamp = sampleInstant(),
                                .kind = KesraAlertKind::lowBattery,
                                .severity = KesraAlertSeverity::critical,
                                .measuredValue = 8,
                                .thresholdValue = 20,
                                .messageEN = "",
                                .messageTR = ""};
    Json eventJSON = toJSON(event);
    EXPECT_EQ(eventJSON["kind"], "lowBattery");
    EXPECT_EQ(eventJSON["severity"], "critical");
    EXPECT_EQ(fromJSON<KesraAlertEvent>(eventJSON), event);
    // The message fields are required even when they are empty, so removing one fails the decode.
    eventJSON.erase("messageTR");
    EXPECT_THROW(fromJSON<KesraAlertEvent>(eventJSON), JSONDecodingError);
}

}  // namespace
}  // namespace vexo
