#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"

namespace vexo {

/// One floating HUD window as its controller drives it: a borderless panel that never takes the
/// keyboard focus, hosting the HUD view. Frames are in y-up screen coordinates. The desktop's
/// panel is `QtHUDPanel`; tests use `FakeHUDPanel`.
class HUDPanel {
public:
    /// Where the panel sits among the desktop's windows.
    enum class Layer {
        /// Just above the desktop's icons, under every application window.
        desktopWidget,
        /// Above application windows (the status level).
        floating,
        /// Above everything, the top bar included (the screen-saver level).
        screenSaver,
    };

    virtual ~HUDPanel();

    /// `visibleOverFullScreen`: shown beside an application's full-screen window too.
    virtual void setLayer(Layer layer, bool visibleOverFullScreen) = 0;
    /// The panel lets every click through to what lies below it.
    virtual void setClickThrough(bool clickThrough) = 0;
    /// A press on the panel's background drags the panel.
    virtual void setMovableByBackground(bool movable) = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    /// Fades to `alpha` over `duration`.
    virtual void animateAlpha(double alpha, std::chrono::milliseconds duration) = 0;
    /// The HUD view's natural size in points, before the HUD scale, as it would lay out now.
    virtual HUDGeometryCalculator::Size fittingSize() = 0;
    virtual HUDGeometryCalculator::Rect frame() const = 0;
    virtual void setFrame(const HUDGeometryCalculator::Rect& frame) = 0;
    virtual bool isVisible() const = 0;
    /// Shows the panel in front without activating the application.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    /// The name of the screen the panel is on; absent when it is on none.
    virtual std::optional<std::string> screenName() const = 0;

    /// Called when the user moved the panel (never for `setFrame`).
    std::function<void()> onMoved;
};

}  // namespace vexo
