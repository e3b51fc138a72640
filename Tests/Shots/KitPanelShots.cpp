// The kit's suite panels in each of their states, over fixture figures and a fake suite (a
// temporary home with the siblings' bundles, a scripted workspace, a command bus on a temporary
// folder): never the real siblings of this machine.
#include <filesystem>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>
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
#include "VexoKit/UI/Panels/VexoOffloadProgressBanner.hpp"
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsStrip.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCard.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryHeaderPill.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

/// The siblings as a picture needs them: bundles in a temporary home, tools by a list, nothing
/// running, commands into a temporary folder.
class ShotSuite {
public:
    // Members are built in declaration order, so folder_ exists before root_ reads its path.
    // workspace_ and notifications_ are built before bus_, which takes them both and writes into
    // SuiteTelemetry under the temporary root.
    explicit ShotSuite(std::initializer_list<VexoSuiteApp> installed = {},
                       std::initializer_list<VexoSuiteApp> tools = {})
        : root_(folder_.path().toStdString()), bus_(root_ / "SuiteTelemetry", notifications_, workspace_), tools_(tools) {
        for (const auto app : installed) {
            // An app counts as installed when an empty "<raw>.app" folder sits under
            // home/Applications.
            std::filesystem::create_directories(root_ / "home" / "Applications" / (std::string(rawValue(app)) + ".app"));
        }
    }

    void install(VexoSuiteApp app) {
        std::filesystem::create_directories(root_ / "home" / "Applications" / (std::string(rawValue(app)) + ".app"));
    }
    // Tools are only ever searched with std::find, so adding the same app twice changes nothing.
    void giveTool(VexoSuiteApp app) { tools_.push_back(app); }

    // The lambda captures this and the pointers point at members, so the returned siblings must
    // not outlive this ShotSuite. The system-applications folder is never created.
    VexoSuiteSiblings siblings() {
        VexoSuiteSiblings siblings;
        siblings.home = root_ / "home";
        siblings.systemApplications = root_ / "system-applications";
        siblings.cliAvailable = [this](VexoSuiteApp app) {
            return std::find(tools_.begin(), tools_.end(), app) != tools_.end();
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

/// The panel on the default palette's ground, `margin` points in, at the top leading corner at
/// its size hint, or across the whole width when `stretch`.
QImage panelOnGround(QWidget* panel, QSize size, int margin = 14, bool stretch = false) {
    VexoGroundBackground ground(VexoProductPalette::deepEmerald);
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(margin, margin, margin, margin);
    // When stretching, the panel fills the width. Otherwise a row with a trailing stretch keeps it
    // at its size hint against the leading edge.
    if (stretch) {
        layout->addWidget(panel);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(panel);
        row->addStretch(1);
        layout->addLayout(row);
    }
    // The trailing stretch holds the content at the top, so any extra height stays empty ground.
    layout->addStretch(1);
    return grabWidget(ground, size);
}

VexoVirtualMemorySummary figures(const std::function<void(VexoVirtualMemorySummary&)>& edit) {
    // The base figures are a 16 GB placeholder with 11.4 GB in use. Each state's edit then changes
    // only the fields it needs.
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
    // Six states, each drawn in every shot language, on a 420 × 50 ground with a 12-point margin.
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
                          // The empty third argument passes a default-constructed value. The suite
                          // gives no sibling a bundle or a tool.
                          auto* pill = new VexoVirtualMemoryHeaderPill(figures(edit), language, {}, suite.siblings());
                          return panelOnGround(pill, QSize(420, 50), 12);
                      });
        }
    }
});

VexoHaltLiveStatus haltProblems(std::int64_t count) {
    VexoHaltLiveStatus status;
    status.problematicCount = count;
    return status;
}

