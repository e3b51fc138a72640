// The window manager's hints X11Connection writes on a window, on a private X server: each write
// changes what it is for and keeps the rest of what the window says (Qt's own hints among them).
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Support/XcbAtoms.hpp"
#include "VexoKesraApp/Desktop/X11Connection.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"

namespace vexo {
namespace {

using Hints = std::array<std::uint32_t, 9>;

/// WM_HINTS' flags: input, initial state, icon pixmap, icon window, icon position, icon mask,
/// window group.
constexpr std::uint32_t kAllHintFlags = 1 | 2 | 4 | 8 | 16 | 32 | 64;

/// A window as Qt leaves it: every field of WM_HINTS (no input, iconic, an icon, the application's
/// group), the application's client leader and the protocols that include WM_TAKE_FOCUS.
class QtLikeWindow {
public:
    // The value Qt's hints use as both client leader and window group; the group cases expect it
    // replaced by the window's own id.
    static constexpr std::uint32_t kApplicationLeader = 0x4400001;

    // Uses its own connection, separate from the X11Connection under test, and creates an unmapped
    // 10 x 10 window on the first screen. On a connection error it returns early and window_ stays
    // XCB_WINDOW_NONE.
    explicit QtLikeWindow(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        sync();
    }
    ~QtLikeWindow() { xcb_disconnect(connection_); }
    QtLikeWindow(const QtLikeWindow&) = delete;
    QtLikeWindow& operator=(const QtLikeWindow&) = delete;

    xcb_window_t id() const { return window_; }

    // Nine words in WM_HINTS order: flags, input (0, no input), initial state (3, iconic), icon
    // pixmap, icon window, icon x, icon y, icon mask, window group. Index 1 (input) and index 8
    // (group) are the two words the cases change.
    static Hints qtHints() { return {kAllHintFlags, 0, 3, 0x11, 0x22, 5, 6, 0x33, kApplicationLeader}; }

    // Replaces all three properties, then makes a round trip, so they are on the server before
    // X11Connection is opened and writes.
    void setQtProperties() {
        const Hints hints = qtHints();
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            static_cast<std::uint32_t>(hints.size()), hints.data());
        const std::uint32_t leader = kApplicationLeader;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("WM_CLIENT_LEADER"), XCB_ATOM_WINDOW, 32,
                            1, &leader);
        const std::vector<xcb_atom_t> protocols = qtProtocols();
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(protocols.size()), protocols.data());
        sync();
    }

    // Interns the atoms on each call; the same names give the same atoms, so the expected protocol
    // list can be rebuilt from this after the write.
    std::vector<xcb_atom_t> qtProtocols() {
        return {atom("WM_DELETE_WINDOW"), atom("WM_TAKE_FOCUS"), atom("_NET_WM_PING")};
    }

    /// A 32-bit property's values; empty without it.
    std::vector<std::uint32_t> read(xcb_atom_t property) {
        // Asks for up to 64 32-bit units from offset 0 of any type; the reply is malloc'd by xcb,
        // so std::free releases it.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                nullptr),
            &std::free);
        // A missing property comes back with format 0, so it reads as an empty list, as does a
        // property of 8- or 16-bit values.
        if (!reply || reply->format != 32) return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The value length here is in bytes, so dividing by 4 gives the number of 32-bit values.
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }
    std::vector<std::uint32_t> read(const char* property) { return read(atom(property)); }

    xcb_atom_t atom(const char* name) { return test::internAtom(connection_, name); }

private:
    // A GetInputFocus round trip: once its reply arrives, the server has handled every request
    // this connection sent before it.
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

TEST(X11ConnectionUnderXvfb, EachHintWriteChangesItsOwnFieldAndKeepsTheRest) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    struct Case {
        const char* what;
        /// The window carries Qt's hints before the write (else none).
        bool withQtHints;
        std::function<void(X11Connection&, xcb_window_t)> write;
        /// WM_HINTS, WM_CLIENT_LEADER and whether WM_TAKE_FOCUS stays among the protocols after it.
        std::function<Hints(xcb_window_t)> hints;
        std::function<std::uint32_t(xcb_window_t)> leader;
        bool takesFocusOffered;
    };
    // Expected values that ignore the window: Qt's hints unchanged and Qt's leader unchanged;
    // `itself` instead expects the window's own id.
    const auto qt = [](xcb_window_t) { return QtLikeWindow::qtHints(); };
    const auto qtLeader = [](xcb_window_t) { return QtLikeWindow::kApplicationLeader; };
    const auto itself = [](xcb_window_t window) { return static_cast<std::uint32_t>(window); };
    const std::vector<Case> cases{
        {"the input hint set", true, [](X11Connection& x11, xcb_window_t window) { x11.setInputHint(window, true); },
         [](xcb_window_t) {
             Hints hints = QtLikeWindow::qtHints();
             // Only the input word becomes 1; the flags already carry the input bit, so no other
             // word changes.
             hints[1] = 1;
             return hints;
         },
         qtLeader, true},
        {"a group of its own", true,
         [](X11Connection& x11, xcb_window_t window) { x11.setGroupLeader(window, window); },
         [](xcb_window_t window) {
             Hints hints = QtLikeWindow::qtHints();
             // Only the window-group word changes, to the window itself; Qt's flags already
             // include the group bit.
             hints[8] = window;
             return hints;
         },
         itself, true},
        {"a group of its own on a window without hints", false,
         [](X11Connection& x11, xcb_window_t window) { x11.setGroupLeader(window, window); },
         [](xcb_window_t window) { return Hints{64, 0, 0, 0, 0, 0, 0, 0, window}; }, itself, false},
        {"WM_TAKE_FOCUS withdrawn", true,
         [](X11Connection& x11, xcb_window_t window) { x11.withdrawTakeFocus(window); }, qt, qtLeader, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window per case, so one case's writes never show in the next.
        QtLikeWindow window(*server.display());
        if (c.withQtHints) window.setQtProperties();
        // Opened after Qt's properties are in place, so the write has to keep what is already
        // there.
        const auto x11 = X11Connection::open(*server.display());
        ASSERT_TRUE(x11);
        c.write(*x11, window.id());
        // A round trip: the writes are done before this test reads.
        std::free(xcb_get_input_focus_reply(x11->raw(), xcb_get_input_focus(x11->raw()), nullptr));

        const Hints expected = c.hints(window.id());
        EXPECT_EQ(window.read(XCB_ATOM_WM_HINTS), std::vector<std::uint32_t>(expected.begin(), expected.end()));
        EXPECT_EQ(window.read("WM_CLIENT_LEADER"), std::vector<std::uint32_t>{c.leader(window.id())});
        std::vector<std::uint32_t> protocols;
        // Without Qt's properties the window has no protocols, so the expected list stays empty.
        // Otherwise it is Qt's list in order, minus WM_TAKE_FOCUS when the case withdraws it.
        if (c.withQtHints) {
            for (const xcb_atom_t protocol : window.qtProtocols()) {
                if (c.takesFocusOffered || protocol != window.atom("WM_TAKE_FOCUS")) protocols.push_back(protocol);
            }
        }
        EXPECT_EQ(window.read("WM_PROTOCOLS"), protocols);
    }
}

}  // namespace
}  // namespace vexo
