/*
 * Tests the floating-panel toolkit with GoogleTest and Qt's test events: the geometry that centres
 * a panel and picks a screen, the flip between Qt's y-down and the API's y-up screen coordinates,
 * the controller that shows, places, shapes and dismisses one panel, the draggable panel that
 * turns a background press into a move, and the tear-off and first-click views. Mouse input goes
 * to the window handle in window coordinates, as real input does, and the drag fixture scripts the
 * pointer position the panel reads back.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/WindowMoveTesting.hpp"
#include "VexoKit/UI/VexoCustomDragTrackingView.hpp"
#include "VexoKit/UI/VexoDraggableFloatingPanel.hpp"
#include "VexoKit/UI/VexoFirstClickHostingView.hpp"
#include "VexoKit/UI/VexoFloatingPanelController.hpp"
#include "VexoKit/UI/VexoFloatingPanelGeometry.hpp"
#include "VexoKit/UI/VexoTearOffDragRegion.hpp"
#include "VexoKit/UI/VexoWindowShape.hpp"

namespace vexo {
namespace {

// x centres the width; y, with y up, centres the height and adds 40: (875 − 300) / 2 + 40 = 327.5.
// A panel taller than the frame would sit at (875 − 1000) / 2 + 40 = −22.5 and is raised to 24.
// Only the bottom is held: in the last case the top reaches 92.5 + 520 = 612.5, past the frame's
// 600, and stays there.
TEST(VexoFloatingPanelGeometry, CentresFortyPointsAboveTheMiddleAndKeepsClearOfTheBottom) {
    struct Case {
        VexoScreenRect visible;
        double width;
        double height;
        VexoScreenPoint origin;
    };
    const Case cases[] = {
        {{0, 0, 1440, 875}, 400, 300, {520, 327.5}},
        {{0, 0, 1440, 875}, 400, 1000, {520, 24}},  // not (520, −22.5)
        {{1440, 100, 1920, 1080}, 600, 400, {2100, 480}},
        {{0, 25, 800, 575}, 800, 520, {0, 92.5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VexoFloatingPanelGeometry::centredOrigin(c.visible, c.width, c.height), c.origin)
            << c.visible.x << "," << c.visible.y << " " << c.width << "×" << c.height;
    }
}

// A screen owns x in [x, x + width) and y in (y, y + height], y up. A point on no screen takes the
// main index if it is in range, else the first screen (7 is out of range for two); no screens
// gives no choice.
TEST(VexoFloatingPanelGeometry, PicksTheScreenUnderThePointerElseTheMainElseTheFirst) {
    const std::vector<VexoScreenRect> screens{{0, 0, 1440, 900}, {1440, 0, 1920, 1080}};
    struct Case {
        VexoScreenPoint pointer;
        std::optional<std::size_t> main;
        std::vector<VexoScreenRect> frames;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {{100, 100}, 1, screens, 0},
        {{1440, 500}, 0, screens, 1},  // the left edge belongs to the screen
        {{1439.5, 0}, 1, screens, 1},  // the bottom edge does not: off every screen, the main one
        {{700, 900}, 1, screens, 0},   // the top edge does
        {{-50, -50}, 1, screens, 1},
        {{-50, -50}, std::nullopt, screens, 0},
        {{-50, -50}, 7, screens, 0},
        {{0, 0}, std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VexoFloatingPanelGeometry::targetScreen(c.pointer, c.frames, c.main), c.chosen)
            << c.pointer.x << "," << c.pointer.y;
    }
}

// With y up a rectangle's origin is its bottom edge: 900 − (50 + 300) = 550, while a point just
// flips: 900 − (−200) = 1100.
TEST(VexoScreenCoordinates, FlipsAboutThePrimaryScreensBottomEdge) {
    // A primary screen 900 high: Qt's (100, 50) 400 × 300 is (100, 550) with y up.
    EXPECT_EQ(VexoScreenCoordinates::fromQt(QRectF(100, 50, 400, 300), 900), (VexoScreenRect{100, 550, 400, 300}));
    EXPECT_EQ(VexoScreenCoordinates::toQt(VexoScreenRect{100, 550, 400, 300}, 900), QRectF(100, 50, 400, 300));
    // A screen above the primary one: negative in Qt, beyond the primary's height with y up.
    EXPECT_EQ(VexoScreenCoordinates::pointFromQt(QPointF(10, -200), 900), (VexoScreenPoint{10, 1100}));
    EXPECT_EQ(VexoScreenCoordinates::pointToQt(VexoScreenPoint{10, 1100}, 900), QPointF(10, -200));
}

/// The panel's origin (bottom-left corner, y up) as the screen has it.
VexoScreenPoint screenOrigin(const QWidget& window) {
    const VexoScreenRect frame = VexoScreenCoordinates::fromQt(QRectF(window.frameGeometry()));
    return {frame.x, frame.y};
}

// A 400 × 300 panel that stays up when it loses the active state, with counters for dismissals and
// for contents built.
struct ControllerFixture {
    int dismissals = 0;
    int contentsMade = 0;
    VexoFloatingPanelController controller{QSizeF(400, 300), false, [this] { ++dismissals; }};

    // Each call of the returned factory builds a label numbered by the running count, so a test
    // can tell which show made the panel's content.
    std::function<QWidget*()> content() {
        return [this] {
            ++contentsMade;
            auto* label = new QLabel(QString("content %1").arg(contentsMade));
            label->setObjectName("content");
            return label;
        };
    }
};

TEST(VexoFloatingPanelController, PlacesAtTheAnchorOrCentredOrLeavesItWhereItWas) {
    ControllerFixture f;
    EXPECT_FALSE(f.controller.isVisible());
    // The anchor's origin wins, whatever the centring says.
    f.controller.show(true, VexoScreenRect{100, 200, 50, 20}, f.content());
    ASSERT_NE(f.controller.panel(), nullptr);
    EXPECT_TRUE(f.controller.isVisible());
    // The anchor's origin (100, 200) is used as is, although the first argument asks for centring.
    EXPECT_EQ(screenOrigin(*f.controller.panel()), (VexoScreenPoint{100, 200}));
    EXPECT_EQ(f.controller.panel()->size(), QSize(400, 300));
    EXPECT_TRUE(f.controller.panel()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f.controller.panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(f.controller.panel()->windowType(), Qt::Tool);

    // Centred on the screen under the pointer: (520, 327.5) on a 1440 × 875 visible frame, which
    // Qt's whole pixels make 327 or 328.
    f.controller.screensProvider = [] {
        return std::vector<VexoFloatingPanelController::Screen>{{{-2000, 0, 1000, 800}, {-2000, 0, 1000, 800}},
                                                                {{0, 0, 1440, 900}, {0, 0, 1440, 875}}};
    };
    f.controller.mainScreenIndexProvider = [] { return std::optional<std::size_t>(0); };
    // The pointer at (700, 450) lies on the second screen, so its 1440 × 875 visible frame is used
    // although the main index is 0.
    f.controller.pointerLocationProvider = [] { return VexoScreenPoint{700, 450}; };
    f.controller.show(true, std::nullopt, f.content());
    const VexoScreenPoint centred = screenOrigin(*f.controller.panel());
    EXPECT_EQ(centred.x, 520);
    EXPECT_NEAR(centred.y, 327.5, 0.5);

    // Neither: where the user or the last show put it; the content is new on every show.
    f.controller.panel()->move(f.controller.panel()->pos() + QPoint(33, 44));
    const QPoint moved = f.controller.panel()->pos();
    f.controller.show(false, std::nullopt, f.content());
    EXPECT_EQ(f.controller.panel()->pos(), moved);
    EXPECT_EQ(f.contentsMade, 3);
    // A single content label remains: each show replaces the earlier content instead of adding to
    // it.
    const auto contents = f.controller.panel()->findChildren<QLabel*>("content");
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents[0]->text(), "content 3");
    EXPECT_EQ(f.dismissals, 0);
}

TEST(VexoFloatingPanelController, HideToggleAndEscapeReportEveryDismissal) {
    ControllerFixture f;
    f.controller.hide();  // never shown: still reported
    EXPECT_EQ(f.dismissals, 1);

    // The first toggle shows the panel; the second hides it and counts the second dismissal.
    f.controller.toggle(false, VexoScreenRect{10, 10, 0, 0}, f.content());
    EXPECT_TRUE(f.controller.isVisible());
    f.controller.toggle(false, std::nullopt, f.content());
    EXPECT_FALSE(f.controller.isVisible());
    EXPECT_EQ(f.dismissals, 2);

    f.controller.show(false, std::nullopt, f.content());
    // Escape on the panel dismisses like hide and counts the third.
    QTest::keyClick(f.controller.panel(), Qt::Key_Escape);
    EXPECT_FALSE(f.controller.isVisible());
    EXPECT_EQ(f.dismissals, 3);
}

TEST(VexoFloatingPanelController, LosingTheActiveStateDismissesOnlyWhenAsked) {
    // With true, activating another window dismisses the panel; with false it stays visible and
    // nothing is reported.
    for (const bool dismissOnResignKey : {false, true}) {
        SCOPED_TRACE(dismissOnResignKey);
        int dismissals = 0;
        VexoFloatingPanelController controller(QSizeF(200, 100), dismissOnResignKey, [&] { ++dismissals; });
        controller.show(false, VexoScreenRect{0, 0, 0, 0}, [] { return new QLabel("panel"); });
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.panel()));
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // Lets the deactivation the other window caused reach the panel before its state is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(controller.isVisible(), !dismissOnResignKey);
        EXPECT_EQ(dismissals > 0, dismissOnResignKey);
    }
}

TEST(VexoFloatingPanelController, ABackgroundPressMovesThePanelOnlyWhenDragged) {
    // system.moves counts each move handed to the window manager while this object lives.
    test::ScopedSystemMove system;
    VexoFloatingPanelController controller(QSizeF(300, 200), false);
    controller.show(false, VexoScreenRect{100, 100, 0, 0}, [] { return new QLabel("panel"); });
    QWidget* panel = controller.panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    const QPoint at(150, 150);
    // A click (and a double click) on the background leaves the panel where it is.
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(panel->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(system.moves, 0);
    // Held and dragged the platform's drag distance: the window manager takes the move.
    QTest::mousePress(panel->windowHandle(), Qt::LeftButton, {}, at);
    // A move of exactly the start-drag distance is enough, so the threshold includes its own
    // value.
    QTest::mouseMove(panel->windowHandle(), at + QPoint(distance, 0));
    QTest::mouseRelease(panel->windowHandle(), Qt::LeftButton, {}, at + QPoint(distance, 0));
    EXPECT_EQ(system.moves, 1);
}

/// Content painting a rounded rectangle over its whole size, leaving the corners transparent.
class RoundedContent : public QWidget {
protected:
    // Paints a rounded rectangle of radius 20 and nothing else, so the corners stay transparent
    // and a mask must follow the curve.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 20, 20);
        painter.fillPath(path, QColor(40, 60, 90));
    }
};

/// Says for one test whether transparent pixels would show black.
class ScopedNeedsShape {
public:
    // needsShape() returns a reference to the hook, so the current one is saved and a constant
    // answer swapped in; the destructor puts the saved hook back, and copying is deleted so that
    // restore happens once.
    explicit ScopedNeedsShape(bool needs) : saved_(VexoWindowShape::needsShape()) {
        VexoWindowShape::needsShape() = [needs] { return needs; };
    }
    ~ScopedNeedsShape() { VexoWindowShape::needsShape() = saved_; }
    ScopedNeedsShape(const ScopedNeedsShape&) = delete;
    ScopedNeedsShape& operator=(const ScopedNeedsShape&) = delete;

private:
    std::function<bool()> saved_;
};

TEST(VexoFloatingPanelController, WithoutACompositorThePanelIsCutToWhatItsContentPaints) {
    for (const bool needsShape : {true, false}) {
        SCOPED_TRACE(needsShape);
        ScopedNeedsShape desktop(needsShape);
        VexoFloatingPanelController controller(QSizeF(300, 200), false);
        controller.show(false, VexoScreenRect{100, 100, 0, 0}, [] { return new RoundedContent(); });
        QWidget* panel = controller.panel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        const QRegion mask = panel->mask();
        if (!needsShape) {
            EXPECT_TRUE(mask.isEmpty()) << "a compositor shows the corners through";
            continue;
        }
        // With radius 20, (2, 2) is about 25.5 from the corner's centre (20, 20), outside the
        // curve, so the mask leaves it out.
        for (const QPoint corner : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199), QPoint(2, 2)}) {
            EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
        }
        // (8, 8) is about 17 from (20, 20) and (291, 191) about 15.6 from (280, 180), both inside
        // the curve; edge midpoints are inside too.
        for (const QPoint inside : {QPoint(150, 100), QPoint(150, 0), QPoint(0, 100), QPoint(8, 8), QPoint(291, 191)}) {
            EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
        }
        // Shown again with content that fills it all: the whole rectangle.
        controller.hide();
        controller.show(false, std::nullopt, [] {
            auto* filled = new QWidget();
            filled->setAutoFillBackground(true);
            return filled;
        });
        // The panel window survives hide and the next show, and its mask is worked out again from
        // the new content.
        EXPECT_EQ(panel->mask(), QRegion(0, 0, 300, 200));
    }
}

/// A widget that follows drags itself.
class OwnDragWidget : public QWidget, public VexoCustomDragTrackingView {
public:
    // The inner label is a child, so a press on it must still count as a press on a view that
    // tracks its own drags.
    OwnDragWidget() {
        auto* inner = new QLabel("inner", this);
        inner->setObjectName("inner");
        inner->setGeometry(0, 0, 40, 20);
    }
};

/// A draggable panel at a known place with a button, a text field, a slider and a widget that
/// tracks its own drags; the pointer is scripted and every event goes through the window.
struct DragFixture {
    // The panel at (200, 150), 300 × 200, holds a button at (10, 10), a field at (10, 50), a
    // slider at (10, 90) and the own-drag widget at (10, 130), in panel coordinates; own is made
    // without a parent and adopted in the constructor.
    VexoDraggableFloatingPanel panel;
    QPushButton* button = new QPushButton("Press", &panel);
    QLineEdit* field = new QLineEdit(&panel);
    QSlider* slider = new QSlider(Qt::Horizontal, &panel);
    OwnDragWidget* own = new OwnDragWidget;
    QPointF pointer;  // Qt's global coordinates
    std::vector<std::string> log;
    int clicks = 0;

    DragFixture() {
        own->setParent(&panel);
        panel.setGeometry(200, 150, 300, 200);
        button->setGeometry(10, 10, 100, 30);
        field->setGeometry(10, 50, 150, 26);
        slider->setGeometry(10, 90, 200, 24);
        slider->setRange(0, 100);
        own->setGeometry(10, 130, 80, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        // The panel asks this provider for the pointer, so press, move and release store the Qt
        // global position first and the provider flips it to y up.
        panel.screenMouseLocationProvider = [this] { return VexoScreenCoordinates::pointFromQt(pointer); };
        panel.onDragBegan = [this](const VexoScreenRect&) { log.push_back("began"); };
        panel.onDragMoved = [this](const VexoScreenRect&) { log.push_back("moved"); };
        panel.onDragEnded = [this](const VexoScreenPoint& origin) {
            log.push_back("ended " + std::to_string(static_cast<int>(origin.x)) + "," +
                          std::to_string(static_cast<int>(origin.y)));
        };
        panel.onDragCancelled = [this] { log.push_back("cancelled"); };
        panel.onEscapePressed = [this] { log.push_back("escape"); };
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    // Window-level test events take window-local points: the global point less the panel's
    // position.
    QPoint local(QPointF global) const { return (global - QPointF(panel.pos())).toPoint(); }
    void press(QPointF global) {
        pointer = global;
        QTest::mousePress(panel.windowHandle(), Qt::LeftButton, {}, local(global));
    }
    void moveTo(QPointF global) {
        pointer = global;
        QTest::mouseMove(panel.windowHandle(), local(global));
    }
    void release(QPointF global) {
        pointer = global;
        QTest::mouseRelease(panel.windowHandle(), Qt::LeftButton, {}, local(global));
    }
    QPointF onPanel(QPoint p) const { return QPointF(panel.mapToGlobal(p)); }
};

TEST(VexoDraggableFloatingPanel, AMoveUnderFourPointsStaysAClick) {
    DragFixture f;
    const QPointF start = f.onPanel(QPoint(50, 25));  // on the button
    f.press(start);
    // Distance is measured from the press, not along the path: 3 and then √8 ≈ 2.83 both stay
    // under 4.
    f.moveTo(start + QPointF(3, 0));
    f.moveTo(start + QPointF(2, 2));  // 2.83 points
    EXPECT_TRUE(f.panel.isTrackingPotentialDrag());
    EXPECT_FALSE(f.panel.isDragging());
    f.release(start + QPointF(2, 2));
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.panel.pos(), QPoint(200, 150));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(VexoDraggableFloatingPanel, DraggingMovesThePanelAndEndsWithoutAClick) {
    DragFixture f;
    const VexoScreenPoint before = screenOrigin(f.panel);
    const QPointF start = f.onPanel(QPoint(50, 25));  // a drag may start on a button
    f.press(start);
    // A move of exactly 4 starts the drag and logs began and a first moved.
    f.moveTo(start + QPointF(4, 0));  // 4 points: the drag begins
    EXPECT_TRUE(f.panel.isDragging());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    f.moveTo(start + QPointF(40, 30));
    // The panel follows the pointer's offset: (200 + 40, 150 + 30).
    EXPECT_EQ(f.panel.pos(), QPoint(240, 180));
    f.release(start + QPointF(40, 30));
    // y up: 30 points down on screen is 30 lower.
    const std::string ended = "ended " + std::to_string(static_cast<int>(before.x + 40)) + "," +
                              std::to_string(static_cast<int>(before.y - 30));
    EXPECT_EQ(f.log, (std::vector<std::string>{"began", "moved", "moved", ended}));
    EXPECT_EQ(f.clicks, 0);
    // A drag that began on the button neither leaves it pressed nor clicks it.
    EXPECT_FALSE(f.button->isDown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f.panel.isTrackingPotentialDrag());
}

TEST(VexoDraggableFloatingPanel, EscapeCancelsADragThenReportsItself) {
    DragFixture f;
    QTest::keyClick(&f.panel, Qt::Key_Escape);
    EXPECT_EQ(f.log, std::vector<std::string>{"escape"});
    f.log.clear();

    const QPointF start = f.onPanel(QPoint(250, 20));  // background
    f.press(start);
    f.moveTo(start + QPointF(20, 0));
    QTest::keyClick(&f.panel, Qt::Key_Escape);
    // Inside a drag the cancel is reported first, then the escape.
    EXPECT_EQ(f.log, (std::vector<std::string>{"began", "moved", "cancelled", "escape"}));
    EXPECT_FALSE(f.panel.isDragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The rest of that press moves nothing.
    f.moveTo(start + QPointF(60, 0));
    f.release(start + QPointF(60, 0));
    // Cancelling leaves the panel where the 20-point drag put it; the later 60-point move neither
    // moves it nor logs anything.
    EXPECT_EQ(f.panel.pos(), QPoint(220, 150));
    EXPECT_EQ(f.log.size(), 4u);
}

TEST(VexoDraggableFloatingPanel, HidingDuringADragCancelsItOnce) {
    DragFixture f;
    const QPointF start = f.onPanel(QPoint(250, 20));
    f.press(start);
    f.moveTo(start + QPointF(10, 10));
    f.panel.hide();
    f.panel.show();
    f.panel.hide();
    // The first hide cancels; the show and second hide add nothing, as no drag is left.
    EXPECT_EQ(f.log, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(VexoDraggableFloatingPanel, ControlsThatTrackDragsKeepThem) {
    DragFixture f;
    struct Case {
        const char* name;
        QPoint at;
    };
    // (60, 63) is on the field at x 10–160, y 50–76; (15, 102) on the slider at y 90–114; (20,
    // 140) on the inner label at x 10–50, y 130–150.
    const Case cases[] = {
        {"text field", QPoint(60, 63)},
        {"slider", QPoint(15, 102)},
        {"own drag view", QPoint(20, 140)},  // on its inner label: a child counts too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF start = f.onPanel(c.at);
        f.press(start);
        // A press on such a control never starts tracking, so the 120-point move goes to the
        // control and the panel stays put.
        EXPECT_FALSE(f.panel.isTrackingPotentialDrag());
        f.moveTo(start + QPointF(120, 0));
        f.release(start + QPointF(120, 0));
        EXPECT_EQ(f.panel.pos(), QPoint(200, 150));
        EXPECT_TRUE(f.log.empty());
    }
    EXPECT_GT(f.slider->value(), 0);  // the slider had the drag
    EXPECT_TRUE(VexoDraggableFloatingPanel::isInteractiveControlThatTracksDrag(f.own->findChild<QLabel*>("inner")));
    EXPECT_FALSE(VexoDraggableFloatingPanel::isInteractiveControlThatTracksDrag(f.button));

    f.panel.setMovableByWindowBackground(true);
    // Asking to move by the window background has no effect: the panel keeps handling background
    // drags itself.
    EXPECT_FALSE(f.panel.isMovableByWindowBackground());
}

// The region logs only changes between inside and outside the host window, and the drop point
// after a release outside.
TEST(VexoTearOffDragRegion, ReportsLeavingReturningAndTheDropOutside) {
    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    std::vector<std::string> log;
    auto* region = new VexoTearOffDragRegion(
        [&](bool outside) { log.push_back(outside ? "outside" : "inside"); },
        [&](const VexoScreenPoint& p) {
            const QPointF q = VexoScreenCoordinates::pointToQt(p);
            log.push_back("dropped " + std::to_string(static_cast<int>(q.x())) + "," +
                          std::to_string(static_cast<int>(q.y())));
        },
        &host);
    region->setGeometry(20, 20, 100, 40);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(region->cursor().shape(), Qt::OpenHandCursor);

    // The pointer goes through the window, as the display server delivers it, at points in the region.
    QWindow* window = host.windowHandle();
    const auto inRegion = [&](QPoint point) { return region->mapTo(&host, point); };
    QTest::mousePress(window, Qt::LeftButton, {}, inRegion(QPoint(10, 10)));
    // 7 points is still short of the region's threshold, so no drag cursor yet.
    QTest::mouseMove(window, inRegion(QPoint(17, 10)));  // 7 points: nothing yet
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseMove(window, inRegion(QPoint(200, 10)));  // inside the window still
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(log.empty());
    // In host coordinates y is 20 + 183 = 203, 3 past the 200-point height, and still counts as
    // inside; (10, 300) at y 320 is the first outside.
    QTest::mouseMove(window, inRegion(QPoint(10, 183)));  // 3 points below the window's edge: still inside
    EXPECT_TRUE(log.empty());
    QTest::mouseMove(window, inRegion(QPoint(10, 300)));
    QTest::mouseMove(window, inRegion(QPoint(10, 310)));
    EXPECT_EQ(log, std::vector<std::string>{"outside"});
    QTest::mouseMove(window, inRegion(QPoint(10, 100)));
    QTest::mouseMove(window, inRegion(QPoint(10, 400)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inRegion(QPoint(10, 400)));
    const QPoint drop = region->mapToGlobal(QPoint(10, 400));
    // A release outside reports a return to inside before the drop; converted back to Qt
    // coordinates, the reported y-up point equals the global drop point.
    EXPECT_EQ(log, (std::vector<std::string>{"outside", "inside", "outside", "inside",
                                             "dropped " + std::to_string(drop.x()) + "," + std::to_string(drop.y())}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(region->isTracking());

    // A release inside reports nothing more.
    log.clear();
    QTest::mousePress(window, Qt::LeftButton, {}, inRegion(QPoint(10, 10)));
    QTest::mouseMove(window, inRegion(QPoint(60, 10)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inRegion(QPoint(60, 10)));
    // This press never left the window, so neither a change nor a drop is reported.
    EXPECT_TRUE(log.empty());
}

TEST(VexoFirstClickHostingView, KeepsPressesFromReachingTheWindowBehind) {
    struct Host : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } host;
    host.resize(200, 100);
    auto* label = new QLabel("content");
    auto* hosting = new VexoFirstClickHostingView(label, &host);
    hosting->setGeometry(0, 0, 200, 50);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(hosting->content(), label);
    // Clicks go through the window, as the display server delivers them.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));  // on the hosted label
    // The hosting view takes the press on its content, so none reaches the host; the press outside
    // it, at y 80, does.
    EXPECT_EQ(host.presses, 0);
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(20, 80));  // beside it
    EXPECT_EQ(host.presses, 1);
}

}  // namespace
}  // namespace vexo
