/*
 * Checks the six-entry command menu twice: the model's entry list in English and Turkish (titles,
 * key letters, modifiers), then the Studio window's menu built from it. The window's actions
 * change the view model's HUD config and pause state. Their titles follow the view model's
 * language once the menu signals it is about to show.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "VexoKesraApp/Shell/KesraCommandMenuModel.hpp"
#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using Command = KesraCommandMenuModel::Command;

TEST(KesraCommandMenu, SixEntriesWithTheirShortcutsInTheInterfaceLanguage) {
    const auto en = KesraCommandMenuModel::entries(VexoLanguage::en);
    const VexoMenuModifiers optionCommand{.command = true, .option = true};
    const VexoMenuModifiers shiftCommand{.command = true, .shift = true};
    const std::vector<KesraCommandMenuModel::Entry> expected{
        {Command::toggleHUD, "Show / Hide Floating HUD", "h", optionCommand},
        {Command::snapHUDTopRight, "Snap HUD to Top-Right", "", {}},
        {Command::toggleHUDLock, "Lock / Unlock HUD Position", "", {}},
        {Command::toggleClickThrough, "Toggle Click-Through Ghost Mode", "l", optionCommand},
        {Command::togglePause, "Pause / Resume Telemetry", "p", shiftCommand, true},
        {Command::exportCSV, "Export Telemetry CSV…", "e", shiftCommand},
    };
    // Key letters are lower case; these checks pin how modifiers become a Qt shortcut: command
    // gives Ctrl, option gives Alt, shift gives Shift.
    EXPECT_EQ(optionCommand.keySequence("h"), QKeySequence("Ctrl+Alt+H"));
    EXPECT_EQ(shiftCommand.keySequence("p"), QKeySequence("Ctrl+Shift+P"));
    // Entries with an empty key letter and default modifiers carry no shortcut; only togglePause
    // sets the fifth field.
    EXPECT_EQ(en, expected);
    std::vector<std::string> turkish;
    // Only titles are compared in Turkish, so keys and modifiers are not tied to the language by
    // this test.
    for (const auto& entry : KesraCommandMenuModel::entries(VexoLanguage::tr)) turkish.push_back(entry.title);
    EXPECT_EQ(turkish, (std::vector<std::string>{"Yüzen HUD'ı Göster / Gizle", "HUD'ı Sağ Üste Sabitle",
                                                 "HUD Konum Kilidini Değiştir", "Tıklama Geçirgenliği Modu",
                                                 "Telemetriyi Duraklat / Devam Et", "Telemetri CSV Dışa Aktar…"}));
}

TEST(KesraCommandMenu, TheStudioWindowsMenuDrivesTheViewModelAndFollowsItsLanguage) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    KesraStudioWindow window(model);
    EXPECT_EQ(window.windowTitle(), "VexoKesra — by Morvane");
    EXPECT_EQ(window.minimumSize(), QSize(880, 620));
    EXPECT_EQ(window.size(), QSize(1240, 790));
    QMenu* menu = window.commandMenu();
    EXPECT_EQ(menu->title(), "VexoKesra");
    // Separators are skipped so each index matches the model's order: 1 is snap, 4 is pause, 5 is
    // export.
    std::vector<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) entries.push_back(action);
    }
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0]->shortcut(), QKeySequence("Ctrl+Alt+H"));

    // A hidden HUD is shown again at the top-right by the snap entry.
    model.updateConfig([](KesraAppConfiguration& config) {
        // Both fields start away from what the snap entry sets, so the trigger must change each of
        // them.
        config.hud.isEnabled = false;
        config.hud.anchor = HUDPositionAnchor::bottomLeft;
    });
    entries[1]->trigger();
    EXPECT_TRUE(model.config().hud.isEnabled);
    EXPECT_EQ(model.config().hud.anchor, HUDPositionAnchor::topRight);
    // The view model starts running, so one trigger of the pause entry leaves it paused.
    entries[4]->trigger();
    EXPECT_TRUE(model.isPaused());

    model.setLanguage(VexoLanguage::tr);
    // The main menu sets its items' titles when it is about to show.
    emit menu->aboutToShow();
    EXPECT_EQ(entries[0]->text(), "Yüzen HUD'ı Göster / Gizle");
    EXPECT_EQ(entries[5]->text(), "Telemetri CSV Dışa Aktar…");
}

}  // namespace
}  // namespace vexo
