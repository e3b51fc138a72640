// Cost of the tray items' redraw: one picture drawn by the renderer for a style and handed to the
// desktop's tray item (QSystemTrayIcon: icon and tooltip), as the controller does when the render
// key changed; and the render key alone, what every sample with unchanged figures costs.
// Offscreen Qt: the tray item keeps its picture without a tray to show it in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "OffscreenApplication.hpp"
#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"
#include "VexoKesraApp/MenuBar/QtTrayHost.hpp"
#include "VexoKesraApp/Views/MenuBarBitmapRenderer.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace {

using namespace vexo;

using bench::ensureApplication;

struct Sample {
    SystemKesraSnapshot snapshot;
    std::vector<TelemetryHistoryPoint> history;
    VexoVirtualMemorySummary virtualMemory;
};

const Sample& fixture() {
    static const Sample sample = [] {
        std::ifstream file(std::string(VEXO_FIXTURES_DIR) + "/tray-render/sample.json");
        const Json document = Json::parse(file);
        Sample s{JSONCoder<SystemKesraSnapshot>::decode(document.at("snapshot")), {}, {}};
        for (const Json& point : document.at("history")) s.history.push_back(JSONCoder<TelemetryHistoryPoint>::decode(point));
        s.virtualMemory.swapTotalBytes = 4'000'000'000;
        s.virtualMemory.swapUsedBytes = 1'200'000'000;
        return s;
    }();
    return sample;
}

KesraAppConfiguration configuration(TrayDisplayStyle style) {
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    config.tray.style = style;
    config.tray.enabledMetrics = {KesraMetricKind::cpu,         KesraMetricKind::clock, KesraMetricKind::memory,
                                  KesraMetricKind::temperature, KesraMetricKind::gpu,   KesraMetricKind::network};
    return config;
}

/// Draws the picture and updates the tray item, the CPU moving by one percent each time so every
/// pass is a real redraw.
void TrayRenderAndIconUpdate(benchmark::State& state) {
    ensureApplication();
    const auto style = static_cast<TrayDisplayStyle>(state.range(0));
    const KesraAppConfiguration config = configuration(style);
    QtTrayHost host;
    const auto item = host.addItem("VexoKesra.Tray.Combined");
    Sample sample = fixture();
    int tick = 0;
    for (auto _ : state) {
        sample.snapshot.cpu.userPercent = 20 + (tick++ % 60);
        const auto picture = MenuBarBitmapRenderer::render(sample.snapshot, sample.history, config,
                                                           sample.virtualMemory, true, true, 2);
        item->setPicture(picture.image, picture.isTemplate);
        item->setToolTip(QString::fromStdString(
            MenuBarTelemetryController::buildTooltip(sample.snapshot, config, sample.virtualMemory, true)));
    }
    state.SetLabel(std::string(rawValue(style)));
}
BENCHMARK(TrayRenderAndIconUpdate)
    ->Arg(static_cast<int>(TrayDisplayStyle::stackedPro))
    ->Arg(static_cast<int>(TrayDisplayStyle::compactInline))
    ->Arg(static_cast<int>(TrayDisplayStyle::sparklinePro))
    ->Arg(static_cast<int>(TrayDisplayStyle::iconOnly))
    ->Unit(benchmark::kMicrosecond);

/// A sample whose shown figures did not change: the key is built and compared, nothing drawn.
void TrayRenderKeyUnchanged(benchmark::State& state) {
    const KesraAppConfiguration config = configuration(TrayDisplayStyle::stackedPro);
    const Sample& sample = fixture();
    const auto last = MenuBarTelemetryController::TrayRenderKey::make(sample.snapshot, config, sample.virtualMemory,
                                                                      true, TrayAppearance::dark);
    bool same = false;
    for (auto _ : state) {
        same = MenuBarTelemetryController::TrayRenderKey::make(sample.snapshot, config, sample.virtualMemory, true,
                                                               TrayAppearance::dark) == last;
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(TrayRenderKeyUnchanged);

}  // namespace
