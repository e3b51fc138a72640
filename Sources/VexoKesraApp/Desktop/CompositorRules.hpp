#pragma once

#include <string_view>

namespace vexo {

/// What the application's windows do differently under one desktop's compositor, in one place.
/// The desktop is the one XDG_CURRENT_DESKTOP names (several names separated by colons, the most
/// specific first: "KDE", "GNOME", "ubuntu:GNOME"); the first name the rules know decides, so
/// "Budgie:GNOME" is Budgie's own window manager and not GNOME Shell. Each choice is made only
/// where it was seen to work, everything else keeps the plain way.
struct CompositorRules {
    enum class Compositor {
        /// GNOME Shell (mutter).
        gnomeShell,
        /// KDE Plasma's KWin, on Wayland or X11.
        kwin,
        other,
    };

    /// How a popup opened from a tray host's click, with the activation token the host handed,
    /// is made to close on a click elsewhere and on Escape where the application is an X client
    /// of XWayland (see XWaylandPopupShield).
    enum class PopupShield {
        /// None: the plain popup, which sees clicks and keys only on the application's windows.
        none,
        /// A clear window under the popup that takes the focus with the host's token as its
        /// `_NET_STARTUP_ID` (mutter reads an X client's token there, with the click's time), of
        /// the desktop's kind (under every other window), and that hands the focus back through
        /// the root window (mutter then focuses the window that had it last).
        startupId,
        /// A clear window under the popup, mapped minimised and then raised and focused by a
        /// `_NET_ACTIVE_WINDOW` request of a pager's kind: KWin reads no activation token of an X
        /// client, refuses the focus to a window that maps without a user time and marks it as
        /// asking for attention, and hides a utility window of an application none of whose
        /// windows has the focus.
        activationRequest,
    };

    static Compositor fromCurrentDesktop(std::string_view currentDesktop);
    /// The compositor of this session (XDG_CURRENT_DESKTOP).
    static Compositor current();

    static PopupShield popupShield(Compositor compositor);

    /// Whether the HUD's window is of the toolbar kind rather than a utility window. KWin marks
    /// every window that maps without asking for the focus (the HUD has a user time of 0) as
    /// asking for attention, except windows of its special kinds, of which a toolbar is the one
    /// it otherwise treats as an ordinary window.
    static bool hudIsToolbar(Compositor compositor);

    /// Whether the HUD's window leads a window group of its own rather than standing in the
    /// application's (Qt makes a tool window a transient of the application's whole group). KWin
    /// hides the utility windows, menus and toolbars that are transients of an application none
    /// of whose windows is active, and minimises a window's transients with it; a group transient
    /// is the transient of each window of its group mapped before it. So the HUD, shown while the
    /// Studio was mapped, went as soon as another program's window was active, and with the
    /// Studio minimised. A group of its own has no window before it.
    static bool hudLeadsItsOwnGroup(Compositor compositor);

    /// Whether the popup's shield (`PopupShield`) covers the popup's whole monitor, its panels
    /// too, stacked above them, rather than the monitor's usable area: KWin stacks a window kept
    /// above (`_NET_WM_STATE_ABOVE`) over its panels, so that a click on an empty part of a panel
    /// reaches the shield. GNOME Shell's top bar is the shell's own, above every window.
    static bool popupShieldCoversPanels(Compositor compositor);
};

}  // namespace vexo
