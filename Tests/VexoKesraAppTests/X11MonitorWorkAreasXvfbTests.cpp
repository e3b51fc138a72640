// What an X11 desktop says of its monitors' free parts, and the frame its window manager
// announces, on a private X server with this test playing the window manager and the panels: it
// writes the root window's properties and the panels' struts itself, and answers the frame request.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QTest>

#include "Support/XcbAtoms.hpp"
#include "VexoKesraApp/Desktop/X11MonitorWorkAreas.hpp"
#include "VexoKesraApp/Shell/X11FrameExtentsRequest.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"

namespace vexo {
namespace {

/// The window manager and the panels of the 320 x 240 test screen.
class FakeDesktop {
public:
    // screen_ stays null on a failed connection; root, window, set and manage assume a working
    // one.
    explicit FakeDesktop(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0)
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~FakeDesktop() { xcb_disconnect(connection_); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    bool isConnected() const { return screen_ != nullptr; }
    xcb_window_t root() const { return screen_->root; }

    // An unmapped 10 x 10 top-level window, synced so its id can be named in properties at once.
    xcb_window_t window() {
        const xcb_window_t id = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, screen_->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        sync();
        return id;
    }
    // Replaces the property with 32-bit values and syncs, so the next read by the code under test
    // sees it.
    void set(xcb_window_t window, const char* property, xcb_atom_t type, const std::vector<std::uint32_t>& values) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
        sync();
    }
    void remove(xcb_window_t window, const char* property) {
        xcb_delete_property(connection_, window, atom(property));
        sync();
    }
    /// Takes the window manager's part: client messages sent to the root window reach this
    /// connection.
    void manage() {
        // Only one client at a time may select SubstructureRedirect on the root, which makes this
        // connection the window manager; client messages sent to the root with that mask then
        // reach it.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
        sync();
    }
    /// The window of a `_NET_REQUEST_FRAME_EXTENTS` that came, if one did.
    std::optional<xcb_window_t> frameRequest() {
        // Drains every queued event, freeing each one, and keeps the window of the last frame
        // request seen; other events are dropped.
        std::optional<xcb_window_t> asked;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // Masking 0x7f clears the bit the server sets on events delivered through SendEvent,
            // which is how another client's message arrives.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                message->type == atom("_NET_REQUEST_FRAME_EXTENTS")) {
                asked = message->window;
            }
            std::free(event);
        }
        return asked;
    }
    xcb_atom_t atom(const char* name) { return test::internAtom(connection_, name); }

private:
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
};

