// The Studio's live overview over the fixture machines, in English and Turkish: the page area of
// a 1240 × 790 window (1003 × 662) and of the smallest window, 880 × 620 (683 × 492), the whole
// page at the wide size, and the lower half (scrolled to the end) with a frozen process, with and
// without sleep blockers, and on the laptop with them in the smallest window and with the heavy
// charts collapsed; each over the Studio's ground as the window draws it. The frozen process is a
// `sleep` child of this program, frozen through the view model's own command.
#include <memory>
#include <set>
#include <string>

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraCoreTests/SleepChild.hpp"
#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "VexoKesraAppTests/OverviewTestSupport.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;


/// The live overview over the window's ground, on the harness's clock.
class OverviewOnGround : public OnGround<OverviewDashboardView> {
public:
    /// `companions`: the suite's applications installed beside this one (none by default).
    OverviewOnGround(KesraStudioViewModel& viewModel, test::ViewModelHarness& harness, std::set<std::string> companions = {})
        : OnGround(viewModel) {
        page().setClock([&harness] { return harness.steadyNow(); });
        siblings_.companions = std::move(companions);
        if (siblings_.companions.contains("VexoMemra")) siblings_.suite.install(VexoSuiteApp::vexoMemra);
        page().setSiblings(siblings_.make());
    }

private:
    test::OverviewSiblings siblings_;
};

QImage drawOverviewPage(ShotStudio& studio, QSize size) {
    OverviewOnGround host(studio.viewModel(), studio.harness());
    host.page().refresher().flush();
    return grabWidget(host, size);
}

/// The whole page at a width, as tall as its content.
QImage drawWholeOverviewPage(ShotStudio& studio, int width) {
    OverviewOnGround host(studio.viewModel(), studio.harness());
    return grabWholePage(host, width);
}

/// The lower half: a busy `ffmpeg` (a sleep child standing in for it) heads the CPU list, moves
/// data and holds a sleep blocker, and is frozen; the page is scrolled to its end.
QImage drawLowerHalf(ShotMachine machine, VexoLanguage language, bool sleepBlockers, QSize pageArea = kWidePageArea,
                     bool collapsedCharts = false) {
    test::SleepChild child;
    const std::int32_t pid = child.pid();
    platform::LinuxProcessTable processes;
    const auto info = processes.taskInfo(pid);
    TopProcessEntry encoder = TopProcessEntry::make(pid, "ffmpeg", "/usr/bin/ffmpeg", 142.6, 412LL << 20, 17, 38'000'000,
                                                    21'000'000, 61.0);
    encoder.startTime = info ? info->startTime : 0;
    ShotStudio studio({.machine = machine,
                       .language = language,
                       .configure = [collapsedCharts](KesraAppConfiguration& config) {
                           config.collapseHeavyCharts = collapsedCharts;
                       },
                       .shape =
                           [encoder, sleepBlockers](SystemKesraSnapshot& sample) {
                               sample.topCPUProcesses.insert(sample.topCPUProcesses.begin(), encoder);
                               if (sample.topCPUProcesses.size() > 8) sample.topCPUProcesses.resize(8);
                               sample.topNetworkProcesses.insert(
                                   sample.topNetworkProcesses.begin() + 1,
                                   ProcessNetworkEntry{encoder.pid, encoder.pid, "ffmpeg", 1.8e6, 96e3, 1'620'000'000, 41'000'000});
                               sample.powerAssertions.clear();
                               if (!sleepBlockers) return;
                               // Display-sleep blockers first, then the longest held.
                               sample.powerAssertions.push_back({"firefox-esr-2841-idle", 2841, "firefox-esr",
                                                                 "PreventUserIdleDisplaySleep", "video-wake-lock", false, true,
                                                                 75.0});
                               sample.powerAssertions.push_back({"ffmpeg-sleep", encoder.pid, "ffmpeg", "PreventUserIdleSystemSleep",
                                                                 "Encoding holiday-2025.mkv", true, false, 3725.0});
                           },
                       .usesSceneProfile = true});
    studio.viewModel().toggleSuspendProcess(encoder);
    studio.harness().queue->drain();
    // From the timeline (the fifth section) to the end of the page.
    OverviewOnGround host(studio.viewModel(), studio.harness());
    host.resize(pageArea);
    host.show();
    host.page().refresher().flush();
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    // The window as tall as the lower half: the scroll bar narrows the column and with it the
    // heights, so measure again until the size holds.
    const int width = pageArea.width();
    QSize size = pageArea;
    for (int pass = 0; pass < 4; ++pass) {
        const int whole = host.page().scrollArea()->widget()->height();
        const int top = host.page().sections().at(4)->geometry().top() - 14;
        const QSize wanted(width, whole - top);
        if (wanted == size) break;
        size = wanted;
        host.resize(size);
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    }
    QScrollBar* bar = host.page().scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QImage image = grabWidget(host, size);
    studio.viewModel().resumeAllSuspendedProcesses(true);
    return image;
}

const ShotGroup overviewShots([](ShotList& shots) {
    // The suite beside it: VexoMemra installed (its gauge card and the memory card's virtual RAM
    // line), every companion installed, and a machine under memory pressure (Free RAM).
    for (const VexoLanguage language : shotLanguages) {
        shots.add("overview/suite-hybrid-" + languageSuffix(language), [language] {
            ShotStudio studio(
                {.machine = ShotMachine::hybrid, .language = language, .memraInstalled = true, .usesSceneProfile = true});
            OverviewOnGround host(studio.viewModel(), studio.harness(), {"VexoMemra", "VexoHalt", "VexoWeft", "VexoSweep"});
            host.page().refresher().flush();
            return grabWidget(host, kWidePageArea);
        });
    }
    for (const ShotMachine machine : allShotMachines) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add("overview/page-1240-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawOverviewPage(studio, kWidePageArea);
            });
            shots.add("overview/page-880-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawOverviewPage(studio, kNarrowPageArea);
            });
            shots.add("overview/lower-frozen-" + sceneSuffix(machine, language),
                      [machine, language] { return drawLowerHalf(machine, language, true); });
            shots.add("overview/lower-frozen-noblockers-" + sceneSuffix(machine, language),
                      [machine, language] { return drawLowerHalf(machine, language, false); });
            if (machine == ShotMachine::laptop) {
                shots.add("overview/lower-frozen-880-" + sceneSuffix(machine, language),
                          [machine, language] { return drawLowerHalf(machine, language, true, kNarrowPageArea); });
                shots.add("overview/lower-collapsed-" + sceneSuffix(machine, language),
                          [machine, language] { return drawLowerHalf(machine, language, true, kWidePageArea, true); });
            }
            shots.add("overview/whole-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawWholeOverviewPage(studio, kWidePageArea.width());
            });
        }
    }
});

}  // namespace
