// The Studio window's size on screens of every height: no larger than the screen's available
// area, frame and all, and its least size lowered where the screen is smaller than it; where a
// window manager put it, on which monitor, and where it goes to lie within that monitor.
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

TEST(KesraStudioWindow, FitsTheAvailableAreaLessTheWindowManagersFrame) {
    using Fit = KesraStudioWindow::Fit;
    const QSize first(1240, 790);
    const QMargins titleBar(0, 40, 0, 0);
    struct Case {
        const char* what;
        QSize size;
        QSize available;
        QMargins frame;
        Fit expected;
    };
    const std::vector<Case> cases{
        {"1080 high", first, QSize(1920, 1053), titleBar, {first, QSize(880, 620)}},
        {"800 high", first, QSize(1280, 800), titleBar, {QSize(1240, 760), QSize(880, 620)}},
        {"720 high", first, QSize(1280, 720), titleBar, {QSize(1240, 680), QSize(880, 620)}},
        {"720 high, a bar along the top",
         first,
         QSize(1280, 690),
         QMargins(2, 30, 2, 2),
         {QSize(1240, 658), QSize(880, 620)}},
        // Lower than the least size: the window may be as low as the screen.
        {"540 high", first, QSize(960, 540), titleBar, {QSize(960, 500), QSize(880, 500)}},
        {"540 high, a bar along the top",
         first,
         QSize(960, 510),
         QMargins(1, 28, 1, 1),
         {QSize(958, 481), QSize(880, 481)}},
        // A size kept from a larger screen shrinks to this one.
        {"kept from a larger screen",
         QSize(1900, 1000),
         QSize(1280, 720),
         titleBar,
         {QSize(1280, 680), QSize(880, 620)}},
        {"smaller than the area", QSize(900, 640), QSize(1280, 720), titleBar, {QSize(900, 640), QSize(880, 620)}},
        {"no area", first, QSize(0, 0), titleBar, {QSize(1, 1), QSize(1, 1)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KesraStudioWindow::fit(c.size, c.available, c.frame), c.expected) << c.what;
    }
}

/// Before the window manager framed the window, its first showing keeps room for the frame the
/// window manager announces, side borders and all, and at least the title bar's allowance above
/// and below; without an announcement, the title bar's allowance alone.
TEST(KesraStudioWindow, TheFirstShowingKeepsRoomForTheAnnouncedFrame) {
    using Fit = KesraStudioWindow::Fit;
    const QSize first(1240, 790);
    const QMargins openbox(1, 22, 1, 5);  // its default theme
    struct Case {
        const char* what;
        QSize available;
        std::optional<QMargins> announced;
        QMargins frame;
        Fit expected;
    };
    const std::vector<Case> cases{
        {"1024 x 600", QSize(1024, 600), openbox, QMargins(1, 35, 1, 5), {QSize(1022, 560), QSize(880, 560)}},
        {"800 x 600", QSize(800, 600), openbox, QMargins(1, 35, 1, 5), {QSize(798, 560), QSize(798, 560)}},
        {"720 high", QSize(1280, 720), openbox, QMargins(1, 35, 1, 5), {QSize(1240, 680), QSize(880, 620)}},
        // A frame higher than the allowance is kept whole.
        {"a tall title bar",
         QSize(1024, 600),
         QMargins(4, 48, 4, 4),
         QMargins(4, 48, 4, 4),
         {QSize(1016, 548), QSize(880, 548)}},
        {"a window manager that frames nothing",
         QSize(960, 540),
         QMargins(),
         QMargins(0, 40, 0, 0),
         {QSize(960, 500), QSize(880, 500)}},
        {"no announcement", QSize(960, 540), std::nullopt, QMargins(0, 40, 0, 0), {QSize(960, 500), QSize(880, 500)}},
    };
    for (const auto& c : cases) {
        const QMargins frame = KesraStudioWindow::unframed(c.announced);
        EXPECT_EQ(frame, c.frame) << c.what;
        EXPECT_EQ(KesraStudioWindow::fit(first, c.available, frame), c.expected) << c.what;
    }
}

/// The frame the window manager announces, in its device pixels, becomes points rounded up; values
/// no window manager gives (beyond the X protocol's coordinates, or leaving none of the screen)
/// count as no answer.
TEST(KesraStudioWindow, TheAnnouncedFrameIsTakenInPointsWithinSaneBounds) {
    using Extents = X11FrameExtentsRequest::FrameExtents;
    const QSize screen(1920, 1080);
    struct Case {
        const char* what;
        Extents pixels;
        double ratio;
        QSize screen;
        std::optional<QMargins> expected;
    };
    const std::vector<Case> cases{
        {"openbox", {1, 1, 22, 5}, 1, screen, QMargins(1, 22, 1, 5)},
        {"at twice the pixels", {1, 1, 22, 5}, 2, screen, QMargins(1, 11, 1, 3)},
        {"at 1.5", {3, 3, 31, 3}, 1.5, screen, QMargins(2, 21, 2, 2)},
        {"no frame", {0, 0, 0, 0}, 1, screen, QMargins()},
        {"the screen not known", {4, 4, 30, 4}, 1, QSize(), QMargins(4, 30, 4, 4)},
        {"an unsigned -1", {0xFFFFFFFF, 1, 22, 5}, 1, screen, std::nullopt},
        {"beyond the protocol's coordinates", {1, 1, 40000, 5}, 1, QSize(), std::nullopt},
        {"as wide as the screen", {960, 960, 22, 5}, 1, screen, std::nullopt},
        {"as high as the screen", {1, 1, 1000, 80}, 1, screen, std::nullopt},
        {"a ratio that is not a number counts as 1", {1, 1, 22, 5}, std::nan(""), screen, QMargins(1, 22, 1, 5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KesraStudioWindow::announcedFrame(c.pixels, c.ratio, c.screen), c.expected) << c.what;
    }
}

/// The monitor a placed frame is on is the one it covers most, not the one holding its centre or
/// its corner: a window too wide for B, put at B's left edge, reaches further onto C than its
/// middle. A: 1920 x 1080, B: 1024 x 768 to its right, C: 1280 x 1024 to B's right.
TEST(KesraStudioWindow, APlacedFrameIsOnTheMonitorItCoversMost) {
    const std::vector<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1024, 768), QRect(2944, 0, 1280, 1024)};
    struct Case {
        const char* what;
        QRect frame;
        std::optional<std::size_t> expected;
    };
    const std::vector<Case> cases{
        {"within A", QRect(339, 131, 1242, 817), 0},
        {"within B", QRect(1920, 13, 1024, 725), 1},
        {"too wide for B, its middle on C", QRect(1920, 0, 1242, 817), 1},
        {"mostly on C, its corner on B", QRect(2900, 0, 1242, 817), 2},
        {"a title bar above A's top", QRect(100, -22, 1242, 817), 0},
        {"as much on A as on B: the first", QRect(1420, 0, 1000, 700), 0},
        {"below every monitor", QRect(0, 1100, 800, 600), std::nullopt},
        {"an empty frame", QRect(100, 100, 0, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KesraStudioWindow::placedOn(c.frame, monitors), c.expected) << c.what;
    }
    EXPECT_EQ(KesraStudioWindow::placedOn(QRect(0, 0, 800, 600), {}), std::nullopt) << "no monitors";
}

/// A placed frame is moved only as far as it takes to lie within its monitor's usable area; one
/// larger than the area keeps its title bar and left edge within it. B's usable area: 1024 x 738
/// at 1920, 0 (a panel along its bottom).
TEST(KesraStudioWindow, APlacedFrameMovesTheLeastToLieWithinTheArea) {
    const QRect area(1920, 0, 1024, 738);
    struct Case {
        const char* what;
        QPoint placed;
        QSize size;
        QPoint expected;
    };
    const std::vector<Case> cases{
        {"within already", QPoint(2000, 10), QSize(800, 600), QPoint(2000, 10)},
        {"exactly the area", QPoint(1920, 0), QSize(1024, 738), QPoint(1920, 0)},
        {"over the right edge", QPoint(2300, 10), QSize(800, 600), QPoint(2144, 10)},
        {"under the panel", QPoint(2000, 300), QSize(800, 600), QPoint(2000, 138)},
        {"left of and above the area", QPoint(1800, -30), QSize(800, 600), QPoint(1920, 0)},
        {"over the right and bottom edges", QPoint(2900, 700), QSize(800, 600), QPoint(2144, 138)},
        {"too wide and too high", QPoint(1920, 24), QSize(1242, 817), QPoint(1920, 0)},
        {"too wide, placed left of it", QPoint(1702, 24), QSize(1242, 700), QPoint(1920, 24)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KesraStudioWindow::within(c.placed, c.size, area), c.expected) << c.what;
    }
}

/// Shown on the tests' screen, lower than the window and a title bar, the window and its frame fit
/// the screen, and again when shown after it was made larger than the screen.
TEST(KesraStudioWindow, EachShowingFitsTheWindowToItsScreen) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    KesraStudioWindow window(viewModel);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    ASSERT_LT(area.height() - KesraStudioWindow::assumedTitleBarHeight, KesraStudioWindow::defaultHeight);
    const auto fitsTheScreen = [&] {
        const QRect outer = window.frameGeometry();
        EXPECT_LE(outer.width(), area.width());
        EXPECT_LE(outer.height(), area.height());
        // Room for a title bar where the frame is not known.
        if (outer == window.geometry()) {
            EXPECT_LE(window.height(), area.height() - KesraStudioWindow::assumedTitleBarHeight);
        }
        EXPECT_LE(window.minimumSize().height(), window.height());
        EXPECT_LE(window.minimumSize().width(), window.width());
    };
    window.show();
    fitsTheScreen();
    window.hide();
    window.setMinimumSize(0, 0);
    window.resize(1900, 1100);
    window.show();
    fitsTheScreen();
    window.hide();
}

}  // namespace
}  // namespace vexo
