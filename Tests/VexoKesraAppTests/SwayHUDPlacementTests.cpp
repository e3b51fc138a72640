// The HUD's placement under a compositor that places its X11 windows by itself: sway's IPC
// messages and answers, against a socket of the test's own; the command for a window and a
// rectangle; Qt's pixels in the X screen's; and a panel that asks such a compositor, with a fake.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/HUD/FakeHUDCompositorPlacement.hpp"
#include "VexoKesraApp/HUD/QtHUDPanel.hpp"
#include "VexoKesraApp/HUD/QtHUDScreens.hpp"
#include "VexoKesraApp/HUD/SwayHUDPlacement.hpp"
#include "VexoKesraApp/HUD/SwayIPC.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Result = HUDCompositorPlacement::Result;
using test::TempDir;

// Builds the host-byte-order bytes of a 32-bit value, the encoding the expected IPC headers use
// for length and type.
std::string native32(std::uint32_t value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// A frame is the six-byte magic "i3-ipc", then the payload length, then the type, then the
// payload. 15 is the length of "floating enable". parseHeader returns nothing for a length above
// maximumPayload, for a wrong magic, for 13 bytes (one short of a header) and for empty input.
TEST(SwayIPC, MessagesAreMagicLengthTypeAndPayload) {
    EXPECT_EQ(SwayIPC::frame(0, "nop"), "i3-ipc" + native32(3) + native32(0) + "nop");
    EXPECT_EQ(SwayIPC::frame(4, ""), "i3-ipc" + native32(0) + native32(4));

    struct Case {
        std::string bytes;
        std::optional<SwayIPC::Header> header;
    };
    const std::vector<Case> cases{
        {SwayIPC::frame(0, "floating enable"), SwayIPC::Header{15, 0}},
        {"i3-ipc" + native32(SwayIPC::maximumPayload) + native32(0), SwayIPC::Header{SwayIPC::maximumPayload, 0}},
        // Longer than any answer to a command: not read.
        {"i3-ipc" + native32(SwayIPC::maximumPayload + 1) + native32(0), std::nullopt},
        {"i3-ipd" + native32(2) + native32(0), std::nullopt},
        {("i3-ipc" + native32(2) + native32(0)).substr(0, 13), std::nullopt},
        {"", std::nullopt},
    };
    // The byte count labels each case, because the bytes themselves are binary.
    for (const auto& c : cases) EXPECT_EQ(SwayIPC::parseHeader(c.bytes), c.header) << c.bytes.size();
}

// Success requires every element to hold a boolean true. Otherwise the first failing element's
// error is reported, or "failed" when it has none. An empty list, an object, a non-object element
// or truncated JSON all give the "not a list of results" message.
TEST(SwayIPC, ACommandListSucceedsOnlyWhenEveryCommandDid) {
    const std::vector<std::pair<std::string, SwayIPC::Outcome>> cases{
        {R"([{"success": true}])", {true, ""}},
        {R"([{"success": true}, {"success": true}, {"success": true}])", {true, ""}},
        {R"([{"success": false, "parse_error": false, "error": "No matching node."}])", {false, "No matching node."}},
        {R"([{"success": true}, {"success": false, "error": "Invalid size"}, {"success": false, "error": "x"}])",
         {false, "Invalid size"}},
        {R"([{"success": false}])", {false, "failed"}},
        {R"([{"success": "yes"}])", {false, "failed"}},
        {R"([])", {false, "an answer that is not a list of results"}},
        {R"({"success": true})", {false, "an answer that is not a list of results"}},
        {R"([true])", {false, "an answer that is not a list of results"}},
        {"[{\"success\": tr", {false, "an answer that is not a list of results"}},
    };
    for (const auto& [payload, outcome] : cases) EXPECT_EQ(SwayIPC::commandOutcome(payload), outcome) << payload;
}

/// A stand-in for sway's socket: it takes connections one after another and answers each message
/// as its script says, in order: with a payload, by closing the connection, or not at all.
class ScriptedSwaySocket {
public:
    // answer frames the payload with the message's own type. close drops the connection without
    // replying. silent reads the message and sends nothing. wrongType frames the reply as type 1,
    // which the client must refuse as an answer to its command.
    enum class Kind { answer, close, silent, wrongType };
    struct Reply {
        Kind kind = Kind::answer;
        std::string payload;
    };

    // The script is consumed one reply per message, across all connections. Once it runs out, the
    // default Reply answers with an empty payload.
    explicit ScriptedSwaySocket(std::vector<Reply> script) : script_(script.begin(), script.end()) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path starts zeroed and strncpy copies at most one byte less than its size, so the
        // path stays terminated.
        std::strncpy(address.sun_path, path().c_str(), sizeof address.sun_path - 1);
        bound_ = ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(listener_, 4) == 0;
        // The server thread starts only when bind and listen succeeded, and the tests assert
        // bound() before using the socket.
        if (bound_) thread_ = std::thread([this] { serve(); });
    }
    // stop_ is set first so that readable's polling loop ends within one 20 ms slice. The thread
    // is joined before the listener is closed, so it never touches a closed descriptor.
    ~ScriptedSwaySocket() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    std::filesystem::path path() const { return folder_ / "sway-ipc.sock"; }
    bool bound() const { return bound_; }
    /// Every message received: its type and payload.
    std::vector<std::pair<std::uint32_t, std::string>> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int connections() const {
        std::lock_guard lock(mutex_);
        return connections_;
    }

private:
    // Polls in 20 ms slices so that stop_ is checked between them. It returns false only when
    // stopping. A hangup also makes poll report readiness, and the following recv of 0 then ends
    // the read.
    bool readable(int fd) const {
        while (!stop_) {
            pollfd item{fd, POLLIN, 0};
            if (::poll(&item, 1, 20) > 0) return true;
        }
        return false;
    }

    // Collects partial recv results until size bytes have arrived. It fails on stop, on end of
    // stream (0) or on an error.
    bool readExactly(int fd, std::size_t size, std::string& bytes) const {
        bytes.assign(size, '\0');
        std::size_t done = 0;
        while (done < size) {
            if (!readable(fd)) return false;
            const ssize_t count = ::recv(fd, bytes.data() + done, size - done, 0);
            if (count <= 0) return false;
            done += static_cast<std::size_t>(count);
        }
        return true;
    }

    // Serves one connection at a time. Each message is read as a header of headerSize bytes, then
    // the payload of the length the header gives. The message is recorded and the next scripted
    // reply is taken. Leaving the inner loop closes the connection and goes back to accept.
    void serve() {
        while (!stop_) {
            if (!readable(listener_)) return;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            {
                std::lock_guard lock(mutex_);
                ++connections_;
            }
            std::string header, payload;
            while (readExactly(fd, SwayIPC::headerSize, header)) {
                const auto parsed = SwayIPC::parseHeader(header);
                // An unparsable header or a short payload ends this connection.
                if (!parsed || !readExactly(fd, parsed->length, payload)) break;
                Reply reply;
                {
                    std::lock_guard lock(mutex_);
                    received_.emplace_back(parsed->type, payload);
                    if (!script_.empty()) {
                        reply = script_.front();
                        script_.pop_front();
                    }
                }
                if (reply.kind == Kind::close) break;
                // A silent reply keeps the connection open and reads the next message on it.
                if (reply.kind == Kind::silent) continue;
                const std::string bytes =
                    SwayIPC::frame(reply.kind == Kind::wrongType ? 1 : parsed->type, reply.payload);
                // MSG_NOSIGNAL makes a write to a peer that already closed return an error instead
                // of raising SIGPIPE in the test process.
                if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) break;
            }
            ::close(fd);
        }
    }

    // folder_ is declared first, so it exists before the constructor body calls path().
    TempDir folder_;
    int listener_ = -1;
    bool bound_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards script_, received_ and connections_, which the server thread and the test both read.
    mutable std::mutex mutex_;
    std::deque<Reply> script_;
    std::vector<std::pair<std::uint32_t, std::string>> received_;
    int connections_ = 0;
};

