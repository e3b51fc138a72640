// The Studio window (menu bar, header, sidebar and page) at its first size and at its minimum,
// with each sidebar row selected, in English and Turkish, over the laptop's scene; and the
// header's and sidebar's conditional parts all present at once, at the minimum also with the
// header's status row scrolled to its end.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"
#include "VexoKesraApp/Studio/KesraStudioHeaderBar.hpp"
#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"
#include "VexoKit/Design/VexoToastBanner.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCoreTests/SleepChild.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoMemraLiveStatus.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

struct WindowSize {
    const char* name;
    QSize size;
};
/// The first size, the least, and the size on a screen of 960 × 540 points (under a title bar).
constexpr WindowSize kSizes[] = {{"1240x790", {KesraStudioWindow::defaultWidth, KesraStudioWindow::defaultHeight}},
                                 {"880x620", {KesraStudioWindow::minimumWidth, KesraStudioWindow::minimumHeight}},
                                 {"960x500", {960, 540 - KesraStudioWindow::assumedTitleBarHeight}}};

/// The siblings as the fixture machine has them: VexoMemra and VexoHalt with their tools, or none.
MainKesraStudioView::Options fixtureSiblings(ShotStudio& studio, bool installed) {
    auto& harness = studio.harness();
    VexoSuiteSiblings siblings;
    siblings.home = harness.dir / "home";
    siblings.systemApplications = harness.dir / "Applications";
    siblings.cliAvailable = [installed](VexoSuiteApp app) {
        return installed && (app == VexoSuiteApp::vexoMemra || app == VexoSuiteApp::vexoHalt);
    };
    siblings.workspace = &harness.workspace;
    siblings.commandBus = &harness.commandBus;
    return {[installed](bool) { return installed; }, siblings};
}

