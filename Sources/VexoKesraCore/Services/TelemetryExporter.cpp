/*
 * Turns telemetry history into two export texts. makeCSV writes a header row, then one 17-field
 * row per point, each field passed through the spreadsheet-safe CSV guard. makeJSON wraps the
 * hardware profile, the point count and the points in an ExportPayload and dumps it through
 * JSONCoder and JSONText. The two-argument overload stamps the current system time, and the
 * three-argument one takes a given moment so the output can be reproduced.
 */
#include "VexoKesraCore/Services/TelemetryExporter.hpp"

#include <array>
#include <optional>

#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/JSONText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// Must match the header and every row. A brace list shorter than the std::array quietly fills the
// rest with empty strings rather than failing to compile, so a dropped field shifts no error into
// view.
constexpr std::size_t columnCount = 17;

std::string fixedDecimals(double value, int decimals) {
    return CLocaleFormat::fixed(value, decimals);
}

// An absent figure becomes an empty field rather than a zero, so "no reading" stays distinct from
// a reading of 0.
std::string fixedDecimals(const std::optional<double>& value, int decimals) {
    return value ? CLocaleFormat::fixed(*value, decimals) : std::string();
}

// Converts from Celsius into the chosen unit before rounding to one decimal, so the rounding
// applies to the displayed value.
std::string temperature(const std::optional<double>& celsius, TemperatureUnit unit) {
    return celsius ? CLocaleFormat::fixed(convert(unit, *celsius), 1) : std::string();
}

// Puts a comma before every field but the first and a line feed after every row, the last one
// included.
void appendRow(std::string& out, const std::array<std::string, columnCount>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        out += VexoByteFormatter::csvSafeField(fields[i]);
    }
    out += '\n';
}

}  // namespace

std::string TelemetryExporter::makeCSV(const std::vector<TelemetryHistoryPoint>& points, TemperatureUnit unit) {
    // Header names end in the unit's symbol, so the temperature columns say which unit their
    // figures use.
    const std::string unitSymbol(symbol(unit));
    std::string out;
    // Only a capacity hint: rows longer than this make the string grow as usual.
    out.reserve((points.size() + 1) * 160);
    appendRow(out, {"Timestamp", "CPU_Percent", "PCore_Percent", "ECore_Percent", "RAM_Percent", "GPU_Percent",
                    "PCore_MHz", "GPU_MHz", "CPU_Temp_" + unitSymbol, "GPU_Temp_" + unitSymbol, "Max_Fan_RPM",
                    "System_Watts", "GPU_Watts", "Net_Down_Bps", "Net_Up_Bps", "Disk_Read_Bps", "Disk_Write_Bps"});
    for (const auto& p : points) {
        appendRow(
            out, {formatISO8601WithMilliseconds(p.timestamp), fixedDecimals(p.cpuPercent, 2),
                  fixedDecimals(p.pCorePercent, 2), fixedDecimals(p.eCorePercent, 2), fixedDecimals(p.memoryPercent, 2),
                  fixedDecimals(p.gpuPercent, 2), fixedDecimals(p.pCoreMHz, 0), fixedDecimals(p.gpuMHz, 0),
                  temperature(p.cpuTempCelsius, unit), temperature(p.gpuTempCelsius, unit),
                  fixedDecimals(p.maxFanRPM, 0), fixedDecimals(p.systemWatts, 2), fixedDecimals(p.gpuWatts, 2),
                  fixedDecimals(p.netDownBytesPerSec, 0), fixedDecimals(p.netUpBytesPerSec, 0),
                  fixedDecimals(p.diskReadBytesPerSec, 0), fixedDecimals(p.diskWriteBytesPerSec, 0)});
    }
    return out;
}

std::string TelemetryExporter::makeJSON(const HardwareProfile& profile,
                                        const std::vector<TelemetryHistoryPoint>& points) {
    // Forwards to the overload below with the system clock's current time.
    return makeJSON(profile, points, std::chrono::system_clock::now());
}

std::string TelemetryExporter::makeJSON(const HardwareProfile& profile,
                                        const std::vector<TelemetryHistoryPoint>& points, Date exportedAt) {
    // sampleCount is taken from the vector's size, so it always equals the number of samples
    // written.
    const ExportPayload payload{
        .exportedAt = exportedAt,
        .hardware = profile,
        .sampleCount = static_cast<std::int64_t>(points.size()),
        .samples = points,
    };
    // A name from outside that is not valid UTF-8 is written with U+FFFD where it is ill-formed.
    return JSONText::dump(toJSON(payload), 2);
}

// Uses the same four keys that decode reads, so a payload written here is read back by decode.
Json JSONCoder<TelemetryExporter::ExportPayload>::encode(const TelemetryExporter::ExportPayload& value) {
    return JSONObjectWriter()
        .field("exportedAt", value.exportedAt)
        .field("hardware", value.hardware)
        .field("sampleCount", value.sampleCount)
        .field("samples", value.samples)
        .take();
}

TelemetryExporter::ExportPayload JSONCoder<TelemetryExporter::ExportPayload>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return TelemetryExporter::ExportPayload{
        .exportedAt = r.required<Date>("exportedAt"),
        .hardware = r.required<HardwareProfile>("hardware"),
        .sampleCount = r.required<std::int64_t>("sampleCount"),
        .samples = r.required<std::vector<TelemetryHistoryPoint>>("samples"),
    };
}

}  // namespace vexo
