// The real `vexokesra`'s tray items in an XEmbed tray (trayer) on a private desktop: embedded,
// a click opens the 420 × 590 popover and a second closes it, a right click brings the quick menu
// (also while the popover is open), a fresh start shows the brand mark's item and one readable
// square item per metric left to right in metric order on trayer's light panel, also after the
// tray restarts, and so does tint2 as installed, the items follow the colours the tray
// announces, and a desktop without a tray runs on and says so once.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::kHUDTitle;
using testing::kStudioTitle;
using testing::readFile;

using ShownWindow = DesktopSession::ShownWindow;

/// What an item's picture looks like on the panel, from the screen's pixels.
struct ItemLook {
    /// Rows the picture covers (a pixel clearly unlike the panel).
    int rows = 0;
    /// The share of very dark pixels in those rows.
    double darkShare = 0;
    /// The panel's luma and the lightest pixel's (0 to 255).
    double panel = 0;
    double lightest = 0;
    /// Some pixel is clearly lighter than the panel (light ink).
    bool lightInk = false;
    /// Some pixel is much darker than the panel (dark ink or the chip).
    bool darkInk = false;
    /// Some pixel is cyan (the network cell's value).
    bool cyan = false;
    /// Some pixel is the brand mark's green.
    bool green = false;
    /// Pixels much lighter than a chip between the first and the last very dark pixel of a row.
    int lightBetweenDark = 0;
    /// The first and last row holding such pixels: the ink on the chip.
    int chipInkTop = -1;
    int chipInkBottom = -1;
    /// The slot's four corner pixels are very dark: a chip fills the whole slot.
    bool darkCorners = false;

    /// The picture for a panel of unknown colour: mostly its dark chip.
    bool onChip() const { return rows >= 4 && darkShare >= 0.3; }
    /// On its chip, with light ink on it.
    bool readableOnChip() const { return onChip() && lightBetweenDark >= 8; }
    /// How many rows the ink on the chip spans.
    int chipInkRows() const { return chipInkTop < 0 ? 0 : chipInkBottom - chipInkTop + 1; }
};

std::ostream& operator<<(std::ostream& out, const ItemLook& look) {
    return out << "{rows " << look.rows << ", dark share " << look.darkShare << ", panel " << look.panel
               << ", lightest " << look.lightest << ", light ink " << look.lightInk
               << ", dark ink " << look.darkInk << ", cyan " << look.cyan << ", green " << look.green
               << ", light between dark " << look.lightBetweenDark << ", ink rows on the chip " << look.chipInkRows()
               << ", dark corners " << look.darkCorners << "}";
}

