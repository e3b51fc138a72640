#pragma once

#include "VexoKesraCore/Models/HUDSettings.hpp"

namespace vexo {

/// Where a floating HUD panel goes on a screen. Everything is in points, in screen coordinates
/// whose origin is the bottom-left corner (y grows upwards, so the top of an area is its largest
/// y); the GUI converts to its own coordinates in one place. Stateless.
class HUDGeometryCalculator {
public:
    struct Size {
        double width{};
        double height{};
        bool operator==(const Size&) const = default;
    };

    struct Rect {
        double x{};
        double y{};
        double width{};
        double height{};

        double minX() const { return x; }
        double maxX() const { return x + width; }
        double midX() const { return x + width / 2; }
        double minY() const { return y; }
        double maxY() const { return y + height; }
        bool operator==(const Rect&) const = default;
    };

    /// Space kept between a placed panel and the edges of the visible area.
    static constexpr double edgePadding = 4;
    /// A panel is at most the visible area less this, but never narrower than `smallestMaxWidth`
    /// nor lower than `smallestMaxHeight`.
    static constexpr double sizeInset = 16;
    static constexpr double smallestMaxWidth = 120;
    static constexpr double smallestMaxHeight = 32;
    /// Margins are limited to 0…`largestMargin`.
    static constexpr double largestMargin = 200;

    HUDGeometryCalculator() = delete;

    /// The panel's frame on the screen's visible area (without menu bar and dock): the wanted
    /// size limited to the area, placed by the settings' anchor and margins (`free` takes the
    /// stored origin, or acts as `topRight` without one), then kept `edgePadding` inside.
    static Rect calculateFrame(Size panelSize, Rect visibleFrame, const HUDSettings& settings);

    /// `frame` moved, never resized, to lie `padding` inside `bounds` on each axis where it
    /// fits; where it does not, it sits at the left (or bottom) padding.
    static Rect clamp(Rect frame, Rect bounds, double padding);
};

}  // namespace vexo
