// The kit's suite panels in each of their states, over fixture figures and a fake suite (a
// temporary home with the siblings' bundles, a scripted workspace, a command bus on a temporary
// folder): never the real siblings of this machine.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryHeaderPill.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

/// The siblings as a picture needs them: bundles in a temporary home, tools by a list, nothing
/// running, commands into a temporary folder.
class ShotSuite {
public:
    explicit ShotSuite(std::initializer_list<VexoSuiteApp> installed = {},
                       std::initializer_list<VexoSuiteApp> tools = {})
        : root_(folder_.path().toStdString()), bus_(root_ / "SuiteTelemetry", notifications_, workspace_), tools_(tools) {
        for (const auto app : installed) {
            std::filesystem::create_directories(root_ / "home" / "Applications" / (std::string(rawValue(app)) + ".app"));
        }
    }

    VexoSuiteSiblings siblings() {
        VexoSuiteSiblings siblings;
        siblings.home = root_ / "home";
        siblings.systemApplications = root_ / "system-applications";
        siblings.cliAvailable = [tools = tools_](VexoSuiteApp app) {
            return std::find(tools.begin(), tools.end(), app) != tools.end();
        };
        siblings.workspace = &workspace_;
        siblings.commandBus = &bus_;
        siblings.execute = [](VexoSuiteCommandKind, VexoSuiteApp, VexoSuiteApp, VexoSuiteCommandBus::Completion) {};
        return siblings;
    }

private:
    QTemporaryDir folder_;
    std::filesystem::path root_;
    platform::FakeWorkspace workspace_;
    platform::FakeDistributedNotificationCenter notifications_;
    VexoSuiteCommandBus bus_;
    std::vector<VexoSuiteApp> tools_;
};

/// The panel on the default palette's ground, `margin` points in, at the top leading corner.
QImage onGround(QWidget* panel, QSize size, int margin = 14) {
    VexoGroundBackground ground(VexoProductPalette::deepEmerald);
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(margin, margin, margin, margin);
    auto* row = new QHBoxLayout;
    row->addWidget(panel);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return grabWidget(ground, size);
}

VexoVirtualMemorySummary figures(const std::function<void(VexoVirtualMemorySummary&)>& edit) {
    auto summary = VexoVirtualMemorySummary::placeholder(16'000'000'000);
    summary.physicalUsedBytes = 11'400'000'000;
    edit(summary);
    return summary;
}

const ShotGroup pills([](ShotList& shots) {
    struct State {
        const char* name;
        std::function<void(VexoVirtualMemorySummary&)> edit;
    };
    const State states[] = {
        {"on", [](auto&) {}},
        {"swap-cyan", [](auto& s) {
             s.swapTotalBytes = 4'290'000'000;
             s.swapUsedBytes = 812'000'000;
         }},
        {"swap-configured", [](auto& s) { s.swapTotalBytes = 2'150'000'000; }},
        {"warning", [](auto& s) {
             s.swapUsedBytes = 1'310'000'000;
             s.pressureLevel = "warning";
         }},
        {"expansion-violet", [](auto& s) {
             s.activeDiskPoolCount = 1;
             s.diskPoolVirtualBytes = 21'500'000'000;
             s.swapUsedBytes = 512'000'000;
             s.pressureLevel = "warning";
         }},
        {"critical", [](auto& s) {
             s.activeDiskPoolCount = 1;
             s.diskPoolVirtualBytes = 21'500'000'000;
             s.pressureLevel = "critical";
         }},
    };
    for (const auto& state : states) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add(std::string("kit-panels/pill-") + state.name + "-" + languageSuffix(language),
                      [edit = state.edit, language] {
                          ShotSuite suite;
                          auto* pill = new VexoVirtualMemoryHeaderPill(figures(edit), language, {}, suite.siblings());
                          return onGround(pill, QSize(420, 50), 12);
                      });
        }
    }
});

}  // namespace
