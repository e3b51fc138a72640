/*
 * Builds the quick-pick section: a header with a title, a subtitle and a capsule naming the active
 * model, then a two-column grid of tiles, one per pick from the presenter. `refresh` resets the
 * texts on every call but rebuilds the tiles only when the pick list differs from the stored one.
 * Each tile's look is fixed when it is made and changes only through such a rebuild. A tap passes
 * the pick's model row to the card's `applyModelSelection`.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIQuickPicksSection.hpp"

#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAICapsule.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAITileButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIWrappedText.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

VexoAIQuickPicksSection::VexoAIQuickPicksSection(VexoAIUnifiedSettingsCard& card, QWidget* parent)
    : QWidget(parent), card_(card) {
    auto* inner = new QWidget;
    auto* stack = new QVBoxLayout(inner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(11);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = VexoPanelText::label(QString(), VexoFonts::system(13.5, QFont::Bold), VexoGlassTokens::textPrimary());
    subtitle_ = VexoPanelText::label(QString(), VexoFonts::system(11.5), VexoGlassTokens::textSecondary(),
                                     VexoPanelText::Wrap::words);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    header->addSpacing(6);
    const QColor accent = card.accentColor();
    // The capsule's colours come from the accent read here once; `refresh` changes only its text.
    active_ = new VexoAICapsule(QString(), VexoFonts::system(11, QFont::DemiBold), accent,
                                VexoPanelText::withOpacity(accent, 0.14), VexoPanelText::withOpacity(accent, 0.35), 9, 4);
    header->addWidget(active_, 0, Qt::AlignTop);
    stack->addLayout(header);

    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(8);
    // Equal stretch gives both columns the same share of the width, and the 10-pixel minimums keep
    // a column from collapsing when it is empty.
    grid_->setColumnStretch(0, 1);
    grid_->setColumnStretch(1, 1);
    grid_->setColumnMinimumWidth(0, 10);
    grid_->setColumnMinimumWidth(1, 10);
    stack->addLayout(grid_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new VexoGlassCard(16, 14, inner));
}

QString VexoAIQuickPicksSection::activeText() const { return active_->text(); }

// Builds one tile from a pick; its fill, edge and badge are fixed here from `isSelected` and
// change only when `refresh` rebuilds the tiles.
VexoAITileButton* VexoAIQuickPicksSection::makeTile(const VexoAIUnifiedSettingsPresenter::QuickPick& pick) {
    const QColor accent = card_.accentColor();
    auto* tile = new VexoAITileButton;
    tile->setAccessibleName(qt(pick.title));
    // A floor of 84 keeps tiles with short text as tall as their neighbours.
    tile->setMinimumHeight(84);
    tile->setLook(pick.isSelected ? VexoPanelText::withOpacity(accent, 0.16) : VexoGlassTokens::surface1(),
                  pick.isSelected ? VexoPanelText::withOpacity(accent, 0.8) : VexoGlassTokens::borderSubtle(), 11);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(5);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new VexoAIWrappedText(qt(pick.title), VexoFonts::system(12.5, QFont::DemiBold),
                                          VexoGlassTokens::textPrimary(), 1),
                    0, Qt::AlignVCenter);
    head->addStretch(1);
    head->addSpacing(4);
    QColor badgeColor = card_.tintColor(pick.badgeTint);
    QString badgeText = qt(pick.badge);
    // A selected pick's own badge is replaced by a check and "Selected" in the success colour.
    if (pick.isSelected) {
        badgeColor = VexoGlassTokens::success();
        badgeText = QStringLiteral("✓ ") + card_.t("Selected", "Seçili");
    }
    head->addWidget(new VexoAICapsule(badgeText, VexoFonts::system(10, QFont::DemiBold), badgeColor,
                                      VexoPanelText::withOpacity(badgeColor, 0.15), std::nullopt, 6.5, 2),
                    0, Qt::AlignVCenter);
    column->addLayout(head);
    column->addWidget(
        new VexoAIWrappedText(qt(pick.description), VexoFonts::system(11), VexoGlassTokens::textSecondary(), 2));
    column->addStretch(1);
    column->addWidget(new VexoAIWrappedText(qt(pick.row.displayName), VexoFonts::system(10.5, QFont::Medium),
                                            VexoGlassTokens::textMuted(), 1));
    // The row is copied into the handler, so the tile keeps its own copy after `picks_` is
    // replaced.
    const auto row = pick.row;
    // The tile is the connection's context, so the handler is disconnected when the tile is
    // deleted.
    QObject::connect(tile, &QAbstractButton::clicked, tile, [this, row] { card_.applyModelSelection(row); });
    return tile;
}

void VexoAIQuickPicksSection::refresh(const std::vector<VexoUnifiedModelRowItem>& rows) {
    title_->setText(card_.t("2. Quick Model Selection", "2. Hızlı Model Seçimi"));
    subtitle_->setText(card_.t("Not sure which to pick? Auto selects the best model for each task.",
                               "Emin değilseniz Otomatik seçeneği sizin için en uygun modeli seçer."));
    const VexoAIConfig config = card_.config();
    active_->setText(card_.t("Active", "Aktif") + QStringLiteral(": ") +
                     qt(VexoAIUnifiedSettingsPresenter::activeModelLabel(rows, config)));

    // The picks are recomputed on every refresh, and the result is compared with the stored list
    // before anything is rebuilt.
    auto picks = VexoAIUnifiedSettingsPresenter::quickPicks(rows, config, card_.language());
    // Tiles that show the same picks stay as they are (typing in the browser's search renders the
    // card on every key).
    if (picks == picks_ && tiles_.size() == picks_.size()) return;
    picks_ = std::move(picks);
    // Old tiles leave the grid, hide at once and are deleted later; the deferral lets a refresh
    // run from inside a tile's own clicked handler without destroying that tile while its signal
    // is still running.
    for (auto* tile : tiles_) {
        grid_->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    tiles_.clear();
    for (std::size_t i = 0; i < picks_.size(); ++i) {
        auto* tile = makeTile(picks_[i]);
        // Pick i goes to row i / 2 and column i % 2; for example, pick 3 goes to row 1, column 1.
        grid_->addWidget(tile, static_cast<int>(i / 2), static_cast<int>(i % 2));
        tiles_.push_back(tile);
    }
}

}  // namespace vexo
