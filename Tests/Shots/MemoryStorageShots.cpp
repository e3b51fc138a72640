// The Studio's memory and storage page over the fixture machines, in English and Turkish: the
// whole page at the width of a 1240 × 790 window's page area, the first screen of the smallest
// window (683 × 492), and the page with VexoMemra and the disk cleaner installed (the suite's
// gauge card and the clean button; siblings in a temporary home, never this machine's).
#include <filesystem>
#include <memory>

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Platform/Workspace/FakeWorkspace.hpp"
#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryStorageDetailView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;


/// A temporary home whose "Applications" holds VexoMemra's bundle, nothing running.
class MemraHomeSiblings {
public:
    MemraHomeSiblings() : root_(folder_.path().toStdString()) {
        std::filesystem::create_directories(root_ / "home" / "Applications" / "VexoMemra.app");
    }
    VexoSuiteSiblings siblings() {
        VexoSuiteSiblings siblings;
        siblings.home = root_ / "home";
        siblings.systemApplications = root_ / "system-applications";
        siblings.cliAvailable = [](VexoSuiteApp) { return false; };
        siblings.workspace = &workspace_;
        siblings.execute = [](VexoSuiteCommandKind, VexoSuiteApp, VexoSuiteApp, VexoSuiteCommandBus::Completion) {};
        return siblings;
    }

private:
    QTemporaryDir folder_;
    std::filesystem::path root_;
    platform::FakeWorkspace workspace_;
};

/// The page over the window's ground with the suite's siblings as the scene has them.
class MemoryOnGround : public OnGround<MemoryStorageDetailView> {
public:
    MemoryOnGround(KesraStudioViewModel& viewModel, bool suiteInstalled) : OnGround(viewModel) {
        page().setSweepLauncher([] {});
        page().setSweepInstalledCheck([suiteInstalled] { return suiteInstalled; });
        page().setSuiteSiblings(siblings_.siblings());
    }

private:
    MemraHomeSiblings siblings_;
};

QImage drawMemoryPage(ShotStudio& studio, QSize size) {
    MemoryOnGround host(studio.viewModel(), studio.options().memraInstalled);
    host.page().refresher().flush();
    return grabWidget(host, size);
}

/// The whole page at a width, as tall as its content.
QImage drawWholeMemoryPage(ShotStudio& studio, int width) {
    MemoryOnGround host(studio.viewModel(), studio.options().memraInstalled);
    return grabWholePage(host, width);
}

const ShotGroup memoryStorageShots([](ShotList& shots) {
    for (const ShotMachine machine : allShotMachines) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add("memory-storage/whole-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawWholeMemoryPage(studio, kWidePageArea.width());
            });
            shots.add("memory-storage/page-880-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawMemoryPage(studio, kNarrowPageArea);
            });
        }
    }
    for (const VexoLanguage language : shotLanguages) {
        shots.add("memory-storage/suite-laptop-" + languageSuffix(language), [language] {
            ShotStudio studio({.machine = ShotMachine::laptop,
                               .language = language,
                               .memraInstalled = true,
                               .usesSceneProfile = true});
            return drawWholeMemoryPage(studio, kWidePageArea.width());
        });
    }
});

}  // namespace
