#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QRect>
#include <QSize>

namespace vexo {

/// A compositor that decides by itself where the X11 windows it manages stand, and that takes
/// orders for them another way. sway is one (`SwayHUDPlacement`): it centres every floating X11
/// window it maps, and again at every size or position the window asks for. Tests use
/// `FakeHUDCompositorPlacement`.
class HUDCompositorPlacement {
public:
    enum class Result {
        placed,
        /// The compositor does not show the window yet (it maps it a moment after Qt does).
        notShown,
        failed,
    };

    virtual ~HUDCompositorPlacement();

    /// Puts the X window `window` floating on every workspace, its top-left corner and size at
    /// `rect` (pixels of the X screen).
    virtual Result place(std::uint32_t window, const QRect& rect) = 0;
    /// `window` was shown and never placed, however often asked.
    virtual void gaveUp(std::uint32_t window) = 0;
    /// The compositor gives no keyboard focus to this application's windows titled `title` when it
    /// maps them (sway focuses every window it maps, one that takes no input too).
    virtual void keepUnfocused(const std::string& title) = 0;

    /// The parts of the screens that bars and panels leave free (pixels of the X screen), where
    /// the compositor knows them and the X screen does not; empty when it says none.
    virtual std::vector<QRect> usableAreas() = 0;
    /// The least size the compositor gives a window it places (pixels of the X screen); empty
    /// when it keeps the size asked for.
    virtual QSize minimumWindowSize() const = 0;

    /// The window for a HUD at `hud` where windows are at least `minimum` (both in the same
    /// pixels): `hud` made that high where it is lower, downwards from its top or, `fromBottom`,
    /// upwards from its bottom (the HUD keeps its place on the screen at the window's top or
    /// bottom), and that wide where it is narrower, rightwards.
    static QRect windowRect(const QRect& hud, QSize minimum, bool fromBottom);

    /// The part of a screen a HUD may use: its available geometry (`available`), within the first
    /// of `areas` that lies on the screen (`screenGeometry`, device pixel ratio `ratio`), in Qt's
    /// pixels.
    static QRect usableGeometry(const QRect& screenGeometry, double ratio, const QRect& available,
                                const std::vector<QRect>& areas);
};

}  // namespace vexo
