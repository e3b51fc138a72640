// Suite commands: the listener on the suite command bus and the commands addressed to VexoKesra.
// (The live status and the siblings' statuses are published and read with every sample.)

#include <chrono>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

namespace {

/// A pending command older than this is not carried out.
constexpr double kCommandMaxAgeSeconds = 25;
/// The one look at the pending file after start-up, for a command written before we listened.
constexpr std::chrono::milliseconds kFirstConsumeDelay{350};

}  // namespace

void KesraStudioViewModel::startSuiteCommandListener() {
    // Every wake-up and the one delayed look consume this application's pending command on the
    // main queue; a consumed file is gone, so one command is carried out once.
    suiteCommandObserver_ = distributedNotifications_->addObserver(
        VexoSuiteCommandBus::notificationName(VexoSuiteApp::vexoKesra),
        [queue = mainQueue_, alive = alive_, this](const std::string&, const std::string&) {
            queue->post([alive, this] {
                if (*alive) consumeSuiteCommand();
            });
        });
    suiteCommandFirstConsume_ = mainQueue_->postAfter(kFirstConsumeDelay, [alive = alive_, this] {
        if (*alive) consumeSuiteCommand();
    });
}

void KesraStudioViewModel::consumeSuiteCommand() {
    if (auto envelope = suiteCommandBus_->consumePendingCommand(VexoSuiteApp::vexoKesra, now(), kCommandMaxAgeSeconds)) {
        handleSuiteCommand(*envelope);
    }
}

void KesraStudioViewModel::handleSuiteCommand(const VexoSuiteCommandEnvelope& envelope) {
    const auto openStudioOn = [this](KesraStudioTab tab) {
        setSelectedTab(tab);
        if (onOpenStudioRequested) onOpenStudioRequested();
    };
    switch (envelope.kind) {
        case VexoSuiteCommandKind::kesraOpenMemoryDisk:
            openStudioOn(KesraStudioTab::memoryDisk);
            break;
        case VexoSuiteCommandKind::kesraOpenThermalsPower:
            openStudioOn(KesraStudioTab::thermalsPower);
            break;
        default:
            break;
    }
}

}  // namespace vexo