/// A connection of the test's own to the session's X server: the screen's pixels, the tray's
/// selection owner and its properties.
class XDisplay {
public:
    explicit XDisplay(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        }
    }
    ~XDisplay() { xcb_disconnect(connection_); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    xcb_atom_t atom(const char* name) const {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection_,
                                  xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    /// The window that owns the screen's system-tray selection.
    xcb_window_t trayOwner() const {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(connection_,
                                          xcb_get_selection_owner(connection_, atom("_NET_SYSTEM_TRAY_S0")), nullptr),
            &std::free);
        return owner ? owner->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }

    /// Announces a visual of 32 bits for the tray's icons (`_NET_SYSTEM_TRAY_VISUAL`); false when
    /// the screen has none.
    bool announceAlphaVisual() const {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0; xcb_depth_next(&depths)) {
            if (depths.data->depth != 32) continue;
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualid_t visual = visuals.data->visual_id;
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, trayOwner(), atom("_NET_SYSTEM_TRAY_VISUAL"),
                                    XCB_ATOM_VISUALID, 32, 1, &visual);
                xcb_flush(connection_);
                return true;
            }
        }
        return false;
    }

    /// Sets (or, without values, deletes) the tray's `_NET_SYSTEM_TRAY_COLORS`.
    void setTrayColors(const std::vector<std::uint32_t>& values) const {
        const xcb_window_t owner = trayOwner();
        if (values.empty()) {
            xcb_delete_property(connection_, owner, atom("_NET_SYSTEM_TRAY_COLORS"));
        } else {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, owner, atom("_NET_SYSTEM_TRAY_COLORS"),
                                XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(values.size()), values.data());
        }
        xcb_flush(connection_);
    }

    /// The screen's pixels under a window, compared with the panel's colour at its top-left corner.
    ItemLook look(const ShownWindow& window) const {
        ItemLook look;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                                              static_cast<std::int16_t>(window.x), static_cast<std::int16_t>(window.y),
                                              static_cast<std::uint16_t>(window.width),
                                              static_cast<std::uint16_t>(window.height), ~0u),
                                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < window.width * window.height * 4) return look;
        const std::uint8_t* data = xcb_get_image_data(image.get());
        // 32 bits a pixel, blue first.
        const auto pixel = [&](int x, int y) { return data + 4 * (y * window.width + x); };
        const auto luma = [](const std::uint8_t* p) { return 0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]; };
        const double panel = luma(pixel(0, 0));
        look.panel = panel;
        look.darkCorners = panel < 70 && luma(pixel(window.width - 1, 0)) < 70 &&
                           luma(pixel(0, window.height - 1)) < 70 &&
                           luma(pixel(window.width - 1, window.height - 1)) < 70;
        int dark = 0;
        for (int y = 0; y < window.height; ++y) {
            bool covered = false;
            int firstDark = -1, lastDark = -1;
            for (int x = 0; x < window.width; ++x) {
                if (luma(pixel(x, y)) < 70) {
                    if (firstDark < 0) firstDark = x;
                    lastDark = x;
                }
            }
            if (firstDark >= 0) {
                int light = 0;
                for (int x = firstDark + 1; x < lastDark; ++x) light += luma(pixel(x, y)) > 100;
                look.lightBetweenDark += light;
                if (light > 0) {
                    if (look.chipInkTop < 0) look.chipInkTop = y;
                    look.chipInkBottom = y;
                }
            }
            for (int x = 0; x < window.width; ++x) {
                const std::uint8_t* p = pixel(x, y);
                const double value = luma(p);
                covered = covered || std::abs(value - panel) > 40;
                if (value < 70) ++dark;
                look.lightest = std::max(look.lightest, value);
                look.lightInk = look.lightInk || value > panel + 12;
                look.darkInk = look.darkInk || value < panel - 60;
                // Blue above green: the network cell's cyan, not the brand mark's green.
                look.cyan = look.cyan || (p[0] > 150 && p[0] > p[1] && p[0] > p[2] + 80);
                look.green = look.green || (p[1] > 150 && p[1] > p[0] + 20 && p[1] > p[2] + 80);
            }
            if (covered) ++look.rows;
        }
        if (look.rows > 0) look.darkShare = double(dark) / (look.rows * window.width);
        return look;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};



/// What the brand mark's green and the network cell's cyan tell of a row: "brand", "network",
/// or "cpu" for an item showing neither.
std::string rowOf(const std::vector<ItemLook>& looks) {
    std::string row;
    for (const auto& look : looks) {
        if (!row.empty()) row += ", ";
        row += look.green && !look.cyan ? "brand" : look.cyan && !look.green ? "network" : look.green ? "both" : "cpu";
    }
    return row;
}

