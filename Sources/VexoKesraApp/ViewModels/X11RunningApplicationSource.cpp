/*
 * Lists the desktop's running applications by connecting to the X server for each call and reading
 * the root window's _NET_CLIENT_LIST. For each listed window it reads _NET_WM_PID and the class
 * name, skips this process's windows, and keeps the first window per PID. Windows without a PID
 * are kept once per class name. A failed connection, a missing screen or a missing or malformed
 * list gives an empty result. The connection is closed when the call returns.
 */
#include "VexoKesraApp/ViewModels/X11RunningApplicationSource.hpp"

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "VexoKit/System/XcbReply.hpp"
#include "VexoKit/System/XcbTextProperty.hpp"

namespace vexo {

namespace {

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// Passing only_if_exists as 1 means an atom the server does not know yields XCB_ATOM_NONE instead
// of being created.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads from offset 0 without deleting the property; longLength counts 32-bit units.
XcbReply<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                            xcb_atom_t type, std::uint32_t longLength) {
    return ownXcb(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, longLength), nullptr));
}

std::optional<std::uint32_t> windowPID(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom) {
    const auto reply = property(connection, window, pidAtom, XCB_ATOM_CARDINAL, 1);
    // The PID is kept only when the reply holds at least one whole 32-bit value.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

X11RunningApplicationSource::X11RunningApplicationSource(std::optional<std::string> display)
    : display_(std::move(display)) {}

std::vector<KesraRunningApplicationSource::Application> X11RunningApplicationSource::runningApplications() {
    std::vector<Application> applications;
    int screenNumber = 0;
    const Connection connection(xcb_connect(display_ ? display_->c_str() : nullptr, &screenNumber), &xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()) != 0) return applications;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // Walks the roots to the default screen the connection reported; if the walk runs out, no
    // applications are listed.
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    if (screens.rem == 0) return applications;
    const xcb_window_t root = screens.data->root;

    const xcb_atom_t clientList = atom(connection.get(), "_NET_CLIENT_LIST");
    const xcb_atom_t pidAtom = atom(connection.get(), "_NET_WM_PID");
    if (clientList == XCB_ATOM_NONE) return applications;
    // At most 8192 32-bit units are read, so up to 8192 windows.
    const auto list = property(connection.get(), root, clientList, XCB_ATOM_WINDOW, 8192);
    if (!list || list->format != 32) return applications;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    // The value length is in format units, here 32-bit items; dividing by the window size assumes
    // that size is four bytes.
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(list.get())) / sizeof(xcb_window_t);

    const auto ownPID = static_cast<std::uint32_t>(::getpid());
    std::set<std::uint32_t> seenPIDs;
    std::set<std::string> seenClassesWithoutPID;
    for (std::size_t index = 0; index < count; ++index) {
        const auto pid = pidAtom == XCB_ATOM_NONE ? std::nullopt : windowPID(connection.get(), windows[index], pidAtom);
        // An absent PID never equals ownPID, so windows without a PID stay.
        if (pid == ownPID) continue;
        std::string name = XcbTextProperty::windowClass(connection.get(), windows[index]);
        // Duplicates are skipped: by PID when there is one, otherwise by class name. For example,
        // two PID-less windows of class "term" give one entry.
        if (pid ? !seenPIDs.insert(*pid).second : !seenClassesWithoutPID.insert(name).second) continue;
        Application application;
        application.identifier = name.empty() ? std::nullopt : std::optional<std::string>(name);
        application.name = std::move(name);
        applications.push_back(std::move(application));
    }
    return applications;
}

}  // namespace vexo
