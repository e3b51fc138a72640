/*
 * Builds the quick HUD card: a header with a title and three toggle buttons, above a grid of
 * anchor buttons. Clicks only call the shared view model. The buttons' state, symbols, tooltips
 * and labels come from PopoverQuickHUDPresenter each time refresh() runs, and the constructor runs
 * it once so the card is filled before it is first shown. toggles_ and anchors_ are indexed in the
 * same order as the presenter's toggles and anchors arrays, so that order must stay in step.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverQuickHUDCard.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverQuickHUDPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

PopoverQuickHUDCard::PopoverQuickHUDCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : VexoGlassCard(10, 12, new QWidget, parent), viewModel_(viewModel) {
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    auto* head = new QHBoxLayout;
    head->setSpacing(PopoverFormat::defaultSpacing);
    title_ = new PopoverText(VexoFonts::system(VexoTextStyles::points(VexoTextStyle::caption), QFont::Bold),
                             VexoGlassTokens::textSecondary(), content());
    title_->setCompressible(true);
    head->addWidget(title_, 0, Qt::AlignVCenter);
    head->addStretch(1);
    PopoverButton::Look toggleLook;
    toggleLook.chrome = PopoverButton::Chrome::glass;
    toggleLook.font = VexoFonts::system(10);
    // All three toggles start from one shared look. refresh() later copies each button's look and
    // changes only isActive, so the chrome and font set here stay.
    for (auto& toggle : toggles_) {
        toggle = new PopoverButton(toggleLook, content());
        head->addWidget(toggle, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    // Index 0 is the position lock, 1 is click-through and 2 is auto-fade, matching the order of
    // the presenter's toggles.
    connect(toggles_[0], &QAbstractButton::clicked, this, [this] { viewModel_.toggleHUDPositionLock(); });
    connect(toggles_[1], &QAbstractButton::clicked, this, [this] { viewModel_.toggleHUDClickThrough(); });
    connect(toggles_[2], &QAbstractButton::clicked, this, [this] {
        // Auto-fade flips its flag inside a config update rather than through its own view model
        // call.
        viewModel_.updateConfig([](KesraAppConfiguration& config) {
            config.hud.autoFadeOnHover = !config.hud.autoFadeOnHover;
        });
    });

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(PopoverFormat::defaultSpacing);
    grid->setVerticalSpacing(5);
    // The anchor values come in the same allCases order the presenter uses, so button i both sets
    // and shows anchor i.
    const auto anchors = allCases<HUDPositionAnchor>();
    for (std::size_t i = 0; i < anchors_.size(); ++i) {
        PopoverButton::Look look;
        look.chrome = PopoverButton::Chrome::filled;
        look.cornerRadius = 6;
        look.padding = QMarginsF(0, 5, 0, 5);
        look.expands = true;
        anchors_[i] = new PopoverButton(look, content());
        // Places the buttons three to a row. For example, i = 4 goes to row 1, column 1.
        grid->addWidget(anchors_[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
        // Each button keeps its own anchor value, captured by copy. The click changes only the
        // view model, and the highlight moves on the next refresh().
        connect(anchors_[i], &QAbstractButton::clicked, this,
                [this, anchor = anchors[i]] { viewModel_.setHUDAnchor(anchor); });
    }
    // Equal stretch keeps the three columns the same width, and the small minimum lets them
    // narrow.
    for (int c = 0; c < 3; ++c) {
        grid->setColumnStretch(c, 1);
        grid->setColumnMinimumWidth(c, 10);
    }
    column->addLayout(grid);
    refresh();
}

void PopoverQuickHUDCard::refresh() {
    const auto model = PopoverQuickHUDPresenter::present(viewModel_.config().hud, viewModel_.language());
    title_->setText(QString::fromStdString(model.title));
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        auto look = toggles_[i]->look();
        look.isActive = model.toggles[i].isActive;
        toggles_[i]->setLook(look);
        toggles_[i]->setSymbol(QString::fromStdString(model.toggles[i].symbol));
        toggles_[i]->setToolTip(QString::fromStdString(model.toggles[i].help));
    }
    for (std::size_t i = 0; i < anchors_.size(); ++i) {
        const auto& anchor = model.anchors[i];
        auto look = anchors_[i]->look();
        // Only the selected anchor gets bold text, an accent fill at 28% opacity and an accent
        // edge. The presenter marks no anchor selected while the HUD is disabled.
        look.font = VexoFonts::system(10, anchor.isSelected ? QFont::Bold : QFont::Medium);
        look.color = VexoGlassTokens::textPrimary();
        if (anchor.isSelected) {
            look.fill = model.accent;
            look.fill.setAlphaF(0.28f);
            look.edge = model.accent;
        } else {
            look.fill = VexoGlassTokens::surface2();
            look.edge = VexoGlassTokens::borderSubtle();
        }
        anchors_[i]->setLook(look);
        anchors_[i]->setTitle(QString::fromStdString(anchor.label));
    }
}

}  // namespace vexo