class TraySession : public ::testing::Test {
protected:
    /// `panelName`: the name of the tray's window that holds the icons.
    explicit TraySession(DesktopSession::Options options = {}, std::string panelName = "panel")
        : session_(std::move(options)), panelName_(std::move(panelName)) {}

    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    DesktopSession::Process startApp() { return session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log"); }
    std::string output() const { return readFile(session_.root() / "vexokesra.log"); }
    std::string runtimeLog() const {
        return readFile(session_.dataHome() / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
    }

    std::vector<ShownWindow> shownWindows() const { return session_.shownWindows(); }

    /// The application's windows that trayer's panel holds, left to right.
    std::vector<ShownWindow> trayItems() const {
        std::vector<ShownWindow> items;
        const auto panels = session_.run({"xdotool", "search", "--name", "^" + panelName_ + "$"}).output;
        std::istringstream ids(panels);
        std::string panel;
        if (!std::getline(ids, panel) || panel.empty()) return items;
        const std::string tree = session_.run({"xwininfo", "-tree", "-id", panel}).output;
        for (const auto& window : shownWindows()) {
            char hex[32];
            std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(window.id));
            if (tree.find(std::string(hex) + " ") != std::string::npos) items.push_back(window);
        }
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        return items;
    }

    /// A tray item to click, once the start is over: the Studio window shown, which its first show
    /// activates, and every item of a fresh start in trayer's panel (the brand mark's, CPU, RAM,
    /// TMP and GPU), so that nothing the start still does comes after the click.
    std::optional<ShownWindow> waitForTrayItem() const {
        if (!session_.waitForWindow(kStudioTitle)) return std::nullopt;
        const auto items = waitForTrayItems(5);
        return items.empty() ? std::nullopt : std::optional(items.front());
    }

    /// What the screen shows now, for a failure: the application's windows and trayer's items.
    std::string shownNow() const {
        std::ostringstream shown;
        for (const auto& window : shownWindows()) {
            shown << window.id << " " << window.width << "x" << window.height << "+" << window.x << "+" << window.y
                  << " " << session_.run({"xdotool", "getwindowname", window.id}).output;
        }
        shown << "tray items:";
        for (const auto& item : trayItems()) shown << " " << item.id << "+" << item.x;
        return shown.str() + "\n";
    }

    /// The tray items once there are `count` of them (none when that does not happen).
    std::vector<ShownWindow> waitForTrayItems(std::size_t count) const {
        std::vector<ShownWindow> items;
        const bool found = DesktopSession::waitUntil(
            [&] {
                items = trayItems();
                return items.size() >= count;
            },
            60s);
        if (!found) items.clear();
        return items;
    }

    /// The looks of the tray items once `condition` holds for every one (the last looks either way).
    std::vector<ItemLook> waitForLooks(const std::vector<ShownWindow>& items,
                                       const std::function<bool(const ItemLook&)>& condition) const {
        const XDisplay display(session_.display());
        std::vector<ItemLook> looks;
        DesktopSession::waitUntil(
            [&] {
                looks.clear();
                for (const auto& item : items) looks.push_back(display.look(item));
                return std::all_of(looks.begin(), looks.end(), condition);
            },
            30s);
        return looks;
    }

    /// Hides the floating HUD (Ctrl+Alt+H): at the top right it would cover part of trayer's
    /// panel, which reserves no room for itself.
    bool hideHUD() const {
        session_.run({"xdotool", "key", "ctrl+alt+h"});
        return DesktopSession::waitUntil(
            [&] {
                const auto shown = shownWindows();
                return std::none_of(shown.begin(), shown.end(), [&](const ShownWindow& window) { return isHUD(window); });
            },
            30s);
    }

    /// Whether the window is the floating HUD, by its title.
    bool isHUD(const ShownWindow& window) const {
        return session_.run({"xdotool", "getwindowname", window.id}).output.starts_with(kHUDTitle);
    }

    /// A settings file for the next start, as the store keeps it.
    void writeSettings(const std::string& json) const {
        const auto folder = session_.dataHome() / "VexoKesra";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "config.json") << json;
    }

    /// Waits until a shown window of that size exists (or, with `shown` false, none does).
    bool waitForWindowOfSize(int width, int height, bool shown = true) const {
        return DesktopSession::waitUntil(
            [&] {
                bool found = false;
                for (const auto& window : shownWindows()) found = found || (window.width == width && window.height == height);
                return found == shown;
            },
            30s);
    }

    /// The quick menu a click opened: one of the application's windows of a menu's size that did
    /// not show before the click (`before`), and neither the popover nor the HUD, which is of a
    /// menu's size too and may come first in the list while the menu is still on its way.
    std::optional<ShownWindow> waitForQuickMenu(const std::vector<ShownWindow>& before) const {
        std::optional<ShownWindow> menu;
        DesktopSession::waitUntil(
            [&] {
                for (const auto& window : shownWindows()) {
                    const bool isNew = std::none_of(before.begin(), before.end(),
                                                    [&](const ShownWindow& other) { return other.id == window.id; });
                    if (!isNew || (window.width == 420 && window.height == 590)) continue;
                    if (window.width > 150 && window.height > 150 && window.width < 600 && window.height < 600 &&
                        !isHUD(window)) {
                        menu = window;
                        return true;
                    }
                }
                return false;
            },
            30s);
        return menu;
    }

    /// Clicks `button` at the middle of the window, after a small move (xdotool waits for the
    /// pointer to move, and it must not stand there already).
    void click(const ShownWindow& window, const char* button) {
        nudge_ = 1 - nudge_;
        session_.run({"xdotool", "mousemove", "--sync", std::to_string(window.x + window.width / 2 + nudge_),
                      std::to_string(window.y + window.height / 2 + nudge_), "click", button});
    }

    /// The row of a document with the brand mark, the network and the CPU, as the tray shows it
    /// once all three are there (or after 60 s): "brand, network, cpu" in metric order.
    std::string shownRow() const {
        const XDisplay display(session_.display());
        std::string row;
        DesktopSession::waitUntil(
            [&] {
                const auto items = trayItems();
                std::vector<ItemLook> looks;
                for (const auto& item : items) looks.push_back(display.look(item));
                row = rowOf(looks);
                return row == "brand, network, cpu";
            },
            60s);
        return row;
    }

