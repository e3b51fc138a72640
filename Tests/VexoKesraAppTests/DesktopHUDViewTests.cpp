// The HUD frame: its style and context menu presenters, and the view and panel widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QDebug>
#include <QPaintEvent>
#include <QPixmap>
#include <QStyleHints>
#include <QTest>

#include "HUDPresenterTestSupport.hpp"
#include "Support/WidgetRender.hpp"
#include "Support/WindowMoveTesting.hpp"
#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/HUD/HUDContextMenuPresenter.hpp"
#include "VexoKesraApp/HUD/HUDFramePresenter.hpp"
#include "VexoKesraApp/HUD/QtHUDPanel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {
namespace {

using Entry = HUDContextMenuPresenter::Entry;

// The checks pin the corner radius of each of the six layouts and the scale's bounds: 0.5 is
// raised to 0.75, 2 is lowered to 1.35, and a NaN also comes out as 1.35.
TEST(HUDFramePresenter, RadiusScaleAndTheAlertGlow) {
    EXPECT_EQ(HUDFramePresenter::cornerRadius(HUDLayoutMode::compactCard), 15);
    EXPECT_EQ(HUDFramePresenter::cornerRadius(HUDLayoutMode::horizontalPill), 18);
    EXPECT_EQ(HUDFramePresenter::cornerRadius(HUDLayoutMode::verticalStrip), 16);
    EXPECT_EQ(HUDFramePresenter::cornerRadius(HUDLayoutMode::proTelemetry), 15);
    EXPECT_EQ(HUDFramePresenter::cornerRadius(HUDLayoutMode::topBar), 11);
    EXPECT_EQ(HUDFramePresenter::cornerRadius(HUDLayoutMode::notchIsland), 14);
    EXPECT_EQ(HUDFramePresenter::scale(0.5), 0.75);
    EXPECT_EQ(HUDFramePresenter::scale(2), 1.35);
    EXPECT_EQ(HUDFramePresenter::scale(std::nan("")), 1.35);

    // The glow is on only when the setting and the active alert are both true; the three cases
    // cover each of those alone and the two together.
    struct Case {
        bool setting, active, glow;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        auto input = test::hudInput();
        input.hud.kesraGlowOnAlert = c.setting;
        input.isAlertGlowActive = c.active;
        const auto style = HUDFramePresenter::style(input);
        EXPECT_EQ(style.isGlowOn, c.glow);
        // The glowing frame draws a danger-to-warning border 1.8 wide with a stronger shadow
        // (radius 14, alpha 0.45). The plain frame draws a faint border fading from alpha 0.32 to
        // 0.10, 1.0 wide, under a black shadow of radius 12. Both keep the same 5-point downward
        // offset.
        if (c.glow) {
            EXPECT_EQ(style.borderStart, VexoGlassTokens::danger());
            EXPECT_EQ(style.borderEnd, VexoGlassTokens::warning());
            EXPECT_EQ(style.borderWidth, 1.8);
            EXPECT_EQ(style.shadowRadius, 14);
            EXPECT_NEAR(style.shadowColor.alphaF(), 0.45, 0.001);
        } else {
            EXPECT_NEAR(style.borderStart.alphaF(), 0.32, 0.001);
            EXPECT_NEAR(style.borderEnd.alphaF(), 0.10, 0.001);
            EXPECT_EQ(style.borderWidth, 1.0);
            EXPECT_EQ(style.shadowColor.rgb(), QColor(Qt::black).rgb());
            EXPECT_EQ(style.shadowRadius, 12);
        }
        EXPECT_EQ(style.shadowOffset, QPointF(0, 5));
    }
    // The crystalFrost theme picks the popover material, whatever the other defaults of the input
    // are.
    auto input = test::hudInput();
    input.hud.themeStyle = HUDThemeStyle::crystalFrost;
    EXPECT_EQ(HUDFramePresenter::style(input).material, HUDFramePresenter::Material::popover);
}

// Reduces one level of menu entries to their titles, with "—" for each divider, so a whole level
// can be compared as one vector of strings.
std::vector<std::string> titles(const std::vector<Entry>& entries) {
    std::vector<std::string> list;
    for (const auto& entry : entries) list.push_back(entry.kind == Entry::Kind::divider ? "—" : entry.title);
    return list;
}

// With anchor bottomLeft and layout topBar, the current choice in each submenu carries the "✓ "
// prefix. Every other item keeps its bare title.
TEST(HUDContextMenuPresenter, EntriesMarksAndTheVexoMemraItems) {
    auto input = test::hudInput();
    input.hud.anchor = HUDPositionAnchor::bottomLeft;
    input.hud.layout = HUDLayoutMode::topBar;
    auto menu = HUDContextMenuPresenter::entries(input);
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Quick Presets", "HUD Position", "HUD Layout", "—", "Lock HUD Position",
                                                      "Click-Through Ghost Mode (Ctrl+Alt+L)", "—", "Open VexoKesra Studio",
                                                      "Hide Floating HUD"}));
    EXPECT_EQ(titles(menu[0].children),
              (std::vector<std::string>{"Developer Pro", "Minimal Top Bar", "AI / GPU Render", "Notch Wings", "Ghost Pill"}));
    EXPECT_EQ(titles(menu[1].children), (std::vector<std::string>{"Top-Right (Fixed)", "Top-Left", "Top-Center", "Bottom-Right",
                                                                  "✓ Bottom-Left", "Free / Draggable"}));
    EXPECT_EQ(titles(menu[2].children), (std::vector<std::string>{"Compact Card", "Horizontal Pill", "Vertical Strip",
                                                                  "Pro Telemetry", "✓ Sleek Top Bar", "Notch Island"}));
    // The Action fields are, in order, kind, preset, anchor and layout, so this is the fourth
    // layout item with only its layout set.
    EXPECT_EQ(menu[2].children[3].action,
              (HUDContextMenuPresenter::Action{
                  HUDContextMenuPresenter::Action::Kind::setLayout, {}, {}, HUDLayoutMode::proTelemetry}));

    // In the second pass, Turkish titles are used, the lock item's wording changes with the lock
    // state, and the two VexoMemra items appear after their own divider only because the suite is
    // now marked as installed.
    input.isVexoMemraInstalled = true;
    input.hud.isPositionLocked = true;
    input.language = VexoLanguage::tr;
    menu = HUDContextMenuPresenter::entries(input);
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Hızlı Profiller", "HUD Konumu", "HUD Düzeni", "—",
                                                      "Konum Kilidini Aç (Sürüklenebilir)", "Tıklama Geçirgenliği (Ctrl+Alt+L)", "—",
                                                      "VexoMemra: Akıllı RAM Aç", "VexoMemra: Sanal Disk Lab'ı Aç", "—",
                                                      "VexoKesra Stüdyo'yu Aç", "Yüzen HUD'ı Gizle"}));
    EXPECT_EQ(menu[0].children[3].title, "Çentik Kanatları");
}

