// Names no one chose with care (a right-to-left override, control characters, invalid UTF-8,
// 4 KB of text, line separators) in every process, volume, interface, sleep blocker, peripheral,
// sensor, fan, display and drive of the laptop's scene: the HUD's layouts, the popover and the
// Studio window on each of its tabs, in English and Turkish.
#include <memory>
#include <string>

#include <QPixmap>
#include <QScrollArea>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "Support/HostileText.hpp"
#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverView.hpp"
#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

// Every hostile shot runs on the laptop with the scene profile, and test::makeHostile reshapes
// each sample before the views read it.
ShotStudio::Options hostileScene(VexoLanguage language,
                                 std::function<void(KesraAppConfiguration&)> configure = {}) {
    return {.machine = ShotMachine::laptop,
            .language = language,
            .configure = std::move(configure),
            .shape = test::makeHostile,
            .usesSceneProfile = true};
}

/// The siblings nowhere: a temporary home of the harness, nothing installed.
VexoSuiteSiblings noSiblings(test::ViewModelHarness& harness) {
    VexoSuiteSiblings siblings;
    siblings.home = harness.dir / "home";
    siblings.systemApplications = harness.dir / "Applications";
    siblings.cliAvailable = [](VexoSuiteApp) { return false; };
    siblings.workspace = &harness.workspace;
    siblings.commandBus = &harness.commandBus;
    siblings.execute = [](VexoSuiteCommandKind, VexoSuiteApp, VexoSuiteApp, VexoSuiteCommandBus::Completion) {};
    return siblings;
}

QImage drawHUD(HUDLayoutMode layout, VexoLanguage language) {
    ShotStudio studio(hostileScene(language, [layout](KesraAppConfiguration& config) {
        config.hud.isEnabled = true;
        config.hud.layout = layout;
    }));
    DesktopHUDView view(studio.viewModel());
    // An empty pixmap for every process, so the picture never depends on icons fetched from the
    // system.
    view.setProcessIconProvider([](const TopProcessEntry&) { return QPixmap(); });
    view.refreshNow();
    // Grabbed at the view's size hint, so long hostile names show how wide the view tries to grow.
    return grabWidget(view, view.sizeHint());
}

QImage drawHostilePopover(VexoLanguage language) {
    ShotStudio studio(hostileScene(language));
    MenuBarKesraPopoverView::Environment environment;
    environment.siblings = noSiblings(studio.harness());
    // Both suite predicates answer false for every app, and the harness's command bus is reused.
    environment.suite = KesraSuiteAccess{[](VexoSuiteApp) { return false; }, [](VexoSuiteApp) { return false; },
                                         &studio.harness().commandBus};
    environment.processIcon = [](const TopProcessEntry&) { return QPixmap(); };
    MenuBarKesraPopoverView view(studio.viewModel(), std::move(environment));
    // The popover is drawn at its fixed width and height, so overflowing text has to be handled
    // inside that frame.
    return grabWidget(view, QSize(MenuBarKesraPopoverView::width, MenuBarKesraPopoverView::height));
}

QImage drawStudio(KesraStudioTab tab, VexoLanguage language) {
    ShotStudio studio(hostileScene(language));
    studio.viewModel().setSelectedTab(tab);
    // The first option is a predicate that always answers false. The siblings are the empty ones
    // from noSiblings.
    MainKesraStudioView::Options options{[](bool) { return false; }, noSiblings(studio.harness())};
    KesraStudioWindow window(studio.viewModel(), options);
    window.show();  // fitted to the offscreen screen, then drawn at its first size
    return grabWidget(window, {KesraStudioWindow::defaultWidth, KesraStudioWindow::defaultHeight});
}

/// The page alone at the Studio's page width, tall enough for everything it scrolls through.
QImage drawWholeHostilePage(KesraStudioTab tab, VexoLanguage language) {
    ShotStudio studio(hostileScene(language));
    // The page is built on its own, with no window around it; the unique_ptr owns it and deletes
    // it at return.
    std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(tab, studio.viewModel()));
    const int width = kWidePageArea.width();
    // This first grab's image is thrown away. It runs only to lay the page out at the page area,
    // so the viewport has a real width before heights are asked for.
    grabWidget(*page, kWidePageArea);
    int height = kWidePageArea.height();
    if (auto* area = page->findChild<QScrollArea*>(); area && area->widget()) {
        QWidget* column = area->widget();
        // Asks the column for its height at the viewport's width when it supports
        // height-for-width, and falls back to its size hint otherwise.
        const int wanted = column->hasHeightForWidth() ? column->heightForWidth(area->viewport()->width())
                                                       : column->sizeHint().height();
        // Adds back the space the page uses outside the viewport, and never goes below the page
        // area's height. For example, a 700-point page with a 640-point viewport and a column
        // wanting 1800 gives 1860.
        height = std::max(height, wanted + (page->height() - area->viewport()->height()));
    }
    return grabWidget(*page, {width, height});
}

// For each language, shots cover every HUD layout and the popover, then every Studio tab twice:
// once in the whole window and once as the page alone at full height.
const ShotGroup hostileTextShots([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        const std::string suffix = "-laptop-" + languageSuffix(language);
        for (const auto& layout : EnumTraits<HUDLayoutMode>::cases) {
            const HUDLayoutMode value = layout.value;
            shots.add("hostile-text/hud-" + std::string(layout.raw) + suffix,
                      [value, language] { return drawHUD(value, language); });
        }
        shots.add("hostile-text/popover" + suffix, [language] { return drawHostilePopover(language); });
        for (const auto& tab : EnumTraits<KesraStudioTab>::cases) {
            const KesraStudioTab value = tab.value;
            shots.add("hostile-text/studio-" + std::string(tab.raw) + suffix,
                      [value, language] { return drawStudio(value, language); });
            shots.add("hostile-text/page-" + std::string(tab.raw) + suffix,
                      [value, language] { return drawWholeHostilePage(value, language); });
        }
    }
});

}  // namespace
