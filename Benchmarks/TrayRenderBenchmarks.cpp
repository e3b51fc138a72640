// Cost of the tray items' redraw: one picture drawn by the renderer for a style and handed to the
// desktop's tray item (QSystemTrayIcon: icon and tooltip), as the controller does when the render
// key changed; and the render key alone, what every sample with unchanged figures costs.
// Offscreen Qt: the tray item keeps its picture without a tray to show it in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "OffscreenApplication.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"
#include "VexoKesraApp/MenuBar/Tray/QtTrayHost.hpp"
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
    const auto item = host.addItem(MenuBarTelemetryController::combinedIdentity());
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
                                                                      true, TrayAppearance::dark, true);
    bool same = false;
    for (auto _ : state) {
        same = MenuBarTelemetryController::TrayRenderKey::make(sample.snapshot, config, sample.virtualMemory, true,
                                                               TrayAppearance::dark, true) == last;
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(TrayRenderKeyUnchanged);

/// The desktop's tray items, drawing a square picture when they get it as a tray does when it
/// shows one: an XEmbed tray paints its 22-pixel slot, a StatusNotifierItem host fetches every
/// offered side.
class DrawingTrayHost final : public TrayHost {
public:
    explicit DrawingTrayHost(bool everySide) : everySide_(everySide) {}

    bool isReady() const override { return true; }
    bool isAvailable() const override { return true; }
    TrayAppearance appearance() const override { return TrayAppearance::dark; }
    bool offersTransparency() const override { return true; }
    std::unique_ptr<TrayItem> addItem(const TrayItem::Identity& identity) override {
        return std::make_unique<Item>(host_.addItem(identity), everySide_);
    }
    bool wantsNewItemsPicturedLastFirst() const override { return true; }
    QPoint pointerPosition() const override { return {}; }
    Qt::KeyboardModifiers keyboardModifiers() const override { return Qt::NoModifier; }

private:
    class Item final : public TrayItem {
    public:
        Item(std::unique_ptr<TrayItem> item, bool everySide) : item_(std::move(item)), everySide_(everySide) {}
        const std::string& name() const override { return item_->name(); }
        void setPicture(const QImage& image, bool isTemplate) override { item_->setPicture(image, isTemplate); }
        void setSquarePicture(std::function<QImage(int)> draw, const std::vector<int>& sides, bool isTemplate) override {
            if (everySide_) {
                for (const int side : sides) benchmark::DoNotOptimize(draw(side).constBits());
            } else {
                benchmark::DoNotOptimize(draw(22).constBits());
            }
            item_->setSquarePicture(std::move(draw), sides, isTemplate);
        }
        void setToolTip(const QString& text) override { item_->setToolTip(text); }
        std::optional<QRect> geometry() const override { return item_->geometry(); }
        void setContextMenu(QMenu* menu) override { item_->setContextMenu(menu); }
        std::optional<std::string> activationToken() const override { return item_->activationToken(); }

    private:
        std::unique_ptr<TrayItem> item_;
        bool everySide_;
    };

    QtTrayHost host_;
    bool everySide_;
};

/// One sample through the controller with a fresh start's separate items (the brand mark, CPU,
/// RAM, temperature, GPU), only the CPU's figure moving: its item alone is drawn and sent.
/// Argument: 0 an XEmbed tray's slot, 1 a StatusNotifierItem host's sides.
void TraySeparateItemsUpdate(benchmark::State& state) {
    ensureApplication();
    test::ViewModelHarness harness;
    KesraStudioViewModel& viewModel = harness.make();
    harness.queue->drain();
    viewModel.updateConfig([](KesraAppConfiguration& config) {
        config.tray = TraySettings::freshRecord();
    });
    DrawingTrayHost host(state.range(0) == 1);
    MenuBarTelemetryController controller(viewModel, {.host = &host});
    controller.syncWithConfiguration();
    const KesraAppConfiguration config = viewModel.config();
    Sample sample = fixture();
    int tick = 0;
    for (auto _ : state) {
        sample.snapshot.cpu.userPercent = 20 + (tick++ % 60);
        controller.renderStatusItem(sample.snapshot, sample.history, config);
    }
    state.SetLabel(state.range(0) == 1 ? "StatusNotifierItem host" : "XEmbed tray");
}
BENCHMARK(TraySeparateItemsUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
