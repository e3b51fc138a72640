// Each monitor's usable area from what the desktop says: the struts of its panels, the window
// manager's work areas per monitor and for the whole screen, and how the HUD's screens take them;
// and rectangles in Qt's pixels and the X screen's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "VexoKesraApp/Desktop/FakeMonitorWorkAreas.hpp"
#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"
#include "VexoKesraApp/Desktop/ScreenPixels.hpp"
#include "VexoKesraApp/HUD/QtHUDScreens.hpp"

namespace vexo {
namespace {

using Strut = MonitorWorkAreas::Strut;
using Desktop = MonitorWorkAreas::Desktop;

// The largest 32-bit unsigned value, standing for a property value past every coordinate the
// screen can have.
constexpr std::uint32_t kHuge = 0xFFFFFFFF;

// The partial property is read only when it holds all 12 values: thicknesses for left, right, top
// and bottom at indices 0 to 3, then start and end pairs for the left, right, top and bottom
// edges. Otherwise the plain property's four thicknesses apply along the whole of each edge, so
// each end becomes the screen's last row or column.
TEST(MonitorWorkAreas, StrutsAreReadFromThePartialPropertyElseThePlainOneAlongWholeEdges) {
    // On this 3200 x 1080 screen the last column is 3199 and the last row 1079; these are the
    // values that ends past the screen are clipped to.
    const QSize screen(3200, 1080);
    // An empty vector stands for an absent property; nullopt is expected when neither property
    // yields a strut.
    struct Case {
        const char* what;
        std::vector<std::uint32_t> partial, plain;
        std::optional<Strut> expected;
    };
    // In the backwards case the top range runs from 1919 back to 0 and the bottom range starts at
    // 3200, one past the last column, so only the left edge stays. In the case after it the huge
    // left thickness is dropped while the huge top end is clipped to 3199.
    const std::vector<Case> cases{
        {"a top bar on the left monitor",
         {0, 0, 24, 0, 0, 0, 0, 0, 0, 1919, 0, 0},
         {0, 0, 24, 0},
         Strut{.top = 24, .topEndX = 1919}},
        {"the plain property covers the whole edge",
         {},
         {0, 0, 0, 30},
         Strut{.bottom = 30, .leftEndY = 1079, .rightEndY = 1079, .topEndX = 3199, .bottomEndX = 3199}},
        {"a partial property short of its 12 values counts as absent",
         {0, 0, 24},
         {10, 0, 0, 0},
         Strut{.left = 10, .leftEndY = 1079, .rightEndY = 1079, .topEndX = 3199, .bottomEndX = 3199}},
        {"left and right",
         {48, 40, 0, 0, 0, 1079, 0, 1023, 0, 0, 0, 0},
         {},
         Strut{.left = 48, .right = 40, .leftEndY = 1079, .rightEndY = 1023}},
        {"an end past the screen stops at its edge",
         {0, 0, 0, 86, 0, 0, 0, 0, 0, 0, 1920, 3200},
         {},
         Strut{.bottom = 86, .bottomStartX = 1920, .bottomEndX = 3199}},
        {"a thickness beyond the screen leaves that edge out",
         {0, 0, 2000, 30, 0, 0, 0, 0, 0, 3199, 0, 3199},
         {},
         Strut{.bottom = 30, .bottomEndX = 3199}},
        {"a range that runs backwards or starts past the screen leaves its edge out",
         {5, 0, 24, 30, 0, 1079, 0, 0, 1919, 0, 3200, 3300},
         {},
         Strut{.left = 5, .leftEndY = 1079}},
        {"values beyond the protocol's coordinates leave their edges out",
         {kHuge, 0, 24, 0, 0, 0, 0, 0, 0, kHuge, 0, 0},
         {},
         Strut{.top = 24, .topEndX = 3199}},
        {"neither property", {}, {}, std::nullopt},
    };
    // Each failure is labelled with its case's description.
    for (const auto& c : cases) {
        EXPECT_EQ(Strut::read(c.partial, c.plain, screen), c.expected) << c.what;
    }
}

// The flat list is cut into x, y, width, height groups: these 14 values make three whole groups
// and the two trailing values are ignored. A group with zero width or a value past the protocol's
// range gives nullopt in its slot instead of being dropped, so later rectangles keep their
// indices.
TEST(MonitorWorkAreas, RectanglesComeInFoursAndOnesOutOfRangeAreLeftInTheirPlace) {
    const auto list = MonitorWorkAreas::rectangles({0, 24, 1920, 1056, 1920, 0, 0, 994, 0, 0, kHuge, 10, 7, 7});
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[0], QRect(0, 24, 1920, 1056));
    EXPECT_EQ(list[1], std::nullopt) << "no width";
    EXPECT_EQ(list[2], std::nullopt) << "beyond the protocol's coordinates";
    // An empty list gives no rectangles at all.
    EXPECT_TRUE(MonitorWorkAreas::rectangles({}).empty());
}

/// Monitor A (1920 x 1080 at 0,0) beside B (1280 x 1024 at 1920,0) on a 3200 x 1080 screen, a
/// 24-pixel bar along A's top and a 30-pixel one along B's bottom (86 from the screen's).
TEST(MonitorWorkAreas, EachMonitorTakesTheFirstAnswerTheDesktopGivesForIt) {
    const QRect a(0, 0, 1920, 1080), b(1920, 0, 1280, 1024);
    // belowBar is A less the 24-pixel top bar. The bottom bar is 86 thick from the screen's bottom
    // at 1080, so it ends B's area at 1080 - 86 = 994, taking the last 30 of B's 1024 rows.
    const QRect belowBar(0, 24, 1920, 1056), aboveBar(1920, 0, 1280, 994);
    const Strut topBar{.top = 24, .topEndX = 1919};
    const Strut bottomBar{.bottom = 86, .bottomStartX = 1920, .bottomEndX = 3199};
    Desktop panels;
    panels.screen = QSize(3200, 1080);
    panels.listsWindows = true;
    panels.struts = {topBar, bottomBar};
    // The whole-screen work area is cut by both bars: 1080 - 24 - 86 = 970 rows from y 24.
    panels.workArea = QRect(0, 24, 3200, 970);
    // Copies the shared desktop and applies one change, so every case starts from the same panels.
    const auto with = [&panels](auto change) {
        Desktop desktop = panels;
        change(desktop);
        return desktop;
    };
    struct Case {
        const char* what;
        Desktop desktop;
        std::vector<QRect> monitors;
        std::vector<std::optional<QRect>> expected;
    };
    // Read across the cases: with a window list and several monitors, a window manager area lying
    // within a monitor beats the struts; with one monitor the whole-screen work area beats the
    // struts; without a window list the work area is clipped to each monitor; with nothing said
    // each monitor gets nullopt.
    const std::vector<Case> cases{
        {"each strut cuts the monitor its range lies on", panels, {a, b}, {belowBar, aboveBar}},
        {"the window manager's areas, matched by place and not by order",
         with([&](Desktop& d) {
             // B's area is listed first, yet each monitor gets the one lying on it.
             d.monitorWorkAreas = {QRect(1920, 0, 1280, 900), QRect(0, 50, 1920, 1030)};
         }),
         {a, b},
         {QRect(0, 50, 1920, 1030), QRect(1920, 0, 1280, 900)}},
        {"the largest of the window manager's areas within a monitor; the struts where none is",
         with([&](Desktop& d) {
             // Both areas lie within A, and the larger one, 1920 x 1050, wins over 500 x 500.
             // Neither lies within B, which falls back to its struts.
             d.monitorWorkAreas = {QRect(0, 100, 500, 500), QRect(0, 30, 1920, 1050)};
         }),
         {a, b},
         {QRect(0, 30, 1920, 1050), aboveBar}},
        {"a strut along the whole top edge cuts both",
         with([](Desktop& d) { d.struts = {Strut{.top = 24, .topEndX = 3199}}; }),
         {a, b},
         {belowBar, QRect(1920, 24, 1280, 1000)}},
        {"side panels",
         with([](Desktop& d) {
             // The left strut narrows A to 1920 - 48 = 1872 from x 48. The right strut is measured
             // from the screen's right edge at 3200, so B ends at 3160 and is 1280 - 40 = 1240
             // wide.
             d.struts = {Strut{.left = 48, .leftEndY = 1079}, Strut{.right = 40, .rightEndY = 1023}};
         }),
         {a, b},
         {QRect(48, 0, 1872, 1080), QRect(1920, 0, 1240, 1024)}},
        {"a strut that would take a whole monitor is the one below's",
         with([](Desktop& d) {
             // Two monitors stacked on a 1920 x 2160 screen.
             d.screen = QSize(1920, 2160);
             // 1104 rows from the top would cover the whole upper monitor and 24 rows of the lower
             // one. The upper monitor keeps all of itself, and the lower starts at 1104 with 2160
             // - 1104 = 1056 rows.
             d.struts = {Strut{.top = 1104, .topEndX = 1919}};
         }),
         {QRect(0, 0, 1920, 1080), QRect(0, 1080, 1920, 1080)},
         {QRect(0, 0, 1920, 1080), QRect(0, 1104, 1920, 1056)}},
        {"without a window list, the one work area within each",
         with([](Desktop& d) { d.listsWindows = false; }),
         {a, b},
         {QRect(0, 24, 1920, 970), QRect(1920, 24, 1280, 970)}},
        {"one monitor: the window manager's own work area, which keeps what it reserves itself",
         with([](Desktop& d) {
             d.screen = QSize(1920, 1080);
             // 1020 rows is less than the 1056 the struts leave, showing that the window manager's
             // own reservation is kept.
             d.workArea = QRect(0, 24, 1920, 1020);
         }),
         {a},
         {QRect(0, 24, 1920, 1020)}},
        {"one monitor without a work area: the struts", with([](Desktop& d) { d.workArea.reset(); }), {a}, {belowBar}},
        {"nothing said",
         with([](Desktop& d) {
             d.listsWindows = false;
             d.struts.clear();
             // With no window list, struts or work area, every monitor's answer is nullopt; the
             // HUD's screens then fall back to Qt's available geometry, as the next test shows.
             d.workArea.reset();
         }),
         {a, b},
         {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        // The result holds one optional per monitor, in the order the monitors are given.
        EXPECT_EQ(MonitorWorkAreas::usableAreas(c.desktop, c.monitors), c.expected) << c.what;
    }
}

/// Offscreen, Qt's one screen: its visible frame is what the desktop says of it, in y-up
/// coordinates, and a change of what it says is a change of the screens.
TEST(MonitorWorkAreas, TheHUDsScreensTakeTheDesktopsAreaAndFollowItsChanges) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect geometry = primary->geometry();
    ASSERT_GT(geometry.height(), 100);
    auto areas = std::make_shared<FakeMonitorWorkAreas>();
    // The fake is shared so the test can keep pushing desktops after handing it over.
    auto screens = std::make_unique<QtHUDScreens>(nullptr, areas);
    int changes = 0;
    // Counts change notifications; after one desktop change the count must reach exactly one.
    screens->setChangeHandler([&changes] { ++changes; });
    // Nothing said: Qt's available geometry.
    ASSERT_EQ(screens->screens().size(), 1U);
    EXPECT_EQ(screens->screens().front().visibleFrame.height, primary->availableGeometry().height());

    Desktop desktop;
    desktop.screen = geometry.size();
    // A work area starting 30 rows below the top and 50 rows shorter leaves 20 rows free at the
    // bottom.
    desktop.workArea = QRect(geometry.x(), geometry.y() + 30, geometry.width(), geometry.height() - 50);
    areas->change(desktop);
    // Waits up to five seconds while processing events, so the test does not require the
    // notification to arrive during change() itself.
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes == 1; }, 5000));
    const auto frame = screens->screens().front().visibleFrame;
    // y up: 20 points kept at the bottom, 30 at the top.
    EXPECT_EQ(frame.y, 20);
    EXPECT_EQ(frame.height, geometry.height() - 50);
    EXPECT_EQ(frame.width, geometry.width());

    screens.reset();
    // Destroying the screens must clear the fake's handler; otherwise a later change would run a
    // handler bound to a destroyed object.
    EXPECT_FALSE(areas->onChange) << "screens that go leave no handler behind";
}

