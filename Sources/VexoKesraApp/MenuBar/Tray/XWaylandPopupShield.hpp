#pragma once

#include <optional>
#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "VexoKesraApp/Shell/CompositorRules.hpp"

namespace vexo {

/// What lets a popup opened from a tray host's click close as on an X11 desktop when the
/// application is an X client of XWayland (GNOME Shell, Plasma on Wayland): there the popup's hold
/// on the pointer and the keyboard covers only the application's own windows. A click on the
/// desktop or on a window of another program never reaches XWayland, and neither do keys unless
/// one of the application's windows has the compositor's focus, which a popup (unmanaged) never
/// gets. This window, transparent and managed, covers the screen's available area under the popup
/// and takes the focus, the way the compositor lets it (`CompositorRules::PopupShield`): under
/// mutter with the activation token the host handed with the click (which carries the click's
/// time); under KWin, which reads no token of an X client, mapped minimised (so that KWin, which
/// refuses the focus to a window that maps without a user time, does not mark it as asking for
/// attention) and then activated by a request of a pager's kind, kept off the task bar and the
/// pager. A click anywhere on it reaches the popup's hold, which closes it as a click elsewhere
/// does; Escape reaches the popup; and when the focus goes to another program's window or to the
/// shell (a window clicked in the top bar's row, a menu of the shell) after it came here,
/// `focusLost`. Main thread.
class XWaylandPopupShield final : public QWidget {
    Q_OBJECT

public:
    explicit XWaylandPopupShield(CompositorRules::PopupShield way);
    ~XWaylandPopupShield() override;

    /// Whether the application runs as an X client of XWayland (the xcb platform beside a
    /// Wayland display), where popups need the shield.
    static bool isNeeded();

    /// Covers `area` (global coordinates) and takes the focus (with `activationToken` where the
    /// compositor reads it); `popup` is the window it serves, whose focus counts as its own.
    void cover(QRect area, const std::string& activationToken, QWidget* popup);
    /// Gone with the popup.
    void uncover();

signals:
    /// The focus went to a window neither the shield's nor the popup's, after one of them had it.
    void focusLost();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void activateWithToken();
    void focusWindowChanged(QWindow* window);

    CompositorRules::PopupShield way_;
    /// The token, until the window shows.
    std::optional<std::string> pendingToken_;
    QPointer<QWidget> popup_;
    bool hadFocus_ = false;
};

}  // namespace vexo
