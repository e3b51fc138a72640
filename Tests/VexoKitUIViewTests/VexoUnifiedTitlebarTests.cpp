/*
 * Tests the title-bar layer: the metrics that keep content clear of the window buttons, the widget
 * that publishes them to a window's descendants, the header row and sidebar that inset their
 * content by them, and the drag area that moves or zooms the window. Metrics come from calculate,
 * given a button edge, centre and bottom, or from measure, given button frames in y-up window
 * coordinates. Both fall back to fixed values when nothing usable is measured, and both switch to
 * a fixed rule in full screen. Widgets read metrics through VexoUnifiedTitlebar::metricsFor, so
 * the window tests build a titlebar on the central widget and pump events after each show or state
 * change. Mouse tests count system window moves and swap the double-click setting per scope.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <optional>
#include <string>

#include "Support/WindowMoveTesting.hpp"
#include "VexoKit/UI/VexoSidebarTitlebarClearance.hpp"
#include "VexoKit/UI/VexoUnifiedHeaderBar.hpp"
#include "VexoKit/UI/VexoUnifiedTitlebar.hpp"
#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"
#include "VexoKit/UI/VexoWindowDragArea.hpp"

namespace vexo {
namespace {

using Metrics = VexoUnifiedTitlebarMetrics;

// The first expected field is the leading clearance and the fourth is the top clearance that the
// sidebar adds its inset to. A measured edge of 67.5 gives 82 and a bottom of 32.5 gives 47, each
// 14 past the measurement and rounded up here. Edges that are zero, negative or NaN give 93, 26,
// 23, 37. Full screen ignores the buttons, puts the leading 16 into both clearances and makes the
// bottom 0.
TEST(VexoUnifiedTitlebarMetrics, CalculateAppliesTheFallbacksAndTheFullScreenRule) {
    struct Case {
        const char* name;
        double maxX, centre, bottom;
        bool fullScreen;
        Metrics expected;
    };
    const Case cases[] = {
        {"nothing measured", 0, 0, 0, false, {93, 26, 23, 37, false}},
        {"full screen, whatever the buttons", 67.5, 16, 32.5, true, {16, 26, 0, 16, true}},
        {"measured buttons", 67.5, 16, 32.5, false, {82, 16, 32.5, 47, false}},
        {"a negative edge counts as none", -4, -1, -2, false, {93, 26, 23, 37, false}},
        {"not a number counts as none", std::nan(""), std::nan(""), std::nan(""), false, {93, 26, 23, 37, false}},
    };
    for (const Case& c : cases) {
        // The 16 reappears as the full-screen clearance, and the 14s appear as the gaps added past
        // the measured edge and bottom.
        EXPECT_EQ(Metrics::calculate(c.maxX, c.centre, c.bottom, c.fullScreen, 16, 14, 14), c.expected) << c.name;
    }
    // The defaults a view reads outside any window are not the measuring fallback.
    EXPECT_EQ(Metrics::defaults(), (Metrics{93, 26, 33, 37, false}));
}

// Frames are minX, minY, maxX, maxY with y up, so measure flips them against the height. Zoom's
// centre at 573.75 becomes 600 − 573.75 = 26.25 from the top, and its lower edge at 567.5 becomes
// a bottom of 32.5.
TEST(VexoUnifiedTitlebarMetrics, MeasureSkipsEmptyFramesAndTakesTheLastButtonsCentre) {
    const double height = 600;
    // Frames in window coordinates (y up): close, minimise, zoom 12 × 12 at the top-left.
    const Metrics::ButtonFrame close{7.5, 568, 19.5, 580};
    const Metrics::ButtonFrame minimise{27.5, 568, 39.5, 580};
    const Metrics::ButtonFrame zoom{47.5, 567.5, 67.5, 580};
    // 67.5 + 14 rounds up to 82, and 32.5 + 14 rounds up to 47.
    EXPECT_EQ(Metrics::measure({close, minimise, zoom}, height, false, 16, 14), (Metrics{82, 26.25, 32.5, 47, false}));
    // Zoom hidden: the minimise button's edge decides.
    EXPECT_EQ(Metrics::measure({close, minimise}, height, false, 16, 14).leadingClearance, 54);
    // A zero-size frame is ignored as if hidden.
    EXPECT_EQ(Metrics::measure({close, minimise, {47.5, 567.5, 47.5, 580}}, height, false, 16, 14).leadingClearance, 54);
    // The window manager's title bar: no button inside the window.
    EXPECT_EQ(Metrics::measure({}, height, false, 16, 14), (Metrics{93, 26, 23, 37, false}));
    // Full screen wins even when a button is measured; the result matches calculate's full-screen
    // case.
    EXPECT_EQ(Metrics::measure({close}, height, true, 16, 14), (Metrics{16, 26, 0, 16, true}));
}

TEST(VexoUnifiedTitlebar, PublishesItsWindowsMetricsOnlyWhenTheyChange) {
    QMainWindow window;
    auto* root = new QWidget();
    window.setCentralWidget(root);
    auto* child = new QLabel(root);
    // Outside any publisher: the defaults.
    QLabel orphan;
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(&orphan), Metrics::defaults());

    auto* titlebar = new VexoUnifiedTitlebar(root, VexoUnifiedTitlebarMode::unifiedHeader, 16, 14);
    QSignalSpy reports(titlebar, &VexoUnifiedTitlebar::metricsChanged);
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(child), (Metrics{93, 26, 23, 37, false}));
    window.resize(900, 640);
    window.show();
    QCoreApplication::processEvents();
    // Showing may report any number of times, so the count after show is the baseline. The
    // full-screen and normal transitions must then add exactly one report each.
    const int afterShow = static_cast<int>(reports.count());
    window.resize(1000, 700);  // the buttons do not move: nothing new
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.count(), afterShow);

    window.showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(child), (Metrics{16, 26, 0, 16, true}));
    window.showNormal();
    QCoreApplication::processEvents();
    // Back to normal, the child reads the same values as a measurement with no buttons.
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(child), (Metrics{93, 26, 23, 37, false}));
    EXPECT_EQ(reports.count(), afterShow + 2);
}

/// A header row around content of a fixed height.
struct HeaderFixture {
    // The header's height is the larger of minHeight and the content's 30 plus 8 above and below.
    // The header is then sized to that hint.
    explicit HeaderFixture(double minHeight) {
        content->setMinimumSize(200, 30);
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header = new VexoUnifiedHeaderBar(content, minHeight, 16, 8, Qt::transparent, &host);
        host.resize(800, 200);
        header->resize(800, header->sizeHint().height());
    }
    QWidget host;
    QWidget* content = new QWidget();
    VexoUnifiedHeaderBar* header = nullptr;
};

TEST(VexoUnifiedHeaderBar, InsetsItsContentAfterTheWindowButtonsAndKeepsItsMinimumHeight) {
    HeaderFixture tall(52);
    EXPECT_EQ(tall.header->sizeHint().height(), 52);
    HeaderFixture low(40);
    // minHeight 40 loses to the content's needs; with 52 the minimum wins.
    EXPECT_EQ(low.header->sizeHint().height(), 46);  // 30 + 8 + 8
    low.host.show();
    QCoreApplication::processEvents();
    // Outside a unified-title-bar window: the default clearance of 93 points, on the leading edge.
    EXPECT_EQ(low.content->x(), 93);
    // Right to left mirrors the row: the 93 clearance moves to the right, and the content starts
    // after the 16 on the left.
    low.host.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    EXPECT_EQ(low.content->x(), 16);
    // QRect::right() is left + width − 1, so width − right − 1 is the gap between the content and
    // the header's right edge.
    EXPECT_EQ(low.header->width() - low.content->geometry().right() - 1, 93);

    // In a full-screen window with the Studio's leading 16, the inset is 16.
    QMainWindow window;
    auto* root = new QWidget();
    window.setCentralWidget(root);
    new VexoUnifiedTitlebar(root, VexoUnifiedTitlebarMode::unifiedHeader, 16, 14);
    auto* content = new QWidget();
    content->setMinimumSize(200, 30);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* header = new VexoUnifiedHeaderBar(content, 52, 16, 8, Qt::transparent, root);
    header->resize(800, 52);
    window.showFullScreen();
    QCoreApplication::processEvents();
    // A one-pixel resize makes the header lay out again after the full-screen change, so the
    // position is read from a fresh layout.
    header->resize(801, 52);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->metrics().leadingClearance, 16);
    EXPECT_EQ(content->x(), 16);
}

TEST(VexoSidebarTitlebarClearance, InsetsTheTopByTheClearanceAndFollowsItsWindow) {
    // Outside any unified-title-bar window: the default clearance of 37, plus 8.
    auto* orphanContent = new QLabel("Sidebar");
    VexoSidebarTitlebarClearance orphan(orphanContent, 8);
    orphan.resize(200, 300);
    orphan.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(orphan.topInset(), 45);
    // The content takes what is left below the inset: 300 − 45 = 255 high, at full width.
    EXPECT_EQ(orphanContent->geometry(), QRect(0, 45, 200, 255));

    QMainWindow window;
    auto* root = new QWidget();
    window.setCentralWidget(root);
    new VexoUnifiedTitlebar(root, VexoUnifiedTitlebarMode::unifiedHeader, 16, 14);
    auto* content = new QLabel("Sidebar");
    auto* sidebar = new VexoSidebarTitlebarClearance(content, 8, root);
    sidebar->setGeometry(0, 0, 200, 400);
    window.resize(800, 500);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(content->y(), 45);
    // Full screen with the Studio's leading 16: 16 + 8; back to normal: 37 + 8 again.
    window.showFullScreen();
    QCoreApplication::processEvents();
    // 16 + 8 = 24.
    EXPECT_EQ(sidebar->topInset(), 24);
    // As with the header, a resize forces a fresh layout before the content's position is checked.
    sidebar->resize(200, 401);
    QCoreApplication::processEvents();
    EXPECT_EQ(content->y(), 24);
    EXPECT_EQ(content->x(), 0);
    EXPECT_EQ(content->width(), 200);  // no other edge is touched
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar->topInset(), 45);
}

// Only the exact strings Minimize and None pick their own actions. Every other value zooms,
// including a missing setting, an empty string, lowercase spellings and Maximize.
TEST(VexoWindowDragArea, DoubleClickFollowsTheTitleBarSettingExactly) {
    using Action = VexoTitlebarDoubleClickAction;
    const std::pair<std::optional<std::string>, Action> cases[] = {
        {"Minimize", Action::minimize}, {"None", Action::none},          {"Maximize", Action::zoom},
        {std::nullopt, Action::zoom},   {"minimize", Action::zoom},      {"", Action::zoom},
        {"none", Action::zoom},         {"Fill", Action::zoom},
    };
    for (const auto& [setting, expected] : cases) {
        // value_or labels the missing case in the failure output.
        EXPECT_EQ(VexoWindowDragArea::actionFor(setting), expected) << setting.value_or("(missing)");
    }
}

/// Replaces the title-bar setting for one test.
class ScopedDoubleClickSetting {
public:
    // Saves the current provider and installs one returning the given value. doubleClickSetting()
    // yields an assignable reference, so VexoWindowDragArea sees the swap until the destructor
    // puts the saved provider back.
    explicit ScopedDoubleClickSetting(std::optional<std::string> value) : saved_(VexoWindowDragArea::doubleClickSetting()) {
        VexoWindowDragArea::doubleClickSetting() = [value] { return value; };
    }
    ~ScopedDoubleClickSetting() { VexoWindowDragArea::doubleClickSetting() = saved_; }

private:
    std::function<std::optional<std::string>()> saved_;
};

using test::ScopedSystemMove;
using test::sendMouse;

TEST(VexoWindowDragArea, TheWindowMovesOnlyOnceThePointerTravelsTheDragDistanceWithTheButtonDown) {
    ScopedSystemMove system;
    // The threshold comes from the platform's style hints, so the steps below stay just under or
    // exactly at it.
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    QWidget window;
    window.resize(700, 300);
    auto* header = new VexoUnifiedHeaderBar(new QWidget(), 52, 16, 8, Qt::transparent, &window);
    header->setGeometry(0, 0, 700, 52);
    auto* area = new VexoWindowDragArea(&window);
    area->setGeometry(0, 100, 700, 40);
    window.show();
    QCoreApplication::processEvents();

    // The cast gives the braced list a single element type. The header and the bare drag area must
    // pass the same script.
    for (QWidget* surface : {static_cast<QWidget*>(header), static_cast<QWidget*>(area)}) {
        const QPoint at(40, 20);
        // The counter is reset for each surface, so the expected counts are per surface.
        system.moves = 0;
        // A click released without moving (a tap on a touchpad): the window stays put.
        sendMouse(surface, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(surface, QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(system.moves, 0);
        // A press that wanders less than the drag distance stays a click.
        sendMouse(surface, QEvent::MouseButtonPress, at, Qt::LeftButton);
        // distance − 1 is one pixel short of the threshold.
        sendMouse(surface, QEvent::MouseMove, at + QPoint(distance - 1, 0), Qt::LeftButton);
        sendMouse(surface, QEvent::MouseButtonRelease, at + QPoint(distance - 1, 0), Qt::NoButton);
        EXPECT_EQ(system.moves, 0);
        // Held and dragged the distance: the window manager moves the window, once per press.
        sendMouse(surface, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(surface, QEvent::MouseMove, at + QPoint(0, distance), Qt::LeftButton);
        // Travelling further on the same press must not start a second move.
        sendMouse(surface, QEvent::MouseMove, at + QPoint(0, distance + 30), Qt::LeftButton);
        EXPECT_EQ(system.moves, 1);
        // After the release, a move starts nothing.
        sendMouse(surface, QEvent::MouseButtonRelease, at, Qt::NoButton);
        // The move claims the left button is down, but no press preceded it.
        sendMouse(surface, QEvent::MouseMove, at + QPoint(2 * distance, 0), Qt::LeftButton);
        EXPECT_EQ(system.moves, 1);
    }
}

TEST(VexoWindowDragArea, ADoubleClickOnTheHeadersEmptyAreaActsOnTheWindowAndButtonsKeepTheirClicks) {
    ScopedSystemMove system;
    QWidget window;
    window.resize(700, 300);
    auto* content = new QWidget();
    auto* layout = new QHBoxLayout(content);
    auto* button = new QPushButton("Go", content);
    layout->addWidget(button);
    layout->addStretch(1);
    auto* header = new VexoUnifiedHeaderBar(content, 52, 16, 8, Qt::transparent, &window);
    header->setGeometry(0, 0, 700, 52);
    window.show();
    QCoreApplication::processEvents();

    {
        ScopedDoubleClickSetting setting("None");
        // With None, neither minimising nor maximising may follow.
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(40, 26));
        EXPECT_FALSE(window.isMinimized());
        EXPECT_FALSE(window.isMaximized());
    }
    {
        // A quick double click as the window delivers it: press, release, double click, release.
        ScopedDoubleClickSetting setting(std::nullopt);
        // A missing setting zooms, so two double clicks maximise and then restore.
        const auto doubleClick = [header] {
            const QPoint at(40, 26);
            sendMouse(header, QEvent::MouseButtonPress, at, Qt::LeftButton);
            sendMouse(header, QEvent::MouseButtonRelease, at, Qt::NoButton);
            sendMouse(header, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
            sendMouse(header, QEvent::MouseButtonRelease, at, Qt::NoButton);
        };
        doubleClick();
        EXPECT_TRUE(window.isMaximized());
        doubleClick();
        EXPECT_FALSE(window.isMaximized());
    }
    int clicks = 0;
    // The button sits inside the header's content and must still get its own click rather than
    // being taken as a drag or a double click.
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    {
        ScopedDoubleClickSetting setting("Minimize");
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(40, 26));
        EXPECT_TRUE(window.isMinimized());
    }
    // None of the clicks or double clicks may have started a system move.
    EXPECT_EQ(system.moves, 0);
}

}  // namespace
}  // namespace vexo