// The steps run in sequence on one view model, and later checks depend on earlier ones. The lock
// toggle is expected to unlock only because the ghostMinimal preset applied just before locked the
// position.
TEST(HUDContextMenuPresenter, ActionsGoThroughTheViewModel) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    int opened = 0;
    viewModel.onOpenStudioRequested = [&] { ++opened; };
    HUDContextMenuPresenter::perform(
        {HUDContextMenuPresenter::Action::Kind::setLayout, {}, {}, HUDLayoutMode::notchIsland}, viewModel,
        harness.commandBus);
    // Choosing the notch island layout also moves the anchor to topCenter, although the action
    // names no anchor.
    EXPECT_EQ(viewModel.config().hud.layout, HUDLayoutMode::notchIsland);
    EXPECT_EQ(viewModel.config().hud.anchor, HUDPositionAnchor::topCenter);
    HUDContextMenuPresenter::perform(
        {HUDContextMenuPresenter::Action::Kind::setAnchor, {}, HUDPositionAnchor::bottomRight, {}}, viewModel,
        harness.commandBus);
    EXPECT_EQ(viewModel.config().hud.anchor, HUDPositionAnchor::bottomRight);
    HUDContextMenuPresenter::perform(
        {HUDContextMenuPresenter::Action::Kind::applyPreset, HUDPreset::ghostMinimal, {}, {}}, viewModel,
        harness.commandBus);
    // The ghostMinimal preset is seen here through the layout it selects, horizontalPill.
    EXPECT_EQ(viewModel.config().hud.layout, HUDLayoutMode::horizontalPill);
    HUDContextMenuPresenter::perform({HUDContextMenuPresenter::Action::Kind::togglePositionLock, {}, {}, {}}, viewModel,
                                     harness.commandBus);
    EXPECT_FALSE(viewModel.config().hud.isPositionLocked) << "the ghost pill locked it; the item unlocks";
    HUDContextMenuPresenter::perform({HUDContextMenuPresenter::Action::Kind::toggleClickThrough, {}, {}, {}}, viewModel,
                                     harness.commandBus);
    // The check expects click-through to be off once the toggle has run after the preset.
    EXPECT_FALSE(viewModel.config().hud.isClickThrough);
    HUDContextMenuPresenter::perform({HUDContextMenuPresenter::Action::Kind::openStudio, {}, {}, {}}, viewModel,
                                     harness.commandBus);
    // openStudio calls the view model's onOpenStudioRequested hook exactly once.
    EXPECT_EQ(opened, 1);
    HUDContextMenuPresenter::perform({HUDContextMenuPresenter::Action::Kind::hideHUD, {}, {}, {}}, viewModel,
                                     harness.commandBus);
    // hideHUD turns the HUD off in the configuration rather than only hiding a window.
    EXPECT_FALSE(viewModel.config().hud.isEnabled);
}

/// A view over a harness view model showing one layout.
struct ViewBench {
    // The initializer uses harness before viewModel. This works only because harness is declared
    // first among the members. The view is built last, after the layout is set and the queue has
    // advanced.
    explicit ViewBench(HUDLayoutMode layout) : viewModel(harness.make()) {
        viewModel.setHUDLayout(layout);
        // The harness's queue is moved six seconds ahead before the view exists, so the view
        // starts from the view model as it stands after that time.
        harness.queue->advance(std::chrono::seconds(6));
        view = std::make_unique<DesktopHUDView>(viewModel);
        // The view keeps a pointer to the harness's command bus. Because view is declared last, it
        // is destroyed first and never outlives the bus.
        view->setSuiteCommandBus(&harness.commandBus);
    }
    test::ViewModelHarness harness;
    KesraStudioViewModel& viewModel;
    std::unique_ptr<DesktopHUDView> view;
};

