#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"

namespace vexo {

/// The attached screens as the floating HUD needs them, in y-up screen coordinates (see
/// `VexoScreenCoordinates`). The desktop's screens come from Qt (`QtHUDScreens`); tests script them
/// (`FakeHUDScreens`), notched ones included.
class HUDScreens {
public:
    struct Screen {
        /// Identifies the screen across re-configurations: "display-" and the screen's number
        /// where the system numbers screens, else its name.
        std::string key;
        /// The name shown to the user (empty when the screen has none).
        std::string name;
        /// The whole screen.
        HUDGeometryCalculator::Rect frame;
        /// The part not covered by panels and docks.
        HUDGeometryCalculator::Rect visibleFrame;
        /// The height kept clear at the top for a camera housing; 0 without one.
        double safeAreaTopInset = 0;
        /// The widths of the usable areas left and right of a camera housing, when the screen
        /// reports them.
        std::optional<double> auxiliaryTopLeftWidth;
        std::optional<double> auxiliaryTopRightWidth;
        bool operator==(const Screen&) const = default;
    };

    virtual ~HUDScreens();

    /// In the system's order; the primary screen first.
    virtual std::vector<Screen> screens() = 0;
    /// Called on the main thread, once per turn of the event loop, after screens were attached,
    /// removed, rearranged or resized. Replaces an earlier callback; an empty one stops them.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

}  // namespace vexo