constexpr const char* kSuccess = R"([{"success": true}])";

// The script lines up with the calls. The first two are answered on one connection. "a" meets
// close and gets "no answer", and "b" then opens connection 2. "c" gets a wrong-typed reply. "d"
// gets no reply and times out at 300 ms. "e" is answered on connection 4.
TEST(SwayIPC, SendsEachCommandAndReadsItsAnswerReconnectingAfterAFailure) {
    using Kind = ScriptedSwaySocket::Kind;
    ScriptedSwaySocket sway({{Kind::answer, kSuccess},
                             {Kind::answer, R"([{"success": false, "error": "No matching node."}])"},
                             {Kind::close, ""},
                             {Kind::answer, kSuccess},
                             {Kind::wrongType, kSuccess},
                             {Kind::silent, ""},
                             {Kind::answer, kSuccess}});
    ASSERT_TRUE(sway.bound());
    SwayIPC ipc(sway.path(), 300ms);
    EXPECT_EQ(ipc.runCommand("[id=7] sticky enable"), (SwayIPC::Outcome{true, ""}));
    EXPECT_EQ(ipc.runCommand("[id=8] sticky enable"), (SwayIPC::Outcome{false, "No matching node."}));
    // A failure that sway reports inside an answer leaves the connection usable.
    EXPECT_EQ(sway.connections(), 1);  // one connection for both
    // Closed without an answer, then a fresh connection for the next command.
    EXPECT_EQ(ipc.runCommand("a"), (SwayIPC::Outcome{false, "no answer"}));
    EXPECT_EQ(ipc.runCommand("b"), (SwayIPC::Outcome{true, ""}));
    EXPECT_EQ(sway.connections(), 2);
    // An answer of another type is not this command's.
    EXPECT_EQ(ipc.runCommand("c"), (SwayIPC::Outcome{false, "no answer"}));
    // No answer at all: given up within the limit, and the late answer is never taken for the
    // next command's.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ipc.runCommand("d"), (SwayIPC::Outcome{false, "no answer"}));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The 250 ms lower bound gives slack under the 300 ms limit passed to the constructor. 10 s
    // only bounds a hang.
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 10s);
    EXPECT_EQ(ipc.runCommand("e"), (SwayIPC::Outcome{true, ""}));
    // "c" and "d" each cost their connection, so "e" travels on the fourth one.
    EXPECT_EQ(sway.connections(), 4);

    const auto received = sway.received();
    // Seven messages: one per runCommand call, answered or not.
    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[0], (std::pair<std::uint32_t, std::string>{SwayIPC::runCommandType, "[id=7] sticky enable"}));
    EXPECT_EQ(received[6].second, "e");
}

