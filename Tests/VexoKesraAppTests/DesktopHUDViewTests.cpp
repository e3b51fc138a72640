// The HUD frame: its style and context menu presenters, and the view and panel widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "HUDPresenterTestSupport.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/HUD/HUDContextMenuPresenter.hpp"
#include "VexoKesraApp/HUD/HUDFramePresenter.hpp"
#include "VexoKesraApp/HUD/QtHUDPanel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

using Entry = HUDContextMenuPresenter::Entry;
using Action = HUDContextMenuPresenter::Action;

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

    struct Case {
        bool setting, active, glow;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        auto input = test::hudInput();
        input.hud.kesraGlowOnAlert = c.setting;
        input.isAlertGlowActive = c.active;
        const auto style = HUDFramePresenter::style(input);
        EXPECT_EQ(style.isGlowOn, c.glow);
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
    auto input = test::hudInput();
    input.hud.themeStyle = HUDThemeStyle::crystalFrost;
    EXPECT_EQ(HUDFramePresenter::style(input).material, HUDFramePresenter::Material::popover);
}

std::vector<std::string> titles(const std::vector<Entry>& entries) {
    std::vector<std::string> list;
    for (const auto& entry : entries) list.push_back(entry.kind == Entry::Kind::divider ? "—" : entry.title);
    return list;
}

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
    EXPECT_EQ(menu[2].children[3].action, (Action{Action::Kind::setLayout, {}, {}, HUDLayoutMode::proTelemetry}));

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

TEST(HUDContextMenuPresenter, ActionsGoThroughTheViewModel) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    int opened = 0;
    viewModel.onOpenStudioRequested = [&] { ++opened; };
    HUDContextMenuPresenter::perform({Action::Kind::setLayout, {}, {}, HUDLayoutMode::notchIsland}, viewModel, harness.commandBus);
    EXPECT_EQ(viewModel.config().hud.layout, HUDLayoutMode::notchIsland);
    EXPECT_EQ(viewModel.config().hud.anchor, HUDPositionAnchor::topCenter);
    HUDContextMenuPresenter::perform({Action::Kind::setAnchor, {}, HUDPositionAnchor::bottomRight, {}}, viewModel, harness.commandBus);
    EXPECT_EQ(viewModel.config().hud.anchor, HUDPositionAnchor::bottomRight);
    HUDContextMenuPresenter::perform({Action::Kind::applyPreset, HUDPreset::ghostMinimal, {}, {}}, viewModel, harness.commandBus);
    EXPECT_EQ(viewModel.config().hud.layout, HUDLayoutMode::horizontalPill);
    HUDContextMenuPresenter::perform({Action::Kind::togglePositionLock, {}, {}, {}}, viewModel, harness.commandBus);
    EXPECT_FALSE(viewModel.config().hud.isPositionLocked) << "the ghost pill locked it; the item unlocks";
    HUDContextMenuPresenter::perform({Action::Kind::toggleClickThrough, {}, {}, {}}, viewModel, harness.commandBus);
    EXPECT_FALSE(viewModel.config().hud.isClickThrough);
    HUDContextMenuPresenter::perform({Action::Kind::openStudio, {}, {}, {}}, viewModel, harness.commandBus);
    EXPECT_EQ(opened, 1);
    HUDContextMenuPresenter::perform({Action::Kind::hideHUD, {}, {}, {}}, viewModel, harness.commandBus);
    EXPECT_FALSE(viewModel.config().hud.isEnabled);
}

/// A view over a harness view model showing one layout.
struct ViewBench {
    explicit ViewBench(HUDLayoutMode layout) : viewModel(harness.make()) {
        viewModel.setHUDLayout(layout);
        harness.queue->advance(std::chrono::seconds(6));
        view = std::make_unique<DesktopHUDView>(viewModel);
        view->setSuiteCommandBus(&harness.commandBus);
    }
    test::ViewModelHarness harness;
    KesraStudioViewModel& viewModel;
    std::unique_ptr<DesktopHUDView> view;
};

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
        bench.viewModel.updateConfig([](KesraAppConfiguration& config) { config.hud.scale = 1.35; });
        EXPECT_EQ(bench.view->fittingSize(), fitting) << "the scale is a drawing effect";
        bench.view->refreshNow();
        EXPECT_EQ(bench.view->sizeHint().width(), static_cast<int>(std::ceil(std::max(fitting.width() * 1.35, 140.0))));
    }
}