const ShotGroup strips([](ShotList& shots) {
    using App = VexoSuiteApp;
    struct State {
        const char* name;
        App host;
        std::vector<App> installed;
        std::vector<App> tools;
        bool compact;
        std::int64_t frozen;
        // nullopt means the strip gets no Halt status at all, which is different from a status
        // that reports zero problems.
        std::optional<std::int64_t> problems;
    };
    const State states[] = {
        {"full-no-sibling", App::vexoKesra, {}, {}, false, 0, std::nullopt},
        {"full-both-installed", App::vexoKesra, {App::vexoMemra, App::vexoHalt}, {}, false, 0, 0},
        {"full-both-busy", App::vexoKesra, {App::vexoMemra, App::vexoHalt}, {}, false, 3, 2},
        {"full-halt-only", App::vexoKesra, {App::vexoHalt}, {}, false, 0, std::nullopt},
        {"full-memra-tool-only", App::vexoKesra, {}, {App::vexoMemra}, false, 2, std::nullopt},
        {"full-hosted-by-memra", App::vexoMemra, {App::vexoMemra, App::vexoHalt, App::vexoKesra}, {}, false, 0, 1},
        {"compact-no-sibling", App::vexoKesra, {}, {}, true, 0, std::nullopt},
        {"compact-both-installed", App::vexoKesra, {App::vexoMemra, App::vexoHalt}, {}, true, 0, 0},
        {"compact-both-busy", App::vexoKesra, {App::vexoMemra, App::vexoHalt}, {}, true, 3, 2},
    };
    for (const auto& state : states) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add(std::string("kit-panels/strip-") + state.name + "-" + languageSuffix(language), [state, language] {
                ShotSuite suite;
                for (const auto app : state.installed) suite.install(app);
                for (const auto app : state.tools) suite.giveTool(app);
                const auto summary = figures([&](auto& s) { s.frozenAppCount = state.frozen; });
                std::optional<VexoHaltLiveStatus> halt;
                // A Halt status is built only when problems holds a value, so the no-sibling and
                // halt-only states pass none.
                if (state.problems) halt = haltProblems(*state.problems);
                auto* strip = new VexoSuiteQuickActionsStrip(state.host, summary, halt, language, state.compact, {},
                                                             suite.siblings());
                // Compact strips sit 420 wide with a 12-point margin. Full strips take 1240 points
                // edge to edge with no margin.
                return state.compact ? panelOnGround(strip, QSize(420, 64), 12, true)
                                     : panelOnGround(strip, QSize(1240, 64), 0, true);
            });
        }
    }
});

// The base run is step 2 of 4, 37.5% done, with 1.5 GB of a 4 GB target allocated under normal
// pressure. Each state's edit changes only some of these fields.
VexoMemraOffloadLiveProgress offload(const std::function<void(VexoMemraOffloadLiveProgress&)>& edit) {
    VexoMemraOffloadLiveProgress progress;
    progress.isRunning = true;
    progress.stepIndex = 2;
    progress.totalSteps = 4;
    progress.fractionCompleted = 0.375;
    progress.phaseTitleEN = "Freezing idle apps";
    progress.phaseTitleTR = "Pasif uygulamalar donduruluyor";
    progress.detailEN = "Safari, Mail and Notes frozen; 1.5 GB of 4 GB pushed toward swap";
    progress.detailTR = "Safari, Mail ve Notes donduruldu; 4 GB'ın 1,5 GB'ı swap'a itildi";
    progress.allocatedBytes = 1'500'000'000;
    progress.targetBytes = 4'000'000'000;
    progress.livePressure = "normal";
    edit(progress);
    return progress;
}

const ShotGroup banners([](ShotList& shots) {
    struct State {
        const char* name;
        std::function<void(VexoMemraOffloadLiveProgress&)> edit;
        bool cancel = false;
        bool dismiss = false;
    };
    // The completed state: isRunning off, the summary flag on, step 4 and a full fraction.
    const auto done = [](VexoMemraOffloadLiveProgress& p) {
        p.isRunning = false;
        p.isCompletedSummary = true;
        p.stepIndex = 4;
        p.fractionCompleted = 1;
        p.phaseTitleEN = "Offload complete";
        p.phaseTitleTR = "Rahatlatma tamamlandı";
        p.detailEN = "4.00 GB released, pressure back to normal";
        p.detailTR = "4.00 GB geri verildi, basınç normale döndü";
    };
    // The failed state stops running without setting the summary flag, leaving step 3 at 62%.
    const auto failed = [](VexoMemraOffloadLiveProgress& p) {
        p.isRunning = false;
        p.stepIndex = 3;
        p.fractionCompleted = 0.62;
        p.phaseTitleEN = "Swap wave stopped";
        p.phaseTitleTR = "Swap dalgası durdu";
        p.detailEN = "Not enough free disk space for the swap wave";
        p.detailTR = "Swap dalgası için yeterli boş disk alanı yok";
    };
    // cancel and dismiss default to false. Only running-cancel and done-dismiss set both, which
    // gives the banner both callbacks.
    const State states[] = {
        {"running-step2", [](auto&) {}},
        {"running-warning", [](auto& p) { p.livePressure = "warning"; }},
        {"running-critical", [](auto& p) {
             p.livePressure = "critical";
             p.stepIndex = 3;
             p.fractionCompleted = 0.71;
         }},
        {"running-cancel", [](auto&) {}, true, true},
        {"done", done},
        {"done-dismiss", done, true, true},
        {"failed", failed},
    };
    for (const auto& state : states) {
        for (const bool compact : {false, true}) {
            for (const VexoLanguage language : shotLanguages) {
                const std::string name = std::string("kit-panels/banner-") + (compact ? "compact-" : "full-") + state.name +
                                         "-" + languageSuffix(language);
                shots.add(name, [state, compact, language] {
                    // A false flag passes nullptr in place of the callback; a true one passes a
                    // lambda that does nothing.
                    auto* banner = new VexoOffloadProgressBanner(offload(state.edit), language, compact,
                                                                 state.cancel ? std::function<void()>([] {}) : nullptr,
                                                                 state.dismiss ? std::function<void()>([] {}) : nullptr);
                    // Compact banners are 420 wide with a 12-point margin, full ones 1000 wide
                    // with 14 points; both are 150 tall.
                    const QSize size = compact ? QSize(420, 150) : QSize(1000, 150);
                    return panelOnGround(banner, size, compact ? 12 : 14, true);
                });
            }
        }
    }
    // The full card in a narrow place: the steps wrap.
    for (const VexoLanguage language : shotLanguages) {
        shots.add("kit-panels/banner-full-narrow-" + languageSuffix(language), [language] {
            // The full banner with no callbacks on a 440 × 260 ground, where its steps wrap onto
            // more lines.
            auto* banner = new VexoOffloadProgressBanner(offload([](auto&) {}), language, false);
            return panelOnGround(banner, QSize(440, 260), 14, true);
        });
    }
});