TEST(SwayIPC, WithoutASocketTheCommandFailsAtOnce) {
    const TempDir folder;
    // With no socket file the outcome carries strerror(ENOENT). A 120-character name added to the
    // folder path is longer than sockaddr_un's path field on Linux, so the path is refused before
    // any connect.
    SwayIPC missing(folder / "gone.sock");
    EXPECT_EQ(missing.runCommand("nop"), (SwayIPC::Outcome{false, std::strerror(ENOENT)}));
    SwayIPC tooLong(folder / std::string(120, 's'));
    EXPECT_EQ(tooLong.runCommand("nop"), (SwayIPC::Outcome{false, "no usable socket path"}));
}

// 0x40002e is 4194350 in decimal. The four commands go in one message, joined by ", ". Negative
// coordinates, for screens left of or above the origin, keep their sign.
TEST(SwayHUDPlacement, OneCommandSetsTheWindowFloatingStickySizedAndPlaced) {
    EXPECT_EQ(SwayHUDPlacement::command(0x40002e, QRect(1002, 12, 266, 220)),
              "[id=4194350] floating enable, sticky enable, resize set width 266 px height 220 px, "
              "move absolute position 1002 px 12 px");
    EXPECT_EQ(SwayHUDPlacement::command(1, QRect(-1920, -30, 140, 25)),
              "[id=1] floating enable, sticky enable, resize set width 140 px height 25 px, "
              "move absolute position -1920 px -30 px");
}

// The title is anchored with ^ and $, and the regex characters . ( ) * are escaped, so only the
// whole literal title matches.
TEST(SwayHUDPlacement, WindowsKeptFromTheFocusAreNamedByProcessAndWholeTitle) {
    EXPECT_EQ(SwayHUDPlacement::noFocusCommand(4242, "VexoKesra HUD"), R"(no_focus [pid=4242 title="^VexoKesra HUD$"])");
    EXPECT_EQ(SwayHUDPlacement::noFocusCommand(7, "a.b (c)*"), R"(no_focus [pid=7 title="^a\.b \(c\)\*$"])");
}

