#include "VexoKesraApp/Studio/Tools/HUDAndTrayDesignerView.hpp"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"
#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerCard.hpp"
#include "VexoKesraApp/Studio/Tools/MenuBarTrayDesignerCard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

namespace {

constexpr int kPagePadding = 18;
constexpr int kCardSpacing = 16;

constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 56); border-radius: 4px; min-height: 36px; }"
    "QScrollBar::handle:vertical:hover { background: rgba(255, 255, 255, 90); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

VexoGlassCard* glassCard(QWidget* content, QWidget* parent) {
    auto* card = new VexoGlassCard(16, 14, content, parent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    card->setSizePolicy(policy);
    return card;
}

}  // namespace

HUDAndTrayDesignerView::HUDAndTrayDesignerView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    stack->setSpacing(kCardSpacing);

    hudCard_ = new DesktopHUDDesignerCard(viewModel_);
    hudGlass_ = glassCard(hudCard_, content);
    stack->addWidget(hudGlass_);

    // The app-aware HUD rules, with its own editor state for as long as the page lives.
    rulesCard_ = new AppAwareHUDRulesCard(viewModel_, content);
    stack->addWidget(rulesCard_);

    trayCard_ = new MenuBarTrayDesignerCard(viewModel_);
    trayGlass_ = glassCard(trayCard_, content);
    stack->addWidget(trayGlass_);
    stack->addStretch(1);
    scroll_->setWidget(content);
    // The page is drawn over the window's ground: neither the viewport nor the column fill it.
    content->setAutoFillBackground(false);

    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

void HUDAndTrayDesignerView::refresh() {
    const Qt::LayoutDirection direction = viewModel_.language().isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);
    hudCard_->refresh();
    trayCard_->refresh();
}

}  // namespace vexo
