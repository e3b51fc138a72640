// The Studio's CPU and GPU page over the fixture machines, in English and Turkish: the whole page
// at the width of a 1240 × 790 window's page area (1003 points) with the benchmark idle, the
// same page four seconds into a 30-second run, and the page area of the smallest window
// (683 × 492) — each over the Studio's ground as the window draws it.
#include <chrono>

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;


/// A 30-second run, four seconds in.
void startBenchmark(ShotStudio& studio) {
    studio.viewModel().startThermalBenchmark(30);
    studio.harness().queue->advance(std::chrono::seconds(4));
}

QImage drawCPUGPUPage(ShotStudio& studio, QSize size) {
    OnGround<CPUGPUDetailView> host(studio.viewModel());
    host.page().refresher().flush();
    return grabWidget(host, size);
}

/// The whole page at a width, as tall as its content.
QImage drawWholeCPUGPUPage(ShotStudio& studio, int width) {
    OnGround<CPUGPUDetailView> host(studio.viewModel());
    return grabWholePage(host, width);
}

/// The laptop as if its GPU offered a unified working set (Linux reports none), to show the AI
/// card: 42.5 % of a 10.67 GB ceiling in use, tight headroom, the Neural Engine's power alone.
void withWorkingSet(SystemKesraSnapshot& sample) {
    MetalMemorySnapshot& metal = sample.metalMemory;
    metal.isAvailable = true;
    metal.deviceName = "Apple M2";
    metal.hasUnifiedMemory = true;
    metal.recommendedMaxWorkingSetBytes = 10'670'000'000;
    metal.gpuInUseBytes = 4'534'750'000;
    metal.gpuAllocatedBytes = 5'100'000'000;
    metal.estimatedAvailableForLLMBytes = 4'200'000'000;
    metal.ceilingUsagePercent = 42.5;
    metal.swapRisk = MetalSwapRiskLevel::tight;
    sample.silicon.aneWatts = 0.034;
}

const ShotGroup cpuGPUShots([](ShotList& shots) {
    for (const ShotMachine machine : allShotMachines) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add("cpugpu/page-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawWholeCPUGPUPage(studio, kWidePageArea.width());
            });
            shots.add("cpugpu/running-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                startBenchmark(studio);
                return drawWholeCPUGPUPage(studio, kWidePageArea.width());
            });
            shots.add("cpugpu/page-880-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawCPUGPUPage(studio, kNarrowPageArea);
            });
        }
    }
    for (const VexoLanguage language : shotLanguages) {
        shots.add("cpugpu/ai-card-laptop-" + languageSuffix(language), [language] {
            ShotStudio studio({.machine = ShotMachine::laptop,
                               .language = language,
                               .shape = withWorkingSet,
                               .usesSceneProfile = true});
            return drawCPUGPUPage(studio, kWidePageArea);
        });
    }
});

}  // namespace
