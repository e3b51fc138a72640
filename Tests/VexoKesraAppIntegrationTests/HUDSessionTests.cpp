// The floating HUD of the real `vexokesra` on a private desktop: its window-manager states, the
// hot keys that hide it and make it click-through, and hiding while another application fills
// the screen.
#include <gtest/gtest.h>

#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;

constexpr const char* kHUDTitle = "VexoKesra HUD";

/// A client of the session's X server of its own: reads input shapes and plays another
/// application that goes full screen.
class X11Client {
public:
    explicit X11Client(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~X11Client() { xcb_disconnect(connection_); }
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool isConnected() const { return screen_ != nullptr; }

    /// The number of rectangles of the window's input shape.
    std::optional<int> inputRectangles(const std::string& decimalId) {
        const auto window = static_cast<xcb_window_t>(std::stoul(decimalId));
        auto* reply = xcb_shape_get_rectangles_reply(
            connection_, xcb_shape_get_rectangles(connection_, window, XCB_SHAPE_SK_INPUT), nullptr);
        if (reply == nullptr) return std::nullopt;
        const int count = static_cast<int>(reply->rectangles_len);
        std::free(reply);
        return count;
    }

    /// Maps a window of this process (class "Player") and asks the window manager to make it full
    /// screen and active.
    void showFullScreenWindow() {
        window_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {0x202020};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, values);
        const std::string wmClass = std::string("player") + '\0' + "Player" + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        const std::string title = "Player";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        const auto pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        const xcb_atom_t fullScreen = atom("_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                            &fullScreen);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
        // Once the window manager manages it: full screen and active.
        std::this_thread::sleep_for(300ms);
        message(atom("_NET_WM_STATE"), {1, fullScreen, 0, 1});
        message(atom("_NET_ACTIVE_WINDOW"), {1, XCB_CURRENT_TIME, 0, 0});
    }

    void closeWindow() {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    void message(xcb_atom_t type, std::array<std::uint32_t, 4> data) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = type;
        for (std::size_t index = 0; index < data.size(); ++index) event.data.data32[index] = data[index];
        xcb_send_event(connection_, 0, screen_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

class HUDSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    void writeSettings(const nlohmann::json& hud) {
        const auto file = session_.dataHome() / "VexoKesra" / "config.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << nlohmann::json{{"hud", hud}, {"startMinimized", true}}.dump(2);
    }

    DesktopSession::Process startApp() { return session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log"); }

    std::string log() const {
        std::ifstream in(session_.root() / "vexokesra.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool anyHUDViewable() const {
        for (const auto& id : session_.windowsNamed(kHUDTitle)) {
            if (session_.mapState(id) == "IsViewable") return true;
        }
        return false;
    }

    DesktopSession session_;
};

TEST_F(HUDSession, ThePanelIsAboveOnEveryDesktopAndOffTheTaskBar) {
    writeSettings({{"isEnabled", true}});
    auto app = startApp();
    const auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    const std::string states = session_.properties(*hud, {"_NET_WM_STATE", "_NET_WM_DESKTOP", "WM_CLASS"});
    EXPECT_NE(states.find("_NET_WM_STATE_ABOVE"), std::string::npos) << states;
    EXPECT_NE(states.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << states;
    EXPECT_NE(states.find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos) << states;
    // Sticky: on every desktop (openbox keeps it as the desktop number, not as a state).
    EXPECT_NE(states.find("_NET_WM_DESKTOP(CARDINAL) = 4294967295"), std::string::npos) << states;
    EXPECT_NE(states.find("\"VexoKesra\""), std::string::npos) << states;
    // Top right of the 1600-point screen, 16 and 14 points in.
    EXPECT_EQ(session_.infoField(*hud, "Absolute upper-left Y:"), "14");
    EXPECT_EQ(session_.infoField(*hud, "Width:"), "266");
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, ADesktopWidgetStaysBelowTheWindows) {
    writeSettings({{"isEnabled", true}, {"layerLevel", "desktopWidget"}, {"layout", "horizontalPill"}});
    auto app = startApp();
    const auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    const std::string states = session_.properties(*hud, {"_NET_WM_STATE"});
    EXPECT_NE(states.find("_NET_WM_STATE_BELOW"), std::string::npos) << states;
    EXPECT_EQ(states.find("_NET_WM_STATE_ABOVE"), std::string::npos) << states;
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, ControlAltHHidesAndShowsItAndControlAltLLetsClicksThrough) {
    X11Client client(session_.display());
    ASSERT_TRUE(client.isConnected());
    writeSettings({{"isEnabled", true}});
    auto app = startApp();
    auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    ASSERT_GT(client.inputRectangles(*hud).value_or(0), 0) << "the panel takes clicks";

    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !anyHUDViewable(); }, 10s)) << log();
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    hud = session_.waitForWindow(kHUDTitle, 10s);
    ASSERT_TRUE(hud) << log();

    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+l"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto viewable = session_.waitForWindow(kHUDTitle, 1s);
            return viewable && client.inputRectangles(*viewable) == 0;
        },
        10s))
        << "click-through: an empty input shape\n"
        << log();
    // The changed flags keep the panel's desktop states.
    const auto ghost = session_.waitForWindow(kHUDTitle, 1s);
    ASSERT_TRUE(ghost);
    const std::string states = session_.properties(*ghost, {"_NET_WM_STATE", "_NET_WM_DESKTOP"});
    EXPECT_NE(states.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << states;
    EXPECT_NE(states.find("_NET_WM_STATE_ABOVE"), std::string::npos) << states;
    EXPECT_NE(states.find("4294967295"), std::string::npos) << states;
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+l"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto viewable = session_.waitForWindow(kHUDTitle, 1s);
            return viewable && client.inputRectangles(*viewable).value_or(0) > 0;
        },
        10s))
        << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, DraggingThePanelStoresItsOriginInYUpCoordinates) {
    writeSettings({{"isEnabled", true}});
    auto app = startApp();
    const auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    const int height = std::stoi(session_.infoField(*hud, "Height:"));
    // Pressed on the panel's background (below its gauges), moved 400 left and 300 down.
    ASSERT_EQ(session_.run({"xdotool", "mousemove", "1450", "150"}).status, 0);
    ASSERT_EQ(session_.run({"xdotool", "mousedown", "1"}).status, 0);
    for (int step = 0; step < 10; ++step) {
        ASSERT_EQ(session_.run({"xdotool", "mousemove_relative", "--", "-40", "30"}).status, 0);
    }
    ASSERT_EQ(session_.run({"xdotool", "mouseup", "1"}).status, 0);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.infoField(*hud, "Absolute upper-left X:") == "918"; }, 10s))
        << log();
    const auto file = session_.dataHome() / "VexoKesra" / "config.json";
    nlohmann::json hudSettings;
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            try {
                std::ifstream in(file);
                hudSettings = nlohmann::json::parse(in).at("hud");
                return hudSettings.value("anchor", "") == "free";
            } catch (const std::exception&) {
                return false;
            }
        },
        10s))
        << log();
    EXPECT_EQ(hudSettings.value("customOriginX", 0.0), 918);
    // The panel's top is at 314 on the 1000-point screen: its bottom-left corner, y up.
    EXPECT_EQ(hudSettings.value("customOriginY", 0.0), 1000 - 314 - height);
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, AnotherApplicationsFullScreenWindowHidesIt) {
    X11Client client(session_.display());
    ASSERT_TRUE(client.isConnected());
    writeSettings({{"isEnabled", true}, {"hideInFullscreen", true}});
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kHUDTitle)) << log();

    client.showFullScreenWindow();
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !anyHUDViewable(); }, 15s)) << log();
    client.closeWindow();
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return anyHUDViewable(); }, 15s)) << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

}  // namespace
}  // namespace vexo
