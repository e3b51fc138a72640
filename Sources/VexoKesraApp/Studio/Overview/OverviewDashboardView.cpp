/*
 * Builds the overview page's scrolling column of sections and keeps them in step with the view
 * model. The constructor creates each section in page order, wires its callbacks back into the
 * view model, and connects the model's stateChanged signal to the refresh scheduler, whose
 * requests run refresh. refresh reads the model, runs each section's presenter and hands the
 * results to the views. refreshMemoryGauge creates the suite gauge card on first need and
 * afterwards forwards only changed inputs. perform carries out the advisor's buttons and routes
 * suite command results back to the main thread as toasts.
 */
#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"

#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsCard.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHeroCardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHeroCardsPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewPagePresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSessionStripPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSessionStripView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTimelineCardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTimelinePresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersCardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorCard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCard.hpp"
#include "VexoKesraApp/Processes/ProcessActionContextMenu.hpp"
#include "VexoKesraApp/Processes/ProcessIconCache.hpp"
#include "VexoKesraApp/Shell/VexoSuiteBridge.hpp"

namespace vexo {

namespace {

using KesraStudioPageLayout::glassCard;
using KesraStudioPageLayout::heightForWidthPolicy;

/// The companion application of the advisor's button.
std::optional<VexoCompanionApp> companionApp(std::string_view name) { return enumFromRaw<VexoCompanionApp>(name); }

}  // namespace

// A companion name that does not map to a known application counts as not installed, and launching
// it does nothing.
OverviewDashboardView::Siblings OverviewDashboardView::Siblings::system() {
    return {[](std::string_view name) {
                const auto app = companionApp(name);
                return app && VexoSuiteBridge::isInstalled(*app);
            },
            [](std::string_view name) {
                if (const auto app = companionApp(name)) VexoSuiteBridge::launch(*app);
            },
            [] { return isInstalled(VexoSuiteApp::vexoHalt); },
            VexoSuiteSiblings::system(),
            KesraSuiteAccess::system()};
}

// sessionCard_ starts null because it can only wrap the session strip once that strip exists,
// which happens in the body below.
OverviewDashboardView::OverviewDashboardView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      clock_([] { return SteadyClock::now(); }),
      siblings_(Siblings::system()),
      scroll_(new QScrollArea(this)),
      content_(new QWidget()),
      advisor_(new OverviewHealthAdvisorView()),
      memoryGaugeSlot_(new QWidget(content_)),
      heroGrid_(new QWidget(content_)),
      siliconStrip_(new OverviewSiliconStripView(content_)),
      timeline_(new OverviewTimelineCardView()),
      sessionCard_(nullptr),
      sessionStrip_(new OverviewSessionStripView()),
      consumers_(new OverviewTopConsumersCardView()),
      network_(new NetworkLatencyAndTopAppsCard(viewModel, content_)),
      assertions_(new PowerAssertionsInspectorCard(viewModel, content_)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    // The scroll area is installed first and stack_ is made next, so stack_ exists before any
    // section is added to it.
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);
    stack_ = KesraStudioPageLayout::paddedStack(content_);

    // 1: the health advisor.
    advisor_->onAction = [this](const OverviewHealthAdvisorPresenter::Button& button) { perform(button); };
    // The advisor's buttons all go through perform, which decides per action what to run.
    stack_->addWidget(glassCard(13, advisor_, content_));

    // 2: the suite's virtual-memory gauge card stands here, unwrapped, while VexoMemra is installed.
    auto* slotLayout = new QVBoxLayout(memoryGaugeSlot_);
    // Zero margins let the gauge card fill the slot edge to edge.
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // The slot starts hidden and stays in the stack either way, so its place in page order is
    // fixed; refreshMemoryGauge shows it when VexoMemra is installed.
    memoryGaugeSlot_->hide();
    stack_->addWidget(memoryGaugeSlot_);

