#pragma once

#include <QColor>
#include <QPointF>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraCore/Models/HUDLayoutMode.hpp"
#include "VexoKesraCore/Models/HUDThemeStyle.hpp"

namespace vexo {

/// The frame every HUD layout shares: the theme's backdrop, the layout's rounded clip, the
/// gradient border and the shadow (both red while the alert glow is on), and the scale.
struct HUDFramePresenter {
    /// The effect material under the theme's gradients. X11 has no blur behind windows: each is an
    /// opaque dark colour of its own.
    enum class Material { hudWindow, popover };

    struct Style {
        HUDThemeStyle theme;
        Material material;
        double cornerRadius;
        /// The HUD scale about the centre (0.75…1.35).
        double scale;
        bool isGlowOn;
        /// The border's gradient, top-leading to bottom-trailing.
        QColor borderStart;
        QColor borderEnd;
        double borderWidth;
        QColor shadowColor;
        double shadowRadius;
        QPointF shadowOffset;
        bool operator==(const Style&) const = default;
    };

    static double cornerRadius(HUDLayoutMode layout);
    /// `hud.scale` limited to 0.75…1.35; a value that is not a number gives 1.35.
    static double scale(double stored);
    /// On exactly while glow-on-alert is set and an alert is active.
    static bool isGlowOn(const DesktopHUDInput& input);
    static Style style(const DesktopHUDInput& input);
    static Material material(HUDThemeStyle theme);
};

}  // namespace vexo
