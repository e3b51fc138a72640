#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "VexoKesraApp/Shell/KesraStudioMainMenu.hpp"
#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using Strings = std::vector<std::string>;

std::string shown(const QString& text) {
    return QString(text).replace(QLatin1String("&&"), QLatin1String("&")).toStdString();
}

Strings titles(QMenuBar& bar) {
    Strings out;
    for (QAction* action : bar.actions()) out.push_back(shown(action->menu()->title()));
    return out;
}

/// The menu's entries after it opened: separators as "—", each with its shortcut.
Strings entries(QMenu& menu) {
    emit menu.aboutToShow();
    Strings out;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out.push_back("—");
            continue;
        }
        const QString keys = action->shortcut().toString();
        out.push_back(shown(action->text()) + (keys.isEmpty() ? "" : " [" + keys.toStdString() + "]"));
    }
    emit menu.aboutToHide();
    return out;
}

TEST(KesraStudioMainMenu, TheStudioWindowCarriesTheMainMenuWithTheCommandMenu) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    KesraStudioWindow window(viewModel);
    QMenuBar& bar = *window.menuBar();
    EXPECT_EQ(bar.actions().size(), 4);
    EXPECT_EQ(titles(bar), (Strings{"VexoKesra", "Edit", "VexoKesra", "Window"}));
    ASSERT_NE(window.commandMenu(), nullptr);
    EXPECT_EQ(window.commandMenu(), bar.actions().at(KesraStudioMainMenu::commandMenuIndex)->menu());
    EXPECT_EQ(entries(*window.commandMenu()),
              (Strings{"Show / Hide Floating HUD [Ctrl+Alt+H]", "Snap HUD to Top-Right", "Lock / Unlock HUD Position",
                       "Toggle Click-Through Ghost Mode [Ctrl+Alt+L]", "—", "Pause / Resume Telemetry [Ctrl+Shift+P]",
                       "Export Telemetry CSV… [Ctrl+Shift+E]"}));
    // No settings window, no File menu: the application menu starts with the feedback item.
    EXPECT_EQ(shown(bar.actions().at(0)->menu()->actions().at(0)->text()), "Send Feedback & Ideas…");
    EXPECT_EQ(bar.actions().at(3)->menu()->actions().at(1)->shortcut().toString(), "Ctrl+W");

    // Turkish: the bar's titles change at once, the entries by the next opening.
    viewModel.setLanguage(VexoLanguage::tr);
    EXPECT_EQ(titles(bar), (Strings{"VexoKesra", "Düzen", "VexoKesra", "Pencere"}));
    EXPECT_EQ(entries(*window.commandMenu()),
              (Strings{"Yüzen HUD'ı Göster / Gizle [Ctrl+Alt+H]", "HUD'ı Sağ Üste Sabitle", "HUD Konum Kilidini Değiştir",
                       "Tıklama Geçirgenliği Modu [Ctrl+Alt+L]", "—",
                       "Telemetriyi Duraklat / Devam Et [Ctrl+Shift+P]", "Telemetri CSV Dışa Aktar… [Ctrl+Shift+E]"}));
}

TEST(KesraStudioMainMenu, EachCommandGoesToTheViewModel) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    std::unique_ptr<VexoAppMenuController> controller(KesraStudioMainMenu::make(viewModel, nullptr));
    QMenu* commands = controller->mainMenu()->actions().at(KesraStudioMainMenu::commandMenuIndex)->menu();
    const auto actions = commands->actions();  // 0–3, separator, 5–6

    const bool hudBefore = viewModel.config().hud.isEnabled;
    actions.at(0)->trigger();
    EXPECT_EQ(viewModel.config().hud.isEnabled, !hudBefore);
    actions.at(1)->trigger();
    EXPECT_EQ(viewModel.config().hud.anchor, HUDPositionAnchor::topRight);
    EXPECT_TRUE(viewModel.config().hud.isEnabled);  // snapping shows the HUD again
    const bool lockBefore = viewModel.config().hud.isPositionLocked;
    actions.at(2)->trigger();
    EXPECT_EQ(viewModel.config().hud.isPositionLocked, !lockBefore);
    const bool ghostBefore = viewModel.config().hud.isClickThrough;
    actions.at(3)->trigger();
    EXPECT_EQ(viewModel.config().hud.isClickThrough, !ghostBefore);
    const bool pausedBefore = viewModel.isPaused();
    actions.at(5)->trigger();
    EXPECT_EQ(viewModel.isPaused(), !pausedBefore);
    const auto asked = harness.saveDialog->requests.size();
    actions.at(6)->trigger();
    EXPECT_EQ(harness.saveDialog->requests.size(), asked + 1);
}

}  // namespace
}  // namespace vexo