// compactCard, proTelemetry and verticalStrip have fixed widths (266, 332 and 76). The other
// layouts size to their content, so only their height is checked.
TEST(DesktopHUDView, LayoutsTakeTheirFixedWidthsAndTheScaleOnlyInTheSizeHint) {
    struct Case {
        HUDLayoutMode layout;
        std::optional<double> width;
    };
    const Case cases[] = {{HUDLayoutMode::compactCard, 266}, {HUDLayoutMode::proTelemetry, 332},
                          {HUDLayoutMode::verticalStrip, 76}, {HUDLayoutMode::horizontalPill, std::nullopt},
                          {HUDLayoutMode::topBar, std::nullopt}, {HUDLayoutMode::notchIsland, std::nullopt}};
    for (const auto& c : cases) {
        ViewBench bench(c.layout);
        const QSizeF fitting = bench.view->fittingSize();
        if (c.width) {
            EXPECT_EQ(fitting.width(), *c.width);
        }
        EXPECT_GT(fitting.height(), 20);
        if (c.layout == HUDLayoutMode::notchIsland) {
            EXPECT_EQ(fitting.height(), 30) << "no notch: a 30-point band";
        }
        // Raising the scale to 1.35 must leave fittingSize unchanged. Only the size hint grows.
        bench.viewModel.updateConfig([](KesraAppConfiguration& config) { config.hud.scale = 1.35; });
        EXPECT_EQ(bench.view->fittingSize(), fitting) << "the scale is a drawing effect";
        // The size hint is read only after refreshNow, once the view has taken in the new scale.
        bench.view->refreshNow();
        // The size hint is the scaled width rounded up, never below 140. For example, compactCard
        // gives 266 × 1.35 = 359.1, so 360. verticalStrip gives 76 × 1.35 = 102.6, which is raised
        // to 140.
        EXPECT_EQ(bench.view->sizeHint().width(), static_cast<int>(std::ceil(std::max(fitting.width() * 1.35, 140.0))));
    }
}

TEST(DesktopHUDView, PaintsTheRoundedFrameOfItsLayout) {
    ViewBench bench(HUDLayoutMode::horizontalPill);
    const QSizeF size = bench.view->fittingSize();
    const QImage image = test::renderAlone(*bench.view, size.toSize());
    // 18 is the horizontalPill corner radius that the presenter test expects.
    EXPECT_TRUE(test::hasRoundedCorners(image, 18));
    // Opaque inside: no blur on X11, the dark base is drawn under the gradients.
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
}

TEST(DesktopHUDView, DoubleClickAndTheHeaderButtonOpenTheStudio) {
    // ScopedSystemMove counts the window moves the view asks the system for, so the test can check
    // that clicks start none.
    test::ScopedSystemMove system;
    ViewBench bench(HUDLayoutMode::compactCard);
    bench.view->setMovableByBackground(true);
    int opened = 0;
    bench.viewModel.onOpenStudioRequested = [&] { ++opened; };
    const QSizeF size = bench.view->fittingSize();
    bench.view->resize(size.toSize());
    (void)test::renderAlone(*bench.view, size.toSize());
    bench.view->show();

    // The button sits at the header's right end, 12 points in from the edges.
    std::optional<QPoint> button;
    // The scan walks left along y = 19, from 12 points inside the right edge to 40 points in, and
    // stops at the first x whose tag is the Studio button.
    for (int x = static_cast<int>(size.width()) - 12; x > size.width() - 40 && !button; --x) {
        if (bench.view->tagAt(QPointF(x, 19)) == HUDLayoutContext::openStudioTag) button = QPoint(x, 19);
    }
    ASSERT_TRUE(button);
    QTest::mouseClick(bench.view.get(), Qt::LeftButton, {}, *button);
    EXPECT_EQ(opened, 1);
    // A single click on the background opens nothing. The double-click that follows at the same
    // point opens the Studio, which brings the count to 2.
    QTest::mouseClick(bench.view.get(), Qt::LeftButton, {}, QPoint(40, 100));
    QTest::mouseDClick(bench.view.get(), Qt::LeftButton, {}, QPoint(40, 100));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(system.moves, 0) << "clicks leave the window where it is";
    bench.viewModel.onOpenStudioRequested = nullptr;
    // With the hook cleared, a double-click must do nothing and must not fail.
    QTest::mouseDClick(bench.view.get(), Qt::LeftButton, {}, QPoint(40, 100));
}

