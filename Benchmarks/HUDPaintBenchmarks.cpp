// Cost of one sample's HUD update: the view model publishes a new snapshot, the HUD lays itself
// out again from it and its window repaints into the backing store, as the running application
// does once per refresh. Offscreen Qt: the panel is a translucent top-level window, nothing is
// shown; its repaints go into a surface of the screen's pixel ratio, as a backing store at that
// ratio takes them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include "OffscreenApplication.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"
#include "VexoKesraApp/HUD/QtHUDPanel.hpp"
#include "VexoKesraApp/Shell/VexoKesraApp.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;

using bench::ensureApplication;

/// A desktop's sample: eight cores, no sensors, memory, network and disk moving with `tick`.
void shapeSample(SystemKesraSnapshot& sample, int tick) {
    const double wave = std::sin(tick * 0.7);
    sample.cpu.userPercent = 14 + 6 * wave;
    sample.cpu.systemPercent = 4 + (tick % 3);
    sample.cpu.idlePercent = 100 - sample.cpu.userPercent - sample.cpu.systemPercent;
    sample.cpu.perCore.clear();
    for (int core = 0; core < 8; ++core) {
        sample.cpu.perCore.push_back(CoreLoadEntry{core, core, CoreClusterKind::unified,
                                                   8 + std::fmod(tick * 7.0 + core * 13.0, 40.0), 3});
    }
    sample.memory.totalBytes = 16LL << 30;
    sample.memory.usedBytes = (9LL << 30) + static_cast<std::int64_t>(tick % 5) * (3LL << 20);
    sample.memory.swapTotalBytes = 4LL << 30;
    sample.memory.swapUsedBytes = 600LL << 20;
    sample.network.downloadBytesPerSec = 1800 + 900 * (tick % 4);
    sample.network.uploadBytesPerSec = 400 + 150 * (tick % 3);
    sample.disk.readBytesPerSec = 0;
    sample.disk.writeBytesPerSec = 40'960.0 * (tick % 2);
}

/// The window's surface on a screen of `ratio` device pixels per point (the offscreen platform's
/// own is of ratio 1 whatever the screen says): each repaint of the view is taken from the window
/// and painted into a picture of it at that ratio, as its backing store would paint it. Counts the
/// repaints.
class ScaledSurface final : public QObject {
public:
    explicit ScaledSurface(double ratio) : ratio_(ratio) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || painting_) return false;
        auto& view = static_cast<QWidget&>(*watched);
        const QRegion area = static_cast<QPaintEvent*>(event)->region();
        if (image_.size() != view.size() * ratio_) {
            image_ = QImage(view.size() * ratio_, QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(ratio_);
        }
        painting_ = true;
        test::repaintAsBackingStore(view, image_, area);
        painting_ = false;
        ++paints;
        return true;
    }

    int paints = 0;

private:
    double ratio_;
    QImage image_;
    bool painting_ = false;
};

/// One HUD panel over a view model fed by scripted samples.
struct HUDBench {
    HUDBench(HUDLayoutMode layout, double ratio) : surface(ratio) {
        harness.shape = [this](SystemKesraSnapshot& sample) { shapeSample(sample, tick); };
        KesraStudioViewModel& viewModel = harness.make();
        viewModel.setHUDLayout(layout);
        // A minute of samples, so the trend row has its history.
        for (int turn = 0; turn < 60; ++turn) nextSample();
        panel = std::make_unique<QtHUDPanel>(viewModel);
        const auto fitting = panel->fittingSize();
        const auto size = FloatingHUDWindowController::panelSize(fitting, viewModel.config().hud.scale);
        panel->resize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
        panel->show();
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        panel->view().installEventFilter(&surface);
    }

    /// The view model takes and publishes one sample, at its own pace.
    void nextSample() {
        ++tick;
        const std::size_t taken = harness.source->requests.size();
        while (harness.source->requests.size() == taken) harness.queue->advance(std::chrono::milliseconds(100));
    }

    /// The refresh the sample asked for, then the window's repaint (not inlined, so a profiler can
    /// count one sample's update alone).
    [[gnu::noinline]] static void settle() {
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    }

    int tick = 0;
    test::ViewModelHarness harness;
    std::unique_ptr<QtHUDPanel> panel;
    ScaledSurface surface;
};

/// One sample's change: the figures move, the HUD lays out and repaints what it must. The CPU time
/// is the process's, so the work Qt's raster engine hands to its thread pool counts too; "paints"
/// is the paint events per sample. The second argument is the pool: 0 Qt's own (a thread per
/// core), 1 the application's (`VexoKesraApp::limitPaintThreads`); the third the screen's device
/// pixel ratio in hundredths.
void HUDPaintOneSample(benchmark::State& state) {
    ensureApplication();
    const auto layout = static_cast<HUDLayoutMode>(state.range(0));
    const bool limited = state.range(1) == 1;
    const double ratio = static_cast<double>(state.range(2)) / 100;
    if (limited) {
        VexoKesraApp::limitPaintThreads();
    } else {
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    }
    HUDBench bench(layout, ratio);
    for (auto _ : state) {
        state.PauseTiming();
        bench.nextSample();
        state.ResumeTiming();
        HUDBench::settle();
    }
    state.counters["paints"] = benchmark::Counter(bench.surface.paints, benchmark::Counter::kAvgIterations);
    char ratioText[16];
    std::snprintf(ratioText, sizeof ratioText, " %gx", ratio);
    state.SetLabel(std::string(rawValue(layout)) + (limited ? " one pool thread" : "") + ratioText);
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}
BENCHMARK(HUDPaintOneSample)
    ->ArgsProduct({{static_cast<int>(HUDLayoutMode::compactCard), static_cast<int>(HUDLayoutMode::proTelemetry),
                    static_cast<int>(HUDLayoutMode::horizontalPill), static_cast<int>(HUDLayoutMode::topBar)},
                   {0, 1},
                   {100, 150, 200}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
