#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "VexoKesraApp/Desktop/CompositorRules.hpp"

namespace vexo {

class X11Connection;

/// What lets a popup opened from a tray host's click close as on an X11 desktop when the
/// application is an X client of XWayland (GNOME Shell, Plasma on Wayland): there the popup's hold
/// on the pointer and the keyboard covers only the application's own windows. A click on the
/// desktop or on a window of another program never reaches XWayland, and neither do keys unless
/// one of the application's windows has the compositor's focus, which a popup (unmanaged) never
/// gets. This window, transparent and managed, covers the screen's available area under the popup
/// (under KWin the whole screen, its panels too)
/// and takes the focus, the way the compositor lets it (`CompositorRules::PopupShield`): under
/// mutter with the activation token the host handed with the click (which carries the click's
/// time), and of the desktop's kind, under every other window, so that a click on another window
/// reaches it; under KWin, which reads no token of an X client, mapped minimised (so that KWin,
/// which refuses the focus to a window that maps without a user time, does not mark it as asking
/// for attention) and then activated by a request of a pager's kind, kept off the task bar and
/// the pager, over the other windows. A click on it reaches the popup's hold, which closes it as
/// a click elsewhere does; Escape reaches the popup; and when the focus goes to another window
/// after it came here (a click on that window under mutter), `focusLost`.
///
/// It gives the focus up itself before it is withdrawn (and as the application quits): a
/// compositor left to pick the next window for a withdrawn focus window can end with none picked
/// and abort (mutter 43 asserts that the withdrawn window is no longer its focus window, which a
/// window that never takes the focus offered the focus, or a stale time, leaves it short of).
/// Under mutter the focus goes back to the window that had it before the popup opened, of any
/// program; under KWin to the application's window that had it, else to none.
/// Main thread.
class XWaylandPopupShield final : public QWidget {
    Q_OBJECT

public:
    /// `abovePanels`: kept above other windows, and so above KWin's panels, for an area that
    /// covers them (`CompositorRules::popupShieldCoversPanels`).
    explicit XWaylandPopupShield(CompositorRules::PopupShield way, bool abovePanels = false);
    ~XWaylandPopupShield() override;

    /// Whether the application runs as an X client of XWayland (the xcb platform beside a
    /// Wayland display), where popups need the shield.
    static bool isNeeded();

    /// Covers `area` (global coordinates) and takes the focus (with `activationToken` where the
    /// compositor reads it); `popup` is the window it serves, whose focus counts as its own.
    /// Without a token it only covers: it never takes the focus, and a click on it reaches the
    /// popup's hold all the same (a shield over another screen).
    void cover(QRect area, const std::optional<std::string>& activationToken, QWidget* popup);
    /// The compositor gave it the focus since it covered the area last.
    bool hasHadFocus() const { return hadFocus_; }
    /// Gone with the popup: gives up the keyboard focus where the shield or the popup holds it,
    /// then withdraws the window.
    void uncover();

signals:
    /// The focus went to a window neither the shield's nor the popup's, after the shield had it.
    void focusLost();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void activateWithToken();
    void focusWindowChanged(QWindow* window);
    /// The application's window that has the focus, or that the window manager counts as active
    /// while something of the shell holds the keyboard (one round trip then).
    QWindow* activeWindowOfTheApplication();
    /// Moves the X keyboard focus away where the shield or the popup has it, so that the
    /// compositor sees the focus leave before the window goes (one round trip, to learn where the
    /// focus is: a focus another program took meanwhile is left alone): under mutter to the root
    /// window, which has mutter give it to the window that had it last; under KWin to the
    /// application's window that had it before where the X server takes it (one more round
    /// trip), else to no window.
    void releaseFocus();

    CompositorRules::PopupShield way_;
    bool abovePanels_;
    /// Qt's X connection, with the atoms interned once; none off X.
    std::unique_ptr<X11Connection> x11_;
    /// The token, until the window shows.
    std::optional<std::string> pendingToken_;
    QPointer<QWidget> popup_;
    /// The application's window that had the focus as the shield covered, which gets it back
    /// (under KWin).
    QPointer<QWindow> previousFocus_;
    bool hadFocus_ = false;
};

}  // namespace vexo
