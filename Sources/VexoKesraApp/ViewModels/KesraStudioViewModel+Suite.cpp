// Suite commands: the listener on the suite command bus and the commands addressed to VexoKesra.
// (The live status and the siblings' statuses are published and read with every sample.)

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

VexoSuiteCommandBus& KesraStudioViewModel::suiteCommandBus() const { return *suiteCommandBus_; }

void KesraStudioViewModel::startSuiteCommandListener() {
    // The bus hands commands over on a thread of its own; they are carried out on the main queue.
    suiteCommandObserver_ = suiteCommandBus_->startListening(
        VexoSuiteApp::vexoKesra, [queue = mainQueue_, alive = alive_, this](const VexoSuiteCommandEnvelope& envelope) {
            queue->post([alive, this, envelope] {
                if (*alive) handleSuiteCommand(envelope);
            });
        });
}

void KesraStudioViewModel::handleSuiteCommand(const VexoSuiteCommandEnvelope& envelope) {
    const auto openStudioOn = [this](KesraStudioTab tab) {
        setSelectedTab(tab);
        if (onOpenStudioRequested) onOpenStudioRequested();
    };
    switch (envelope.kind) {
        case VexoSuiteCommandKind::kesraToggleHUD:
            toggleHUDVisible();
            break;
        case VexoSuiteCommandKind::kesraOpenMemoryDisk:
            openStudioOn(KesraStudioTab::memoryDisk);
            break;
        case VexoSuiteCommandKind::kesraOpenThermalsPower:
            openStudioOn(KesraStudioTab::thermalsPower);
            break;
        case VexoSuiteCommandKind::kesraStartThermalBenchmark:
            // Started whether or not a window opens.
            openStudioOn(KesraStudioTab::thermalsPower);
            startThermalBenchmark(15);
            break;
        default:
            break;
    }
}

}  // namespace vexo
