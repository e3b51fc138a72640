/*
 * Creates the page widget for a Studio tab. Each tab maps to one page class built from the shared
 * view model, and a tab outside those cases gets a placeholder page. Every call allocates a new
 * widget parented to `parent`, so a caller passing null owns the result directly.
 */
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailView.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryStorageDetailView.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalPowerDetailView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPlaceholderPage.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"
#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsView.hpp"
#include "VexoKesraApp/Studio/Tools/BlackboxTimelineView.hpp"
#include "VexoKesraApp/Studio/Tools/FlightRecorderView.hpp"
#include "VexoKesraApp/Studio/Tools/HUDAndTrayDesignerView.hpp"
#include "VexoKesraApp/Studio/Tools/KesraVersionLogsPage.hpp"

namespace vexo {

// Builds a fresh page on every call and never reuses an earlier one.
QWidget* KesraStudioPageFactory::make(KesraStudioTab tab, KesraStudioViewModel& viewModel, QWidget* parent) {
    switch (tab) {
        case KesraStudioTab::overview:
            return new OverviewDashboardView(viewModel, parent);
        case KesraStudioTab::cpuGpu:
            return new CPUGPUDetailView(viewModel, parent);
        case KesraStudioTab::memoryDisk:
            return new MemoryStorageDetailView(viewModel, parent);
        case KesraStudioTab::thermalsPower:
            return new ThermalPowerDetailView(viewModel, parent);
        case KesraStudioTab::blackbox:
            return new BlackboxTimelineView(viewModel, parent);
        case KesraStudioTab::flightRecorder:
            return new FlightRecorderView(viewModel, parent);
        case KesraStudioTab::hudDesigner:
            return new HUDAndTrayDesignerView(viewModel, parent);
        case KesraStudioTab::alertsSettings:
            return new AlertsAndSettingsView(viewModel, parent);
        case KesraStudioTab::versionLogs:
            return new KesraVersionLogsPage(viewModel, parent);
    }
    // Reached only for a tab value outside the listed cases. The placeholder receives the tab
    // itself, unlike the other pages.
    return new KesraStudioPlaceholderPage(tab, viewModel, parent);
}

}  // namespace vexo
