// The floating HUD of the real `vexokesra` on a private desktop: its window-manager states, the
// hot keys that hide it and make it click-through, dragging it, clicking and right-clicking it,
// hiding while another application fills the screen, and an app-aware rule hiding it.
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
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"
#include "Support/XcbAtoms.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::kHUDTitle;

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
        const auto rectangles = shape(decimalId, XCB_SHAPE_SK_INPUT);
        if (!rectangles) return std::nullopt;
        return static_cast<int>(rectangles->size());
    }

    /// Whether the window's visible (bounding) shape covers a point of the window.
    std::optional<bool> shows(const std::string& decimalId, int x, int y) {
        const auto rectangles = shape(decimalId, XCB_SHAPE_SK_BOUNDING);
        if (!rectangles) return std::nullopt;
        for (const auto& r : *rectangles) {
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
        }
        return false;
    }

    /// Maps a window of this process (class "Player") and asks the window manager to make it full
    /// screen and active.
    void showFullScreenWindow() { showWindow("Player", true); }

    /// Maps a window of this process whose WM_CLASS holds the bytes `className` (a STRING, as the
    /// ICCCM has it) and asks the window manager to make it active, and full screen if so asked.
    void showWindow(const std::string& className, bool fullScreen) {
        window_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {0x202020};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, values);
        const std::string wmClass = std::string("player") + '\0' + className + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        const std::string title = "Player";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        const auto pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        const xcb_atom_t fullScreenState = atom("_NET_WM_STATE_FULLSCREEN");
        if (fullScreen) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                                1, &fullScreenState);
        }
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
        // Once the window manager has mapped it: full screen (if asked) and active.
        DesktopSession::waitUntil([this] { return isViewable(); }, 30s);
        if (fullScreen) message(atom("_NET_WM_STATE"), {1, fullScreenState, 0, 1});
        message(atom("_NET_ACTIVE_WINDOW"), {1, XCB_CURRENT_TIME, 0, 0});
    }

    void closeWindow() {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

private:
    bool isViewable() {
        auto* attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window_), nullptr);
        const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }

    std::optional<std::vector<xcb_rectangle_t>> shape(const std::string& decimalId, xcb_shape_sk_t kind) {
        const auto window = static_cast<xcb_window_t>(std::stoul(decimalId));
        auto* reply =
            xcb_shape_get_rectangles_reply(connection_, xcb_shape_get_rectangles(connection_, window, kind), nullptr);
        if (reply == nullptr) return std::nullopt;
        const xcb_rectangle_t* first = xcb_shape_get_rectangles_rectangles(reply);
        std::vector<xcb_rectangle_t> rectangles(first, first + reply->rectangles_len);
        std::free(reply);
        return rectangles;
    }

    xcb_atom_t atom(const char* name) { return test::internAtom(connection_, name); }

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

    /// The panel's top-left corner on the screen.
    std::pair<int, int> origin(const std::string& window) const {
        const auto geometry = session_.geometry(window);
        return geometry ? std::pair{geometry->x, geometry->y} : std::pair{-1, -1};
    }

    /// The panel's bottom-left corner on the 1000-point screen, y up (as its origin is stored).
    std::pair<int, int> bottomLeft(const std::string& window) const {
        const auto geometry = session_.geometry(window);
        return geometry ? std::pair{geometry->x, 1000 - geometry->y - geometry->height} : std::pair{-1, -1};
    }

    /// The panel's top-left and bottom-left corners once it has come to rest.
    std::pair<int, int> settledOrigin(const std::string& window) const {
        return settled([&] { return origin(window); });
    }
    std::pair<int, int> settledBottomLeft(const std::string& window) const {
        return settled([&] { return bottomLeft(window); });
    }
    static std::pair<int, int> settled(const std::function<std::pair<int, int>()>& corner) {
        return DesktopSession::waitUntilSteady(corner, [](const std::pair<int, int>& at) { return at.first >= 0; }, 30s)
            .value_or(std::pair{-1, -1});
    }

    /// Puts the pointer on the compact card's background, below its gauges.
    void pointAtBackground(const std::string& window) const {
        const auto [x, y] = origin(window);
        ASSERT_EQ(
            session_.run({"xdotool", "mousemove", "--sync", std::to_string(x + 132), std::to_string(y + 136)}).status,
            0);
    }

    /// The "hud" group of the saved settings; empty while the file can't be read.
    nlohmann::json storedHUDSettings() const {
        try {
            std::ifstream in(session_.dataHome() / "VexoKesra" / "config.json");
            return nlohmann::json::parse(in).at("hud");
        } catch (const std::exception&) {
            return nlohmann::json::object();
        }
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
    // Top right of the 1600-point screen, 16 and 14 points in, once the card holds its figures.
    std::optional<DesktopSession::Geometry> geometry;
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            geometry = session_.geometry(*hud);
            return geometry && geometry->y == 14 && geometry->width == 266;
        },
        30s))
        << (geometry ? std::to_string(geometry->y) + " " + std::to_string(geometry->width) : "gone");
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, WithoutACompositorItsRoundedCornersAreCutAway) {
    X11Client client(session_.display());
    ASSERT_TRUE(client.isConnected());
    writeSettings({{"isEnabled", true}});
    auto app = startApp();
    const auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    // The compact card's corners are rounded by 15 points. The card grows as its figures come, so
    // the shape is read again until it fits the size read with it.
    std::string wrong;
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            wrong.clear();
            const auto geometry = session_.geometry(*hud);
            if (!geometry) return false;
            const int width = geometry->width;
            const int height = geometry->height;
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, height - 1},
                                       std::pair{width - 1, height - 1}}) {
                if (client.shows(*hud, x, y) != false) {
                    wrong += " corner " + std::to_string(x) + "," + std::to_string(y);
                }
            }
            for (const auto& [x, y] : {std::pair{width / 2, 0}, std::pair{0, height / 2}, std::pair{6, 6},
                                       std::pair{width / 2, height / 2}}) {
                if (client.shows(*hud, x, y) != true) wrong += " inside " + std::to_string(x) + "," + std::to_string(y);
            }
            return wrong.empty();
        },
        30s))
        << "wrongly shown or cut:" << wrong;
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
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !anyHUDViewable(); }, 30s)) << log();
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+h"}).status, 0);
    hud = session_.waitForWindow(kHUDTitle, 30s);
    ASSERT_TRUE(hud) << log();

    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+l"}).status, 0);
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto viewable = session_.waitForWindow(kHUDTitle, 1s);
            return viewable && client.inputRectangles(*viewable) == 0;
        },
        30s))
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
        30s))
        << log();
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, AHeldDragMovesThePanelAndStoresItsOriginInYUpCoordinates) {
    writeSettings({{"isEnabled", true}});
    auto app = startApp();
    const auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    const auto before = settledOrigin(*hud);
    // Pressed on the panel's background (below its gauges), moved 400 left and 300 down.
    pointAtBackground(*hud);
    ASSERT_EQ(session_.run({"xdotool", "mousedown", "1"}).status, 0);
    for (int step = 0; step < 10; ++step) {
        ASSERT_EQ(session_.run({"xdotool", "mousemove_relative", "--sync", "--", "-40", "30"}).status, 0);
    }
    ASSERT_EQ(session_.run({"xdotool", "mouseup", "1"}).status, 0);
    // The window manager takes the move once the first step has gone past the drag distance, so
    // the panel follows the other nine.
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto [x, y] = origin(*hud);
            return x >= before.first - 400 && x <= before.first - 350 && y >= before.second + 260 &&
                   y <= before.second + 300;
        },
        30s))
        << origin(*hud).first << "," << origin(*hud).second << " from " << before.first << "," << before.second
        << log();
    const auto after = settledOrigin(*hud);
    // The stored origin is where it was left: its bottom-left corner, y up.
    nlohmann::json hudSettings;
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            hudSettings = storedHUDSettings();
            const auto corner = bottomLeft(*hud);
            return hudSettings.value("anchor", "") == "free" &&
                   hudSettings.value("customOriginX", 0.0) == corner.first &&
                   hudSettings.value("customOriginY", 0.0) == corner.second;
        },
        30s))
        << hudSettings.dump() << log();
    EXPECT_EQ(origin(*hud).first, after.first) << "released: it no longer follows the pointer";
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, AClickWithoutHoldLeavesAFreePanelWhereItWas) {
    writeSettings({{"isEnabled", true}, {"anchor", "free"}, {"customOriginX", 600.0}, {"customOriginY", 500.0}});
    auto app = startApp();
    const auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    // Placed by its bottom-left corner, which stays put while the card grows.
    const std::pair<int, int> placed{600, 500};
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return bottomLeft(*hud) == placed; }, 30s))
        << bottomLeft(*hud).first << "," << bottomLeft(*hud).second << log();
    // A press released at once, as a tap on a touchpad sends it; several times, since a move
    // begun on the press would leave the panel stuck to the pointer only now and then. Each step
    // waits until the application has handled it, and what the window manager then does has
    // settled.
    const auto settledCorner = [&] {
        EXPECT_TRUE(session_.waitForEventsHandled(*hud)) << log();
        return settledBottomLeft(*hud);
    };
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        pointAtBackground(*hud);
        ASSERT_EQ(session_.run({"xdotool", "click", "1"}).status, 0);
        ASSERT_TRUE(session_.waitForEventsHandled(*hud)) << log();
        ASSERT_EQ(session_.run({"xdotool", "mousemove_relative", "--sync", "--", "260", "180"}).status, 0);
        EXPECT_EQ(settledCorner(), placed) << log();
        // A panel left following the pointer would keep this click from reaching anything.
        ASSERT_EQ(session_.run({"xdotool", "click", "1"}).status, 0);
        EXPECT_EQ(settledCorner(), placed);
    }
    // Nothing was recorded as a drag: the stored origin is the one it started from. A later
    // change is saved with whatever was recorded before it.
    ASSERT_EQ(session_.run({"xdotool", "key", "ctrl+alt+l"}).status, 0);
    nlohmann::json hudSettings;
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            hudSettings = storedHUDSettings();
            return hudSettings.value("isClickThrough", false);
        },
        30s))
        << hudSettings.dump() << log();
    EXPECT_EQ(hudSettings.value("anchor", ""), "free") << hudSettings.dump();
    EXPECT_EQ(hudSettings.value("customOriginX", 0.0), 600) << hudSettings.dump();
    EXPECT_EQ(hudSettings.value("customOriginY", 0.0), 500) << hudSettings.dump();
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, ARightClickOpensItsMenuWhoseItemsAct) {
    writeSettings({{"isEnabled", true}});
    auto app = startApp();
    const auto hud = session_.waitForWindow(kHUDTitle);
    ASSERT_TRUE(hud) << log();
    const auto before = settledOrigin(*hud);
    pointAtBackground(*hud);
    const std::pair<int, int> pointer{before.first + 132, before.second + 136};
    ASSERT_EQ(session_.run({"xdotool", "click", "3"}).status, 0);
    // The menu: a window of the application that the window manager does not manage, opened at
    // the pointer's height (and moved left to stay on the screen).
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto found = session_.run({"xdotool", "search", "--onlyvisible", "--class", "vexokesra"});
            std::istringstream ids(found.output);
            for (std::string id; std::getline(ids, id);) {
                if (id == *hud || session_.infoField(id, "Override Redirect State:") != "yes") continue;
                const auto [x, y] = origin(id);
                const int width = std::stoi(session_.infoField(id, "Width:"));
                if (y == pointer.second && x <= pointer.first && x + width > pointer.first) return true;
            }
            return false;
        },
        30s))
        << log();
    // Quick Presets, HUD Position, HUD Layout, then past the divider: "Lock HUD Position".
    ASSERT_EQ(session_.run({"xdotool", "key", "--delay", "120", "Down", "Down", "Down", "Down", "Return"}).status, 0);
    nlohmann::json hudSettings;
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            hudSettings = storedHUDSettings();
            return hudSettings.value("isPositionLocked", false);
        },
        30s))
        << hudSettings.dump() << log();
    EXPECT_EQ(origin(*hud), before);
    EXPECT_EQ(app.terminate(), 0) << log();
}

