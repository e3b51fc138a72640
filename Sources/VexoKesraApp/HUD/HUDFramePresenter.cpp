/*
 * Derives the frame style every HUD layout shares from the HUD settings. The layout picks the
 * corner radius, the theme picks the material, and the stored scale goes through the floating
 * window controller's clamp. The alert glow switches the border colours, border width and shadow
 * between a danger-to-warning look and a faint white border over a black shadow.
 */
#include "VexoKesraApp/HUD/HUDFramePresenter.hpp"

#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

double HUDFramePresenter::cornerRadius(HUDLayoutMode layout) {
    switch (layout) {
        case HUDLayoutMode::compactCard: return 15;
        case HUDLayoutMode::horizontalPill: return 18;
        case HUDLayoutMode::verticalStrip: return 16;
        case HUDLayoutMode::proTelemetry: return 15;
        case HUDLayoutMode::topBar: return 11;
        case HUDLayoutMode::notchIsland: return 14;
    }
    // Reached only when layout holds a value outside the listed enumerators; it then gets the
    // compact card's radius.
    return 15;
}

double HUDFramePresenter::scale(double stored) { return FloatingHUDWindowController::clampedScale(stored); }

bool HUDFramePresenter::isGlowOn(const DesktopHUDInput& input) { return input.hud.kesraGlowOnAlert && input.isAlertGlowActive; }

HUDFramePresenter::Material HUDFramePresenter::material(HUDThemeStyle theme) {
    return theme == HUDThemeStyle::crystalFrost ? Material::popover : Material::hudWindow;
}

HUDFramePresenter::Style HUDFramePresenter::style(const DesktopHUDInput& input) {
    const bool glow = isGlowOn(input);
    Style style;
    style.theme = input.hud.themeStyle;
    style.material = material(input.hud.themeStyle);
    style.cornerRadius = cornerRadius(input.hud.layout);
    style.scale = scale(input.hud.scale);
    style.isGlowOn = glow;
    style.borderStart = glow ? VexoGlassTokens::danger() : whiteWithOpacity(0.32);
    style.borderEnd = glow ? VexoGlassTokens::warning() : whiteWithOpacity(0.10);
    style.borderWidth = glow ? 1.8 : 1.0;
    if (glow) {
        style.shadowColor = VexoGlassTokens::danger();
        // Only the style's own copy of the danger colour is set to 45% opacity.
        style.shadowColor.setAlphaF(0.45F);
        style.shadowRadius = 14;
    } else {
        style.shadowColor = blackWithOpacity(0.42);
        style.shadowRadius = 12;
    }
    style.shadowOffset = QPointF(0, 5);
    return style;
}

}  // namespace vexo