    /// A stored document keeps its choice: the items read left to right, the brand mark's first,
    /// then its metric order, at the first start and after the tray restarts.
    void expectMetricOrderAcrossATrayRestart(const std::string& tray) {
        writeSettings(R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["network", "cpu"]},
                          "hud": {"isEnabled": false}})");
        auto app = startApp();
        ASSERT_EQ(waitForTrayItems(3).size(), 3u) << output();
        const std::string first = shownRow();
        EXPECT_EQ(first, "brand, network, cpu") << tray << ", first start";
        ASSERT_TRUE(session_.restartTray());
        const std::string again = shownRow();
        EXPECT_EQ(again, "brand, network, cpu") << tray << ", after a restart";
        std::cout << tray << " shows: " << first << "; after a restart: " << again << std::endl;
        EXPECT_EQ(app.terminate(), 0) << output();
    }

    DesktopSession session_;
    std::string panelName_;
    int nudge_ = 0;
};

TEST_F(TraySession, TheItemSitsInTheTrayAndAClickOpensAndClosesThePopover) {
    auto app = startApp();
    const auto item = waitForTrayItem();
    ASSERT_TRUE(item) << output();
    // The tray gives it a square slot of its height.
    EXPECT_EQ(item->height, 22);

    click(*item, "1");
    ASSERT_TRUE(waitForWindowOfSize(420, 590)) << "a click on " << item->id << "+" << item->x << "\n"
                                               << shownNow() << output();
    for (const auto& window : shownWindows()) {
        if (window.width != 420) continue;
        // Under the item, inside the 1600-wide screen.
        EXPECT_GE(window.y, item->y + item->height);
        EXPECT_LE(window.x + window.width, 1600);
    }
    // A click within the double-click interval of the first would be its second, and leave it.
    DesktopSession::waitOutDoubleClick();
    click(*item, "1");
    EXPECT_TRUE(waitForWindowOfSize(420, 590, false)) << output();
    EXPECT_EQ(app.terminate(), 0) << output();
}

TEST_F(TraySession, ARightClickShowsTheQuickMenuAlsoWhileThePopoverIsOpen) {
    auto app = startApp();
    const auto item = waitForTrayItem();
    ASSERT_TRUE(item) << output();

    auto before = shownWindows();
    click(*item, "3");
    const auto menu = waitForQuickMenu(before);
    ASSERT_TRUE(menu) << output();
    session_.run({"xdotool", "key", "Escape"});
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session_.mapState(menu->id) != "IsViewable"; }, 30s));

    click(*item, "1");
    ASSERT_TRUE(waitForWindowOfSize(420, 590)) << output();
    before = shownWindows();
    click(*item, "3");
    EXPECT_TRUE(waitForWindowOfSize(420, 590, false)) << output();
    EXPECT_TRUE(waitForQuickMenu(before)) << output();
    EXPECT_EQ(app.terminate(), 0) << output();
}

/// Trayer's panel is light and says nothing of its colours, nor does the desktop: every item of a
/// fresh start, the brand mark's and one per metric, lies on its dark chip, square in its slot,
/// its ink filling at least 60 % of the slot's height. Trayer names no visual with an alpha
/// channel for its icons, so the chip fills the slot to its corners.
TEST_F(TraySession, AFreshStartShowsOneReadableItemPerMetricOnTheLightPanel) {
    auto app = startApp();
    // The brand mark, CPU, RAM, TMP and GPU (virtual memory needs VexoMemra).
    const auto items = waitForTrayItems(5);
    ASSERT_EQ(items.size(), 5u) << output();
    ASSERT_TRUE(hideHUD()) << output();
    const auto looks = waitForLooks(items, [&](const ItemLook& look) {
        return look.readableOnChip() && look.darkCorners && look.chipInkRows() >= 0.6 * items.front().height;
    });
    std::ostringstream inks;
    for (std::size_t index = 0; index < looks.size(); ++index) {
        EXPECT_TRUE(looks[index].readableOnChip()) << "item " << index << " " << looks[index];
        EXPECT_TRUE(looks[index].darkCorners) << "item " << index << " " << looks[index];
        EXPECT_EQ(items[index].width, items[index].height) << "item " << index;
        EXPECT_GE(looks[index].chipInkRows(), 0.6 * items[index].height) << "item " << index << " " << looks[index];
        inks << " " << looks[index].chipInkRows() << "/" << items[index].height;
    }
    std::cout << "trayer ink rows per slot:" << inks.str() << std::endl;
    EXPECT_EQ(app.terminate(), 0) << output();
}

/// Trayer puts each new icon first: the items are pictured last first.
TEST_F(TraySession, SeparateItemsReadLeftToRightInMetricOrderAlsoAfterTheTrayRestarts) {
    expectMetricOrderAcrossATrayRestart("trayer");
}

