// The X11 backends of the HUD on a private X server, with this test playing the window manager
// (it writes the root window's _NET_ACTIVE_WINDOW itself).
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "Support/XcbAtoms.hpp"
#include "VexoKesraApp/HUD/X11FrontmostApplicationSource.hpp"
#include "VexoKesraApp/HUD/X11HUDWindowList.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"

namespace vexo {
namespace {

/// Windows with a class and a process, made active the way a window manager announces it.
class FakeWindowManager {
public:
    // screen_ stays null on a failed connection, which isConnected reports; window, activate and
    // the atoms assume a working connection.
    explicit FakeWindowManager(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~FakeWindowManager() { xcb_disconnect(connection_); }
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;
    bool isConnected() const { return screen_ != nullptr; }

    // Creates, tags and maps a top-level window at the given place and size, then syncs so its
    // properties are on the server before the code under test looks.
    xcb_window_t window(const std::string& wmClass, std::uint32_t pid, std::int16_t x, std::int16_t y, std::uint16_t width,
                        std::uint16_t height, bool fullScreen = false) {
        const xcb_window_t id = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, screen_->root, x, y, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        // WM_CLASS is two NUL-terminated strings, instance then class; the tests expect the
        // identifier to equal the class part, e.g. "mpv".
        const std::string value = "instance" + std::string(1, '\0') + wmClass + std::string(1, '\0');
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(value.size()), value.data());
        // The process id goes in as a single CARDINAL, which the tests expect back as the pid and
        // ownerPID.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        if (fullScreen) {
            const xcb_atom_t state = atom("_NET_WM_STATE_FULLSCREEN");
            // Only full-screen windows get a _NET_WM_STATE, holding just the full-screen atom.
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &state);
        }
        xcb_map_window(connection_, id);
        sync();
        return id;
    }
    // Does what a window manager does on a focus change, writing the root's _NET_ACTIVE_WINDOW;
    // the real input focus is not moved.
    void activate(xcb_window_t window) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root, atom("_NET_ACTIVE_WINDOW"),
                            XCB_ATOM_WINDOW, 32, 1, &window);
        sync();
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }
    xcb_atom_t atom(const char* name) { return test::internAtom(connection_, name); }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
};

TEST(X11HUDBackendsUnderXvfb, TheActiveWindowNamesTheFrontmostApplicationAndItsWindow) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    FakeWindowManager desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    X11HUDWindowList list(*server.display());
    // The list is created before any window exists, so there is no _NET_ACTIVE_WINDOW to read yet.
    EXPECT_FALSE(list.frontmostApplication()) << "nothing active yet";

    // Pid 4242, 320 x 240 at the origin and marked full screen, so each field below can be matched
    // against it.
    const auto player = desktop.window("mpv", 4242, 0, 0, 320, 240, true);
    desktop.activate(player);
    const auto front = list.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pid, 4242);
    EXPECT_EQ(front->identifier, "mpv");
    const auto windows = list.onScreenWindows();
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->size(), 1U);
    EXPECT_EQ(windows->at(0).ownerPID, 4242);
    EXPECT_EQ(windows->at(0).layer, 0);
    EXPECT_TRUE(windows->at(0).isFullScreen);
    EXPECT_EQ(windows->at(0).bounds.width, 320);
    EXPECT_EQ(windows->at(0).bounds.height, 240);

    // A second application becomes active; the first entry of the window list now has no
    // full-screen state.
    desktop.activate(desktop.window("xterm", 99, 10, 20, 100, 50));
    EXPECT_FALSE(list.onScreenWindows()->at(0).isFullScreen);
    EXPECT_EQ(list.frontmostApplication()->identifier, "xterm");

    // A class in ISO 8859-1 bytes is the same UTF-8 text the list of running applications gives
    // a rule, so the rule finds its application.
    desktop.activate(desktop.window("Caf\xE9", 77, 0, 0, 50, 50));
    EXPECT_EQ(list.frontmostApplication()->identifier, "Café");
    // A separate source on its own connection is expected to give the same decoded identifier.
    EXPECT_EQ(X11FrontmostApplicationSource(*server.display()).frontmostApplication()->identifier, "Café");
}

TEST(X11HUDBackendsUnderXvfb, ActivationsOfAnotherApplicationAreReported) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    FakeWindowManager desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    const auto editor = desktop.window("Code", 500, 0, 0, 200, 100);
    // A second window with the same class and pid, so activating it is a change of window but not
    // of application.
    const auto editorSecond = desktop.window("Code", 500, 0, 0, 200, 100);
    const auto renderer = desktop.window("Blender", 600, 0, 0, 200, 100);
    desktop.activate(editor);

    // Created after the editor is active, so its first answer comes without waiting for any event.
    X11FrontmostApplicationSource source(*server.display());
    ASSERT_TRUE(source.frontmostApplication());
    EXPECT_EQ(source.frontmostApplication()->name, "Code");
    std::vector<std::string> reported;
    // Records each report as identifier/pid, with 0 standing in for a missing pid, so order and
    // duplicates both show in one comparison.
    source.startObserving([&](const FrontmostApplicationSource::Application& application) {
        reported.push_back(application.identifier + "/" + std::to_string(application.pid.value_or(0)));
    });
    // Runs the event loop until `done` holds, or for a moment when there is nothing to wait for.
    const auto pump = [](const std::function<bool()>& done = nullptr) {
        // With a condition, waits up to 30 s for it; without one, lets the event loop run for 300
        // ms so that late reports can arrive.
        const auto until = std::chrono::steady_clock::now() +
                           (done ? std::chrono::milliseconds(30000) : std::chrono::milliseconds(300));
        while (std::chrono::steady_clock::now() < until && !(done && done())) {
            // Handles queued events for up to 20 ms, then sleeps 10 ms, so the loop neither spins
            // nor blocks.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    desktop.activate(editorSecond);  // another window of the same application: no activation
    // A settling pass: if the same-application switch were reported, it would land in `reported`
    // ahead of Blender and break the comparison below.
    pump();
    desktop.activate(renderer);
    pump([&] { return !reported.empty(); });
    desktop.activate(editor);
    pump([&] { return reported.size() >= 2; });
    // One more settling pass after the second report, so a duplicate or extra report would still
    // be caught.
    pump();
    EXPECT_EQ(reported, (std::vector<std::string>{"Blender/600", "Code/500"}));
    source.stopObserving();
    // After stopObserving, a further activation must add nothing, so the count stays at 2.
    desktop.activate(renderer);
    pump();
    EXPECT_EQ(reported.size(), 2U);
}

TEST(X11HUDBackendsUnderXvfb, WithoutADisplayNothingIsFrontmost) {
    // No server is started for this display, so both backends are expected to report nothing, and
    // observing must start and stop without harm.
    X11HUDWindowList list(std::string(":4711"));
    EXPECT_FALSE(list.frontmostApplication());
    EXPECT_FALSE(list.onScreenWindows());
    X11FrontmostApplicationSource source(std::string(":4711"));
    EXPECT_FALSE(source.frontmostApplication());
    source.startObserving([](const FrontmostApplicationSource::Application&) {});
    source.stopObserving();
}

}  // namespace
}  // namespace vexo