TEST(DesktopHUDView, OnlyAHeldDragOnTheBackgroundOfAMovableHUDMovesItsWindow) {
    // The cases sit on either side of the platform's drag distance: a move one point short starts
    // no system move, while one of exactly the distance does.
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    struct Case {
        const char* name;
        bool movable;
        bool onButton;
        std::vector<QPoint> moves;  // from the press, with the button held
        int systemMoves;
    };
    const Case cases[] = {
        {"a click", true, false, {}, 0},
        {"a wobble under the drag distance", true, false, {QPoint(distance - 1, 0)}, 0},
        {"a held drag", true, false, {QPoint(0, distance), QPoint(30, distance + 20)}, 1},
        {"a held drag on a locked HUD", false, false, {QPoint(0, distance), QPoint(30, distance + 20)}, 0},
        {"a held drag from the Studio button", true, true, {QPoint(0, distance), QPoint(30, distance + 20)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedSystemMove system;
        ViewBench bench(HUDLayoutMode::compactCard);
        std::vector<bool> reported;
        bench.view->onMoveStarted = [&](bool started) { reported.push_back(started); };
        bench.view->setMovableByBackground(c.movable);
        const QSizeF size = bench.view->fittingSize();
        (void)test::renderAlone(*bench.view, size.toSize());
        bench.view->show();  // a window of its own, which the window manager would move
        QPoint at(40, 100);
        if (c.onButton) {
            // This scan has no early stop, so the last match wins, which is the leftmost tagged x
            // in the range. The assert then confirms the point really is the button.
            for (int x = static_cast<int>(size.width()) - 12; x > size.width() - 40; --x) {
                if (bench.view->tagAt(QPointF(x, 19)) == HUDLayoutContext::openStudioTag) at = QPoint(x, 19);
            }
            ASSERT_EQ(bench.view->tagAt(at), HUDLayoutContext::openStudioTag);
        }
        test::sendMouse(bench.view.get(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (const QPoint& offset : c.moves) {
            test::sendMouse(bench.view.get(), QEvent::MouseMove, at + offset, Qt::LeftButton);
        }
        // The release carries Qt::NoButton, so the move sent after it has no button held.
        test::sendMouse(bench.view.get(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        // Once released, a move with the button up starts nothing.
        test::sendMouse(bench.view.get(), QEvent::MouseMove, at + QPoint(3 * distance, 0), Qt::NoButton);
        EXPECT_EQ(system.moves, c.systemMoves);
        // Each system move must be reported to onMoveStarted with true. Nothing is reported when
        // no move starts.
        EXPECT_EQ(reported, std::vector<bool>(static_cast<std::size_t>(c.systemMoves), true));
    }
}

TEST(DesktopHUDView, TheContextMenuReflectsTheSettingsAndItsItemsAct) {
    ViewBench bench(HUDLayoutMode::compactCard);
    // The menu is made without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<QMenu> menu(bench.view->makeContextMenu(nullptr));
    const auto actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    // The third entry is the HUD Layout submenu, which follows the presenter's order of Quick
    // Presets, HUD Position, HUD Layout.
    QMenu* layouts = actions[2]->menu();
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->actions()[0]->text(), "✓ Compact Card");
    // The fourth layout item is Pro Telemetry. Triggering it changes the configured layout through
    // the view model.
    layouts->actions()[3]->trigger();
    EXPECT_EQ(bench.viewModel.config().hud.layout, HUDLayoutMode::proTelemetry);
    // The last action is Hide Floating HUD.
    actions.back()->trigger();
    EXPECT_FALSE(bench.viewModel.config().hud.isEnabled);
}

TEST(DesktopHUDView, AProRowOpensItsProcessMenu) {
    ViewBench bench(HUDLayoutMode::proTelemetry);
    // Each sample the harness takes from now on lists one process, pid 4321. sampleNow followed by
    // drain makes the view model hold that sample before the view is measured.
    bench.harness.shape = [](SystemKesraSnapshot& sample) {
        sample.topCPUProcesses = {TopProcessEntry::make(4321, "blender", "/usr/bin/blender", 97, 1 << 30, 30, 0, 0, 0)};
    };
    bench.viewModel.sampleNow();
    bench.harness.queue->drain();
    std::optional<std::int32_t> shownFor;
    bench.view->setProcessMenuHandler([&](const TopProcessEntry& process, const QPoint&) { shownFor = process.pid; });
    const QSizeF size = bench.view->fittingSize();
    (void)test::renderAlone(*bench.view, size.toSize());
    std::optional<QPoint> row;
    // The scan climbs from 14 points above the bottom edge at the horizontal middle and stops at
    // the first point tagged as a process row.
    for (int y = static_cast<int>(size.height()) - 14; y > 0 && !row; --y) {
        if (bench.view->tagAt(QPointF(size.width() / 2, y)) == HUDLayoutContext::processRowTag) row = QPoint(static_cast<int>(size.width() / 2), y);
    }
    ASSERT_TRUE(row);
    // A mouse context-menu event on the row must go to the process menu handler with that row's
    // process rather than open the HUD menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, *row, bench.view->mapToGlobal(*row));
    QApplication::sendEvent(bench.view.get(), &event);
    EXPECT_EQ(shownFor, 4321);
}

/// A sample of a busy machine that moves with `tick`: figures, cores and processes change every
/// time; the temperature is missing at tick 3, the fans at tick 6 (a row goes), and memory
/// pressure turns critical at tick 10 (the alert glow).
void shapeMovingSample(SystemKesraSnapshot& sample, int tick) {
    // Each figure cycles with tick so that its width changes. For example, at tick 10 the user CPU
    // is 12 + 170 % 70 = 42.
    sample.cpu.userPercent = 12 + (tick * 17) % 70;
    sample.cpu.systemPercent = 3 + tick % 4;
    sample.cpu.performanceAveragePercent = 20 + tick % 50;
    sample.cpu.efficiencyAveragePercent = 5 + tick % 30;
    sample.cpu.perCore.clear();
    // There are eight cores, the first four performance and the rest efficiency, each loaded at
    // (tick × 13 + core × 29) % 95. At tick 1, core 0 is 13 and core 1 is 42.
    for (int core = 0; core < 8; ++core) {
        sample.cpu.perCore.push_back(CoreLoadEntry{core, core, core < 4 ? CoreClusterKind::performance : CoreClusterKind::efficiency,
                                                   static_cast<double>((tick * 13 + core * 29) % 95), 2});
    }
    sample.memory.totalBytes = 16LL << 30;
    // Used memory climbs by 300 MiB a sample from 6 GiB, to about 9.5 GiB of 16 GiB by tick 12.
    sample.memory.usedBytes = (6LL << 30) + static_cast<std::int64_t>(tick) * (300LL << 20);
    sample.memory.swapTotalBytes = 4LL << 30;
    sample.memory.swapUsedBytes = 900LL << 20;
    sample.memory.pressureLevel = tick == 10 ? MemoryPressureLevel::critical : MemoryPressureLevel::normal;
    sample.gpu.deviceUtilizationPercent = (tick * 23) % 100;
    sample.silicon.pCoreMHz = 2400 + tick * 37.5;
    if (tick != 3) sample.thermal.cpuAverageCelsius = 48 + tick * 3.5;
    if (tick != 6) sample.thermal.fans = {FanReading{0, 0, "Left", 1800.0 + tick * 110, 1200, 5000, 0}};
    // The download rate grows with the square of tick % 7 and drops back to 0 at tick 7 (tick 6
    // gives 54,000). Upload and disk reads alternate with tick % 3 and tick % 2.
    sample.network.downloadBytesPerSec = 1'500.0 * (tick % 7) * (tick % 7);
    sample.network.uploadBytesPerSec = 310.0 * (tick % 3);
    sample.disk.readBytesPerSec = 90'000.0 * (tick % 2);
    sample.disk.writeBytesPerSec = 5'000.0 * tick;
    sample.battery.hasBattery = true;
    sample.battery.chargePercent = 60 - tick;
    sample.battery.healthPercent = 91.4;
    sample.battery.isCharging = tick % 2 == 0;
    sample.topCPUProcesses.clear();
    for (int rank = 0; rank < 5; ++rank) {
        // The pid offsets for ranks 0 to 4 are 0, 3, 6, 9 and 12, taken mod 9, so ranks 0 and 3,
        // and ranks 1 and 4, share a pid. At tick 1 the pids are 301, 304, 307, 301 and 304, and
        // the name alternates between blender and kworker by rank.
        const int pid = 300 + (tick + rank * 3) % 9;
        sample.topCPUProcesses.push_back(TopProcessEntry::make(pid, rank % 2 == 0 ? "blender" : "kworker/u16:3-events",
                                                               "/usr/bin/blender", 90.0 - rank * 15 - tick, (1LL << 28) * (rank + 1),
                                                               10, 0, 0, 0));
    }
}

/// A translucent HUD panel shown as the application shows it, on a screen of `ratio` device pixels
/// per point. The offscreen platform's window keeps no alpha, so what a translucent window would
/// show is kept here: each area Qt repaints is cleared and painted again into a picture of the
/// window, as an X11 backing store does (at a fractional ratio, the device pixels whose centre lies
/// in the area).
struct ShownPanel {
    // The members are built in declaration order: viewModel from the harness, then the panel over
    // it. The paint filter sits on the inner view, so it sees the paint events that reach it.
    explicit ShownPanel(test::ViewModelHarness& harness, double pixelRatio = 1)
        : viewModel(harness.make()), panel(viewModel), ratio(pixelRatio) {
        panel.view().setSuiteCommandBus(&harness.commandBus);
        panel.view().setProcessIconProvider(icon);
        panel.view().installEventFilter(&paints);
    }
    // Each pid gets its own solid colour with hue pid × 40 % 360. Pid 301 gives 12040 % 360 = 160.
    // Because of this, a row that paints another process's icon shows in the pixel comparison.
    static QPixmap icon(const TopProcessEntry& process) {
        QPixmap pixmap(14, 14);
        pixmap.fill(QColor::fromHsv(process.pid * 40 % 360, 200, 230));
        return pixmap;
    }
    // The panel is made 6 pixels larger than the scaled fitting size in each direction, then
    // shown. The first repaint is taken at once so that the kept picture starts complete.
    void place(double scale) {
        const QSizeF fitting = panel.view().fittingSize();
        panel.resize(QSize(static_cast<int>(std::ceil(fitting.width() * scale)) + 6,
                           static_cast<int>(std::ceil(fitting.height() * scale)) + 6));
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        repaintNow();
    }
    /// The window's pending repaint, now (rather than at the platform's next update request).
    void repaintNow() {
        // Posted events are flushed first, so pending update calls have merged into the window's
        // dirty area. The UpdateRequest sent after them then paints synchronously.
        QCoreApplication::sendPostedEvents();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&panel, &request);
        // A kept picture of the wrong size, as on the first call or after a resize, is replaced
        // with a clear one. The whole window is then painted into it.
        if (shown.size() != panel.view().size() * ratio) shown = windowImage();
        // Taking the areas leaves the collector empty, so the next call sees only what was painted
        // after this one.
        const QRegion areas = std::exchange(paints.areas, QRegion());
        lastAreas = areas;
        if (areas.isEmpty()) return;
        // The filter is off while the areas are painted again into the kept picture, so those
        // paints are neither counted nor collected.
        panel.view().removeEventFilter(&paints);
        test::repaintAsBackingStore(panel.view(), shown, areas);
        panel.view().installEventFilter(&paints);
    }
    /// A clear picture of the window's size and resolution (so the view draws into it as into its
    /// window, keeping what it drew).
    QImage windowImage() {
        QImage image(panel.view().size() * ratio, QImage::Format_ARGB32_Premultiplied);
        // The ratio and the DPI match the panel's, so the view lays out text and scales into the
        // image as it would into its window. Dividing by 0.0254 metres per inch turns 96 dpi into
        // about 3780 dots per metre.
        image.setDevicePixelRatio(ratio);
        image.setDotsPerMeterX(qRound(panel.logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(panel.logicalDpiY() / 0.0254));
        image.fill(Qt::transparent);
        return image;
    }
    /// The window painted whole again (an expose shows all of it).
    QImage exposed() {
        QImage image = windowImage();
        panel.view().removeEventFilter(&paints);
        // The filter is off here too, so this whole render adds nothing to paints.
        panel.view().render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        panel.view().installEventFilter(&paints);
        return image;
    }
    /// What a new view of the window's size paints, whole, for the view model as it is now.
    QImage paintedWhole() {
        // The reference is drawn by a fresh view with no history and the same icon provider. Any
        // repaint that the kept picture missed then shows up as differing pixels.
        DesktopHUDView fresh(viewModel);
        fresh.setProcessIconProvider(icon);
        fresh.resize(panel.view().size());
        QImage image = windowImage();
        fresh.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    struct PaintCounter : QObject {
        // Each Paint event raises the count and adds its region. The filter returns false, so the
        // view still handles the event.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                ++count;
                areas += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
        int count = 0;
        /// What was painted since the picture was last brought up to date.
        QRegion areas;
    };

    KesraStudioViewModel& viewModel;
    QtHUDPanel panel;
    PaintCounter paints;
    double ratio;
    QImage shown;
    /// What the last repaint painted.
    QRegion lastAreas;
};

/// The pixels that differ between two pictures of one size.
int differingPixels(const QImage& a, const QImage& b) {
    // Pictures of different sizes count one more pixel than a has, so they can never compare as
    // equal.
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Rows are read as QRgb, which fits the 32-bit ARGB32_Premultiplied images that
        // windowImage makes.
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) count += rowA[x] != rowB[x];
    }
    return count;
}

// Sample after sample, the window repaints only what changed, and shows exactly what a whole
// paint of the same layout draws: every layout, both languages, both ends of the scale, on screens
// of whole and fractional pixel ratios, through figures that change width, rows and gauges that
// come and go, the alert glow and a new palette.
TEST(DesktopHUDView, ARefreshRepaintsWhatChangedToTheSamePictureAsAWholePaint) {
    struct Case {
        HUDLayoutMode layout;
        // The cases are every layout without a notch, plus the notch island over a 200-wide notch.
        double notchWidth;  // a notch island over a camera housing reaches its own border
    };
    std::vector<Case> cases;
    for (const auto& layoutCase : EnumTraits<HUDLayoutMode>::cases) cases.push_back({layoutCase.value, 0});
    cases.push_back({HUDLayoutMode::notchIsland, 200});
    for (const Case& c : cases) {
        for (const VexoLanguage language : {VexoLanguage::en, VexoLanguage::tr}) {
            // Each layout is tried in both languages at eight scale and ratio pairs. These include
            // fractional ratios where a point does not map to whole device pixels.
            for (const auto& [scale, ratio] : std::initializer_list<std::pair<double, double>>{
                     {1.0, 1.0}, {1.35, 1.0}, {1.0, 1.25}, {1.0, 1.5}, {1.35, 1.5}, {1.0, 1.75}, {1.0, 2.0}, {1.35, 2.0}}) {
                SCOPED_TRACE(std::string(rawValue(c.layout)) + " notch " + std::to_string(c.notchWidth) + " " +
                             std::string(rawValue(language)) + " scale " + std::to_string(scale) + " ratio " +
                             std::to_string(ratio));
                // Each combination gets a fresh harness and panel, so no kept picture or sample
                // history carries over.
                test::ViewModelHarness harness;
                harness.memraInstalled = true;
                int tick = 0;
                // The lambda captures tick by reference, so every sample uses the loop's current
                // tick, and tick 0 for the samples taken during setup.
                harness.shape = [&tick](SystemKesraSnapshot& sample) { shapeMovingSample(sample, tick); };
                ShownPanel shown(harness, ratio);
                auto& viewModel = shown.viewModel;
                viewModel.setLanguage(language);
                viewModel.setHardwareNotchWidth(c.notchWidth);
                viewModel.updateConfig([&](KesraAppConfiguration& config) {
                    config.hud.layout = c.layout;
                    config.hud.scale = scale;
                    // Every metric is enabled, so every row and gauge the layout can show is drawn
                    // and compared.
                    const auto metrics = allCases<KesraMetricKind>();
                    config.hud.enabledMetrics.assign(metrics.begin(), metrics.end());
                });
                harness.queue->advance(std::chrono::seconds(6));
                shown.place(scale);
                int partial = 0;
                for (tick = 1; tick <= 12; ++tick) {
                    // The palette switch at tick 8 changes colours everywhere at once. The kept
                    // picture must still match a whole paint after it.
                    if (tick == 8) {
                        viewModel.updateConfig([](KesraAppConfiguration& config) { config.hud.palette = VexoProductPalette::deepAmber; });
                    }
                    harness.queue->advance(std::chrono::seconds(3));
                    shown.repaintNow();
                    // A repaint counts as partial when it painted something, but less than the
                    // whole view.
                    if (!shown.lastAreas.isEmpty() && shown.lastAreas != QRegion(shown.panel.view().rect())) ++partial;
                    const QImage whole = shown.paintedWhole();
                    // ASSERT stops this combination at the first sample that differs and prints
                    // the areas that last repaint covered.
                    ASSERT_EQ(differingPixels(shown.shown, whole), 0)
                        << "sample " << tick << " " << qPrintable(QDebug::toString(shown.lastAreas));
                    // A full expose of the live view must also match the fresh paint, not only the
                    // kept picture.
                    ASSERT_EQ(differingPixels(shown.exposed(), whole), 0) << "sample " << tick << " exposed";
                }
                // A layout of fixed width repaints a part of its window for most samples; the others
                // change their width, or reach their border, with most figures.
                const bool fixedWidth = c.layout == HUDLayoutMode::compactCard || c.layout == HUDLayoutMode::verticalStrip ||
                                        c.layout == HUDLayoutMode::proTelemetry;
                if (fixedWidth) {
                    // At least 6 of the 12 samples must repaint only part of the window for the
                    // fixed-width layouts.
                    EXPECT_GE(partial, 6);
                }
            }
        }
    }
}

// The kept picture is copied onto every painter a desktop gives the view, at whole and fractional
// pixel ratios, and drawn afresh only for one that would not take its pixels one for one.
TEST(DesktopHUDView, TheKeptPictureIsShownAtEveryPixelRatioWhereItsPixelsFallOnWholeDevicePixels) {
    struct Case {
        const char* name;
        QTransform device;
        std::optional<double> ratio;
    };
    // A uniform scale keeps its ratio as long as the translation lands on whole device pixels,
    // such as 3,9 or 20,4. A half-pixel shift (1.5 at ratio 1.5), unequal axes, a rotation or a
    // mirror give no ratio.
    const std::vector<Case> cases{
        {"ratio 1", QTransform(), 1.0},
        {"ratio 1 in a window", QTransform::fromTranslate(12, 7), 1.0},
        {"ratio 1.25", QTransform::fromScale(1.25, 1.25), 1.25},
        {"ratio 1.5 in a window", QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(3, 9), 1.5},
        {"ratio 1.75", QTransform::fromScale(1.75, 1.75), 1.75},
        {"ratio 2 in a window", QTransform::fromScale(2, 2) * QTransform::fromTranslate(20, 4), 2.0},
        {"within a device pixel", QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(1.5, 0), std::nullopt},
        {"scaled unevenly", QTransform::fromScale(1.5, 2), std::nullopt},
        {"rotated", QTransform().rotate(90), std::nullopt},
        {"mirrored", QTransform::fromScale(-1, -1), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopHUDView::keptPictureRatio(c.device), c.ratio) << c.name;
}

// A sample that changes nothing shown repaints nothing; one changed figure repaints its own part.
TEST(DesktopHUDView, ASampleThatChangesNothingShownRepaintsNothing) {
    // The shape reads cpu and used by reference, so changing them between samples changes only
    // that one figure.
    test::ViewModelHarness harness;
    double cpu = 20;
    std::int64_t used = 6LL << 30;
    harness.shape = [&](SystemKesraSnapshot& sample) {
        sample.cpu.userPercent = cpu;
        sample.memory.totalBytes = 16LL << 30;
        sample.memory.usedBytes = used;
    };
    ShownPanel shown(harness);
    // A full sparkline of one value: a new equal sample draws the same line.
    for (int turn = 0; turn < 60; ++turn) harness.queue->advance(std::chrono::seconds(3));
    shown.place(1);
    // The paint count after placing is the baseline. A sample equal to the last must add no paint
    // event.
    const int painted = shown.paints.count;
    harness.queue->advance(std::chrono::seconds(3));
    shown.repaintNow();
    EXPECT_EQ(shown.paints.count, painted);

    cpu = 64;
    harness.queue->advance(std::chrono::seconds(3));
    shown.repaintNow();
    // Changing the CPU figure must repaint in exactly one paint event.
    ASSERT_EQ(shown.paints.count, painted + 1);
    // The gauges and the trend row, not the header nor the rows below.
    const QRect whole = shown.panel.view().rect();
    // The check allows no repaint in the top 26 pixels, where the header sits, nor in the bottom
    // 40.
    EXPECT_FALSE(shown.lastAreas.intersects(QRect(0, 0, whole.width(), 26)));
    EXPECT_FALSE(shown.lastAreas.intersects(QRect(0, whole.height() - 40, whole.width(), 40)));
    EXPECT_EQ(differingPixels(shown.shown, shown.paintedWhole()), 0);

    // A figure of the same width in a row of its own.
    used = 7LL << 30;
    harness.queue->advance(std::chrono::seconds(3));
    shown.repaintNow();
    EXPECT_EQ(differingPixels(shown.shown, shown.paintedWhole()), 0);
}

TEST(QtHUDPanel, WindowFlagsFollowTheLayerAndClickThrough) {
    // The static windowFlags maps a layer and the click-through state to Qt flags without a
    // window. Floating stays on top, frameless, without focus and as a tool window, and takes
    // input unless click-through is on.
    const auto onTop = QtHUDPanel::windowFlags(HUDPanel::Layer::floating, false);
    EXPECT_TRUE(onTop.testFlag(Qt::Tool));
    EXPECT_TRUE(onTop.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(onTop.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(onTop.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(onTop.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(QtHUDPanel::windowFlags(HUDPanel::Layer::screenSaver, false).testFlag(Qt::WindowStaysOnTopHint));
    const auto desktop = QtHUDPanel::windowFlags(HUDPanel::Layer::desktopWidget, true);
    EXPECT_TRUE(desktop.testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_FALSE(desktop.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(desktop.testFlag(Qt::WindowTransparentForInput));

    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    QtHUDPanel panel(viewModel);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    panel.setClickThrough(true);
    panel.setLayer(HUDPanel::Layer::desktopWidget, false);
    // The static windowFlags hides QWidget's member of the same name, so the qualified call is
    // needed to read the live window's flags. Click-through set beforehand still holds after
    // setLayer with false.
    EXPECT_TRUE(panel.QWidget::windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panel.QWidget::windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    panel.setFrame({100, 200, 300, 40});
    // frame reports the size that setFrame gave.
    EXPECT_EQ(panel.frame().width, 300);
    EXPECT_EQ(panel.frame().height, 40);
    panel.orderFront();
    EXPECT_TRUE(panel.isVisible());
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

/// What Qt said while a test listened.
QStringList qtMessages;

TEST(QtHUDPanel, APlatformWithoutWindowOpacityIsNeverAskedForIt) {
    // Of these platform names, only xcb is asked for window opacity.
    const std::vector<std::pair<QString, bool>> platforms{
        {"xcb", true}, {"wayland", false}, {"wayland-egl", false}, {"offscreen", false}, {"eglfs", false}};
    for (const auto& [name, sets] : platforms) EXPECT_EQ(QtHUDPanel::setsWindowOpacity(name), sets) << name.toStdString();

    // The tests' offscreen platform is one of those without: the panel stays opaque, and Qt has
    // nothing to say about it.
    ASSERT_FALSE(QtHUDPanel::setsWindowOpacity(QGuiApplication::platformName()));
    qtMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { qtMessages.push_back(message); });
    {
        test::ViewModelHarness harness;
        QtHUDPanel panel(harness.make());
        panel.setAlpha(0.55);
        panel.orderFront();
        panel.setAlpha(0.6);
        panel.animateAlpha(0.3, std::chrono::milliseconds(20));
        QTest::qWait(60);
        // Neither setAlpha nor the finished animation changes the alpha from 1.0 on this platform.
        EXPECT_EQ(panel.alpha(), 1.0);
        panel.orderOut();
    }
    qInstallMessageHandler(previous);
    for (const QString& message : qtMessages) EXPECT_FALSE(message.contains("opacity")) << message.toStdString();
}

TEST(QtHUDPanel, OnlyAMoveTheWindowManagerRunsForADragIsReported) {
    test::ScopedSystemMove system;
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    QtHUDPanel panel(viewModel);
    int reported = 0;
    panel.onMoved = [&] { ++reported; };
    panel.setMovableByBackground(true);
    panel.setFrame({100, 200, 266, 220});
    panel.orderFront();
    QCoreApplication::processEvents();
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    const QPoint at(40, 100);
    // The drag presses and then moves by the drag distance on both axes without releasing, which
    // is enough to start a system move.
    const auto drag = [&] {
        test::sendMouse(&panel.view(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        test::sendMouse(&panel.view(), QEvent::MouseMove, at + QPoint(distance, distance), Qt::LeftButton);
    };

    // A click, then a move of the window (as the window manager might make for its own reasons).
    test::sendMouse(&panel.view(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    test::sendMouse(&panel.view(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    // The move after a plain click stands for one the window manager makes by itself, and must not
    // be reported.
    panel.move(panel.pos() + QPoint(30, 0));
    EXPECT_EQ(reported, 0);
    // A held drag: the window manager's move is reported.
    drag();
    panel.move(panel.pos() + QPoint(30, 0));
    EXPECT_EQ(system.moves, 1);
    EXPECT_EQ(reported, 1);
    // The controller's placement ends it.
    panel.setFrame({300, 200, 266, 220});
    panel.move(panel.pos() + QPoint(30, 0));
    EXPECT_EQ(reported, 1);
    // Locked: no move is asked for.
    panel.setMovableByBackground(false);
    // Once the panel is locked, the same drag asks for no system move, so both counts stay at 1.
    drag();
    panel.move(panel.pos() + QPoint(30, 0));
    EXPECT_EQ(system.moves, 1);
    EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace vexo
