// The real `vexokesra` on a private desktop (Xvfb, openbox, trayer, dunst, its own session bus).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::hudEnabled;
using testing::kHUDTitle;
using testing::kStudioTitle;
using testing::readFile;

std::filesystem::path configFile(const DesktopSession& session) { return session.dataHome() / "VexoKesra" / "config.json"; }

/// The settings document as it stands, when it parses.
std::optional<nlohmann::json> readConfig(const DesktopSession& session) {
    if (!std::filesystem::exists(configFile(session))) return std::nullopt;
    try {
        return nlohmann::json::parse(readFile(configFile(session)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void writeConfig(const DesktopSession& session, const nlohmann::json& document) {
    std::filesystem::create_directories(configFile(session).parent_path());
    std::ofstream(configFile(session)) << document.dump(2);
}

std::size_t blackboxLines(const DesktopSession& session) {
    std::ifstream in(session.dataHome() / "VexoKesra" / "blackbox-24h.jsonl");
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) count += line.empty() ? 0 : 1;
    return count;
}

std::filesystem::path liveStatusFile(const DesktopSession& session) {
    return session.dataHome() / "Morvane" / "SuiteTelemetry" / "vexokesra-live.json";
}

/// Waits until the application has recorded `count` samples: it rewrites its live status at each.
bool waitForSamples(const DesktopSession& session, std::size_t count) {
    return DesktopSession::waitForChanges([&] { return readFile(liveStatusFile(session)); }, count, 60s);
}

/// Connections of the test's own to the running instance's socket, queued until its backlog is
/// full; closed with the object.
class QueuedConnections {
public:
    explicit QueuedConnections(const std::filesystem::path& socket) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        while (fds_.size() < 64) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                full_ = errno == EAGAIN;
                ::close(fd);
                return;
            }
            fds_.push_back(fd);
        }
    }
    ~QueuedConnections() {
        for (const int fd : fds_) ::close(fd);
    }
    QueuedConnections(const QueuedConnections&) = delete;
    QueuedConnections& operator=(const QueuedConnections&) = delete;

    /// The next connection was refused for a full backlog.
    bool backlogFull() const { return full_; }

private:
    std::vector<int> fds_;
    bool full_ = false;
};

/// Waits until the window is unmapped, told by the X server itself (no polling between the
/// change and the test), for at most `limit`.
class UnmapWatch {
public:
    UnmapWatch(const std::string& display, const std::string& window)
        : connection_(xcb_connect(display.c_str(), nullptr), &xcb_disconnect),
          window_(static_cast<xcb_window_t>(std::stoul(window))) {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_.get(), window_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_.get());
    }

    bool wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
                const bool unmapped = (event->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
                                      reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == window_;
                std::free(event);
                if (unmapped) return true;
            }
            if (xcb_connection_has_error(connection_.get()) != 0) return false;
            pollfd item{xcb_get_file_descriptor(connection_.get()), POLLIN, 0};
            ::poll(&item, 1, 20);
        }
        return false;
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    xcb_window_t window_;
};

class ApplicationSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    DesktopSession::Process startApp() { return session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log"); }