TEST(DesktopHUDView, PaintsTheRoundedFrameOfItsLayout) {
    ViewBench bench(HUDLayoutMode::horizontalPill);
    const QSizeF size = bench.view->fittingSize();
    const QImage image = test::renderAlone(*bench.view, size.toSize());
    EXPECT_TRUE(test::hasRoundedCorners(image, 18));
    // Opaque inside: no blur on X11, the dark base is drawn under the gradients.
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
}

TEST(DesktopHUDView, DoubleClickAndTheHeaderButtonOpenTheStudio) {
    ViewBench bench(HUDLayoutMode::compactCard);
    int opened = 0;
    bench.viewModel.onOpenStudioRequested = [&] { ++opened; };
    int backgroundPresses = 0;
    bench.view->onBackgroundPressed = [&] { ++backgroundPresses; };
    const QSizeF size = bench.view->fittingSize();
    bench.view->resize(size.toSize());
    (void)test::renderAlone(*bench.view, size.toSize());

    // The button sits at the header's right end, 12 points in from the edges.
    std::optional<QPoint> button;
    for (int x = static_cast<int>(size.width()) - 12; x > size.width() - 40 && !button; --x) {
        if (bench.view->tagAt(QPointF(x, 19)) == HUDLayoutContext::openStudioTag) button = QPoint(x, 19);
    }
    ASSERT_TRUE(button);
    QTest::mouseClick(bench.view.get(), Qt::LeftButton, {}, *button);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(backgroundPresses, 0);
    QTest::mouseClick(bench.view.get(), Qt::LeftButton, {}, QPoint(40, 100));
    EXPECT_EQ(backgroundPresses, 1) << "a press elsewhere may drag the panel";
    QTest::mouseDClick(bench.view.get(), Qt::LeftButton, {}, QPoint(40, 100));
    EXPECT_EQ(opened, 2);
    bench.viewModel.onOpenStudioRequested = nullptr;
    QTest::mouseDClick(bench.view.get(), Qt::LeftButton, {}, QPoint(40, 100));
}

TEST(DesktopHUDView, TheContextMenuReflectsTheSettingsAndItsItemsAct) {
    ViewBench bench(HUDLayoutMode::compactCard);
    std::unique_ptr<QMenu> menu(bench.view->makeContextMenu(nullptr));
    const auto actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    QMenu* layouts = actions[2]->menu();
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->actions()[0]->text(), "✓ Compact Card");
    layouts->actions()[3]->trigger();
    EXPECT_EQ(bench.viewModel.config().hud.layout, HUDLayoutMode::proTelemetry);
    actions.back()->trigger();
    EXPECT_FALSE(bench.viewModel.config().hud.isEnabled);
}

TEST(DesktopHUDView, AProRowOpensItsProcessMenu) {
    ViewBench bench(HUDLayoutMode::proTelemetry);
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
    for (int y = static_cast<int>(size.height()) - 14; y > 0 && !row; --y) {
        if (bench.view->tagAt(QPointF(size.width() / 2, y)) == HUDLayoutContext::processRowTag) row = QPoint(static_cast<int>(size.width() / 2), y);
    }
    ASSERT_TRUE(row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, *row, bench.view->mapToGlobal(*row));
    QApplication::sendEvent(bench.view.get(), &event);
    EXPECT_EQ(shownFor, 4321);
}

TEST(QtHUDPanel, WindowFlagsFollowTheLayerAndClickThrough) {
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
    EXPECT_TRUE(panel.QWidget::windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panel.QWidget::windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    panel.setAlpha(0.55);
    EXPECT_NEAR(panel.alpha(), 0.55, 0.01);
    panel.setFrame({100, 200, 300, 40});
    EXPECT_EQ(panel.frame().width, 300);
    EXPECT_EQ(panel.frame().height, 40);
    panel.orderFront();
    EXPECT_TRUE(panel.isVisible());
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

}  // namespace
}  // namespace vexo