TEST_F(HUDSession, ARuleForAnApplicationWhoseClassIsInISO88591HidesItWhileTheApplicationIsInFront) {
    // The rule as the running applications' list made it: the class "Café Crème", which the
    // application writes in ISO 8859-1 bytes.
    const std::string file = (session_.dataHome() / "VexoKesra" / "config.json").string();
    std::filesystem::create_directories(session_.dataHome() / "VexoKesra");
    const nlohmann::json rule{{"id", "5C1F1B4E-0000-4000-8000-00000000CAFE"},
                              {"appName", "Café Crème"},
                              {"bundleIdentifier", "Café Crème"},
                              {"action", {{"hideHUD", nlohmann::json::object()}}},
                              {"isEnabled", true}};
    std::ofstream(file) << nlohmann::json{{"hud", {{"isEnabled", true}}},
                                          {"appAwareHUD", {{"isEnabled", true}, {"rules", {rule}}}},
                                          {"startMinimized", true}}
                               .dump(2);
    X11Client other(session_.display());
    X11Client cafe(session_.display());
    ASSERT_TRUE(other.isConnected() && cafe.isConnected());
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kHUDTitle)) << log();
    other.showWindow("Other", false);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return anyHUDViewable(); }, 15s)) << log();

    cafe.showWindow("Caf\xE9 Cr\xE8me", false);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !anyHUDViewable(); }, 15s)) << log();
    EXPECT_EQ(app.terminate(), 0) << log();
    // The user's own HUD is what stays saved, the rule with it.
    std::ifstream in(file);
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved.at("hud").at("isEnabled"), true);
    EXPECT_EQ(saved.at("appAwareHUD").at("rules").at(0).at("bundleIdentifier"), "Café Crème");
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