// forSession returns a placement only for the "xcb" platform with a non-null, non-empty socket
// path.
TEST(SwayHUDPlacement, OnlyAnX11ClientWithSwaysSocketIsPlacedThroughIt) {
    struct Case {
        const char* platform;
        const char* socket;
        bool placed;
    };
    const std::vector<Case> cases{
        {"xcb", "/run/user/1000/sway-ipc.1000.42.sock", true},
        {"xcb", "", false},
        {"xcb", nullptr, false},
        // A native Wayland client has no X11 window for sway's criteria; sway places it as it likes.
        {"wayland", "/run/user/1000/sway-ipc.1000.42.sock", false},
        {"offscreen", "/run/user/1000/sway-ipc.1000.42.sock", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SwayHUDPlacement::forSession(c.platform, c.socket, nullptr) != nullptr, c.placed)
            << c.platform << " " << (c.socket ? c.socket : "(none)");
    }
}

// Replies in order: the no_focus command is answered, then "No matching node." gives notShown, two
// successes give placed, and two partial refusals give failed. The second keepUnfocused sends
// nothing. The log is then checked for one line per kind of event: one "places" line despite two
// placements, one "did not place" line despite two refusals, one "never showed" line, and no
// mention of sway's "No matching node" text.
TEST(SwayHUDPlacement, AnswersBecomeResultsAndTheLogSaysEachThingOnce) {
    using Kind = ScriptedSwaySocket::Kind;
    const std::string refused = R"([{"success": true}, {"success": false, "error": "Invalid size"}])";
    ScriptedSwaySocket sway({{Kind::answer, kSuccess},
                             {Kind::answer, R"([{"success": false, "error": "No matching node."}])"},
                             {Kind::answer, kSuccess},
                             {Kind::answer, kSuccess},
                             {Kind::answer, refused},
                             {Kind::answer, refused}});
    ASSERT_TRUE(sway.bound());
    const TempDir logs;
    // The logger rotates at 1 MiB and keeps 2 files.
    auto logger = std::make_shared<VexoAppLogger>("VexoKesra", logs.path(), 1 << 20, 2, VexoAppLogger::VersionProvider{},
                                                  VexoAppLogger::Environment{});
    SwayHUDPlacement placement(sway.path(), logger);
    // Kept from the focus once per title.
    placement.keepUnfocused("VexoKesra HUD");
    placement.keepUnfocused("VexoKesra HUD");
    ASSERT_EQ(sway.received().size(), 1u);
    EXPECT_EQ(sway.received()[0].second, SwayHUDPlacement::noFocusCommand(::getpid(), "VexoKesra HUD"));
    const QRect rect(1002, 12, 266, 220);
    EXPECT_EQ(placement.place(5, rect), Result::notShown);
    EXPECT_EQ(placement.place(5, rect), Result::placed);
    EXPECT_EQ(placement.place(5, rect), Result::placed);
    EXPECT_EQ(placement.place(5, rect), Result::failed);
    EXPECT_EQ(placement.place(5, rect), Result::failed);
    placement.gaveUp(5);
    placement.gaveUp(6);
    // The last message is still the fifth place call's command, so gaveUp sends nothing to sway.
    EXPECT_EQ(sway.received().back().second, SwayHUDPlacement::command(5, rect));

    std::ifstream in(logger->currentLogFileURL());
    std::ostringstream text;
    text << in.rdbuf();
    // JSON lines, whose slashes are written "\/".
    std::string log = text.str();
    // Erasing the backslash leaves the slash at `at`, so the next search starts there.
    for (auto at = log.find("\\/"); at != std::string::npos; at = log.find("\\/", at)) log.erase(at, 1);
    const auto count = [&](const std::string& part) {
        std::size_t found = 0;
        // Searching again from at + 1 moves past each match and also counts overlapping ones.
        for (auto at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("sway places the HUD through its IPC at " + sway.path().string()), 1u) << log;
    EXPECT_EQ(count("sway did not place the HUD (Invalid size, IPC at " + sway.path().string()), 1u) << log;
    EXPECT_EQ(count("sway never showed the HUD's window (IPC at "), 1u) << log;
    EXPECT_EQ(count("No matching node"), 0u) << log;
}

// Only workspaces 1 and 3 count. Workspace 2 is not visible. 4 has zero width, 5 has a string x,
// and 6 has no rect. 7's "visible" is not a boolean. 8's width does not fit an int, and 9's width
// is fractional. Any answer that is not a list of workspaces yields no areas.
TEST(SwayHUDPlacement, TheRoomBarsLeaveIsEachVisibleWorkspacesRectangle) {
    const std::string answer = R"([
        {"num": 1, "name": "1", "visible": true, "focused": true, "output": "HEADLESS-1",
         "rect": {"x": 0, "y": 30, "width": 1280, "height": 690}},
        {"num": 2, "name": "2", "visible": false, "output": "HEADLESS-1",
         "rect": {"x": 0, "y": 30, "width": 1280, "height": 690}},
        {"num": 3, "name": "3", "visible": true, "output": "HEADLESS-2",
         "rect": {"x": 1280, "y": 0, "width": 1920, "height": 1050}},
        {"num": 4, "visible": true, "rect": {"x": 0, "y": 0, "width": 0, "height": 10}},
        {"num": 5, "visible": true, "rect": {"x": "0", "y": 0, "width": 10, "height": 10}},
        {"num": 6, "visible": true},
        {"num": 7, "visible": "yes", "rect": {"x": 0, "y": 0, "width": 10, "height": 10}},
        {"num": 8, "visible": true, "rect": {"x": 0, "y": 0, "width": 99999999999, "height": 10}},
        {"num": 9, "visible": true, "rect": {"x": 0, "y": 0, "width": 10.5, "height": 10}}
    ])";
    EXPECT_EQ(SwayHUDPlacement::visibleWorkspaceAreas(answer),
              (std::vector<QRect>{QRect(0, 30, 1280, 690), QRect(1280, 0, 1920, 1050)}));
    EXPECT_TRUE(SwayHUDPlacement::visibleWorkspaceAreas(R"({"error": "x"})").empty());
    EXPECT_TRUE(SwayHUDPlacement::visibleWorkspaceAreas("not json").empty());
}