    std::string log() const { return readFile(session_.root() / "vexokesra.log"); }
    std::string runtimeLog() const {
        return readFile(session_.dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
    }

    /// Once the started application has its windows and has sampled into the open blackbox
    /// minute (whose lines so far go to `linesBefore`), hides the HUD with Ctrl+Alt+H and waits
    /// until it has gone: a settings change that is not saved yet.
    void hideTheHUDWithinTheOpenMinute(std::size_t& linesBefore) {
        ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
        const auto hud = session_.waitForWindow(kHUDTitle);  // on by default
        ASSERT_TRUE(hud) << log();
        ASSERT_TRUE(waitForSamples(session_, 2)) << "samples into the open blackbox minute\n" << log();
        linesBefore = blackboxLines(session_);
        UnmapWatch hudGone(session_.display(), *hud);
        ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
        ASSERT_TRUE(hudGone.wait(30s)) << log();
    }

    DesktopSession session_;
};

TEST_F(ApplicationSession, StudioWindowMapsAtItsDefaultSizeWithItsMinimum) {
    auto app = startApp();
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    EXPECT_EQ(session_.infoField(*window, "Width:"), "1240");
    EXPECT_EQ(session_.infoField(*window, "Height:"), "790");
    const std::string hints = session_.properties(*window, {"WM_NORMAL_HINTS", "WM_CLASS"});
    EXPECT_NE(hints.find("program specified minimum size: 880 by 620"), std::string::npos) << hints;
    EXPECT_NE(hints.find("\"vexokesra\", \"VexoKesra\""), std::string::npos) << hints;
    EXPECT_EQ(app.terminate(), 0) << log();
}

/// On screens narrower and lower than the Studio's first size, its first showing fits the screen
/// with openbox's frame around it: side borders, title bar and all.
TEST(SmallScreenSession, TheStudiosFirstShowingFitsTheScreenFrameAndAll) {
    for (const auto& [width, height] : {std::pair{1024, 600}, std::pair{800, 600}}) {
        const std::string screen = std::to_string(width) + "x" + std::to_string(height);
        DesktopSession session({.tray = false, .notifications = false, .screen = screen + "x24"});
        if (!session.toolsAvailable()) GTEST_SKIP() << session.failure();
        ASSERT_TRUE(session.isReady()) << session.failure();
        auto app = session.start({VEXO_APP_PATH}, session.root() / "vexokesra.log");
        const auto window = session.waitForWindow(kStudioTitle);
        ASSERT_TRUE(window) << readFile(session.root() / "vexokesra.log");
        const auto frame = DesktopSession::waitUntilSteady([&] { return session.frameGeometry(*window); },
                                                           [](const auto& shown) { return shown.has_value(); }, 30s);
        ASSERT_TRUE(frame && *frame) << session.run({"xwininfo", "-stats", "-wm", "-id", *window}).output;
        const auto& outer = **frame;
        std::cout << "Studio frame at its first showing on " << screen << ": " << outer.width << " x " << outer.height
                  << " at " << outer.x << ", " << outer.y << std::endl;
        EXPECT_GE(outer.x, 0) << screen;
        EXPECT_GE(outer.y, 0) << screen;
        EXPECT_LE(outer.x + outer.width, width) << screen;
        EXPECT_LE(outer.y + outer.height, height) << screen;
        EXPECT_EQ(app.terminate(), 0) << readFile(session.root() / "vexokesra.log");
    }
}

TEST_F(ApplicationSession, ControlAltHFlipsTheHUDSettingInTheSettingsFile) {
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    EXPECT_FALSE(hudEnabled(session_).has_value());  // defaults: nothing written yet

    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hudEnabled(session_) == false; }, 30s)) << log();
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hudEnabled(session_) == true; }, 30s)) << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, ASecondStartHandsItsReopenToTheRunningInstanceAndEndsWithZero) {
    auto app = startApp();
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    // Minimised, the Studio comes back when the application is started again.
    ASSERT_EQ(session_.run({"xdotool", "windowminimize", "--sync", *window}).status, 0);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*window) != "IsViewable"; }, 30s));

    const auto second = session_.run({VEXO_APP_PATH}, 20s);
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(*window) == "IsViewable"; }, 30s));
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(session_.windowsNamed(kStudioTitle).size(), 1u);
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, AKilledInstanceLeavesNothingThatBlocksTheNextStart) {
    {
        auto killed = startApp();
        ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
        killed.signal(SIGKILL);
        ASSERT_TRUE(killed.wait(10s));
    }
    EXPECT_TRUE(std::filesystem::exists(session_.runtimeDirectory() / "vexokesra" / "instance.sock"));
    auto next = startApp();
    EXPECT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    EXPECT_EQ(next.terminate(), 0) << log();
}

TEST_F(ApplicationSession, SIGTERMRunsTheQuitSequenceEndsWithZeroAndLeavesReadableSettings) {
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    // A change made just before the signal is saved by the quit sequence.
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(30s), 0) << log();
    const auto config = readConfig(session_);
    ASSERT_TRUE(config) << "config.json does not parse";
    EXPECT_EQ(hudEnabled(session_), false);
    EXPECT_FALSE(std::filesystem::exists(session_.dataHome() / "Morvane" / "SuiteTelemetry" / "vexokesra-live.json"));
}

TEST_F(ApplicationSession, WhenTheXServerGoesTheLastSettingsChangeAndTheOpenBlackboxMinuteAreSaved) {
    auto app = startApp();
    std::size_t linesBefore = 0;
    // The HUD goes the moment the change is applied; the settings are saved 350 ms later, and
    // the X server goes well before that.
    ASSERT_NO_FATAL_FAILURE(hideTheHUDWithinTheOpenMinute(linesBefore));
    session_.killXServer();

    // Qt ends the process on its own path (status 1), after the save.
    EXPECT_EQ(app.wait(30s), 1) << log();
    EXPECT_EQ(hudEnabled(session_), false) << log();
    EXPECT_EQ(blackboxLines(session_), linesBefore + 1) << "the open minute";
    EXPECT_FALSE(std::filesystem::exists(liveStatusFile(session_)));
}