/// tint2 as installed (a panel along the bottom, "systray_sort = ascending") sorts icons by their
/// windows' names, alike for every icon, and keeps the order they docked in among equal names.
class Tint2TraySession : public TraySession {
protected:
    Tint2TraySession() : TraySession(DesktopSession::Options{.trayCommand = {"tint2"}}, "tint2") {}
};

TEST_F(Tint2TraySession, SeparateItemsReadLeftToRightInMetricOrderAlsoAfterTheTrayRestarts) {
    expectMetricOrderAcrossATrayRestart("tint2");
}

/// The colours the tray announces (`_NET_SYSTEM_TRAY_COLORS`) say how its panel reads: a light
/// foreground draws the dark panel's picture, a dark one the light panel's; without them the
/// chip comes back. That holds for a tray whose icons may be transparent: once trayer names a
/// visual with an alpha channel (`_NET_SYSTEM_TRAY_VISUAL`; the icons embedded before keep
/// theirs, which Qt draws over the panel's background), the square chip gives way to the rounded
/// one, the panel showing at its corners.
TEST_F(TraySession, TheItemsFollowTheColoursTheTrayAnnounces) {
    auto app = startApp();
    const auto items = waitForTrayItems(5);
    ASSERT_EQ(items.size(), 5u) << output();
    ASSERT_TRUE(hideHUD()) << output();
    for (const auto& look : waitForLooks(items, [](const ItemLook& look) { return look.darkCorners; })) {
        ASSERT_TRUE(look.onChip() && look.darkCorners) << look;
    }
    const XDisplay display(session_.display());
    ASSERT_TRUE(display.announceAlphaVisual());
    const auto roundedChip = [](const ItemLook& look) { return look.onChip() && !look.darkCorners; };
    for (const auto& look : waitForLooks(items, roundedChip)) ASSERT_TRUE(roundedChip(look)) << look;

    // Light inks on the dark panel the tray says it has (here they stand out against trayer's).
    display.setTrayColors({65535, 65535, 65535, 65535, 0, 0, 65535, 32768, 0, 0, 65535, 0});
    // (The brand mark's item holds its green alone.)
    const auto darkPanel = [](const ItemLook& look) { return !look.onChip() && (look.lightInk || look.green); };
    for (const auto& look : waitForLooks(items, darkPanel)) EXPECT_TRUE(darkPanel(look)) << look;

    // Dark inks only, nothing lighter than the panel.
    display.setTrayColors({0, 0, 0, 52428, 0, 0, 52428, 26214, 0, 0, 39321, 0});
    const auto lightPanel = [](const ItemLook& look) { return !look.onChip() && look.darkInk && !look.lightInk; };
    for (const auto& look : waitForLooks(items, lightPanel)) EXPECT_TRUE(lightPanel(look)) << look;

    display.setTrayColors({});
    for (const auto& look : waitForLooks(items, [](const ItemLook& look) { return look.onChip(); })) {
        EXPECT_TRUE(look.onChip()) << look;
    }
    EXPECT_EQ(app.terminate(), 0) << output();
}

class TraylessSession : public TraySession {
protected:
    TraylessSession() : TraySession(DesktopSession::Options{.tray = false}) {}
};

TEST_F(TraylessSession, WithoutATrayTheApplicationRunsOnAndSaysSoOnce) {
    auto app = startApp();
    ASSERT_TRUE(session_.waitForWindow(kStudioTitle)) << output();
    ASSERT_TRUE(
        DesktopSession::waitUntil([&] { return runtimeLog().find("No system tray") != std::string::npos; }, 30s))
        << runtimeLog();
    // Three samples later (it rewrites its live status at each) it still runs.
    const auto liveStatus = session_.dataHome() / "Morvane" / "SuiteTelemetry" / "vexokesra-live.json";
    EXPECT_TRUE(DesktopSession::waitForChanges([&] { return readFile(liveStatus); }, 4, 60s)) << runtimeLog();
    EXPECT_TRUE(app.isRunning());
    // No item stands anywhere on its own: besides the floating HUD (on by default), the Studio
    // window is all that shows.
    auto windows = shownWindows();
    std::erase_if(windows, [&](const ShownWindow& window) {
        return session_.run({"xdotool", "getwindowname", window.id}).output.starts_with(kHUDTitle);
    });
    ASSERT_EQ(windows.size(), 1u) << output();
    EXPECT_EQ(windows[0].width, 1240);
    const std::string log = runtimeLog();
    EXPECT_EQ(log.find("No system tray"), log.rfind("No system tray")) << log;
    EXPECT_EQ(app.terminate(), 0) << output();
}

}  // namespace
}  // namespace vexo
