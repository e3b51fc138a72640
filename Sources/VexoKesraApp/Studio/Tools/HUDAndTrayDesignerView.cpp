/*
 * Stacks the desktop-HUD card, the app-aware HUD rules card and the menu-bar tray card in one
 * scrolling column. The page redraws the HUD and tray cards whenever the view model reports a
 * state change. The HUD and tray cards are wrapped in glass cards, while the rules card is added
 * to the column as it is.
 */
#include "VexoKesraApp/Studio/Tools/HUDAndTrayDesignerView.hpp"

#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"
#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerCard.hpp"
#include "VexoKesraApp/Studio/Tools/MenuBarTrayDesignerCard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

namespace {

constexpr int kCardSpacing = 16;

}  // namespace

// Builds the three-card column, then routes stateChanged through the refresh scheduler. It calls
// refresh() once so the cards start filled and follow the current language direction.
HUDAndTrayDesignerView::HUDAndTrayDesignerView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);
    // The bar is always there, so the cards keep one width whether the page scrolls or not.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* content = new QWidget();
    auto* stack = KesraStudioPageLayout::paddedStack(content);
    stack->setSpacing(kCardSpacing);

    hudCard_ = new DesktopHUDDesignerCard(viewModel_);
    hudGlass_ = KesraStudioPageLayout::glassCard(16, hudCard_, content);
    stack->addWidget(hudGlass_);

    // The app-aware HUD rules, with its own editor state for as long as the page lives.
    rulesCard_ = new AppAwareHUDRulesCard(viewModel_, content);
    stack->addWidget(rulesCard_);

    trayCard_ = new MenuBarTrayDesignerCard(viewModel_);
    trayGlass_ = KesraStudioPageLayout::glassCard(16, trayCard_, content);
    stack->addWidget(trayGlass_);
    stack->addStretch(1);
    KesraStudioPageLayout::setContent(scroll_, content);

    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

// Applies the language's layout direction to the whole page, then redraws only the HUD and tray
// cards; this method does not refresh the rules card.
void HUDAndTrayDesignerView::refresh() {
    const Qt::LayoutDirection direction = viewModel_.language().isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);
    hudCard_->refresh();
    trayCard_->refresh();
}

}  // namespace vexo