    // 3: the six hero cards.
    auto* grid = new KesraAdaptiveGridLayout(OverviewPagePresenter::heroMinimumColumnWidth,
                                             OverviewPagePresenter::heroSpacing, OverviewPagePresenter::heroSpacing,
                                             heroGrid_);
    // heroCards_ holds six pointers and each gets its own glass card in the adaptive grid; refresh
    // indexes this array by the presenter's card list, so that list must not exceed six.
    for (auto& card : heroCards_) {
        card = new OverviewHeroCardView();
        grid->addWidget(glassCard(14, card, heroGrid_));
    }
    // With a height-for-width policy the grid's height follows its width, so the number of columns
    // it wraps into decides how tall it is.
    heroGrid_->setSizePolicy(heightForWidthPolicy());
    stack_->addWidget(heroGrid_);

    // 4: the silicon and connectivity strip, its own grid.
    stack_->addWidget(siliconStrip_);

    // 5: the timeline.
    timeline_->onWindowChosen = [this](double seconds) { viewModel_.setChartWindowSeconds(seconds); };
    // The flag is flipped inside updateConfig against the configuration of that moment, not a copy
    // read earlier.
    timeline_->onToggleCollapse = [this] {
        viewModel_.updateConfig([](KesraAppConfiguration& config) { config.collapseHeavyCharts = !config.collapseHeavyCharts; });
    };
    stack_->addWidget(glassCard(15, timeline_, content_));

    // 6: the session analytics strip, from two samples on.
    sessionCard_ = glassCard(13, sessionStrip_, content_);
    sessionStrip_->onReset = [this] { viewModel_.resetSessionStats(); };
    // Hidden until refresh finds enough session data for the strip.
    sessionCard_->hide();
    stack_->addWidget(sessionCard_);

    // 7: the top consumers.
    consumers_->onSortMode = [this](int mode) { viewModel_.setOverviewProcessSortMode(mode); };
    // Suspending and force killing are left to the view model; the card only reports which entry
    // was chosen.
    consumers_->onToggleSuspend = [this](const TopProcessEntry& entry) { viewModel_.toggleSuspendProcess(entry); };
    consumers_->onForceKill = [this](const TopProcessEntry& entry) { viewModel_.requestForceKill(entry); };
    consumers_->onContextMenu = [this](const TopProcessEntry& entry, QPoint position) {
        // A fresh menu is built for each request, with siblings_.processes as of that moment, and
        // popped up at the given point.
        ProcessActionContextMenu::make(entry, viewModel_, siblings_.processes, this)->popup(position);
    };
    // Icons come from the shared cache, so repeated rows for the same process reuse one lookup.
    consumers_->iconFor = [](const TopProcessEntry& entry) { return ProcessIconCache::shared().icon(entry); };
    stack_->addWidget(glassCard(15, consumers_, content_));

    // 8 and 9: the network card and the sleep-blocker inspector, each its own card.
    stack_->addWidget(network_);
    stack_->addWidget(assertions_);

    // The stretch keeps the sections packed at the top when the content is shorter than the
    // viewport.
    stack_->addStretch(1);
    // The page is drawn over the window's ground: neither the viewport nor the column fill it.
    KesraStudioPageLayout::setContent(scroll_, content_);

