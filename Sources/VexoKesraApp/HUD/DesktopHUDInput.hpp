#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraMetricKind.hpp"
#include "VexoKesraCore/Models/MemoryDisplayFormat.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Models/ThermalSensorReading.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

class KesraStudioViewModel;

/// Everything the HUD's presenters read, copied out of the view model at one moment. Tests
/// build it directly.
struct DesktopHUDInput {
    /// The most history points any layout plots.
    static constexpr std::size_t keptHistory = 60;

    HUDSettings hud = HUDSettings::defaultRecord();
    TemperatureUnit temperatureUnit = TemperatureUnit::celsius;
    MemoryDisplayFormat memoryDisplayFormat = MemoryDisplayFormat::percent;
    SystemKesraSnapshot snapshot{};
    /// The last `keptHistory` points of the history, oldest first.
    std::vector<TelemetryHistoryPoint> recentHistory;
    /// The length of the whole history.
    std::size_t historyCount = 0;
    HardwareProfile hardwareProfile{};
    VexoLanguage language = VexoLanguage::en;
    bool isVexoMemraInstalled = false;
    VexoVirtualMemorySummary virtualMemorySummary{};
    std::optional<double> headlineWatts;
    std::vector<ThermalSensorReading> pinnedSensorReadings;
    double hardwareNotchWidth = 0;
    double hardwareNotchHeight = 32;
    bool isAlertGlowActive = false;

    static DesktopHUDInput from(const KesraStudioViewModel& viewModel);

    /// `hud.enabledMetrics` holds the metric (order and repetitions do not matter).
    bool isMetricEnabled(KesraMetricKind metric) const;
    /// The last `count` history points' CPU loads, oldest first (all when there are fewer).
    std::vector<double> recentCPUPercent(std::size_t count) const;
    /// Sets the history from a whole list.
    void setHistory(const std::vector<TelemetryHistoryPoint>& history);
};

}  // namespace vexo