TEST_F(ApplicationSession, WhenTheSessionBusGoesItQuitsAsOnSIGTERMAndSaysWhyInOneLine) {
    auto app = startApp();
    std::size_t linesBefore = 0;
    // A change the quit sequence saves, if the settings' own save has not come first.
    ASSERT_NO_FATAL_FAILURE(hideTheHUDWithinTheOpenMinute(linesBefore));
    session_.killBus();

    EXPECT_EQ(app.wait(30s), 0) << log() << runtimeLog();
    EXPECT_EQ(hudEnabled(session_), false) << log();
    EXPECT_EQ(blackboxLines(session_), linesBefore + 1) << "the open minute";
    EXPECT_FALSE(std::filesystem::exists(liveStatusFile(session_)));
    const std::string runtime = runtimeLog();
    const std::string why = "The session bus went away (org.freedesktop.DBus.Error.Disconnected: ";
    EXPECT_NE(runtime.find(why), std::string::npos) << runtime;
    EXPECT_EQ(runtime.find(why), runtime.rfind(why)) << runtime;
    EXPECT_NE(runtime.find("VexoKesra terminating cleanly"), std::string::npos) << runtime;
}

TEST_F(ApplicationSession, AStartAgainstAStoppedInstanceWithAFullBacklogEndsWithinItsDeadline) {
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    app.signal(SIGSTOP);
    {
        const QueuedConnections queued(session_.runtimeDirectory() / "vexokesra" / "instance.sock");
        ASSERT_TRUE(queued.backlogFull());
        const auto started = std::chrono::steady_clock::now();
        const auto late = session_.run({VEXO_APP_PATH}, 30s);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(late.status, 1) << "nobody answered";
        EXPECT_LT(took, 13s) << "its 10 s deadline, and the start around it";
    }
    app.signal(SIGCONT);
    // The instance lets the dead connections go and answers the next start.
    EXPECT_EQ(session_.run({VEXO_APP_PATH}, 20s).status, 0) << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, HideDockIconKeepsTheStudioOffTheTaskBar) {
    writeConfig(session_, {{"hideDockIcon", true}});
    auto app = startApp();
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            return session_.properties(*window, {"_NET_WM_STATE"}).find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
        },
        30s))
        << session_.properties(*window, {"_NET_WM_STATE"});
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(ApplicationSession, StartMinimizedKeepsTheStudioHidden) {
    writeConfig(session_, {{"startMinimized", true}});
    auto app = startApp();
    // The application runs (its HUD, on by default, is up and it has gone on to sample), and its
    // Studio window never comes up.
    ASSERT_TRUE(session_.waitForWindow(kHUDTitle)) << log();
    ASSERT_TRUE(waitForSamples(session_, 2)) << log();
    EXPECT_FALSE(session_.waitForWindow(kStudioTitle, 4s)) << log();
    EXPECT_TRUE(app.isRunning());
    // A second start opens it.
    EXPECT_EQ(session_.run({VEXO_APP_PATH}, 20s).status, 0);
    EXPECT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

// An instance folder that fails its check (here: others may enter it) leaves every start without
// the hand-over; still only one of them writes the user's files.
TEST_F(ApplicationSession, WhenTheInstanceFolderFailsItsCheckASecondStartIsRefusedAndTheFirstWritesOn) {
    const auto folder = session_.runtimeDirectory() / "vexokesra";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(0755), std::filesystem::perm_options::replace);
    const std::string problem = folder.string() + " is not a private folder: mode 0755, expected 0700";
    const auto status = session_.dataHome() / "Morvane" / "SuiteTelemetry" / "vexokesra-live.json";
    const auto runtimeLog = session_.dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log";
    const auto starts = [&] {
        const std::string text = readFile(runtimeLog);
        std::size_t count = 0;
        for (auto at = text.find("\"VexoKesra started on "); at != std::string::npos;
             at = text.find("\"VexoKesra started on ", at + 1)) {
            ++count;
        }
        return count;
    };

    auto first = startApp();
    ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << log();
    EXPECT_NE(log().find("vexokesra: " + problem + "; running without single-instance hand-over\n"), std::string::npos)
        << log();
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return std::filesystem::exists(status); }, 20s)) << log();

    const auto secondLog = session_.root() / "second.log";
    auto second = session_.start({VEXO_APP_PATH}, secondLog);
    EXPECT_EQ(second.wait(20s), 1) << readFile(secondLog);
    EXPECT_EQ(readFile(secondLog),
              "vexokesra: another instance runs, and this start cannot hand it the reopen: " + problem + "\n");
    EXPECT_EQ(starts(), 1u) << "the second start made no view model";

    // The first runs on and goes on writing: its live status is rewritten, and its quit saves its
    // open blackbox minute.
    EXPECT_TRUE(first.isRunning());
    const std::string before = readFile(status);
    EXPECT_TRUE(
        DesktopSession::waitUntil([&] { return readFile(status) != before && !readFile(status).empty(); }, 20s));
    EXPECT_EQ(first.terminate(), 0) << log();
    EXPECT_GE(blackboxLines(session_), 1u);
    EXPECT_EQ(starts(), 1u);
}

}  // namespace
}  // namespace vexo