    // Every state change only asks the scheduler; the direct refresh call fills the page before
    // the first change arrives.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

// Defaulted here, where the member types are complete.
OverviewDashboardView::~OverviewDashboardView() = default;

void OverviewDashboardView::setClock(std::function<SteadyTime()> clock) {
    // The timeline reads the clock only during refresh, so a refresh is requested to apply the new
    // clock.
    clock_ = std::move(clock);
    refresher_->request();
}

void OverviewDashboardView::setSiblings(Siblings siblings) {
    // The next refresh also rebuilds the advisor and process menu inputs from these siblings.
    siblings_ = std::move(siblings);
    // The gauge card keeps the siblings it was made with: the next refresh makes it anew.
    delete memoryGauge_;
    // With memoryGauge_ null, refreshMemoryGauge creates the card again with the new panels and
    // records its inputs afresh.
    memoryGauge_ = nullptr;
    refresher_->request();
}

QList<QWidget*> OverviewDashboardView::sections() const {
    QList<QWidget*> list;
    // The trailing stretch is a layout item without a widget, so it is skipped.
    for (int i = 0; i < stack_->count(); ++i) {
        if (QWidget* widget = stack_->itemAt(i)->widget()) list.append(widget);
    }
    return list;
}

void OverviewDashboardView::perform(const OverviewHealthAdvisorPresenter::Button& button) {
    using Action = OverviewHealthAdvisorPresenter::Button::Action;
    switch (button.action) {
        case Action::freeRAM:
        case Action::killHung: {
            // Both actions send a suite command; memra picks both the command kind and the
            // application that runs it.
            const bool memra = button.action == Action::freeRAM;
            // The toast comes when the command returns, through the main thread, also after this
            // page is gone; the language is the one of that moment.
            QPointer<KesraStudioViewModel> model(&viewModel_);
            // The action is copied because the button reference does not outlive perform.
            const Action action = button.action;
            // The timeout comes from the presenter so the advisor's commands share one limit.
            viewModel_.suiteCommandBus().execute(
                memra ? VexoSuiteCommandKind::memraSmartOffload : VexoSuiteCommandKind::haltAllFrozen,
                VexoSuiteApp::vexoKesra, memra ? VexoSuiteApp::vexoMemra : VexoSuiteApp::vexoHalt, std::nullopt,
                std::nullopt, std::nullopt, true, false, {}, OverviewHealthAdvisorPresenter::suiteCommandTimeoutSeconds,
                [model, action](const VexoSuiteCommandResult& result) {
                    KesraStudioViewModel* target = model.data();
                    if (target == nullptr) return;
                    // The toast is posted to the view model's thread with a queued call rather
                    // than shown from the callback.
                    QMetaObject::invokeMethod(
                        target,
                        [model, action, result] {
                            KesraStudioViewModel* shown = model.data();
                            if (shown == nullptr) return;
                            const auto toast =
                                OverviewHealthAdvisorPresenter::completionToast(action, result, shown->language());
                            shown->showToast(toast.text, toast.isError);
                        },
                        Qt::QueuedConnection);
                });
            break;
        }
        case Action::toggleCulprit:
            // A button without a culprit process does nothing.
            if (button.culprit) viewModel_.toggleSuspendProcess(*button.culprit);
            break;
        case Action::openCompanion:
            // launchCompanion may be empty after setSiblings; then the button does nothing.
            if (siblings_.launchCompanion) siblings_.launchCompanion(button.companion);
            break;
    }
}

void OverviewDashboardView::refreshMemoryGauge() {
    const KesraStudioViewModel& model = viewModel_;
    const bool shown = model.isVexoMemraInstalled();
    if (shown) {
        // The accent follows the HUD palette, so a palette change reaches the card through
        // setAccentColor below.
        const QColor accent = VexoProductPaletteColors::accentColor(model.config().hud.palette);
        if (memoryGauge_ == nullptr) {
            // Its outcomes are one toast each, an error toast for a failed command.
            QPointer<KesraStudioViewModel> target(&viewModel_);
            memoryGauge_ = new VexoVirtualMemoryGaugeCard(
                model.virtualMemorySummary(), model.language(), accent, VexoSuiteApp::vexoKesra,
                [target](const VexoPanelFeedback& feedback) {
                    if (KesraStudioViewModel* shownModel = target.data()) shownModel->showToast(feedback.text, feedback.isError);
                },
                siblings_.panels, memoryGaugeSlot_);
            memoryGaugeSlot_->layout()->addWidget(memoryGauge_);
            // These copies are what the else branch compares against to skip unchanged inputs.
            memoryGaugeSummary_ = model.virtualMemorySummary();
            memoryGaugeLanguage_ = model.language();
            memoryGaugeAccent_ = accent;
        } else {
            // Each setter looks for VexoMemra again: only what changed is handed on.
            if (!(memoryGaugeSummary_ == model.virtualMemorySummary())) {
                memoryGaugeSummary_ = model.virtualMemorySummary();
                memoryGauge_->setSummary(memoryGaugeSummary_);
            }
            if (memoryGaugeLanguage_ != model.language()) {
                memoryGaugeLanguage_ = model.language();
                memoryGauge_->setLanguage(memoryGaugeLanguage_);
            }
            if (memoryGaugeAccent_ != accent) {
                memoryGaugeAccent_ = accent;
                memoryGauge_->setAccentColor(accent);
            }
        }
    }
    // Without VexoMemra the slot is only hidden: an existing card is kept and resumes receiving
    // updates once VexoMemra is found again.
    memoryGaugeSlot_->setVisible(shown);
}

void OverviewDashboardView::refresh() {
    // Counts every run, including those that change nothing.
    ++refreshCount_;
    KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    // The direction is set only when it differs, so an unchanged language does not trigger a
    // relayout of every child.
    if (layoutDirection() != direction) setLayoutDirection(direction);
    const auto& snapshot = model.snapshot();
    // Captures the model by reference; the advisor and top consumers use it only while this
    // refresh runs.
    const auto isProtected = [&model](std::int32_t pid, const std::string& name) {
        return model.isProtectedProcess(pid, name);
    };

    // An unset isVexoHaltInstalled counts as not installed, so the kill-hung button is not
    // offered.
    advisor_->setModel(OverviewHealthAdvisorPresenter::present(
        {snapshot, language, model.isVexoMemraInstalled(),
         siblings_.isVexoHaltInstalled && siblings_.isVexoHaltInstalled(), model.suiteHaltStatus(), model.suspendedPIDs(),
         isProtected, siblings_.isCompanionInstalled},
        OverviewPagePresenter::scoreColor(snapshot.healthReport.score)));

    refreshMemoryGauge();

    // The hero sparklines use their own window of history, separate from the timeline's chosen
    // window.
    const auto sparklineHistory = OverviewPagePresenter::sparklineWindow(model.history());
    const OverviewHeroCardsPresenter::Inputs inputs{snapshot,
                                                    sparklineHistory,
                                                    model.config(),
                                                    language,
                                                    model.hardwareProfile().performanceCores,
                                                    model.isVexoMemraInstalled(),
                                                    model.virtualMemorySummary(),
                                                    model.headlineWatts()};
    const auto cards = OverviewHeroCardsPresenter::all(inputs);
    // The loop follows the presenter's list, so fewer than six cards leaves the remaining views as
    // they were.
    for (std::size_t i = 0; i < cards.size(); ++i) heroCards_[i]->setCard(cards[i]);

    siliconStrip_->setModel(OverviewSiliconStripPresenter::present(snapshot, model.config().hud.palette));

    // The history is cut to the chosen window measured back from clock_(), which tests can replace
    // through setClock.
    timeline_->setModel(OverviewTimelinePresenter::present(
        OverviewPagePresenter::windowedHistory(model.history(), model.historyTimes(), model.chartWindowSeconds(),
                                               clock_()),
        model.chartWindowSeconds(), snapshot, model.config(), language));

    // A hidden strip keeps its last model; it is recomputed only while shown. The network and
    // assertions cards get nothing here: each was handed the view model when made.
    const bool showsSession = OverviewPagePresenter::showsSessionStrip(model.sessionSummary());
    if (showsSession) {
        sessionStrip_->setModel(OverviewSessionStripPresenter::present(model.sessionSummary(), model.config(), language));
    }
    sessionCard_->setVisible(showsSession);

    consumers_->setModel(OverviewTopConsumersPresenter::present({snapshot, model.overviewProcessSortMode(),
                                                                  model.suspendedPIDs(), model.config().hud.palette,
                                                                  language, isProtected}));
}

}  // namespace vexo