const ShotGroup gaugeCards([](ShotList& shots) {
    using App = VexoSuiteApp;
    // A shared editor for two disk pools, a sparse disk, swap in use and three frozen apps. The
    // critical and tool-only states apply it before their own changes.
    const auto pools = [](VexoVirtualMemorySummary& s) {
        s.isVexoMemraRunning = true;
        s.swapTotalBytes = 4'290'000'000;
        s.swapUsedBytes = 1'070'000'000;
        s.swapFileCount = 2;
        s.activeDiskPoolCount = 2;
        s.diskPoolVirtualBytes = 32'000'000'000;
        s.diskPoolActualDiskBytes = 9'400'000'000;
        s.diskPoolNames = {"pool-main", "pool-scratch"};
        s.mountedSparseDiskCount = 1;
        s.sparseDiskVirtualBytes = 64'000'000'000;
        s.sparseDiskActualBytes = 3'100'000'000;
        s.sparseDiskNames = {"MemraSparse"};
        s.frozenAppCount = 3;
        s.reclaimedFromFrozenBytes = 2'420'000'000;
    };
    struct State {
        const char* name;
        std::function<void(VexoVirtualMemorySummary&)> edit;
        std::vector<App> installed;
        std::vector<App> tools;
        int width;
    };
    const State states[] = {
        {"standby-no-sibling", [](auto& s) { s.swapTotalBytes = 0; }, {}, {}, 960},
        {"swap-configured", [](auto& s) { s.swapTotalBytes = 2'150'000'000; }, {}, {}, 960},
        {"swap-active", [](auto& s) {
             s.swapTotalBytes = 4'290'000'000;
             s.swapUsedBytes = 812'000'000;
             s.swapFileCount = 1;
         },
         {}, {App::vexoMemra}, 960},
        {"pools-installed", pools, {App::vexoMemra}, {}, 960},
        {"pools-narrow", pools, {App::vexoMemra}, {}, 440},
        {"ramdisk-warning", [](auto& s) {
             s.pressureLevel = "warning";
             s.mountedRAMDiskCount = 1;
             s.ramDiskTotalBytes = 2'000'000'000;
             s.ramDiskNames = {"MemraRAM"};
         },
         {App::vexoMemra}, {}, 960},
        {"critical", [&](auto& s) {
             pools(s);
             s.pressureLevel = "critical";
             s.physicalUsedBytes = 15'600'000'000;
         },
         {App::vexoMemra}, {App::vexoMemra}, 960},
        {"tool-only-medium", [&](auto& s) {
             pools(s);
             s.isVexoMemraRunning = false;
         },
         {}, {App::vexoMemra}, 640},
    };
    for (const auto& state : states) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add(std::string("kit-panels/gauge-card-") + state.name + "-" + languageSuffix(language),
                      [state, language] {
                          ShotSuite suite;
                          for (const auto app : state.installed) suite.install(app);
                          for (const auto app : state.tools) suite.giveTool(app);
                          auto* card = new VexoVirtualMemoryGaugeCard(
                              figures(state.edit), language,
                              VexoProductPaletteColors::accentColor(VexoProductPalette::deepEmerald), App::vexoKesra,
                              {}, suite.siblings());
                          // Asks the card for its height at the width left inside the two 14-point
                          // margins, then adds the margins back. For example, width 960 asks about
                          // 932 and adds 28 to the answer.
                          const int height = card->heightForWidth(state.width - 28) + 28;
                          return panelOnGround(card, QSize(state.width, height), 14, true);
                      });
        }
    }
});

}  // namespace
