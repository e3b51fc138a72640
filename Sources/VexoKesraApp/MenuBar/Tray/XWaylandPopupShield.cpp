#include "VexoKesraApp/MenuBar/Tray/XWaylandPopupShield.hpp"

#include <utility>

#include <QGuiApplication>
#include <QWindow>

#include "VexoKesraApp/HUD/X11Connection.hpp"
#include "VexoKit/UI/VexoPanelWindowHints.hpp"

namespace vexo {

XWaylandPopupShield::XWaylandPopupShield(CompositorRules::PopupShield way)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), way_(way) {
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

XWaylandPopupShield::~XWaylandPopupShield() = default;

bool XWaylandPopupShield::isNeeded() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void XWaylandPopupShield::cover(QRect area, const std::string& activationToken, QWidget* popup) {
    popup_ = popup;
    hadFocus_ = false;
    setGeometry(area);
    if (way_ != CompositorRules::PopupShield::activationRequest) {
        pendingToken_ = activationToken;
        show();
        return;
    }
    // Off the task bar and the pager, read as KWin maps it (written each time: KWin takes the
    // states away as the window goes); mapped minimised, which KWin neither focuses nor marks,
    // then raised, shown and focused at KWin's next turn by the request (KWin reads the window's
    // map before the message that follows it).
    if (!testAttribute(Qt::WA_WState_Created)) create();
    VexoPanelWindowHints::applyBeforeFirstShow(*this);
    setWindowState(Qt::WindowMinimized);
    show();
    if (auto x11 = X11Connection::borrowQt()) {
        x11->requestActivationAsPager(static_cast<xcb_window_t>(winId()));
        x11->flush();
    }
}

void XWaylandPopupShield::activateWithToken() {
    // The token as the startup id of the window the compositor shows already: it takes the
    // click's time from it and activates the window. (A window of its kind never takes the focus
    // as it maps, and a token the compositor read as the window mapped is spent by then.)
    const auto token = std::exchange(pendingToken_, std::nullopt);
    auto x11 = X11Connection::borrowQt();
    if (!token || !x11) return;
    xcb_change_property(x11->raw(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(winId()),
                        x11->atom("_NET_STARTUP_ID"), x11->atom("UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(token->size()), token->data());
    x11->flush();
}

void XWaylandPopupShield::uncover() {
    popup_ = nullptr;
    hadFocus_ = false;
    pendingToken_.reset();
    hide();
    // The token is spent: a window mapped again with it would find no launch of that name.
    if (auto x11 = X11Connection::borrowQt(); x11 && testAttribute(Qt::WA_WState_Created)) {
        xcb_delete_property(x11->raw(), static_cast<xcb_window_t>(winId()), x11->atom("_NET_STARTUP_ID"));
        x11->flush();
    }
}

void XWaylandPopupShield::paintEvent(QPaintEvent*) {
    // Clear: the desktop shows through. The first paint follows the compositor's showing it.
    if (pendingToken_) activateWithToken();
}

void XWaylandPopupShield::focusWindowChanged(QWindow* window) {
    if (!isVisible()) return;
    const auto isOurs = [this](QWindow* candidate) {
        return candidate != nullptr && (candidate == windowHandle() || (popup_ && candidate == popup_->windowHandle()));
    };
    if (isOurs(window)) {
        hadFocus_ = true;
        return;
    }
    if (hadFocus_) emit focusLost();
}

}  // namespace vexo
