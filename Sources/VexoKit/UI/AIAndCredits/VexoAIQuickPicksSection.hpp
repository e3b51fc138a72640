#pragma once

#include <vector>

#include <QWidget>

#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsPresenter.hpp"

class QGridLayout;
class QLabel;

namespace vexo {

class VexoAICapsule;
class VexoAITileButton;
class VexoAIUnifiedSettingsCard;

/// The card's second section: the heading, the capsule naming the active model and up to four
/// tiles (Auto, Fast & Economical, Most Capable, Free (Local)) in two columns; a tap picks the
/// tile's model.
class VexoAIQuickPicksSection : public QWidget {
public:
    explicit VexoAIQuickPicksSection(VexoAIUnifiedSettingsCard& card, QWidget* parent = nullptr);

    void refresh(const std::vector<VexoUnifiedModelRowItem>& rows);

    const std::vector<VexoAIUnifiedSettingsPresenter::QuickPick>& picks() const { return picks_; }
    const std::vector<VexoAITileButton*>& tiles() const { return tiles_; }
    QString activeText() const;

private:
    VexoAITileButton* makeTile(const VexoAIUnifiedSettingsPresenter::QuickPick& pick);

    VexoAIUnifiedSettingsCard& card_;
    QLabel* title_;
    QLabel* subtitle_;
    VexoAICapsule* active_;
    QGridLayout* grid_;
    std::vector<VexoAIUnifiedSettingsPresenter::QuickPick> picks_;
    std::vector<VexoAITileButton*> tiles_;
};

}  // namespace vexo
