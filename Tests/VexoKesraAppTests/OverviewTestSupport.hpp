#pragma once

#include <set>
#include <string>
#include <string_view>

#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"
#include "VexoKitUIViewTests/SuitePanelTestSupport.hpp"

namespace vexo::test {

/// The overview's siblings over a fake suite: the companions named in `companions` are
/// installed, VexoHalt is when `haltInstalled`; launches are recorded in `launched`.
struct OverviewSiblings {
    FakeSuite suite;
    std::set<std::string> companions;
    bool haltInstalled = false;
    std::vector<std::string> launched;

    OverviewDashboardView::Siblings make() {
        OverviewDashboardView::Siblings siblings;
        siblings.isCompanionInstalled = [this](std::string_view name) { return companions.contains(std::string(name)); };
        siblings.launchCompanion = [this](std::string_view name) { launched.emplace_back(name); };
        siblings.isVexoHaltInstalled = [this] { return haltInstalled; };
        siblings.panels = suite.siblings();
        siblings.processes = KesraSuiteAccess{[](VexoSuiteApp) { return false; }, [](VexoSuiteApp) { return false; },
                                              &suite.bus};
        return siblings;
    }
};

}  // namespace vexo::test
