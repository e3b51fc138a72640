#pragma once

#include <array>

#include <QColor>

#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The drawing side of the product palettes: each palette's ground gradient and accent colour.
struct VexoProductPaletteColors {
    struct GroundStops {
        QColor topLeft;
        QColor middle;
        QColor bottomRight;
    };
    struct RGB {
        double r;
        double g;
        double b;
        bool operator==(const RGB&) const = default;
    };

    static GroundStops groundStops(VexoProductPalette palette);
    static QColor accentColor(VexoProductPalette palette);
    /// The ground stops once more as fixed three-decimal numbers (top-left, middle, bottom-right).
    static std::array<RGB, 3> rgbStops(VexoProductPalette palette);
};

}  // namespace vexo
