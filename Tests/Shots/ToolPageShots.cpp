// The Studio's blackbox and flight recorder pages, in English and Turkish: the blackbox over a
// day of stored minutes (with an hour the machine was off) and over an empty store; the flight
// recorder idle, recording, and with two saved runs picked as A and B.
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKesraApp/Studio/Tools/BlackboxTimelineView.hpp"
#include "VexoKesraApp/Studio/Tools/FlightRecorderView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

/// The whole page at the Studio's page width, as tall as its content; `act` runs on the shown page.
template <typename Page>
QImage drawWholeToolPage(ShotStudio& studio, const std::function<void(Page&)>& act = {}) {
    OnGround<Page> host(studio.viewModel());
    host.resize(kPageWidth, 600);
    host.show();
    studio.harness().queue->drain();
    if (act) act(host.page());
    return grabWholePage(host, kPageWidth);
}

/// A day of minutes ending a few minutes before the harness's clock: a working day's load and
/// heat, the battery draining and charging, and an hour with no minute at all (the machine off).
void writeDayOfMinutes(test::ViewModelHarness& harness) {
    static const char* const culprits[] = {"clang++", "firefox", "baloo_file", "kwin_x11", "node", "python3"};
    std::ofstream out(harness.dir / "blackbox-24h.jsonl");
    const Date end = harness.now() - std::chrono::minutes(3);
    double battery = 96;
    for (int minute = 1420; minute >= 0; --minute) {
        const int index = 1420 - minute;
        if (index >= 520 && index < 580) continue;  // switched off
        BlackboxMinuteRecord record;
        record.id = UUID::random();
        record.timestamp = end - std::chrono::minutes(minute);
        const double phase = index / 1420.0 * 6.283;
        const double load = std::clamp(28 + 22 * std::sin(phase * 3) + 14 * std::sin(index * 0.37) +
                                           (index > 900 && index < 960 ? 40 : 0),
                                       2.0, 100.0);
        record.avgCPUPercent = load;
        record.peakCPUPercent = std::min(100.0, load * 1.35 + 4);
        record.avgMemoryPercent = 61;
        if (index % 97 != 13) record.peakTempCelsius = 44 + load * 0.48 + 3 * std::sin(index * 0.11);
        const bool charging = index > 1100 || index < 120;
        battery = std::clamp(battery + (charging ? 0.22 : -0.08), 12.0, 100.0);
        record.batteryPercent = static_cast<std::int64_t>(std::lround(battery));
        record.isPluggedIn = charging;
        record.avgWatts = 6 + load * 0.32;
        record.thermalState = record.peakTempCelsius.value_or(0) > 86 ? SystemThermalState::serious
                                                                      : SystemThermalState::nominal;
        if (load > 12) {
            record.topCulpritName = culprits[(index / 37 + (load > 70 ? 0 : 1)) % 6];
            record.topCulpritCPUPercent = record.peakCPUPercent * 0.8;
        }
        out << toJSON(record).dump() << '\n';
    }
}

/// Records one run of `seconds` of samples under `label`.
void recordRun(ShotStudio& studio, const std::string& label, int seconds) {
    studio.viewModel().startFlightRecording(label);
    for (int step = 0; step < seconds * 2; ++step) studio.harness().queue->advance(std::chrono::milliseconds(500));
    studio.viewModel().stopFlightRecording();
    studio.harness().queue->drain();
}

const ShotGroup toolPageShots([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        const std::string lang = languageSuffix(language);
        shots.add("tool-pages/blackbox-24h-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language, .prepare = writeDayOfMinutes});
            return drawWholeToolPage<BlackboxTimelineView>(studio);
        });
        shots.add("tool-pages/blackbox-empty-desktop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::desktop, .language = language, .historyCount = 20});
            studio.viewModel().clearBlackboxHistory();
            studio.harness().queue->drain();
            return drawWholeToolPage<BlackboxTimelineView>(studio);
        });
        shots.add("tool-pages/flight-idle-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language});
            return drawWholeToolPage<FlightRecorderView>(studio);
        });
        shots.add("tool-pages/flight-recording-hybrid-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::hybrid, .language = language});
            recordRun(studio, "Kernel build (make -j8)", 24);
            studio.viewModel().startFlightRecording("Llama 3 8B (llama.cpp)");
            for (int step = 0; step < 26; ++step) studio.harness().queue->advance(std::chrono::milliseconds(500));
            return drawWholeToolPage<FlightRecorderView>(studio);
        });
        shots.add("tool-pages/flight-compare-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language});
            recordRun(studio, "Kernel build (make -j8)", 30);
            recordRun(studio, "Kernel build (ccache)", 14);
            return drawWholeToolPage<FlightRecorderView>(studio, [](FlightRecorderView& page) {
                page.refresher().flush();
                page.pickAButton(1)->click();
                page.pickBButton(0)->click();
            });
        });
    }
});

}  // namespace
