// Names a machine may report and no one chose with care (a right-to-left override, control
// characters, invalid UTF-8, 4 KB of text, line separators) on every surface that shows them:
// each HUD layout, the popover and every Studio page the page factory makes. Each draws without
// crashing and keeps the size it has with ordinary names: long names are elided in place, never
// widening a layout.
#include <memory>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include "Support/HostileText.hpp"
#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {
namespace {

/// A view model whose every sample carries the plain or the hostile names.
struct HostileTextScene {
    explicit HostileTextScene(bool hostile) {
        harness.shape = hostile ? test::makeHostile : test::makePlain;
        viewModel = &harness.make();
        harness.queue->drain();
        viewModel->sampleNow();
        harness.queue->drain();
    }
    void settle() {
        harness.queue->advance(std::chrono::seconds(2));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    test::ViewModelHarness harness;
    KesraStudioViewModel* viewModel = nullptr;
};

/// Draws the widget as it is into an image (every pixel of its paint events runs).
QImage draw(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

/// The right edge of the widest descendant that shows, in the widget's coordinates, beyond the
/// widget's own width (0: every child fits).
int overhang(QWidget& root) {
    int worst = 0;
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&root) || child->isWindow()) continue;
        // Content inside a scroll area may be as wide as the area lets it scroll.
        bool scrolled = false;
        for (QWidget* up = child->parentWidget(); up && up != &root; up = up->parentWidget()) {
            if (up->inherits("QAbstractScrollArea") && child->parentWidget() != up) scrolled = true;
        }
        if (scrolled) continue;
        const int right = child->mapTo(&root, QPoint(child->width(), 0)).x();
        worst = std::max(worst, right - root.width());
    }
    return worst;
}

TEST(HostileText, EveryHUDLayoutDrawsAtTheSizeOrdinaryNamesGiveIt) {
    HostileTextScene plain(false);
    HostileTextScene hostile(true);
    for (const auto& layout : EnumTraits<HUDLayoutMode>::cases) {
        QSizeF sizes[2];
        for (int i = 0; i < 2; ++i) {
            HostileTextScene& scene = i == 0 ? plain : hostile;
            scene.viewModel->updateConfig([&](KesraAppConfiguration& c) {
                c.hud.layout = layout.value;
                c.hud.isEnabled = true;
            });
            DesktopHUDView view(*scene.viewModel);
            view.setProcessIconProvider([](const TopProcessEntry&) { return QPixmap(); });
            view.refreshNow();
            sizes[i] = view.fittingSize();
            view.resize(view.sizeHint());
            const QImage image = draw(view);
            EXPECT_FALSE(image.isNull()) << layout.raw;
            for (int row = 0; row < 8; ++row) {
                if (const auto process = view.processAt(row)) {
                    EXPECT_FALSE(process->name.empty());
                }
            }
        }
        EXPECT_EQ(sizes[1], sizes[0]) << layout.raw;
    }
}

TEST(HostileText, ThePopoverKeepsItsWidthAndDraws) {
    for (const bool hostile : {false, true}) {
        HostileTextScene scene(hostile);
        test::TempDir home;
        MenuBarKesraPopoverView::Environment environment;
        VexoSuiteSiblings siblings;
        siblings.home = home / "home";
        siblings.systemApplications = home / "system";
        siblings.cliAvailable = [](VexoSuiteApp) { return false; };
        siblings.workspace = &scene.harness.workspace;
        siblings.commandBus = &scene.harness.commandBus;
        siblings.execute = [](VexoSuiteCommandKind, VexoSuiteApp, VexoSuiteApp, VexoSuiteCommandBus::Completion) {};
        environment.siblings = siblings;
        environment.suite = KesraSuiteAccess{[](VexoSuiteApp) { return false; }, [](VexoSuiteApp) { return false; },
                                             &scene.harness.commandBus};
        environment.processIcon = [](const TopProcessEntry&) { return QPixmap(); };
        MenuBarKesraPopoverView view(*scene.viewModel, std::move(environment));
        view.resize(MenuBarKesraPopoverView::width, MenuBarKesraPopoverView::height);
        view.show();
        scene.settle();
        EXPECT_EQ(view.QWidget::width(), MenuBarKesraPopoverView::width);
        QWidget* column = view.scrollArea().widget();
        ASSERT_NE(column, nullptr);
        // The column is never wider than the popover: nothing scrolls sideways.
        EXPECT_LE(column->minimumSizeHint().width(), MenuBarKesraPopoverView::width) << hostile;
        EXPECT_EQ(overhang(*column), 0) << hostile;
        EXPECT_FALSE(draw(view).isNull());
    }
}

TEST(HostileText, EveryStudioPageKeepsItsMinimumWidthAndDraws) {
    HostileTextScene plain(false);
    HostileTextScene hostile(true);
    for (const auto& tab : EnumTraits<KesraStudioTab>::cases) {
        int minimumWidths[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            HostileTextScene& scene = i == 0 ? plain : hostile;
            std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(tab.value, *scene.viewModel));
            ASSERT_NE(page, nullptr) << tab.raw;
            // The page's room in the Studio window at its minimum size.
            page->resize(640, 560);
            page->show();
            scene.settle();
            minimumWidths[i] = page->minimumSizeHint().width();
            EXPECT_EQ(overhang(*page), 0) << tab.raw << (i == 1 ? " hostile" : " plain");
            EXPECT_FALSE(draw(*page).isNull()) << tab.raw;
            page->resize(1003, 662);
            scene.settle();
            EXPECT_EQ(overhang(*page), 0) << tab.raw << (i == 1 ? " hostile" : " plain");
            EXPECT_FALSE(draw(*page).isNull()) << tab.raw;
        }
        EXPECT_EQ(minimumWidths[1], minimumWidths[0]) << tab.raw;
    }
}

}  // namespace
}  // namespace vexo
