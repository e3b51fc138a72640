// The start's display checks against sockets of the test's own: compositors that take
// connections, one gone and one whose queue is full, an X server that never answers and one that
// refuses every client.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Support/SilentDisplayServer.hpp"
#include "VexoKesraApp/Shell/KesraDisplayProbe.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(KesraDisplayProbe, WaylandSocketsAreLookedForWhereLibwaylandLooks) {
    struct Case {
        const char* name;
        std::string display;
        std::string runtime;
        std::optional<std::string> socket;
    };
    const std::vector<Case> cases{
        {"a name in the runtime folder", "wayland-1", "/run/user/1000", "/run/user/1000/wayland-1"},
        {"an absolute path needs no runtime folder", "/tmp/w/wayland-1", "", "/tmp/w/wayland-1"},
        {"a name without a runtime folder", "wayland-1", "", std::nullopt},
        {"a name in a relative runtime folder", "wayland-1", "run/user/1000", std::nullopt},
        {"longer than a socket address", std::string(110, 'w'), "/run/user/1000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KesraDisplayProbe::waylandSocket(c.display, c.runtime), c.socket) << c.name;
}

TEST(KesraDisplayProbe, AWaylandDisplayConnectsOnlyWhereACompositorTakesTheConnection) {
    const test::TempDir runtime;
    const test::ScopedEnv folder("XDG_RUNTIME_DIR", runtime.path().string());
    const test::ScopedEnv handed("WAYLAND_SOCKET", std::nullopt);
    const auto live = test::SilentDisplayServer::at(runtime.path() / "wayland-live");
    ASSERT_NE(live, nullptr);
    // A compositor gone leaves its socket behind.
    ASSERT_TRUE(test::SilentDisplayServer::leaveStale(runtime.path() / "wayland-stale"));

    EXPECT_TRUE(KesraDisplayProbe::waylandConnects("wayland-live"));
    EXPECT_TRUE(KesraDisplayProbe::waylandConnects((runtime.path() / "wayland-live").string()));
    EXPECT_FALSE(KesraDisplayProbe::waylandConnects("wayland-stale"));
    EXPECT_FALSE(KesraDisplayProbe::waylandConnects("wayland-none"));
    {
        // libwayland uses the connection handed over and looks for no socket.
        const test::ScopedEnv socket("WAYLAND_SOCKET", "3");
        EXPECT_TRUE(KesraDisplayProbe::waylandConnects("wayland-none"));
    }
    {
        const test::ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_FALSE(KesraDisplayProbe::waylandConnects("wayland-live"));
    }
}

TEST(KesraDisplayProbe, ACompositorWhoseQueueIsFullIsGivenUpAtTheDeadline) {
    const test::TempDir runtime;
    const test::ScopedEnv folder("XDG_RUNTIME_DIR", runtime.path().string());
    const test::ScopedEnv handed("WAYLAND_SOCKET", std::nullopt);
    const auto busy = test::SilentDisplayServer::at(runtime.path() / "wayland-busy", 0, false);
    ASSERT_NE(busy, nullptr);
    ASSERT_TRUE(busy->fillQueue());
    const auto start = Clock::now();
    EXPECT_FALSE(KesraDisplayProbe::waylandConnects("wayland-busy", 300ms));
    const auto took = Clock::now() - start;
    // Not before the deadline given, and long before the one it has of its own.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, KesraDisplayProbe::deadline);
}

TEST(KesraDisplayProbe, AnXServerThatNeverAnswersIsGivenUpAtTheDeadline) {
    const test::TempDir home;
    const test::ScopedEnv authority("XAUTHORITY", (home.path() / "none").string());
    const auto silent = test::SilentDisplayServer::x11();
    ASSERT_NE(silent, nullptr);
    const auto start = Clock::now();
    EXPECT_EQ(KesraDisplayProbe::openX11(silent->display(), 300ms), KesraDisplayProbe::X11Outcome::unanswered);
    const auto took = Clock::now() - start;
    // Not before the deadline given, and long before the one it has of its own.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, KesraDisplayProbe::deadline);
    EXPECT_EQ(silent->taken(), 1u);  // the connection was made and waited on
}

/// A server that refuses the client is told from a display nobody serves; either is known at once,
/// long before the deadline.
TEST(KesraDisplayProbe, AnXServerThatRefusesTheClientIsToldFromNone) {
    const test::TempDir home;
    const test::ScopedEnv authority("XAUTHORITY", (home.path() / "none").string());
    const auto refusing =
        test::SilentDisplayServer::x11("Authorization required, but no authorization protocol specified");
    ASSERT_NE(refusing, nullptr);
    struct Case {
        std::string display;
        KesraDisplayProbe::X11Outcome outcome;
    };
    const std::vector<Case> cases{
        {refusing->display(), KesraDisplayProbe::X11Outcome::refused},
        {"unix" + refusing->display(), KesraDisplayProbe::X11Outcome::refused},
        {refusing->display() + "0", KesraDisplayProbe::X11Outcome::failed},
        {"not a display", KesraDisplayProbe::X11Outcome::failed},
    };
    for (const auto& c : cases) {
        const auto start = Clock::now();
        EXPECT_EQ(KesraDisplayProbe::openX11(c.display, 2min), c.outcome) << c.display;
        EXPECT_LT(Clock::now() - start, 30s) << c.display;
    }
    EXPECT_GE(refusing->taken(), 2u);
}

}  // namespace
}  // namespace vexo
