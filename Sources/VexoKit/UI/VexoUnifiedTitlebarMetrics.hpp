#pragma once

#include <vector>

namespace vexo {

/// How a window's content meets its title bar.
enum class VexoUnifiedTitlebarMode {
    /// A header row beside the window buttons, with the title bar as tall as a unified toolbar's.
    unifiedHeader,
    /// A sidebar running the window's full height, under a plain title bar.
    fullHeightSidebar,
};

/// Where a window's own buttons (close, minimise, zoom) lie, so that a header row can start
/// right of them and a sidebar below them. Lengths in points; vertical distances run down from
/// the window's top edge.
///
/// On Linux the window manager draws the title bar and its buttons outside the window's content,
/// so no button is ever found inside it and a measurement takes the "nothing measured" values.
struct VexoUnifiedTitlebarMetrics {
    double leadingClearance = 93;
    double trafficLightCenterY = 26;
    double trafficLightBottomY = 33;
    double sidebarTopClearance = 37;
    bool isFullScreen = false;

    /// The standard minimum height of a header row.
    static constexpr double standardHeight = 52;
    /// The leading clearance when no button can be measured.
    static constexpr double fallbackLeadingClearance = 93;
    /// The leading value callers pass for full screen.
    static constexpr double fullscreenLeadingMargin = 16;
    /// The gap callers pass between the last button and the content.
    static constexpr double trafficLightGap = 14;
    /// The gap between the buttons' bottom and a sidebar.
    static constexpr double sidebarTrafficLightVerticalGap = 14;

    /// (93, 26, 33, 37, false): what a view reads before any measurement has been published.
    static VexoUnifiedTitlebarMetrics defaults() { return {}; }

    /// The measuring rule's fallbacks applied to raw values: in full screen (fullscreenLeading,
    /// 26, 0, fullscreenLeading, true); otherwise the ceiling of maxX + gap (93 without a
    /// positive maxX), the centre (26 without a positive one), the bottom (23 without a positive
    /// one) and the ceiling of that bottom + sidebarVerticalGap.
    static VexoUnifiedTitlebarMetrics calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                double trafficLightBottomY, bool isFullScreen,
                                                double fullscreenLeading, double gap, double sidebarVerticalGap);

    /// One window button's frame in window coordinates (running up from the window's bottom).
    struct ButtonFrame {
        double minX = 0;
        double minY = 0;
        double maxX = 0;
        double maxY = 0;
    };

    /// Measures a window of height `windowHeight` whose shown buttons have `buttons` as frames,
    /// in close, minimise, zoom order (hidden or missing ones left out). A frame without positive
    /// width and height is ignored; the centre is that of the last frame that counts.
    static VexoUnifiedTitlebarMetrics measure(const std::vector<ButtonFrame>& buttons, double windowHeight,
                                              bool isFullScreen, double fullscreenLeading, double gap);

    bool operator==(const VexoUnifiedTitlebarMetrics&) const = default;
};

}  // namespace vexo
