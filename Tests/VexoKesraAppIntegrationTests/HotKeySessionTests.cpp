// The hot keys of the real `vexokesra` where the desktop portal grants them (as on Wayland): no X
// grab takes the chord, so Ctrl+Alt+H in the focused Studio reaches the window's own menu, and
// the portal's Activated reaches the application over the session bus.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"
#include "Support/FakeDesktopPortal.hpp"
#include "Support/SessionApplication.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::hudEnabled;
using testing::kStudioTitle;
using testing::readFile;

TEST(HotKeySession, UnderThePortalCtrlAltHInTheFocusedStudioAndThePortalsActivatedEachToggleTheHUD) {
    DesktopSession session;
    if (!session.toolsAvailable()) GTEST_SKIP() << session.failure();
    ASSERT_TRUE(session.isReady()) << session.failure();
    std::string failure;
    auto portal = test::FakeDesktopPortal::start(session.busAddress(), true, failure);
    ASSERT_TRUE(portal) << failure;

    // A Wayland session's marker (Qt still draws through X, as on XWayland).
    const auto logFile = session.root() / "vexokesra.log";
    auto app = session.start({VEXO_APP_PATH}, logFile, {"WAYLAND_DISPLAY=vexo-test-wayland"});
    const auto log = [&] { return readFile(logFile); };
    const auto window = session.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    // The three shortcuts are bound in one portal session; no X grab is made.
    ASSERT_TRUE(portal->waitFor([](const auto& binds, const auto&) { return !binds.empty(); })) << log();
    const auto bind = portal->binds().front();
    ASSERT_EQ(bind.shortcuts.size(), 3u);
    EXPECT_EQ(bind.shortcuts[0].preferredTrigger, "CTRL+ALT+h");
    EXPECT_EQ(bind.shortcuts[0].description, "Show / Hide Floating Desktop HUD");

    ASSERT_EQ(session.run({"xdotool", "windowactivate", "--sync", *window}).status, 0);
    ASSERT_EQ(session.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hudEnabled(session) == false; }, 10s)) << log();

    portal->activate(bind.session, bind.shortcuts[0].id);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hudEnabled(session) == true; }, 10s)) << log();

    EXPECT_EQ(app.terminate(), 0) << log();
    EXPECT_EQ(log().find("Ambiguous shortcut"), std::string::npos) << log();
    // Quitting releases the keys: the portal session is closed.
    EXPECT_EQ(portal->closedSessions(), std::vector<std::string>{bind.session});
}

}  // namespace
}  // namespace vexo
