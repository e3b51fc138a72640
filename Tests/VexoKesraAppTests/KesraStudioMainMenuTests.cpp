/*
 * Checks the Studio's menu bar as a user sees it. shown undoes Qt's doubled ampersand, titles
 * reads the top menus, and entries opens a menu by emitting aboutToShow, so texts rebuilt on
 * opening are read, then closes it again. The first test checks the four menus the window carries
 * and how they follow a language change. The second checks that no two enabled commands share
 * keys, both as built and after every menu has been opened and closed. The third triggers each
 * command-menu entry and watches the view model from the test harness change.
 */
#include <memory>
#include <ostream>
#include <set>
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

// Qt menu text writes a literal ampersand as "&&", so "Send Feedback && Ideas…" is compared as
// "Send Feedback & Ideas…".
std::string shown(const QString& text) {
    return QString(text).replace(QLatin1String("&&"), QLatin1String("&")).toStdString();
}

Strings titles(QMenuBar& bar) {
    Strings out;
    // Every top-level action of the bar is expected to carry a menu; this reads its title.
    for (QAction* action : bar.actions()) out.push_back(shown(action->menu()->title()));
    return out;
}

/// The menu's entries after it opened: separators as "—", each with its shortcut.
Strings entries(QMenu& menu) {
    // Emitting aboutToShow first lets a menu that refreshes its entries on opening do so before
    // they are read.
    emit menu.aboutToShow();
    Strings out;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out.push_back("—");
            continue;
        }
        const QString keys = action->shortcut().toString();
        // A shortcut, when set, is appended in brackets, e.g. "Pause / Resume Telemetry
        // [Ctrl+Shift+P]".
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
    // The order is the application menu, Edit, the command menu (also titled VexoKesra) and
    // Window.
    EXPECT_EQ(bar.actions().size(), 4);
    EXPECT_EQ(titles(bar), (Strings{"VexoKesra", "Edit", "VexoKesra", "Window"}));
    ASSERT_NE(window.commandMenu(), nullptr);
    // The command menu sits at commandMenuIndex, and it is the same menu object the window hands
    // out.
    EXPECT_EQ(window.commandMenu(), bar.actions().at(KesraStudioMainMenu::commandMenuIndex)->menu());
    EXPECT_EQ(entries(*window.commandMenu()),
              (Strings{"Show / Hide Floating HUD [Ctrl+Alt+H]", "Snap HUD to Top-Right", "Lock / Unlock HUD Position",
                       "Toggle Click-Through Ghost Mode [Ctrl+Alt+L]", "—", "Pause / Resume Telemetry [Ctrl+Shift+P]",
                       "Export Telemetry CSV… [Ctrl+Shift+E]"}));
    // No settings window, no File menu: the application menu starts with the feedback item.
    EXPECT_EQ(shown(bar.actions().at(0)->menu()->actions().at(0)->text()), "Send Feedback & Ideas…");
    // The Window menu's second entry, Close Window, holds Ctrl+W.
    EXPECT_EQ(bar.actions().at(3)->menu()->actions().at(1)->shortcut().toString(), "Ctrl+W");

    // Turkish: the bar's titles change at once, the entries by the next opening.
    viewModel.setLanguage(VexoLanguage::tr);
    // Titles are read without opening anything, so they must already be in Turkish right after
    // setLanguage.
    EXPECT_EQ(titles(bar), (Strings{"VexoKesra", "Düzen", "VexoKesra", "Pencere"}));
    EXPECT_EQ(entries(*window.commandMenu()),
              (Strings{"Yüzen HUD'ı Göster / Gizle [Ctrl+Alt+H]", "HUD'ı Sağ Üste Sabitle", "HUD Konum Kilidini Değiştir",
                       "Tıklama Geçirgenliği Modu [Ctrl+Alt+L]", "—",
                       "Telemetriyi Duraklat / Devam Et [Ctrl+Shift+P]", "Telemetri CSV Dışa Aktar… [Ctrl+Shift+E]"}));
}

