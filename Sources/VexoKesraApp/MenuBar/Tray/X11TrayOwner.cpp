/*
 * Finds the XEmbed tray of the connection's screen and the program behind it. `selection` builds
 * the per-screen selection atom, `window` asks the server which window owns that selection, and
 * `program` names the owner's process from /proc through its PID, falling back to the window's
 * class. Every call asks the server afresh and keeps nothing.
 */
#include "VexoKesraApp/MenuBar/Tray/X11TrayOwner.hpp"

#include <fstream>

#include "VexoKesraApp/Desktop/X11Connection.hpp"
#include "VexoKit/System/XcbReply.hpp"

namespace vexo {

xcb_atom_t X11TrayOwner::selection(X11Connection& x11) {
    // Named after the number of the screen whose root the connection uses.
    int screenNumber = 0;
    // Counts screens until it reaches the one whose root is the connection's root. A connection on
    // the second screen stops at 1, which gives "_NET_SYSTEM_TRAY_S1".
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(x11.raw()));
         screens.rem > 0 && screens.data->root != x11.root(); xcb_screen_next(&screens)) {
        ++screenNumber;
    }
    return x11.atom(("_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber)).c_str());
}

std::optional<xcb_window_t> X11TrayOwner::window(X11Connection& x11) {
    if (x11.hasError()) return std::nullopt;
    const auto owner =
        ownXcb(xcb_get_selection_owner_reply(x11.raw(), xcb_get_selection_owner(x11.raw(), selection(x11)), nullptr));
    // A failed reply and a selection with no owner both mean there is no tray.
    if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;
    return owner->owner;
}

std::optional<std::string> X11TrayOwner::program(X11Connection& x11) {
    const auto tray = window(x11);
    if (!tray) return std::nullopt;
    if (const auto pid = x11.windowPID(*tray)) {
        std::string name;
        // Only the first line of comm is read. An unreadable file or an empty name falls through
        // to the window class.
        if (std::getline(std::ifstream("/proc/" + std::to_string(*pid) + "/comm"), name) && !name.empty()) return name;
    }
    std::string windowClass = x11.windowClass(*tray);
    if (windowClass.empty()) return std::nullopt;
    return windowClass;
}

}  // namespace vexo