// Areas arrive in X pixels. Their offsets from the screen's origin are divided by the ratio and
// rounded inwards, then intersected with the available rectangle. At ratio 2, a top of 31 gives
// 15.5, rounded up to 16, and the bottom 31 + 689 = 720 gives 360, so the height is 344. An area
// that does not meet this screen is ignored. With no areas, the available rectangle stands.
TEST(HUDCompositorPlacement, AScreensUsableGeometryLeavesOutWhatItsBarsTake) {
    struct Case {
        const char* name;
        QRect screen;
        double ratio;
        QRect available;
        std::vector<QRect> areas;
        QRect expected;
    };
    const QRect screen(0, 0, 1280, 720);
    const std::vector<Case> cases{
        {"a bar at the top", screen, 1, screen, {{0, 30, 1280, 690}}, {0, 30, 1280, 690}},
        {"nothing said", screen, 1, screen, {}, screen},
        {"the X screen's own work area still holds", screen, 1, {0, 0, 1280, 700}, {{0, 30, 1280, 690}},
         {0, 30, 1280, 670}},
        {"only the area on this screen counts", screen, 1, screen, {{1280, 0, 1920, 1050}, {0, 0, 1280, 690}},
         {0, 0, 1280, 690}},
        // 1280 × 720 X pixels shown as 640 × 360: a 31-pixel bar takes 16 of Qt's (rounded inwards).
        {"at ratio 2", {0, 0, 640, 360}, 2, {0, 0, 640, 360}, {{0, 31, 1280, 689}}, {0, 16, 640, 344}},
        {"a second screen at ratio 2", {1280, 0, 960, 540}, 2, {1280, 0, 960, 540}, {{1280, 60, 1920, 1020}},
         {1280, 30, 960, 510}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HUDCompositorPlacement::usableGeometry(c.screen, c.ratio, c.available, c.areas), c.expected) << c.name;
    }
}

