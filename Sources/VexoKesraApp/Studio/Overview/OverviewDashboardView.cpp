#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Overview/OverviewHeroCardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHeroCardsPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewPagePresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSessionStripPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSessionStripView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

namespace {

constexpr int kPagePadding = 18;
constexpr int kSectionSpacing = 14;

/// A thin overlay-like scroll bar that suits the dark glass page.
constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 56); border-radius: 4px; min-height: 36px; }"
    "QScrollBar::handle:vertical:hover { background: rgba(255, 255, 255, 90); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

QSizePolicy heightForWidthPolicy() {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

VexoGlassCard* glassCard(double padding, QWidget* content, QWidget* parent) {
    auto* card = new VexoGlassCard(padding, 14, content, parent);
    card->setSizePolicy(heightForWidthPolicy());
    return card;
}

}  // namespace

OverviewDashboardView::OverviewDashboardView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      clock_([] { return std::chrono::system_clock::now(); }),
      scroll_(new QScrollArea(this)),
      content_(new QWidget()),
      stack_(new QVBoxLayout(content_)),
      memoryGaugeSlot_(new QWidget(content_)),
      heroGrid_(new QWidget(content_)),
      siliconStrip_(new OverviewSiliconStripView(content_)),
      sessionCard_(nullptr),
      sessionStrip_(new OverviewSessionStripView()),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);

    stack_->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    stack_->setSpacing(kSectionSpacing);

    // Section 2: the suite's virtual-memory gauge card stands here, unwrapped, while VexoMemra
    // is installed.
    auto* slotLayout = new QVBoxLayout(memoryGaugeSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    memoryGaugeSlot_->hide();
    stack_->addWidget(memoryGaugeSlot_);

    // Section 3: the six hero cards.
    auto* grid = new KesraAdaptiveGridLayout(OverviewPagePresenter::heroMinimumColumnWidth,
                                             OverviewPagePresenter::heroSpacing, OverviewPagePresenter::heroSpacing,
                                             heroGrid_);
    for (auto& card : heroCards_) {
        card = new OverviewHeroCardView();
        grid->addWidget(glassCard(14, card, heroGrid_));
    }
    heroGrid_->setSizePolicy(heightForWidthPolicy());
    stack_->addWidget(heroGrid_);

    // Section 4: the silicon and connectivity strip, its own grid.
    stack_->addWidget(siliconStrip_);

    // Section 6: the session analytics strip, from two samples on.
    sessionCard_ = glassCard(13, sessionStrip_, content_);
    sessionStrip_->onReset = [this] { viewModel_.resetSessionStats(); };
    sessionCard_->hide();
    stack_->addWidget(sessionCard_);

    stack_->addStretch(1);
    scroll_->setWidget(content_);
    // The page is drawn over the window's ground: neither the viewport nor the column fill it.
    content_->setAutoFillBackground(false);

    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

OverviewDashboardView::~OverviewDashboardView() = default;

void OverviewDashboardView::setClock(std::function<Date()> clock) {
    clock_ = std::move(clock);
    refresher_->request();
}

QList<QWidget*> OverviewDashboardView::sections() const {
    QList<QWidget*> list;
    for (int i = 0; i < stack_->count(); ++i) {
        if (QWidget* widget = stack_->itemAt(i)->widget()) list.append(widget);
    }
    return list;
}

void OverviewDashboardView::refresh() {
    ++refreshCount_;
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);

    const auto sparklineHistory = OverviewPagePresenter::sparklineWindow(model.history());
    const OverviewHeroCardsPresenter::Inputs inputs{model.snapshot(),
                                                    sparklineHistory,
                                                    model.config(),
                                                    language,
                                                    model.hardwareProfile().performanceCores,
                                                    model.isVexoMemraInstalled(),
                                                    model.virtualMemorySummary(),
                                                    model.headlineWatts()};
    const auto cards = OverviewHeroCardsPresenter::all(inputs);
    for (std::size_t i = 0; i < cards.size(); ++i) heroCards_[i]->setCard(cards[i]);

    siliconStrip_->setModel(OverviewSiliconStripPresenter::present(model.snapshot(), model.config().hud.palette));

    const bool showsSession = OverviewPagePresenter::showsSessionStrip(model.sessionSummary());
    if (showsSession) {
        sessionStrip_->setModel(OverviewSessionStripPresenter::present(model.sessionSummary(), model.config(), language));
    }
    sessionCard_->setVisible(showsSession);

    memoryGaugeSlot_->setVisible(model.isVexoMemraInstalled() && memoryGaugeSlot_->layout()->count() > 0);
}

}  // namespace vexo