/// Every command of the bar: the top menu's index, the title, its keys and whether it takes them.
struct BarAction {
    // Position of the top menu in the bar, 0 to 3.
    int menu;
    std::string title;
    std::string keys;
    // True only when the action is both enabled and visible.
    bool enabled;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of BarAction.
    bool operator==(const BarAction&) const = default;
};

// Walks the bar in order and skips separators, so the result lines up with the expected list
// below.
std::vector<BarAction> barActions(QMenuBar& bar) {
    std::vector<BarAction> out;
    for (int index = 0; index < bar.actions().size(); ++index) {
        for (QAction* action : bar.actions().at(index)->menu()->actions()) {
            if (action->isSeparator()) continue;
            out.push_back({index, shown(action->text()), action->shortcut().toString().toStdString(),
                           action->isEnabled() && action->isVisible()});
        }
    }
    return out;
}

// Googletest calls this to print a BarAction when a comparison fails.
void PrintTo(const BarAction& action, std::ostream* out) {
    *out << action.menu << " " << action.title << " [" << action.keys << "] " << (action.enabled ? "on" : "off");
}

TEST(KesraStudioMainMenu, NoTwoCommandsThatTakeTheirKeysShareThem) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    KesraStudioWindow window(viewModel);
    QMenuBar& bar = *window.menuBar();
    // A command that cannot act here keeps no key and stays off; every other takes its keys while
    // its menu is closed (it is checked when they come).
    const std::vector<BarAction> expected{
        {0, "Send Feedback & Ideas…", "", true},
        {0, "Hide VexoKesra", "Ctrl+H", true},
        {0, "Hide Others", "", false},
        {0, "Show All", "", false},
        {0, "Quit VexoKesra", "Ctrl+Q", true},
        {1, "Undo", "Ctrl+Z", true},
        {1, "Redo", "Ctrl+Shift+Z", true},
        {1, "Cut", "Ctrl+X", true},
        {1, "Copy", "Ctrl+C", true},
        {1, "Paste", "Ctrl+V", true},
        {1, "Select All", "Ctrl+A", true},
        {2, "Show / Hide Floating HUD", "Ctrl+Alt+H", true},
        {2, "Snap HUD to Top-Right", "", true},
        {2, "Lock / Unlock HUD Position", "", true},
        {2, "Toggle Click-Through Ghost Mode", "Ctrl+Alt+L", true},
        {2, "Pause / Resume Telemetry", "Ctrl+Shift+P", true},
        {2, "Export Telemetry CSV…", "Ctrl+Shift+E", true},
        {3, "Minimize", "Ctrl+M", true},
        {3, "Close Window", "Ctrl+W", true},
        {3, "Bring All to Front", "", true},
    };
    // Only enabled actions with keys are counted; insert reports false for keys already taken, and
    // that fails the check.
    const auto unique = [](const std::vector<BarAction>& actions) {
        std::set<std::string> taken;
        for (const auto& action : actions) {
            if (action.enabled && !action.keys.empty() && !taken.insert(action.keys).second) return false;
        }
        return true;
    };
    // As made, and after every menu opened and closed again.
    EXPECT_EQ(barActions(bar), expected);
    EXPECT_TRUE(unique(barActions(bar)));
    // Opening and closing every menu must not hand out keys or change enabled states.
    for (QAction* top : bar.actions()) entries(*top->menu());
    EXPECT_EQ(barActions(bar), expected);
    EXPECT_TRUE(unique(barActions(bar)));
}

TEST(KesraStudioMainMenu, EachCommandGoesToTheViewModel) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    // The unique_ptr owns the controller for the test's length.
    std::unique_ptr<VexoAppMenuController> controller(KesraStudioMainMenu::make(viewModel, nullptr));
    QMenu* commands = controller->mainMenu()->actions().at(KesraStudioMainMenu::commandMenuIndex)->menu();
    // Index 4 is the separator, so the indexes used below skip it.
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
    // Export is seen through the harness's save dialog, which records one request per call.
    const auto asked = harness.saveDialog->requests.size();
    actions.at(6)->trigger();
    EXPECT_EQ(harness.saveDialog->requests.size(), asked + 1);
}

}  // namespace
}  // namespace vexo
