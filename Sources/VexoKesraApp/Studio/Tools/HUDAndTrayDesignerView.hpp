#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class AppAwareHUDRulesCard;
class DesktopHUDDesignerCard;
class KesraRefreshScheduler;
class KesraStudioViewModel;
class MenuBarTrayDesignerCard;
class VexoGlassCard;

/// The Studio's HUD and tray designer page: the desktop-HUD card, the app-aware HUD rules and the
/// menu-bar card in one scrolling column. The real HUD and menu-bar item are the preview: the
/// page only writes the view model's settings document and redraws from it.
class HUDAndTrayDesignerView : public QWidget {
public:
    explicit HUDAndTrayDesignerView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    QScrollArea* scrollArea() const { return scroll_; }
    DesktopHUDDesignerCard* hudCard() const { return hudCard_; }
    MenuBarTrayDesignerCard* trayCard() const { return trayCard_; }
    /// The app-aware HUD rules, between the HUD card and the menu-bar card.
    AppAwareHUDRulesCard* rulesCard() const { return rulesCard_; }
    VexoGlassCard* hudGlassCard() const { return hudGlass_; }
    VexoGlassCard* trayGlassCard() const { return trayGlass_; }

private:
    void refresh();

    KesraStudioViewModel& viewModel_;
    QScrollArea* scroll_;
    DesktopHUDDesignerCard* hudCard_;
    VexoGlassCard* hudGlass_;
    AppAwareHUDRulesCard* rulesCard_;
    MenuBarTrayDesignerCard* trayCard_;
    VexoGlassCard* trayGlass_;
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
