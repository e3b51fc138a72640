#include "VexoKesraApp/MenuBar/Popover/XWaylandPopupShield.hpp"

#include <utility>

#include <QGuiApplication>
#include <QWindow>

#include "VexoKesraApp/Desktop/X11Connection.hpp"
#include "VexoKit/UI/VexoPanelWindowHints.hpp"

namespace vexo {

XWaylandPopupShield::XWaylandPopupShield(CompositorRules::PopupShield way, bool abovePanels)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                           (abovePanels ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      way_(way),
      abovePanels_(abovePanels),
      x11_(X11Connection::borrowQt()) {
    setObjectName("VexoKesra.PopoverShield");
    setWindowTitle("VexoKesra");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Shown with a user time of 0 rather than Qt's last event's: a later time than the click's
    // would make the compositor refuse the activation the click's token asks for.
    setAttribute(Qt::WA_ShowWithoutActivating);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* window) { focusWindowChanged(window); });
}

XWaylandPopupShield::~XWaylandPopupShield() {
    // The application quits with the popover open: the window is destroyed with the connection.
    if (isVisible()) uncover();
}

bool XWaylandPopupShield::isNeeded() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void XWaylandPopupShield::cover(QRect area, const std::optional<std::string>& activationToken, QWidget* popup) {
    popup_ = popup;
    hadFocus_ = false;
    previousFocus_ = nullptr;
    // Over the panels, of the area's own size: a window that may not be resized is one the window
    // manager neither maximises for being as large as the screen nor shrinks into the area the
    // panels leave free.
    if (abovePanels_) setFixedSize(area.size());
    setGeometry(area);
    if (!testAttribute(Qt::WA_WState_Created)) {
        create();
        if (x11_) {
            const auto window = static_cast<xcb_window_t>(winId());
            // It takes the focus the compositor gives it; nothing offers it.
            x11_->withdrawTakeFocus(window);
            if (way_ == CompositorRules::PopupShield::startupId) {
                // Of the desktop's kind: mutter keeps it under every other window, so that a click
                // on one reaches that window (which mutter focuses, and the popup closes as the
                // focus leaves), and only a click on the bare desktop lands here.
                const xcb_atom_t kind = x11_->atom("_NET_WM_WINDOW_TYPE_DESKTOP");
                xcb_change_property(x11_->raw(), XCB_PROP_MODE_REPLACE, window, x11_->atom("_NET_WM_WINDOW_TYPE"),
                                    XCB_ATOM_ATOM, 32, 1, &kind);
            }
        }
    }
    if (!activationToken) {
        if (x11_) x11_->setInputHint(static_cast<xcb_window_t>(winId()), false);
        show();
        return;
    }
    if (way_ != CompositorRules::PopupShield::activationRequest) {
        pendingToken_ = activationToken;
        show();
        return;
    }
    // Asked before the shield shows, which takes the focus.
    QWindow* focused = activeWindowOfTheApplication();
    previousFocus_ = focused != windowHandle() && (!popup || focused != popup->windowHandle()) ? focused : nullptr;
    // Off the task bar and the pager, read as KWin maps it (written each time: KWin takes the
    // states away as the window goes); mapped minimised, which KWin neither focuses nor marks,
    // then raised, shown and focused at KWin's next turn by the request (KWin reads the window's
    // map before the message that follows it).
    VexoPanelWindowHints::applyBeforeFirstShow(*this);
    setWindowState(Qt::WindowMinimized);
    show();
    if (x11_) {
        x11_->requestActivationAsPager(static_cast<xcb_window_t>(winId()));
        x11_->flush();
    }
}

void XWaylandPopupShield::activateWithToken() {
    // The token as the startup id of the window the compositor shows already: it takes the
    // click's time from it and activates the window. (A window of its kind never takes the focus
    // as it maps, and a token the compositor read as the window mapped is spent by then.)
    const auto token = std::exchange(pendingToken_, std::nullopt);
    if (!token || !x11_) return;
    const auto window = static_cast<xcb_window_t>(winId());
    xcb_change_property(x11_->raw(), XCB_PROP_MODE_REPLACE, window, x11_->atom("_NET_STARTUP_ID"),
                        x11_->atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(token->size()), token->data());
    // Then it takes the focus no more: the compositor reads the two changes in this order, so it
    // activates the window with the token first. Otherwise it would give the window the focus
    // again for a click on it, also for the click that closes the popup, after the focus was
    // given up and before the window goes.
    x11_->setInputHint(window, false);
    x11_->flush();
}