QImage studioWindow(ShotStudio& studio, QSize size, bool siblingsInstalled, bool statusRowAtEnd = false) {
    KesraStudioWindow window(studio.viewModel(), fixtureSiblings(studio, siblingsInstalled));
    // Shown first, which fits it to the offscreen screen (lower than the window); then drawn at
    // the size asked for, as on a screen with just that room.
    window.show();
    window.setMinimumSize(window.minimumSize().boundedTo(size));
    if (statusRowAtEnd) {
        // The header's status row scrolled as far as it goes, as the wheel takes it.
        window.resize(size);
        window.show();
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (KesraStudioHeaderBar* header = window.root()->header()) {
            QScrollBar* bar = header->statusRow()->horizontalScrollBar();
            bar->setValue(bar->maximum());
        }
    }
    if (studio.viewModel().toastMessage()) {
        // The toast slides in over 0.2 s: drawn once it has arrived.
        window.resize(size);
        window.show();
        QElapsedTimer clock;
        clock.start();
        auto arrived = [&window] {
            const VexoToastBanner* toast = window.root()->toast();
            const auto* effect = toast ? qobject_cast<const QGraphicsOpacityEffect*>(toast->graphicsEffect()) : nullptr;
            return effect && effect->opacity() >= 0.999;
        };
        while (!arrived() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return grabWidget(window, size);
}

const ShotGroup studioPageShots([](ShotList& shots) {
    for (const auto& tabCase : EnumTraits<KesraStudioTab>::cases) {
        for (const WindowSize& size : kSizes) {
            for (const VexoLanguage language : shotLanguages) {
                const KesraStudioTab tab = tabCase.value;
                const QSize pixels = size.size;
                shots.add("studio-window/" + std::string(tabCase.raw) + "-" + size.name + "-laptop-" +
                              languageSuffix(language),
                          [tab, language, pixels] {
                              ShotStudio studio(
                                  {.machine = ShotMachine::laptop, .language = language, .usesSceneProfile = true});
                              studio.viewModel().setSelectedTab(tab);
                              return studioWindow(studio, pixels, false);
                          });
            }
        }
    }
    // A right-to-left language mirrors the whole window.
    shots.add("studio-window/overview-1240x790-laptop-he", [] {
        ShotStudio studio({.machine = ShotMachine::laptop, .language = VexoLanguage::he, .usesSceneProfile = true});
        return studioWindow(studio, {KesraStudioWindow::defaultWidth, KesraStudioWindow::defaultHeight}, false);
    });
    // Every conditional part at once: frozen processes, alerts, VexoHalt's frozen applications,
    // an app-aware rule in force, VexoMemra's pools in use, a hidden and locked HUD, siblings
    // installed, and a toast.
    // In the smallest window also with the header's status row scrolled to its end, where the
    // last figures of the stats capsule come into view.
    struct StatesCase {
        const char* name;
        QSize size;
        bool statusRowAtEnd;
    };
    constexpr StatesCase kStates[] = {{"states-1240x790", kSizes[0].size, false},
                                      {"states-880x620", kSizes[1].size, false},
                                      {"states-scrolled-880x620", kSizes[1].size, true}};
    for (const StatesCase& states : kStates) {
        for (const VexoLanguage language : shotLanguages) {
            const QSize pixels = states.size;
            const bool atEnd = states.statusRowAtEnd;
            shots.add(std::string("studio-window/") + states.name + "-desktop-" + languageSuffix(language),
                      [language, pixels, atEnd] {
                          ShotStudio studio({.machine = ShotMachine::desktop,
                                             .language = language,
                                             .configure =
                                                 [](KesraAppConfiguration& config) {
                                                     config.hud.isEnabled = false;
                                                     config.hud.isPositionLocked = true;
                                                     config.hud.anchor = HUDPositionAnchor::free;
                                                     config.hud.layout = HUDLayoutMode::proTelemetry;
                                                 },
                                             // Hot enough for the temperature and load alerts.
                                             .shape =
                                                 [](SystemKesraSnapshot& sample) {
                                                     sample.thermal.cpuAverageCelsius = 97;
                                                     sample.cpu.userPercent = 90;
                                                     sample.cpu.systemPercent = 8;
                                                 },
                                             .memraInstalled = true,
                                             .usesSceneProfile = true});
                          auto& model = studio.viewModel();
                          auto& harness = studio.harness();
                          const auto now = harness.now();
                          VexoHaltLiveStatus halt;
                          halt.timestamp = now;
                          halt.senderPID = static_cast<std::int32_t>(::getpid());
                          halt.problematicCount = 2;
                          harness.suiteBus.publishHaltStatus(halt);
                          VexoMemraLiveStatus memra;
                          memra.timestamp = now;
                          memra.senderPID = static_cast<std::int32_t>(::getpid());
                          memra.physicalTotalBytes = 32'000'000'000;
                          memra.physicalUsedBytes = 24'800'000'000;
                          memra.swapTotalBytes = 4'000'000'000;
                          memra.swapUsedBytes = 2'400'000'000;
                          memra.activeDiskPoolCount = 1;
                          memra.diskPoolVirtualBytes = 16'000'000'000;
                          memra.diskPoolActualDiskBytes = 3'100'000'000;
                          memra.diskPoolNames = {"Pool A"};
                          harness.suiteBus.publishMemraStatus(memra, false);
                          studio.sampleAgain();
                          model.setSelectedTab(KesraStudioTab::alertsSettings);
                          model.setActiveAppAwareRule(AppHUDRule{UUID::random(), "Final Cut Pro", "",
                                                                 AppHUDRuleAction::applyPreset(HUDPreset::gpuRenderWatch),
                                                                 true});
                          std::vector<std::unique_ptr<test::SleepChild>> frozen;
                          for (int i = 0; i < 3; ++i) {
                              frozen.push_back(std::make_unique<test::SleepChild>());
                              TopProcessEntry entry =
                                  TopProcessEntry::make(frozen.back()->pid(), "sleep", "/bin/sleep", 0, 0, 0, 0, 0, 0);
                              if (const auto info = harness.processes.taskInfo(entry.pid)) entry.startTime = info->startTime;
                              model.toggleSuspendProcess(entry);
                          }
                          harness.queue->drain();
                          model.showToast(language == VexoLanguage::tr ? "HUD konumu kilitlendi" : "HUD position locked",
                                          false);
                          QImage image = studioWindow(studio, pixels, true, atEnd);
                          model.resumeAllSuspendedProcesses(true);
                          return image;
                      });
        }
    }
    // A save that fails says why in an error toast: the file's whole path and the system's reason.
    for (const WindowSize& size : kSizes) {
        for (const VexoLanguage language : shotLanguages) {
            const QSize pixels = size.size;
            shots.add(std::string("studio-window/blackbox-save-failed-") + size.name + "-laptop-" +
                          languageSuffix(language),
                      [language, pixels] {
                          ShotStudio studio(
                              {.machine = ShotMachine::laptop, .language = language, .usesSceneProfile = true});
                          auto& model = studio.viewModel();
                          model.setSelectedTab(KesraStudioTab::blackbox);
                          // A folder in the file's place since loading: no write can replace it.
                          const auto file = studio.harness().dir / "blackbox-24h.jsonl";
                          std::filesystem::remove(file);
                          std::filesystem::create_directories(file);
                          studio.sampleAgain();
                          model.flushBlackboxNow();
                          return studioWindow(studio, pixels, false);
                      });
        }
    }
});

}  // namespace
