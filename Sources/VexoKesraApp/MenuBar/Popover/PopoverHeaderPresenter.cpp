/*
 * Turns a snapshot, the configuration, the hardware profile and the pause state into the header's
 * texts, symbols and colours. It holds no state, and the bar only copies the result onto its
 * widgets.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverHeaderPresenter.hpp"

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"

namespace vexo {

QColor PopoverHeaderPresenter::scoreColor(std::int64_t score) {
    // The thresholds are inclusive: 80 gives success, 79 gives warning, 59 gives danger.
    if (score >= 80) return VexoGlassTokens::success();
    if (score >= 60) return VexoGlassTokens::warning();
    return VexoGlassTokens::danger();
}

PopoverHeaderPresenter::Model PopoverHeaderPresenter::present(const SystemKesraSnapshot& snapshot,
                                                              const KesraAppConfiguration& config,
                                                              const HardwareProfile& profile, bool isPaused,
                                                              VexoLanguage language) {
    Model model;
    const std::int64_t score = snapshot.healthReport.score;
    model.scoreText = std::to_string(score);
    model.scoreColor = scoreColor(score);
    // clockText is filled only when pCoreMHz tests true. Otherwise it stays empty and the bar
    // hides the clock.
    if (snapshot.silicon.pCoreMHz) model.clockText = KesraStudioViewModel::formatClock(snapshot.silicon.pCoreMHz);
    model.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    model.subtitle = ForeignText::printable(profile.chipName) + " • " + profile.coreSummary();
    model.hudChipIsActive = config.hud.isEnabled;
    model.hudChipTitle = config.hud.isEnabled ? vexoText("HUD ON", "HUD AÇIK", language)
                                              : vexoText("HUD OFF", "HUD KAPALI", language);
    // The chip's title, its symbol and hudChipIsActive all follow config.hud.isEnabled, so the
    // three always agree.
    model.hudChipSymbol = config.hud.isEnabled ? "rectangle.inset.topright.filled" : "rectangle.dashed";
    // The button shows the action a click will take: play while paused, pause while running.
    model.pauseSymbol = isPaused ? "play.fill" : "pause.fill";
    model.pauseToolTip = isPaused ? vexoText("Resume", "Devam Et", language) : vexoText("Pause", "Duraklat", language);
    return model;
}

}  // namespace vexo