// Each X coordinate is the screen's corner plus the distance from that corner times the ratio,
// rounded; widths and heights are scaled on their own.
TEST(ScreenPixels, QtPixelsBecomeTheXScreensAboutTheScreensCorner) {
    struct Case {
        QRect logical;
        QRect screen;
        double ratio;
        QRect expected;
    };
    // At ratio 1.5, 101 becomes 151.5 and rounds to 152, 11 becomes 17, 141 becomes 212 and 25
    // becomes 38. On the second screen, 2020 is 100 from the corner at 1920, giving 1920 + 200 =
    // 2120; at -900 the distance from -960 is 60, giving -840. A ratio of NaN or zero leaves the
    // rectangle as it is.
    const std::vector<Case> cases{
        {{1002, 12, 266, 220}, {0, 0, 1280, 720}, 1, {1002, 12, 266, 220}},
        {{500, 10, 266, 220}, {0, 0, 1280, 720}, 2, {1000, 20, 532, 440}},
        // Halves away from zero, as Qt rounds.
        {{101, 11, 141, 25}, {0, 0, 1280, 720}, 1.5, {152, 17, 212, 38}},
        // A second screen keeps its corner in X pixels; only the distance from it scales.
        {{2020, 10, 140, 25}, {1920, 0, 960, 540}, 2, {2120, 20, 280, 50}},
        {{-900, 30, 140, 25}, {-960, 0, 960, 540}, 2, {-840, 60, 280, 50}},
        {{10, 10, 140, 25}, {0, 0, 1280, 720}, std::nan(""), {10, 10, 140, 25}},
        {{10, 10, 140, 25}, {0, 0, 1280, 720}, 0, {10, 10, 140, 25}},
    };
    for (const auto& c : cases) {
        // Failures are labelled by the ratio.
        EXPECT_EQ(ScreenPixels::windowSystemRect(c.logical, c.screen, c.ratio), c.expected) << c.ratio;
    }
}

}  // namespace
}  // namespace vexo
