// The benchmark, LAN portal and statistics commands of KesraStudioViewModel.

#include <algorithm>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/ViewModels/QRCodeImage.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

void KesraStudioViewModel::startThermalBenchmark(std::int64_t durationSeconds) {
    // A start while a run is already going is ignored, so only one load and one countdown exist at
    // a time.
    if (isBenchmarkRunning_) return;
    assign(isBenchmarkRunning_, true);
    assign(benchmarkRemainingSeconds_, durationSeconds);
    // The sample fan-out raises the peaks from here on and applies the temperature guard.
    assign(benchmarkPeakTempC_, snapshot_.thermal.headlineCelsius());
    assign(benchmarkPeakMHz_, snapshot_.silicon.pCoreMHz);

    const std::string seconds = std::to_string(durationSeconds);
    showToast(vexoText("Thermal Kesra Benchmark started (" + seconds + "s • 102°C safety guard)",
                       "Termal Velin Testi başladı (" + seconds + "sn • 102°C güvenlik koruması)", language_),
              false);

    // The thread count is at least 1, even when totalCores is 0. The completion may come on any
    // thread, so it is posted to the main queue. The alive flag stops it from reaching a destroyed
    // view model. A natural end finishes without the guard toast.
    benchmarkService_->start(std::max<std::int64_t>(1, hardwareProfile_.totalCores),
                             static_cast<double>(durationSeconds), [queue = mainQueue_, alive = alive_, this] {
                                 queue->post([alive, this] {
                                     if (*alive) finishBenchmarkUI(false);
                                 });
                             });

    // Any leftover countdown task is cancelled first, so two chains of ticks never run side by
    // side.
    if (benchmarkTimerTask_) benchmarkTimerTask_->cancel();
    scheduleBenchmarkCountdown();
}

void KesraStudioViewModel::scheduleBenchmarkCountdown() {
    // The countdown only shows time; the run ends with the load, a stop or the guard.
    benchmarkTimerTask_ = mainQueue_->postAfter(std::chrono::seconds(1), [this, alive = alive_] {
        if (!*alive || !isBenchmarkRunning_) return;
        if (benchmarkRemainingSeconds_ > 0) assign(benchmarkRemainingSeconds_, benchmarkRemainingSeconds_ - 1);
        scheduleBenchmarkCountdown();
    });
}

void KesraStudioViewModel::stopThermalBenchmark() {
    if (!isBenchmarkRunning_) return;
    // The UI is finished at once; the load's later onFinished calls finishBenchmarkUI(false)
    // again, which only repeats the same resets and shows no toast.
    benchmarkService_->stop();
    finishBenchmarkUI(false);
    showToast(vexoText("Thermal Kesra Benchmark stopped", "Termal Velin Testi durduruldu", language_), false);
}

void KesraStudioViewModel::finishBenchmarkUI(bool abortedByThermalGuard) {
    // The task is cancelled and dropped; a tick that already fired also stops, because it checks
    // isBenchmarkRunning_.
    if (benchmarkTimerTask_) benchmarkTimerTask_->cancel();
    benchmarkTimerTask_.reset();
    // The peaks stay: the card shows the run's result.
    assign(isBenchmarkRunning_, false);
    assign(benchmarkRemainingSeconds_, std::int64_t{0});
    // Only a guard abort shows a toast here; natural ends and user stops show none from this
    // method.
    if (abortedByThermalGuard) {
        showToast(vexoText("Thermal safety cutoff triggered (≥ 102°C)", "102°C güvenlik koruması testi otomatik durdurdu",
                           language_),
                  true);
    }
}

std::string KesraStudioViewModel::lanPortalURLString() const {
    // The snapshot's address is the network reader's choice among the physical interfaces.
    return "http://" + snapshot_.network.localIPAddress.value_or("127.0.0.1") + ":" +
           std::to_string(config_.lanPortalPort);
}

std::string KesraStudioViewModel::prometheusMetricsURLString() const {
    // Uses the same host and port as the portal URL, with the "/metrics" path appended.
    return lanPortalURLString() + "/metrics";
}

std::optional<QImage> KesraStudioViewModel::lanPortalQRImage(double side) const {
    // Encodes the same URL as lanPortalURLString and passes QRCodeImage::make's optional result
    // straight through.
    return QRCodeImage::make(lanPortalURLString(), side);
}

void KesraStudioViewModel::resetSessionStats() {
    // The store, the timestamp list, the published history, the per-sensor stats and the summary
    // are all cleared together, so none of them keeps points the others dropped.
    historyStore_->clear();
    historyTimes_.clear();
    assign(history_, std::vector<TelemetryHistoryPoint>{});
    assign(sensorStats_, std::map<std::string, SensorMinMaxStats>{});
    assign(sessionSummary_, SessionTelemetrySummary{});
    showToast(vexoText("Session telemetry statistics reset", "Oturum telemetri istatistikleri sıfırlandı", language_),
              false);
}

void KesraStudioViewModel::clearAlerts() {
    // Cooldowns are reset along with the list, so conditions that still hold can raise alerts
    // again right away.
    assign(alerts_, std::vector<KesraAlertEvent>{});
    alertEvaluator_->resetCooldowns();
}

bool KesraStudioViewModel::isAlertGlowActive() const {
    const auto& thermal = snapshot_.thermal;
    // A missing headline temperature skips this test. The glow is on when any one of the three
    // conditions holds.
    if (const auto headline = thermal.headlineCelsius(); headline && *headline >= config_.alerts.highCPUTempCelsius) {
        return true;
    }
    if (thermal.systemState == SystemThermalState::serious || thermal.systemState == SystemThermalState::critical) {
        return true;
    }
    return snapshot_.memory.pressureLevel == MemoryPressureLevel::critical;
}

}  // namespace vexo
