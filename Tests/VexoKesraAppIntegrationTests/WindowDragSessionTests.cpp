// The Studio header's drag area in the real `vexokesra` under openbox: clicks as a touchpad taps
// them leave the window where it is, a quick double click reaches the window, and a held drag
// still moves it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::kStudioTitle;

class WindowDragSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
        app_ = session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log");
        const auto window = session_.waitForWindow(kStudioTitle);
        ASSERT_TRUE(window) << log();
        window_ = *window;
        // The window manager has done placing the window before it is measured.
        ASSERT_TRUE(settledOrigin()) << log();
    }

    void TearDown() override {
        if (app_.started()) {
            EXPECT_EQ(app_.terminate(), 0) << log();
        }
    }

    std::string log() const {
        std::ifstream in(session_.root() / "vexokesra.log", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// The window's top-left corner on the screen.
    std::pair<int, int> origin() const {
        const auto geometry = session_.geometry(window_);
        return geometry ? std::pair{geometry->x, geometry->y} : std::pair{-1, -1};
    }

    /// The window's top-left corner once the application has handled the input sent so far and
    /// the window manager has done moving the window; none when either does not come to rest.
    std::optional<std::pair<int, int>> settledOrigin() const {
        if (!session_.waitForEventsHandled(window_)) return std::nullopt;
        return DesktopSession::waitUntilSteady(
            [&] { return origin(); }, [](const std::pair<int, int>& corner) { return corner.first >= 0; }, 30s);
    }

    bool isMaximized() const {
        const std::string state = session_.properties(window_, {"_NET_WM_STATE"});
        return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
               state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
    }

    /// Puts the pointer on the header's empty band left of its content (the room the window
    /// buttons of a Mac would take), below the window's menu bar.
    void pointAtHeader() const {
        const auto [x, y] = origin();
        ASSERT_EQ(
            session_.run({"xdotool", "mousemove", "--sync", std::to_string(x + 40), std::to_string(y + 50)}).status, 0);
    }

    /// Moves the pointer well away from where it was, as a user does after a click.
    void movePointerAway() const {
        ASSERT_EQ(session_.run({"xdotool", "mousemove_relative", "--sync", "--", "260", "180"}).status, 0);
    }

    DesktopSession session_;
    DesktopSession::Process app_;
    std::string window_;
};

TEST_F(WindowDragSession, AClickWithoutHoldLeavesTheWindowWhereItWas) {
    const auto before = origin();
    // A press released at once, as a tap on a touchpad sends it; several times, since a move
    // begun on the press would leave the window stuck to the pointer only now and then.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        pointAtHeader();
        ASSERT_EQ(session_.run({"xdotool", "click", "1"}).status, 0);
        ASSERT_TRUE(session_.waitForEventsHandled(window_)) << log();
        movePointerAway();
        EXPECT_EQ(settledOrigin(), before) << log();
        // A window left following the pointer would keep the next click from reaching anything.
        ASSERT_EQ(session_.run({"xdotool", "click", "1"}).status, 0);
        EXPECT_EQ(settledOrigin(), before);
    }
    EXPECT_FALSE(isMaximized());
}

TEST_F(WindowDragSession, AQuickDoubleClickMaximisesAndRestoresTheWindow) {
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised);
        pointAtHeader();
        ASSERT_EQ(session_.run({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"}).status, 0);
        EXPECT_TRUE(DesktopSession::waitUntil([&] { return isMaximized() == maximised; }, 30s))
            << session_.properties(window_, {"_NET_WM_STATE"}) << log();
        movePointerAway();
    }
}

TEST_F(WindowDragSession, AHeldDragMovesTheWindowWithThePointer) {
    const auto before = origin();
    pointAtHeader();
    ASSERT_EQ(session_.run({"xdotool", "mousedown", "1"}).status, 0);
    for (int step = 0; step < 10; ++step) {
        ASSERT_EQ(session_.run({"xdotool", "mousemove_relative", "--sync", "--", "12", "-6"}).status, 0);
    }
    ASSERT_EQ(session_.run({"xdotool", "mouseup", "1"}).status, 0);
    // Right and up, clear of the screen's edges (which openbox resists): the window follows
    // from the first step on, which took the pointer past the drag distance.
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto [x, y] = origin();
            return x >= before.first + 100 && x <= before.first + 120 && y <= before.second - 48 &&
                   y >= before.second - 60;
        },
        30s))
        << origin().first << "," << origin().second << " from " << before.first << "," << before.second << log();
    const auto after = settledOrigin();
    movePointerAway();
    EXPECT_EQ(settledOrigin(), after);  // released: it no longer follows
}

}  // namespace
}  // namespace vexo
