/*
 * Checks the exporter's CSV and JSON output against golden fixtures, starting from the same two
 * sample points each time. The CSV must match its golden table byte for byte. The Fahrenheit table
 * is derived from that same golden text by swapping the two headers and two quoted values, so any
 * other difference fails. The JSON must match its golden file, and is then parsed to check the
 * top-level key order, whole-second timestamps, absent figures, the decode back to the payload
 * type, and how a NaN and bytes that are not UTF-8 are handled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Services/TelemetryExporter.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

std::string golden(const std::string& name) {
    // Read whole and in binary mode, so line endings and the multi-byte degree signs compare
    // exactly; a fixture that cannot be opened gives an empty string, and the comparison then
    // fails.
    std::ifstream in(std::string(VEXO_FIXTURES_DIR) + "/telemetry-export/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

UUID fixedID(const char* text) {
    // The parse result is dereferenced without a check, so only well-formed literals may be
    // passed.
    return *UUID::parse(text);
}

/// A point with every figure, odd milliseconds and a negative power figure; then one with every
/// optional absent, stamped 0.9999 s into its second (cut to .999 in the CSV, to the whole second in the JSON).
std::vector<TelemetryHistoryPoint> samplePoints() {
    // The first point's 250 ms offset exercises millisecond output. The second is 1999900 µs past
    // the sample instant, that is 1.9999 s, which lands 0.9999 s into the next whole second.
    return {
        TelemetryHistoryPoint{.id = fixedID("6f9619ff-8b86-d011-b42d-00c04fc964ff"),
                              .timestamp = testing::sampleInstant() + 250ms,
                              .cpuPercent = 42.5,
                              .pCorePercent = 60.126,
                              .eCorePercent = 7,
                              .memoryPercent = 55.5,
                              .gpuPercent = 0,
                              .pCoreMHz = 2999.6,
                              .gpuMHz = 1398.4,
                              .cpuTempCelsius = 36.6,
                              .gpuTempCelsius = 41.04,
                              .maxFanRPM = 2400.2,
                              .systemWatts = -0.5,
                              .gpuWatts = 2.25,
                              .netDownBytesPerSec = 125000.7,
                              .netUpBytesPerSec = 2048,
                              .diskReadBytesPerSec = 1048576,
                              .diskWriteBytesPerSec = 0.4},
        TelemetryHistoryPoint{.id = fixedID("00000000-0000-4000-8000-00000000002a"),
                              .timestamp = testing::sampleInstant() + 1999900us,
                              .cpuPercent = 100},
    };
}

TEST(TelemetryExporter, CSVMatchesTheGoldenTableByteForByte) {
    EXPECT_EQ(TelemetryExporter::makeCSV(samplePoints(), TemperatureUnit::celsius), golden("history-celsius.csv"));
}

TEST(TelemetryExporter, FahrenheitChangesOnlyTheTemperatureHeadersAndValues) {
    std::string expected = golden("history-celsius.csv");
    // Each pair replaces its first occurrence only. 36.6 °C × 9/5 + 32 = 97.88, written "97.9".
    // 41.04 °C gives 105.872, written "105.9". The Celsius table writes 41.04 with one decimal, as
    // "41.0".
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"CPU_Temp_°C", "CPU_Temp_°F"},
                                                                                   {"GPU_Temp_°C", "GPU_Temp_°F"},
                                                                                   {"\"36.6\"", "\"97.9\""},
                                                                                   {"\"41.0\"", "\"105.9\""}}) {
        // If a string is missing from the golden, find gives npos and replace throws
        // std::out_of_range, so a stale fixture fails loudly rather than silently.
        expected.replace(expected.find(from), from.size(), to);
    }
    EXPECT_EQ(TelemetryExporter::makeCSV(samplePoints(), TemperatureUnit::fahrenheit), expected);
}

TEST(TelemetryExporter, EmptyHistoryGivesTheHeaderLineAndOneLineFeed) {
    const std::string csv = TelemetryExporter::makeCSV({}, TemperatureUnit::celsius);
    // The golden is cut to the output's length, so this checks that the output is a prefix of the
    // full table; the checks that follow pin that prefix to exactly one line.
    const std::string header = golden("history-celsius.csv").substr(0, csv.size());
    EXPECT_EQ(csv, header);
    EXPECT_EQ(csv.back(), '\n');
    // Exactly one line feed, and it is the last character, with no carriage return anywhere, so
    // the header is terminated Unix-style.
    EXPECT_EQ(csv.find('\n'), csv.size() - 1);
    EXPECT_EQ(csv.find('\r'), std::string::npos);
}

TEST(TelemetryExporter, JSONDocumentMatchesTheGoldenFile) {
    const std::string json =
        TelemetryExporter::makeJSON(testing::sampleProfile(), samplePoints(), testing::sampleInstant() + 3600s);
    EXPECT_EQ(json, golden("history.json"));

    const Json document = Json::parse(json);
    std::vector<std::string> keys;
    for (const auto& item : document.items()) keys.push_back(item.key());
    // Fixes the order of the four top-level keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"exportedAt", "hardware", "sampleCount", "samples"}));
    EXPECT_EQ(document["exportedAt"], "2026-03-01T13:30:05Z");
    // Whole seconds in the JSON, unlike the CSV; absent figures are left out.
    EXPECT_EQ(document["samples"][1]["timestamp"], "2026-03-01T12:30:06Z");
    EXPECT_FALSE(document["samples"][1].contains("gpuMHz"));
    // Decoding the document back into the payload checks that the identifier survives its text
    // form.
    EXPECT_EQ(fromJSON<TelemetryExporter::ExportPayload>(document).samples[0].id, samplePoints()[0].id);
}

TEST(TelemetryExporter, JSONOfNoPointsAndExportedAtIsTheCallTime) {
    // Floored to whole seconds because exportedAt is written without a fraction; an export in the
    // same second would otherwise compare as earlier than `before`.
    const Date before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const Json document = Json::parse(TelemetryExporter::makeJSON(testing::sampleProfile(), {}));
    const Date after = std::chrono::system_clock::now();
    EXPECT_EQ(document["sampleCount"], 0);
    EXPECT_EQ(document["samples"], Json::array());
    const Date exportedAt = *parseISO8601(document["exportedAt"].get<std::string>());
    EXPECT_GE(exportedAt, before);
    EXPECT_LE(exportedAt, after);
}

TEST(TelemetryExporter, JSONFailsOnAFigureThatIsNotANumberAndWritesTextThatIsNotUTF8WithReplacements) {
    auto points = samplePoints();
    // A single NaN in any point makes the whole encode throw rather than write a partial document.
    points[0].cpuPercent = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(TelemetryExporter::makeJSON(testing::sampleProfile(), points), JSONEncodingError);
    HardwareProfile broken = testing::sampleProfile();
    // These two bytes are not valid UTF-8, so each must come out as one U+FFFD while the encode
    // still succeeds.
    broken.hostName = "host\xff\xfe";
    const Json document = Json::parse(TelemetryExporter::makeJSON(broken, samplePoints()));
    EXPECT_EQ(document["hardware"]["hostName"], "host\uFFFD\uFFFD");
    EXPECT_EQ(document["sampleCount"], samplePoints().size());
}

}  // namespace
}  // namespace vexo
