#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"

namespace vexo {

/// The two export forms of the telemetry history. Stateless: pure functions of their arguments
/// (and the clock, for the JSON document's `exportedAt`), safe on any thread.
struct TelemetryExporter {
    /// The JSON document: the moment of the export, the machine and the points.
    struct ExportPayload {
        Date exportedAt{};
        HardwareProfile hardware{};
        std::int64_t sampleCount{};
        std::vector<TelemetryHistoryPoint> samples{};

        bool operator==(const ExportPayload&) const = default;
    };

    /// A header row and one row per point, 17 fields each, every field double-quoted through
    /// the spreadsheet-safe CSV guard (so negative numbers start with "'-"), rows ended by a line
    /// feed, the last one included. Timestamps in UTC with milliseconds; temperatures in `unit`;
    /// absent figures are empty fields. Never fails.
    static std::string makeCSV(const std::vector<TelemetryHistoryPoint>& points, TemperatureUnit unit);

    /// Pretty JSON with sorted keys and dates at whole seconds, `exportedAt` now. Throws
    /// JSONEncodingError on a number that is not finite; a name that is not valid UTF-8 is written
    /// with U+FFFD where it is ill-formed (`JSONText`).
    static std::string makeJSON(const HardwareProfile& profile, const std::vector<TelemetryHistoryPoint>& points);
    /// The same document with a given `exportedAt`.
    static std::string makeJSON(const HardwareProfile& profile, const std::vector<TelemetryHistoryPoint>& points,
                                Date exportedAt);
};

template <>
struct JSONCoder<TelemetryExporter::ExportPayload> {
    static Json encode(const TelemetryExporter::ExportPayload& value);
    static TelemetryExporter::ExportPayload decode(const Json& json);
};

}  // namespace vexo
