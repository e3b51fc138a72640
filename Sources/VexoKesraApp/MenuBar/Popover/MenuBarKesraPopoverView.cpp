/*
 * Builds the popover's content: a header, a scrolling column of cards and a footer, all fed by one
 * view model. Each `stateChanged` goes to the refresh scheduler, which calls `refresh`. `refresh`
 * asks the presenter which conditional cards show and refreshes every card. It hands the suite
 * quick-actions strip only the summary, halt status or language that changed since the last
 * refresh. The offload banner is made when VexoMemra reports progress and destroyed when it stops,
 * so it exists only while there is progress to show.
 */
#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverView.hpp"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverDivider.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverFooterBar.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeaderBar.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeroGaugesCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHungAppsBanner.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverQuickHUDCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSparklineCoresCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVirtualMemoryStrip.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsGrid.hpp"
#include "VexoKesraApp/Processes/ProcessIconCache.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/UI/Panels/VexoOffloadProgressBanner.hpp"
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsStrip.hpp"

namespace vexo {

namespace {

/// A thin scroll bar that leaves the cards their width.
constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 1px 2px 0; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 70); border-radius: 2px; min-height: 24px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

}  // namespace

MenuBarKesraPopoverView::MenuBarKesraPopoverView(KesraStudioViewModel& viewModel, Environment environment,
                                                 QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      suite_(environment.suite ? std::move(*environment.suite) : KesraSuiteAccess::system()) {
    // The width is fixed; the height is only capped, so the layout may give the popover less.
    setFixedWidth(width);
    setMaximumHeight(height);
    // The defaults end the Qt application and take process icons from the shared icon cache.
    auto quit = environment.quit ? std::move(environment.quit) : [] { QCoreApplication::quit(); };
    auto icons = environment.processIcon
                     ? std::move(environment.processIcon)
                     : [](const TopProcessEntry& process) { return ProcessIconCache::shared().icon(process); };

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    header_ = new PopoverHeaderBar(viewModel_, this);
    frame->addWidget(header_);
    frame->addWidget(new PopoverDivider(this));

    // A resizable widget keeps the cards as wide as the viewport; with the horizontal bar off they
    // never scroll sideways.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->verticalScrollBar()->setStyleSheet(kScrollBarStyle);
    scroll_->setAutoFillBackground(false);
    auto* cards = new QWidget;
    column_ = new QVBoxLayout(cards);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(11);
    hero_ = new PopoverHeroGaugesCard(viewModel_, cards);
    column_->addWidget(hero_);
    strip_ = new PopoverVirtualMemoryStrip(viewModel_, suite_, cards);
    column_->addWidget(strip_);
    hungBanner_ = new PopoverHungAppsBanner(suite_, cards);
    column_->addWidget(hungBanner_);
    // The strip starts from these values; `refresh` compares against them to pass on only changes.
    shownSummary_ = viewModel_.virtualMemorySummary();
    shownHaltStatus_ = viewModel_.suiteHaltStatus();
    shownLanguage_ = viewModel_.language();
    quickActions_ = new VexoSuiteQuickActionsStrip(
        VexoSuiteApp::vexoKesra, shownSummary_, shownHaltStatus_, shownLanguage_, true,
        [this](const VexoPanelFeedback& feedback) { viewModel_.showToast(feedback.text, feedback.isError); },
        environment.siblings ? std::move(*environment.siblings) : VexoSuiteSiblings::system(), cards);
    column_->addWidget(quickActions_);
    sparklines_ = new PopoverSparklineCoresCard(viewModel_, cards);
    column_->addWidget(sparklines_);
    vitals_ = new PopoverVitalsGrid(viewModel_, cards);
    column_->addWidget(vitals_);
    processes_ = new PopoverTopProcessesCard(viewModel_, suite_, std::move(icons), cards);
    column_->addWidget(processes_);
    quickHUD_ = new PopoverQuickHUDCard(viewModel_, cards);
    column_->addWidget(quickHUD_);
    // The trailing stretch keeps the cards at the top when the column is shorter than the
    // viewport. It has no widget, which `visibleCards` relies on to skip it.
    column_->addStretch(1);
    scroll_->setWidget(cards);
    // The column lies on the popover's ground: neither it nor the viewport paints a background.
    cards->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    // Stretch factor 1 gives the scroll area all the height the header, footer and dividers leave.
    frame->addWidget(scroll_, 1);

    frame->addWidget(new PopoverDivider(this));
    footer_ = new PopoverFooterBar(viewModel_, std::move(environment.onOpenStudio), std::move(quit), this);
    frame->addWidget(footer_);

    // The first refresh runs directly, so the cards are filled before any state change arrives.
    scheduler_ = new KesraRefreshScheduler(this, [this] { refresh(); });
    connect(&viewModel_, &KesraStudioViewModel::stateChanged, scheduler_, &KesraRefreshScheduler::request);
    refresh();
}

MenuBarKesraPopoverView::~MenuBarKesraPopoverView() = default;

// Lists the column's shown cards top to bottom, skipping layout items without a widget (the
// stretch) and hidden cards.
std::vector<QWidget*> MenuBarKesraPopoverView::visibleCards() const {
    std::vector<QWidget*> cards;
    for (int i = 0; i < column_->count(); ++i) {
        QWidget* card = column_->itemAt(i)->widget();
        if (card && !card->isHidden()) cards.push_back(card);
    }
    return cards;
}

void MenuBarKesraPopoverView::refresh() {
    const auto frame = MenuBarKesraPopoverPresenter::present(
        viewModel_.isVexoMemraInstalled(), viewModel_.suiteHaltStatus(), viewModel_.suiteMemraStatus(),
        viewModel_.language());
    header_->refresh();
    hero_->refresh();
    strip_->setVisible(frame.secondCard == MenuBarKesraPopoverPresenter::SecondCard::virtualMemoryStrip);
    // A hidden strip is not refreshed; it catches up when it shows again.
    if (!strip_->isHidden()) strip_->refresh();
    hungBanner_->setVisible(frame.secondCard == MenuBarKesraPopoverPresenter::SecondCard::hungAppsBanner);
    // The banner's text is set even while hidden; outside the banner case the presenter gives an
    // empty count text.
    hungBanner_->set(frame.hungAppsText, frame.openVexoHaltTitle);
    // Handing over only changed values avoids rebuilding the strip's model on every refresh.
    if (viewModel_.virtualMemorySummary() != shownSummary_) {
        shownSummary_ = viewModel_.virtualMemorySummary();
        quickActions_->setVirtualMemorySummary(shownSummary_);
    }
    if (viewModel_.suiteHaltStatus() != shownHaltStatus_) {
        shownHaltStatus_ = viewModel_.suiteHaltStatus();
        quickActions_->setHaltStatus(shownHaltStatus_);
    }
    if (viewModel_.language() != shownLanguage_) {
        shownLanguage_ = viewModel_.language();
        quickActions_->setLanguage(shownLanguage_);
    }
    // Without a sibling to command the strip is empty: it leaves no gap in the column either.
    quickActions_->setVisible(!quickActions_->model().isEmpty);
    // The banner goes right after the quick actions. With hero, strip, banner and quick actions at
    // 0 to 3, it is inserted at 4, and `offload_` is the cards widget's child like the others.
    if (frame.offloadProgress) {
        if (!offload_) {
            offload_ = new VexoOffloadProgressBanner(*frame.offloadProgress, viewModel_.language(), true, {}, {},
                                                     quickActions_->parentWidget());
            column_->insertWidget(column_->indexOf(quickActions_) + 1, offload_);
        } else {
            offload_->setProgress(*frame.offloadProgress);
            offload_->setLanguage(viewModel_.language());
        }
    } else if (offload_) {
        // It leaves the layout before deletion, and the pointer is cleared so that the next
        // progress builds a fresh banner.
        column_->removeWidget(offload_);
        delete offload_;
        offload_ = nullptr;
    }
    // These cards show every sample, so they refresh on each call.
    sparklines_->refresh();
    vitals_->refresh();
    processes_->refresh();
    quickHUD_->refresh();
    footer_->refresh();
}

void MenuBarKesraPopoverView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // X11 has no blur behind windows: the palette's ground stands in for the popover's material.
    ground_.paint(painter, size(), viewModel_.config().hud.palette, layoutDirection(), devicePixelRatioF());
}

}  // namespace vexo
