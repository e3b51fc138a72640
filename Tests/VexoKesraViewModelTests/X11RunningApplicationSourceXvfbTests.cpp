#include <gtest/gtest.h>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/ViewModels/X11RunningApplicationSource.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"

namespace vexo {
namespace {

using Application = KesraRunningApplicationSource::Application;

/// A client that makes top-level windows and plays the window manager's part: it publishes them
/// in the root window's _NET_CLIENT_LIST.
class FakeDesktop {
public:
    explicit FakeDesktop(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~FakeDesktop() { xcb_disconnect(connection_); }
    bool isConnected() const { return xcb_connection_has_error(connection_) == 0 && screen_ != nullptr; }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    void addWindow(std::optional<std::string> wmClass, std::optional<std::uint32_t> pid) {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        if (wmClass) {
            const std::string value = "instance" + std::string(1, '\0') + *wmClass + std::string(1, '\0');
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(value.size()), value.data());
        }
        if (pid) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                                1, &*pid);
        }
        windows_.push_back(window);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root, atom("_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, static_cast<std::uint32_t>(windows_.size()), windows_.data());
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(reply);
        return value;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    std::vector<xcb_window_t> windows_;
};

TEST(X11RunningApplicationSourceUnderXvfb, OneEntryPerProcessNamedByItsWindowClass) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    // Connected first: the server resets whenever its last client leaves, and a client that
    // connects during a reset is dropped.
    FakeDesktop desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    X11RunningApplicationSource source(*server.display());
    // No window manager list yet.
    EXPECT_TRUE(source.runningApplications().empty());

    desktop.addWindow("Firefox", 4242);
    desktop.addWindow("VexoKesra", static_cast<std::uint32_t>(::getpid()));
    desktop.addWindow("xterm", std::nullopt);
    desktop.addWindow("Firefox", 4242);
    desktop.addWindow("Gimp-2.10", 5151);
    desktop.addWindow("xterm", std::nullopt);
    desktop.addWindow(std::nullopt, 777);

    const std::vector<Application> expected{
        {.name = "Firefox", .identifier = "Firefox"},
        {.name = "xterm", .identifier = "xterm"},
        {.name = "Gimp-2.10", .identifier = "Gimp-2.10"},
        {.name = "", .identifier = std::nullopt},
    };
    EXPECT_EQ(source.runningApplications(), expected);
}

TEST(X11RunningApplicationSourceUnderXvfb, NoDisplayListsNothing) {
    X11RunningApplicationSource source(std::string(":4711"));
    EXPECT_TRUE(source.runningApplications().empty());
}

}  // namespace
}  // namespace vexo
