#pragma once

#include <ostream>

#include <QColor>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& color, std::ostream* out) {
    *out << "rgba(" << color.red() << ", " << color.green() << ", " << color.blue() << ", " << color.alphaF() << ")";
}
QT_END_NAMESPACE

namespace vexo {

inline void PrintTo(const HUDReading& reading, std::ostream* out) {
    *out << "{" << reading.label << " " << reading.value << " ";
    PrintTo(reading.color, out);
    *out << "}";
}

namespace test {

/// A HUD input over a plain snapshot: every metric enabled, no history, the default HUD.
inline DesktopHUDInput hudInput() {
    DesktopHUDInput input;
    input.snapshot = SystemKesraSnapshot::placeholder(Date{});
    input.hud.enabledMetrics = {KesraMetricKind::cpu,     KesraMetricKind::clock, KesraMetricKind::memory,
                                KesraMetricKind::virtualMemory, KesraMetricKind::temperature, KesraMetricKind::gpu,
                                KesraMetricKind::fan,     KesraMetricKind::power, KesraMetricKind::network,
                                KesraMetricKind::disk,    KesraMetricKind::battery};
    return input;
}

/// `count` history points whose CPU load is their position and whose temperature is present on
/// every other one.
inline std::vector<TelemetryHistoryPoint> history(std::size_t count) {
    std::vector<TelemetryHistoryPoint> points(count);
    for (std::size_t index = 0; index < count; ++index) {
        points[index].cpuPercent = static_cast<double>(index);
        if (index % 2 == 0) points[index].cpuTempCelsius = 40.0 + static_cast<double>(index) / 10;
    }
    return points;
}

}  // namespace test
}  // namespace vexo