QWindow* XWaylandPopupShield::activeWindowOfTheApplication() {
    // The shell's menu that a click in its bar opens takes the keyboard, so Qt no longer names a
    // focus window; the window manager still names the one it counts as active.
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused;
    if (!x11_) return nullptr;
    const std::optional<xcb_window_t> active = x11_->activeWindow();
    if (!active) return nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr && static_cast<xcb_window_t>(window->winId()) == *active) return window;
    }
    return nullptr;
}

void XWaylandPopupShield::releaseFocus() {
    if (!x11_ || !isVisible() || !testAttribute(Qt::WA_WState_Created)) return;
    xcb_connection_t* connection = x11_->raw();
    const auto reply = ownXcb(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!reply) return;
    const xcb_window_t focus = reply->focus;
    const auto window = static_cast<xcb_window_t>(winId());
    const bool ours = focus == window || (popup_ && popup_->testAttribute(Qt::WA_WState_Created) &&
                                          focus == static_cast<xcb_window_t>(popup_->winId()));
    if (!ours) return;
    if (way_ == CompositorRules::PopupShield::startupId) {
        // The focus goes to the root window, which mutter reads as a focus that left every
        // window: it gives the focus to its most recently used window that takes it, the one that
        // had it before the popup opened (another program's, X11 or Wayland, or the
        // application's) or one clicked meanwhile, else none. No shield takes the focus by then
        // (input false, no WM_TAKE_FOCUS), nor does the HUD, so the choice is never one of them,
        // and the shield is no longer mutter's focus window as it goes: a window withdrawn as its
        // focus window makes mutter choose there and then, and mutter 43 aborts where that choice
        // leaves the focus as it was. A focus moved to no window mutter does not read at all: the
        // keys would go nowhere.
        if (pendingToken_) x11_->setInputHint(window, false);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, x11_->root(), XCB_CURRENT_TIME);
        return;
    }
    // The application's window that had the focus before gets it back, as it keeps it on an X11
    // desktop where the popup never takes it. Handed over directly: an activation asked of the
    // compositor afterwards would carry the closing key's time, older than this focus change, and
    // the X server would refuse the compositor's focus. A window of another program that had it
    // is not the application's to hand it to: the focus goes to none, and a click gives it.
    // Sent before the window is unmapped, so the compositor handles the focus leaving first.
    if (previousFocus_ && previousFocus_->handle() != nullptr && previousFocus_->isVisible() &&
        !previousFocus_->windowStates().testFlag(Qt::WindowMinimized)) {
        // Checked: a window that Qt still counts as shown can be unviewable for the X server (its
        // unmap on the way), which refuses it the focus, and the focus would stay here.
        const auto refused = ownXcb(xcb_request_check(
            connection,
            xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT,
                                        static_cast<xcb_window_t>(previousFocus_->winId()), XCB_CURRENT_TIME)));
        if (!refused) return;
    }
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
}

void XWaylandPopupShield::uncover() {
    releaseFocus();
    hide();
    previousFocus_ = nullptr;
    popup_ = nullptr;
    hadFocus_ = false;
    pendingToken_.reset();
    if (x11_ && testAttribute(Qt::WA_WState_Created)) {
        // The token is spent: a window mapped again with it would find no launch of that name.
        // And the next token gives it the focus again.
        const auto window = static_cast<xcb_window_t>(winId());
        xcb_delete_property(x11_->raw(), window, x11_->atom("_NET_STARTUP_ID"));
        x11_->setInputHint(window, true);
        x11_->flush();
    }
}

void XWaylandPopupShield::paintEvent(QPaintEvent*) {
    // Clear: the desktop shows through. The first paint follows the compositor's showing it.
    if (pendingToken_) activateWithToken();
}

void XWaylandPopupShield::focusWindowChanged(QWindow* window) {
    if (!isVisible()) return;
    // Counted from the moment the compositor gave the shield the focus: a loss Qt reports late
    // (it waits a moment for the next window's focus before it says none of its own has it) from
    // before, such as the last opening's, is not this one's.
    if (window != nullptr && window == windowHandle()) {
        hadFocus_ = true;
        return;
    }
    if (window != nullptr && popup_ && window == popup_->windowHandle()) return;
    if (hadFocus_) emit focusLost();
}

}  // namespace vexo