// The areas are read from the placement when screens() is called. A bar at the top leaves the y-up
// frame's origin where it was and takes 30 off its height.
TEST(QtHUDScreens, AVisibleFrameLeavesOutTheBarsTheCompositorNames) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect whole = screen->geometry();
    auto placement = std::make_shared<FakeHUDCompositorPlacement>();
    QtHUDScreens screens(placement);
    ASSERT_FALSE(screens.screens().empty());
    EXPECT_EQ(screens.screens()[0].visibleFrame, screens.screens()[0].frame);  // none named
    // A bar 30 high at the top: y up, the visible frame ends 30 below the screen's top.
    placement->areas = {QRect(whole.x(), whole.y() + 30, whole.width(), whole.height() - 30)};
    const auto frame = screens.screens()[0].frame;
    EXPECT_EQ(screens.screens()[0].visibleFrame,
              (HUDGeometryCalculator::Rect{frame.x, frame.y, frame.width, frame.height - 30}));
}

/// A panel shown on the tests' offscreen screen with a scripted compositor.
class PlacedPanel : public ::testing::Test {
protected:
    // harness, viewModel and placement are declared before panel, so both of the panel's arguments
    // exist when it is built.
    PlacedPanel() : viewModel(harness.make()), panel(viewModel, placement) {}

    /// Qt's rectangle of a y-up frame.
    static QRect qtRect(const HUDGeometryCalculator::Rect& frame) {
        // Converts the y-up frame into Qt's y-down rectangle on the screen.
        return VexoScreenCoordinates::toQt(VexoScreenRect{frame.x, frame.y, frame.width, frame.height}).toRect();
    }

    std::vector<QRect> requestedRects() const {
        std::vector<QRect> rects;
        for (const auto& request : placement->requests) rects.push_back(request.rect);
        return rects;
    }

    test::ViewModelHarness harness;
    KesraStudioViewModel& viewModel;
    std::shared_ptr<FakeHUDCompositorPlacement> placement = std::make_shared<FakeHUDCompositorPlacement>();
    QtHUDPanel panel;
};

// While hidden, setFrame sets Qt's own geometry and asks nothing. After orderFront the fake
// answers notShown twice, so the panel asks once at once and retries a retry interval apart until
// its third request is placed. The extra wait shows that no request follows a placement.
TEST_F(PlacedPanel, ShownItIsPlacedOnceTheCompositorShowsItThenEveryFrameGoesThroughTheCompositor) {
    const HUDGeometryCalculator::Rect first{400, 300, 266, 220};
    panel.setFrame(first);
    EXPECT_TRUE(placement->requests.empty());  // hidden: Qt's own geometry
    EXPECT_EQ(panel.geometry(), qtRect(first));

    placement->notShownFor = 2;
    panel.orderFront();
    EXPECT_EQ(placement->unfocusedTitles, std::vector<std::string>{"VexoKesra HUD"});
    ASSERT_EQ(placement->requests.size(), 1u);  // at once, then while the compositor has no window
    EXPECT_EQ(placement->requests[0].window, static_cast<std::uint32_t>(panel.winId()));
    // 30 s only bounds a slow machine; the retries need about two intervals.
    EXPECT_TRUE(QTest::qWaitFor([&] { return placement->requests.size() == 3; }, 30000));
    QTest::qWait(3 * QtHUDPanel::placementRetryInterval.count());
    EXPECT_EQ(requestedRects(), std::vector<QRect>(3, qtRect(first)));

    // Placed: a new frame is the compositor's to apply, and Qt asks for no geometry of its own.
    const HUDGeometryCalculator::Rect second{20, 40, 300, 60};
    panel.setFrame(second);
    EXPECT_EQ(requestedRects().back(), qtRect(second));
    EXPECT_EQ(placement->requests.size(), 4u);
    EXPECT_EQ(panel.geometry(), qtRect(first));
    EXPECT_TRUE(placement->givenUp.empty());
}

