#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"

namespace vexo {

/// What the floating HUD asks of the window system to tell whether another application fills a
/// screen: the frontmost application and the windows on screen. On X11 (`X11HUDWindowList`)
/// the frontmost application is the one owning the active window; tests script both
/// (`FakeHUDWindowList`).
class HUDWindowList {
public:
    struct Application {
        std::int32_t pid{};
        /// The application's identifier (on X11 the class of its window); absent when it has none.
        std::optional<std::string> identifier;
        bool operator==(const Application&) const = default;
    };

    struct Window {
        std::int32_t ownerPID{};
        /// 0 for an ordinary application window; desktops, docks and panels lie on other layers.
        std::int32_t layer{};
        /// In y-up screen coordinates, like the screens' frames.
        HUDGeometryCalculator::Rect bounds;
        /// The window asked the window manager for the full-screen state.
        bool isFullScreen = false;
        bool operator==(const Window&) const = default;
    };

    virtual ~HUDWindowList();

    /// Absent when no application is frontmost or the window system cannot tell.
    virtual std::optional<Application> frontmostApplication() = 0;
    /// The windows on screen; absent when the list cannot be read.
    virtual std::optional<std::vector<Window>> onScreenWindows() = 0;
};

}  // namespace vexo
