/*
 * Copies the view model's state into a `DesktopHUDInput` at one moment, keeping only the last
 * `keptHistory` history points but the whole history's length.
 */
#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"

#include <algorithm>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

DesktopHUDInput DesktopHUDInput::from(const KesraStudioViewModel& viewModel) {
    DesktopHUDInput input;
    const auto& config = viewModel.config();
    input.hud = config.hud;
    input.temperatureUnit = config.temperatureUnit;
    input.memoryDisplayFormat = config.memoryDisplayFormat;
    input.snapshot = viewModel.snapshot();
    input.setHistory(viewModel.history());
    input.hardwareProfile = viewModel.hardwareProfile();
    input.language = viewModel.language();
    input.isVexoMemraInstalled = viewModel.isVexoMemraInstalled();
    input.virtualMemorySummary = viewModel.virtualMemorySummary();
    input.headlineWatts = viewModel.headlineWatts();
    input.pinnedSensorReadings = viewModel.pinnedSensorReadings();
    input.hardwareNotchWidth = viewModel.hardwareNotchWidth();
    input.hardwareNotchHeight = viewModel.hardwareNotchHeight();
    input.isAlertGlowActive = viewModel.isAlertGlowActive();
    return input;
}

bool DesktopHUDInput::isMetricEnabled(KesraMetricKind metric) const {
    return std::find(hud.enabledMetrics.begin(), hud.enabledMetrics.end(), metric) != hud.enabledMetrics.end();
}

std::vector<double> DesktopHUDInput::recentCPUPercent(std::size_t count) const {
    // With 60 kept points, `count` 10 gives start 50 and points 50 to 59; `count` 100 gives start
    // 0 and all 60.
    const std::size_t start = recentHistory.size() > count ? recentHistory.size() - count : 0;
    std::vector<double> values;
    for (std::size_t index = start; index < recentHistory.size(); ++index) values.push_back(recentHistory[index].cpuPercent);
    return values;
}

void DesktopHUDInput::setHistory(const std::vector<TelemetryHistoryPoint>& history) {
    historyCount = history.size();
    // With 200 points, start is 140: points 140 to 199 are kept and `historyCount` is 200. A
    // history of 40 points is kept whole.
    const std::size_t start = history.size() > keptHistory ? history.size() - keptHistory : 0;
    recentHistory.assign(history.begin() + static_cast<std::ptrdiff_t>(start), history.end());
}

}  // namespace vexo