/// sway makes a window at least 50 pixels high: a lower HUD (the top bar) gets a window reaching
/// down from its top on the screen's upper half and up from its bottom on the lower half, and
/// the view keeps the HUD's height at that edge, so the HUD stands where its frame says; the
/// panel's frame is the view's. A HUD at least as high keeps its own window.
TEST_F(PlacedPanel, AHUDLowerThanTheCompositorsLeastWindowKeepsItsPlaceAtTheWindowsEdge) {
    // Window heights are raised to the 50-pixel minimum. A 28-high frame whose y-up top is 14
    // below the screen's top gets a window at Qt y 14, with the view at 0. The same frame 14 above
    // the bottom gets a window whose Qt top is height − 14 − 50, with the view at 50 − 28 = 22. A
    // 220-high frame needs no raising and lands at Qt y = height − 300 − 220.
    placement->minimumSize = QSize(75, 50);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->devicePixelRatio(), 1.0);
    const int height = screen->geometry().height();
    struct Case {
        const char* what;
        HUDGeometryCalculator::Rect frame;
        QRect window;
        QRect view;
    };
    const std::vector<Case> cases{
        {"14 under the top", {400, height - 14.0 - 28, 300, 28}, QRect(400, 14, 300, 50), QRect(0, 0, 300, 28)},
        {"14 over the bottom", {400, 14, 300, 28}, QRect(400, height - 14 - 50, 300, 50), QRect(0, 22, 300, 28)},
        {"high enough", {400, 300, 266, 220}, QRect(400, height - 520, 266, 220), QRect(0, 0, 266, 220)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Hiding the panel and clearing the requests makes each case's orderFront send a fresh
        // first request.
        panel.orderOut();
        placement->requests.clear();
        panel.setFrame(c.frame);
        panel.orderFront();
        ASSERT_FALSE(placement->requests.empty());
        EXPECT_EQ(requestedRects().back(), c.window);
        EXPECT_EQ(panel.geometry(), c.window);
        EXPECT_EQ(panel.view().geometry(), c.view);
        EXPECT_EQ(panel.frame(), c.frame);
    }
}

TEST_F(PlacedPanel, MovedElsewhereWithoutADragItIsPutBackAFewTimesAtMost) {
    const HUDGeometryCalculator::Rect frame{400, 300, 266, 220};
    panel.setFrame(frame);
    panel.orderFront();
    ASSERT_EQ(placement->requests.size(), 1u);
    int reported = 0;
    panel.onMoved = [&] { ++reported; };
    // The compositor centres it (here: something moves it without the user).
    for (int move = 0; move < QtHUDPanel::placementCorrections + 2; ++move) panel.move(267 + move, 190);
    EXPECT_EQ(placement->requests.size(), 1u + QtHUDPanel::placementCorrections);
    EXPECT_EQ(requestedRects().back(), qtRect(frame));
    EXPECT_EQ(reported, 0);

    // The user's drag is reported and left where the user put it.
    const std::size_t before = placement->requests.size();
    // Once a drag has started, a move is reported and no placement request follows.
    panel.view().onMoveStarted(true);
    panel.move(100, 120);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(placement->requests.size(), before);
}

TEST_F(PlacedPanel, ACompositorThatNeverShowsOrRefusesTheWindowLeavesItToQt) {
    // 1000 notShown answers outlast every attempt, so the panel stops after placementAttempts
    // requests and calls gaveUp with its own window id. From then on, frames go to Qt's geometry.
    placement->notShownFor = 1000;
    const HUDGeometryCalculator::Rect frame{400, 300, 266, 220};
    panel.setFrame(frame);
    panel.orderFront();
    // Given up after its attempts, each a retry interval apart: two seconds on an idle machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !placement->givenUp.empty(); }, 60000));
    QTest::qWait(3 * QtHUDPanel::placementRetryInterval.count());
    EXPECT_EQ(placement->requests.size(), static_cast<std::size_t>(QtHUDPanel::placementAttempts));
    EXPECT_EQ(placement->givenUp, std::vector<std::uint32_t>{static_cast<std::uint32_t>(panel.winId())});
    // Not placed: frames are Qt's own geometry.
    const HUDGeometryCalculator::Rect next{20, 40, 300, 60};
    panel.setFrame(next);
    EXPECT_EQ(panel.geometry(), qtRect(next));

    // Shown again, refused outright: asked once, not again, and Qt keeps placing it.
    panel.orderOut();
    placement->notShownFor = 0;
    // A failed answer is not retried: one request is sent and Qt keeps the geometry.
    placement->answer = Result::failed;
    placement->requests.clear();
    panel.orderFront();
    QTest::qWait(3 * QtHUDPanel::placementRetryInterval.count());
    EXPECT_EQ(placement->requests.size(), 1u);
    panel.setFrame(frame);
    EXPECT_EQ(panel.geometry(), qtRect(frame));
}

}  // namespace
}  // namespace vexo