/// Monitor A (200 x 240 at 0,0) beside B (120 x 200 at 200,0): a 20-pixel bar along A's top and a
/// 10-pixel one along B's bottom (50 from the screen's).
TEST(X11MonitorWorkAreasUnderXvfb, TheFirstAnswerIsThereAtOnceAndEachChangeFollows) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    FakeDesktop desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    const std::vector<QRect> monitors{QRect(0, 0, 200, 240), QRect(200, 0, 120, 200)};
    const xcb_window_t topBar = desktop.window(), bottomBar = desktop.window(), other = desktop.window();
    // _NET_WM_STRUT_PARTIAL is left, right, top, bottom, then the start and end of each edge: top
    // 20 spanning x 0 to 199 covers only A, giving A 0,20,200,220.
    desktop.set(topBar, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, {0, 0, 20, 0, 0, 0, 0, 0, 0, 199, 0, 0});
    // Bottom 50 spanning x 200 to 319 covers only B. The screen's bottom is 240, so the bar starts
    // at 190, which leaves B 200,0,120,190.
    desktop.set(bottomBar, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, {0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 200, 319});
    // The panels count only while they are listed here; a later step removes the top bar from the
    // list.
    desktop.set(desktop.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, {topBar, bottomBar, other});
    // One work area for the whole screen; the reader reports it as said().workArea.
    desktop.set(desktop.root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL, {0, 20, 320, 170});

    const auto areas = X11MonitorWorkAreas::open(*server.display());
    ASSERT_NE(areas, nullptr);
    int changes = 0;
    areas->setChangeHandler([&changes] { ++changes; });
    EXPECT_EQ(areas->areas(monitors),
              (std::vector<std::optional<QRect>>{QRect(0, 20, 200, 220), QRect(200, 0, 120, 190)}))
        << "read before open returns";
    EXPECT_EQ(areas->said().workArea, QRect(0, 20, 320, 170));

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::optional<QRect>> expected;
    };
    const std::vector<Step> steps{
        {"a panel's strut changes (a bar that hides)",
         [&] {
             // Bottom 40 puts the bar's top at 240 - 40 = 200, which is B's own bottom, so B
             // becomes whole again.
             desktop.set(bottomBar, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                         {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 200, 319});
         },
         {QRect(0, 20, 200, 220), QRect(200, 0, 120, 200)}},
        {"the window manager publishes each monitor's area",
         [&] {
             // Rectangles as x, y, w, h per monitor, listed B first and A second; the expected
             // areas show they are matched to monitors by place, not by order.
             desktop.set(desktop.root(), "_GTK_WORKAREAS_D0", XCB_ATOM_CARDINAL, {200, 0, 120, 180, 0, 30, 200, 210});
         },
         {QRect(0, 30, 200, 210), QRect(200, 0, 120, 180)}},
        {"another desktop with an area for A only",
         [&] {
             // Desktop 1 names an area for A only, so B falls back to the strut-derived
             // 200,0,120,200.
             desktop.set(desktop.root(), "_GTK_WORKAREAS_D1", XCB_ATOM_CARDINAL, {0, 10, 200, 230});
             desktop.set(desktop.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {1});
         },
         {QRect(0, 10, 200, 230), QRect(200, 0, 120, 200)}},
        {"back on the first desktop",
         [&] { desktop.set(desktop.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {0}); },
         {QRect(0, 30, 200, 210), QRect(200, 0, 120, 180)}},
        {"the window manager stops publishing them",
         [&] { desktop.remove(desktop.root(), "_GTK_WORKAREAS_D0"); },
         {QRect(0, 20, 200, 220), QRect(200, 0, 120, 200)}},
        {"the top bar goes",
         [&] {
             // The top bar is no longer listed, so its strut no longer counts and A is whole.
             desktop.set(desktop.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, {bottomBar, other});
         },
         {QRect(0, 0, 200, 240), QRect(200, 0, 120, 200)}},
        {"a window that takes a strut once listed is heard through the work area it changes",
         [&] {
             // `other` was listed from the start; its new left strut of 16 is expected to be
             // picked up after the _NET_WORKAREA change, leaving A at x 16 and 200 - 16 = 184
             // wide.
             desktop.set(other, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, {16, 0, 0, 0});
             desktop.set(desktop.root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL, {16, 0, 304, 200});
         },
         {QRect(16, 0, 184, 240), QRect(200, 0, 120, 200)}},
    };
    for (const auto& step : steps) {
        const int before = changes;
        step.act();
        // Changes arrive through the event loop, so each step waits up to 5 s for the expected
        // areas rather than checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return areas->areas(monitors) == step.expected; }, 5000)) << step.what;
        // The change handler must have run at least once for each step.
        EXPECT_GT(changes, before) << step.what;
    }
    // A change of nothing it reads tells nothing.
    const int before = changes;
    // Neither a new _NET_ACTIVE_WINDOW nor rewriting other's strut with the values it already has
    // may call the handler; 200 ms gives a wrong call time to arrive.
    desktop.set(desktop.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {other});
    desktop.set(other, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, {16, 0, 0, 0});
    QTest::qWait(200);
    EXPECT_EQ(changes, before);
}

TEST(X11FrameExtentsRequestUnderXvfb, TheWindowManagersAnswerComesFromTheMainLoop) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    FakeDesktop desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    // Becomes the window manager before any request starts, so the frame request's client message
    // reaches this connection.
    desktop.manage();
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "offered" : "not offered");
        // _NET_SUPPORTED lists the frame request atom only in the offered round; the other round
        // lists an unrelated atom in its place.
        desktop.set(desktop.root(), "_NET_SUPPORTED", XCB_ATOM_ATOM,
                    {desktop.atom("_NET_WM_STATE"),
                     offered ? desktop.atom("_NET_REQUEST_FRAME_EXTENTS") : desktop.atom("_NET_WM_STATE_ABOVE")});
        const xcb_window_t window = desktop.window();
        std::optional<X11FrameExtentsRequest::FrameExtents> answer;
        const auto request = X11FrameExtentsRequest::start(
            window, [&answer](const X11FrameExtentsRequest::FrameExtents& extents) { answer = extents; },
            *server.display());
        ASSERT_NE(request, nullptr);
        EXPECT_TRUE(request->isWaiting()) << "it returns before any answer";
        bool asked = false;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Answers once, the first time the request for this window is seen, by writing
                // extents of left 1, right 1, top 22 and bottom 5.
                if (desktop.frameRequest() == window && !asked) {
                    asked = true;
                    desktop.set(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {1, 1, 22, 5});
                }
                // The wait ends when the request stops waiting; in the not-offered round it has to
                // stop without any answer.
                return !request->isWaiting();
            },
            5000));
        EXPECT_EQ(asked, offered);
        EXPECT_EQ(answer, offered ? std::optional(X11FrameExtentsRequest::FrameExtents{1, 1, 22, 5}) : std::nullopt);
    }
}

}  // namespace
}  // namespace vexo
