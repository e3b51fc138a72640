/*
 * Tests the application menu controller with GoogleTest and Qt's test helpers: building a menu bar
 * of application, File, Edit, custom and Window menus, then checking their titles, shortcuts,
 * enabled and visible state, and where edit and window commands go. The helpers flatten a menu
 * into strings after emitting aboutToShow, so the controller's refresh runs just as it would when
 * the bar opens the menu. MenuFixture supplies a language the tests can change later and a log of
 * callbacks that ran. EditingWindow puts a real active window with focusable widgets under the
 * bar. LanguageFixture swaps the standard user defaults and locale variables so the language
 * submenu sees a known system language.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/UI/VexoAppMenuController.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using Strings = std::vector<std::string>;

/// A menu title as shown: Qt doubles a literal "&".
std::string str(const QString& text) {
    // Works on a copy, because replace changes the string in place. Example: "Send Feedback &&
    // Ideas…" becomes "Send Feedback & Ideas…", so expectations can be written as the user sees
    // them.
    return QString(text).replace(QLatin1String("&&"), QLatin1String("&")).toStdString();
}

// Each top-level action of the bar carries its menu, so the list follows the bar's order. An
// action without a menu would add a null entry.
QList<QMenu*> topMenus(const VexoAppMenuController& controller) {
    QList<QMenu*> menus;
    for (QAction* action : controller.mainMenu()->actions()) menus.push_back(action->menu());
    return menus;
}

/// Opens the menu as the menu bar would (its refresh runs) and lists its entries: separators as
/// "—", hidden entries left out, disabled ones in brackets.
Strings open(QMenu* menu) {
    // The aboutToShow signal triggers the controller's refresh of titles, enabled and visible
    // state. Without it the strings would show whatever the last refresh left. aboutToHide follows
    // so each call is a full open and close.
    emit menu->aboutToShow();
    Strings out;
    for (QAction* action : menu->actions()) {
        // Visibility is checked before the separator test, so a hidden divider drops out as well.
        if (!action->isVisible()) continue;
        if (action->isSeparator()) {
            out.push_back("—");
        } else {
            out.push_back(action->isEnabled() ? str(action->text()) : "[" + str(action->text()) + "]");
        }
    }
    emit menu->aboutToHide();
    return out;
}

// Returns the first action whose shown text matches, or nullptr if none does. It does not open the
// menu, so the text is whatever the last refresh set.
QAction* find(QMenu* menu, const std::string& text) {
    for (QAction* action : menu->actions()) {
        if (str(action->text()) == text) return action;
    }
    return nullptr;
}

Strings titles(const VexoAppMenuController& controller) {
    Strings out;
    for (QMenu* menu : topMenus(controller)) out.push_back(str(menu->title()));
    return out;
}

// The lambdas below capture this, so the fixture must outlive the controller. Declaring controller
// last makes it the first member destroyed. Changing language after construction is seen on the
// controller's next query.
struct MenuFixture {
    VexoLanguage language = VexoLanguage::en;
    Strings ran;
    std::unique_ptr<VexoAppMenuController> controller;

    std::function<VexoLanguage()> currentLanguage() {
        return [this] { return language; };
    }
    // The label is copied into the lambda, so the temporary string passed in may go away.
    std::function<void()> record(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
};

// The File item's key "n" with command-only modifiers is expected to become Ctrl+N. A custom menu
// may share the application's title, and it then appears twice among the titles.
TEST(VexoAppMenuController, BuildsTheApplicationFileEditCustomAndWindowMenusInOrder) {
    MenuFixture f;
    std::vector<VexoMenuElement> file{VexoMenuElement::item([] { return std::string("New Recording"); }, "n",
                                                            VexoMenuModifiers::commandOnly(), {}, {}, false, {})};
    f.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", f.currentLanguage(), nullptr, f.record("settings"), file,
        VexoEditMenuOverrides{.duplicate = f.record("duplicate")},
        std::vector<VexoCustomMenu>{VexoCustomMenu("VexoKesra", {}), VexoCustomMenu([] { return std::string("View"); }, {})},
        "w", VexoMenuModifiers::commandOnly());
    auto& c = *f.controller;
    EXPECT_EQ(titles(c), (Strings{"VexoKesra", "File", "Edit", "VexoKesra", "View", "Window"}));
    const auto menus = topMenus(c);
    EXPECT_EQ(menus.back(), c.windowsMenu());
    // No window is open: nothing to hide, minimise, close or bring to the front; hiding the other
    // applications and showing them all has no counterpart here.
    EXPECT_EQ(open(menus[0]), (Strings{"Settings…", "—", "Send Feedback & Ideas…", "—", "[Hide VexoKesra]",
                                       "[Hide Others]", "[Show All]", "—", "Quit VexoKesra"}));
    // Only Duplicate is the application's own; the rest go to the focus, and nothing has it.
    EXPECT_EQ(open(menus[2]), (Strings{"[Undo]", "[Redo]", "—", "[Cut]", "[Copy]", "[Paste]", "Duplicate",
                                       "[Select All]"}));
    // With no active window, every window command is disabled.
    EXPECT_EQ(open(c.windowsMenu()), (Strings{"[Minimize]", "[Close Window]", "—", "[Bring All to Front]"}));

    struct Shortcut {
        QMenu* menu;
        const char* item;
        QKeySequence keys;
    };
    // Expected shortcut per item. An empty QKeySequence means the item must carry no shortcut at
    // all.
    const Shortcut shortcuts[] = {
        {menus[0], "Settings…", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {menus[0], "Send Feedback & Ideas…", QKeySequence()},
        {menus[0], "Hide VexoKesra", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {menus[0], "Hide Others", QKeySequence()},  // no counterpart here: no key (Ctrl+Alt+H is the HUD's)
        {menus[0], "Show All", QKeySequence()},
        {menus[0], "Quit VexoKesra", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {menus[1], "New Recording", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {menus[2], "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {menus[2], "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {menus[2], "Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {menus[2], "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {menus[2], "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {menus[2], "Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {menus[2], "Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {c.windowsMenu(), "Minimize", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {c.windowsMenu(), "Close Window", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {c.windowsMenu(), "Bring All to Front", QKeySequence()},
    };
    // ASSERT stops the test before a missing item would be dereferenced, and streaming the item
    // name shows which one failed.
    for (const auto& s : shortcuts) {
        QAction* action = find(s.menu, s.item);
        ASSERT_NE(action, nullptr) << s.item;
        EXPECT_EQ(action->shortcut(), s.keys) << s.item;
    }
    // Triggering runs the settings callback given as the fifth constructor argument, which records
    // "settings".
    find(menus[0], "Settings…")->trigger();
    EXPECT_EQ(f.ran, Strings{"settings"});
    // A literal "&" is no keyboard mnemonic.
    EXPECT_EQ(find(menus[0], "Send Feedback & Ideas…")->text(), "Send Feedback && Ideas…");
    // The feedback item opens the kit's form for a feature idea, in the language at the click.
    QAction* feedbackItem = find(menus[0], "Send Feedback & Ideas…");
    std::string opened;
    // Replacing openURL captures the address instead of opening it.
    c.openURL = [&](const std::string& url) { opened = url; };
    // The language changes after the menu was built. The feedback item reads it at the click, and
    // its own title is refreshed too, as the next check shows.
    f.language = VexoLanguage::tr;
    feedbackItem->trigger();
    EXPECT_EQ(str(feedbackItem->text()), "Geri Bildirim & Fikir Gönder…");  // checked again before it ran
    // The expected address is built by the same service call, with the version taken from the main
    // bundle and "1.0.0"/"100" as fallbacks, kind feature and language tr.
    EXPECT_EQ(opened, VexoFeedbackService::webFeedbackURL("VexoKesra",
                                                          VexoAppVersion::current(VexoBundle::main(), "1.0.0", "100"),
                                                          VexoFeedbackKind::feature, VexoLanguage::tr, std::nullopt));
    EXPECT_NE(opened.find("/tr/geri-bildirim"), std::string::npos) << opened;
    // An application may open it its own way.
    std::string feedback;
    // Once set, this hook is called with the application name and language when the item fires,
    // giving "VexoKesra tr".
    c.openFeedbackForm = [&](const std::string& app, VexoLanguage language) {
        feedback = app + " " + std::string(language.rawValue());
    };
    feedbackItem->trigger();
    EXPECT_EQ(feedback, "VexoKesra tr");
}

// A settings title without an action adds no Settings item. An empty File list gives no File menu.
// No overrides gives no Duplicate. An empty key leaves Close Window without a shortcut, whatever
// the modifiers.
TEST(VexoAppMenuController, LeavesOutWhatIsNotGiven) {
    MenuFixture f;
    // A settings title alone adds nothing; no File menu; no Duplicate; Close Window without a key.
    f.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", f.currentLanguage(), [] { return std::string("Preferences"); }, nullptr,
        std::vector<VexoMenuElement>{}, std::nullopt, std::vector<VexoCustomMenu>{}, "",
        VexoMenuModifiers{.command = true, .shift = true});
    auto& c = *f.controller;
    EXPECT_EQ(titles(c), (Strings{"VexoKesra", "Edit", "Window"}));
    const auto menus = topMenus(c);
    EXPECT_EQ(open(menus[0]).front(), "Send Feedback & Ideas…");
    EXPECT_EQ(find(menus[1], "Duplicate"), nullptr);
    // Seven actions remain: Undo, Redo, a separator, Cut, Copy, Paste and Select All.
    EXPECT_EQ(menus[1]->actions().size(), 7);
    EXPECT_TRUE(find(c.windowsMenu(), "Close Window")->shortcut().isEmpty());
}

TEST(VexoAppMenuController, TitlesFollowTheLanguageAtTheNextOpening) {
    MenuFixture f;
    f.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", f.currentLanguage(), nullptr, f.record("settings"),
        std::vector<VexoMenuElement>{VexoMenuElement::item([] { return std::string("x"); }, "", {}, {}, {}, false, {})},
        VexoEditMenuOverrides{.undo = f.record("undo")}, std::vector<VexoCustomMenu>{}, "w",
        VexoMenuModifiers::commandOnly());
    auto& c = *f.controller;
    // The language is switched after construction, so every title below comes from the refresh
    // when its menu opens.
    f.language = VexoLanguage::tr;
    const auto menus = topMenus(c);
    EXPECT_EQ(open(menus[0]), (Strings{"Ayarlar…", "—", "Geri Bildirim & Fikir Gönder…", "—",
                                       "[VexoKesra Uygulamasını Gizle]", "[Diğerlerini Gizle]", "[Tümünü Göster]", "—",
                                       "VexoKesra Uygulamasından Çık"}));
    // Undo is enabled because an undo override was given without canUndo; the other standard
    // commands have no focus to serve.
    EXPECT_EQ(open(menus[2]), (Strings{"Geri Al", "[Yinele]", "—", "[Kes]", "[Kopyala]", "[Yapıştır]",
                                       "[Tümünü Seç]"}));
    EXPECT_EQ(open(c.windowsMenu()), (Strings{"[Küçült]", "[Pencereyi Kapat]", "—", "[Tümünü Öne Getir]"}));
    // Each menu's own title changed when it opened; the application menu keeps the name.
    EXPECT_EQ(titles(c), (Strings{"VexoKesra", "File", "Düzen", "Pencere"}));
    c.refreshMenuTitles();
    EXPECT_EQ(titles(c), (Strings{"VexoKesra", "Dosya", "Düzen", "Pencere"}));

    // A settings title of the application's own stays as given in every language.
    MenuFixture g;
    g.language = VexoLanguage::tr;
    g.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", g.currentLanguage(), [] { return std::string("Preferences…"); }, g.record("settings"),
        std::vector<VexoMenuElement>{}, std::nullopt, std::vector<VexoCustomMenu>{}, "", VexoMenuModifiers{});
    EXPECT_EQ(open(topMenus(*g.controller)[0]).front(), "Preferences…");
}

/// A window with a text field and a button, active, the menu bar installed.
struct EditingWindow {
    QMainWindow window;
    QLineEdit* field = new QLineEdit("hello world");
    QPushButton* button = new QPushButton("Button");

    explicit EditingWindow(VexoAppMenuController& controller) {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(field);
        layout->addWidget(button);
        window.setCentralWidget(central);
        window.setMenuBar(controller.mainMenu());
        window.show();
        window.activateWindow();
        // Waits until the window is active, because focus, clipboard and window commands act on
        // the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void focusField() {
        field->setFocus();
        // Processing events delivers the focus change before isTextInputFocused or a menu refresh
        // reads it.
        QCoreApplication::processEvents();
    }
    void focusButton() {
        button->setFocus();
        QCoreApplication::processEvents();
    }
};

// Standard edit commands go to a focused text field; otherwise they go to the given overrides.
// Duplicate always goes to the application.
TEST(VexoAppMenuController, EditCommandsGoToAFocusedTextFieldElseToTheOverrides) {
    MenuFixture f;
    bool canUndo = false;
    f.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", f.currentLanguage(), nullptr, nullptr, std::vector<VexoMenuElement>{},
        VexoEditMenuOverrides{.undo = f.record("undo"),
                              .canUndo = [&] { return canUndo; },
                              .copy = f.record("copy"),
                              .paste = f.record("paste"),
                              .duplicate = f.record("duplicate"),
                              .selectAll = f.record("selectAll")},
        std::vector<VexoCustomMenu>{}, "", VexoMenuModifiers{});
    EditingWindow w(*f.controller);
    QMenu* edit = topMenus(*f.controller)[1];

    // The text field has the focus: it gets the standard commands; Duplicate stays the application's.
    w.focusField();
    EXPECT_TRUE(VexoAppMenuController::isTextInputFocused());
    EXPECT_EQ(open(edit), (Strings{"Undo", "[Redo]", "—", "[Cut]", "Copy", "Paste", "Duplicate", "Select All"}));
    find(edit, "Select All")->trigger();
    EXPECT_EQ(w.field->selectedText(), "hello world");
    // Clearing first proves the text that follows came from this Copy.
    QApplication::clipboard()->clear();
    find(edit, "Copy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "hello world");
    find(edit, "Duplicate")->trigger();
    EXPECT_EQ(f.ran, Strings{"duplicate"});

    // Elsewhere: the overrides; Undo follows canUndo, also when its shortcut comes with the menu closed.
    w.focusButton();
    EXPECT_FALSE(VexoAppMenuController::isTextInputFocused());
    f.ran.clear();
    EXPECT_EQ(open(edit), (Strings{"[Undo]", "[Redo]", "—", "[Cut]", "Copy", "Paste", "Duplicate", "Select All"}));
    find(edit, "Copy")->trigger();
    find(edit, "Select All")->trigger();
    // canUndo is false, so this trigger records nothing even though the menu is closed. The check
    // happens at trigger time, not only on opening.
    find(edit, "Undo")->trigger();
    EXPECT_EQ(f.ran, (Strings{"copy", "selectAll"}));
    canUndo = true;
    find(edit, "Undo")->trigger();
    EXPECT_EQ(f.ran, (Strings{"copy", "selectAll", "undo"}));
    // The field is unchanged, so Undo reached the override and not the field.
    EXPECT_EQ(w.field->text(), "hello world");
}

TEST(VexoAppMenuController, WindowCommandsActOnTheActiveWindow) {
    MenuFixture f;
    f.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", f.currentLanguage(), nullptr, nullptr, std::vector<VexoMenuElement>{}, std::nullopt,
        std::vector<VexoCustomMenu>{}, "w", VexoMenuModifiers::commandOnly());
    EditingWindow w(*f.controller);
    QMenu* app = topMenus(*f.controller)[0];
    // Hide VexoKesra is enabled now that a window is active, while Hide Others and Show All stay
    // disabled.
    EXPECT_EQ(open(app), (Strings{"Send Feedback & Ideas…", "—", "Hide VexoKesra", "[Hide Others]", "[Show All]", "—",
                                  "Quit VexoKesra"}));
    EXPECT_EQ(open(f.controller->windowsMenu()), (Strings{"Minimize", "Close Window", "—", "Bring All to Front"}));
    find(f.controller->windowsMenu(), "Close Window")->trigger();
    // Close Window hides the active window.
    EXPECT_FALSE(w.window.isVisible());
}

// An item's arguments here are title, key, modifiers, enabled test, hidden test, the
// skip-while-editing flag, and action. A divider takes only a hidden test.
TEST(VexoAppMenuController, ElementsAreCheckedEachTimeTheirMenuOpens) {
    MenuFixture f;
    bool hidden = true;
    bool enabled = false;
    std::vector<VexoMenuElement> elements{
        VexoMenuElement::item([] { return std::string("Plain Key"); }, "k", VexoMenuModifiers{}, {}, {}, true,
                              f.record("plain")),
        VexoMenuElement::divider([&] { return hidden; }),
        VexoMenuElement::item([&] { return std::string(hidden ? "Hidden" : "Shown"); }, "", {}, {},
                              [&] { return hidden; }, false, f.record("hideable")),
        VexoMenuElement::item([] { return std::string("Gated"); }, "g", VexoMenuModifiers::commandOnly(),
                              [&] { return enabled; }, {}, false, f.record("gated")),
    };
    f.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", f.currentLanguage(), nullptr, nullptr, std::vector<VexoMenuElement>{}, std::nullopt,
        std::vector<VexoCustomMenu>{VexoCustomMenu("Tools", elements)}, "", VexoMenuModifiers{});
    EditingWindow w(*f.controller);
    QMenu* tools = topMenus(*f.controller)[2];

    // Hidden from the start (the item's test runs when it is made).
    EXPECT_FALSE(tools->actions()[2]->isVisible());
    w.focusField();
    // Hidden is true, so the divider and the hideable item drop out. Plain Key is disabled while a
    // text field has focus because of its flag. Gated is disabled because enabled is false.
    EXPECT_EQ(open(tools), (Strings{"[Plain Key]", "[Gated]"}));
    w.focusButton();
    hidden = false;
    enabled = true;
    EXPECT_EQ(open(tools), (Strings{"Plain Key", "—", "Shown", "Gated"}));

    // A shortcut while the menu is closed is checked when it comes.
    enabled = false;
    w.focusField();
    // Both triggers are refused: Plain Key because text is being edited, Gated because its test
    // returns false. The log stays empty.
    tools->actions()[0]->trigger();
    tools->actions()[3]->trigger();
    EXPECT_TRUE(f.ran.empty());
    w.focusButton();
    enabled = true;
    // Command-only with "g" fires on Ctrl+G. Plain Key has no modifiers and fires on a bare K, now
    // that the button, not the field, has focus. The log follows key order.
    QTest::keyClick(&w.window, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_K);
    EXPECT_EQ(f.ran, (Strings{"gated", "plain"}));
}

// A submenu built from a function is rebuilt at every opening. Each rebuild must release the old
// items' registrations, so the count stays level.
TEST(VexoAppMenuController, DynamicSubmenusAreRebuiltWithOneRegistrationPerItem) {
    MenuFixture f;
    int count = 3;
    int builds = 0;
    auto nested = VexoMenuElement::submenu([] { return std::string("Nested"); }, [] {
        return std::vector<VexoMenuElement>{
            VexoMenuElement::item([] { return std::string("Deep"); }, "", {}, {}, {}, false, {}),
            VexoMenuElement::divider([] { return false; })};
    });
    auto dynamic = VexoMenuElement::submenu([] { return std::string("Recent"); }, [&, nested] {
        ++builds;
        std::vector<VexoMenuElement> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(VexoMenuElement::item([i] { return "Run " + std::to_string(i); }, "", {}, {}, {}, false,
                                                  f.record("run " + std::to_string(i))));
        }
        items.push_back(nested);
        return items;
    });
    f.controller = std::make_unique<VexoAppMenuController>(
        "VexoKesra", f.currentLanguage(), nullptr, nullptr, std::vector<VexoMenuElement>{dynamic}, std::nullopt,
        std::vector<VexoCustomMenu>{}, "", VexoMenuModifiers{});
    auto& c = *f.controller;
    QMenu* file = topMenus(c)[1];
    QMenu* recent = file->actions()[0]->menu();
    ASSERT_NE(recent, nullptr);
    // The submenu is built once when the controller is made, which is why five openings later give
    // six builds.
    EXPECT_EQ(builds, 1);

    const std::size_t initial = c.registrationCount();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(open(recent), (Strings{"Run 0", "Run 1", "Run 2", "Nested"}));
        EXPECT_EQ(c.registrationCount(), initial);
    }
    EXPECT_EQ(builds, 6);
    count = 1;
    EXPECT_EQ(open(recent), (Strings{"Run 0", "Nested"}));
    // Going from three Run items to one drops two registrations; Nested's are unchanged.
    EXPECT_EQ(c.registrationCount(), initial - 2);
    // Flushes pending deferred deletions so only the two current actions remain to be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(recent->actions().size(), 2);
    recent->actions()[0]->trigger();
    EXPECT_EQ(f.ran, Strings{"run 0"});
}

/// The standard user defaults in a temporary folder and known system languages.
struct LanguageFixture {
    test::TempDir dir;
    std::shared_ptr<UserDefaults> previous = UserDefaults::standard();
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>("com.morvane.vexokesra", dir.path());
    test::ScopedEnv language{"LANGUAGE", "sr_RS:de_DE.UTF-8"};
    test::ScopedEnv lcAll{"LC_ALL", std::nullopt};
    test::ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
    test::ScopedEnv lang{"LANG", "C.UTF-8"};
    test::ScopedEnv data{"XDG_DATA_HOME", (dir.path() / "data").string()};

    LanguageFixture() { UserDefaults::setStandard(defaults); }
    ~LanguageFixture() { UserDefaults::setStandard(previous); }

    void store(const std::string& code) { EXPECT_FALSE(defaults->set(VexoLanguage::defaultsKey, code)); }
    std::string stored() const { return defaults->string(VexoLanguage::defaultsKey).value_or("<none>"); }
};

TEST(VexoMenuElement, LanguageSubmenuMarksTheChoiceAndHandsOnTheLanguageInEffect) {
    LanguageFixture l;
    VexoLanguage shown = VexoLanguage::tr;
    std::vector<std::string> selected;
    auto element = VexoMenuElement::languageSubmenu([&] { return shown; }, [&](VexoLanguage language) {
        selected.emplace_back(language.rawValue());
        VexoLanguage::setCurrent(language);  // as an owner applying it does
    });
    // std::get throws if the element is not a submenu, which fails the test.
    const auto& submenu = std::get<VexoMenuElement::Submenu>(element.value);
    // Shown is tr, so the submenu title is Turkish.
    EXPECT_EQ(submenu.title(), "Dil");
    auto titlesOf = [](const std::vector<VexoMenuElement>& items) {
        Strings out;
        for (const auto& item : items) {
            if (const auto* i = std::get_if<VexoMenuElement::Item>(&item.value)) {
                out.push_back(i->title());
            } else {
                out.push_back("—");
            }
        }
        return out;
    };
    auto checked = [](const Strings& titles) {
        Strings out;
        for (const auto& t : titles) {
            // rfind with position 0 is a starts-with test for the check mark and space.
            if (t.rfind("\u2713 ", 0) == 0) out.push_back(t);
        }
        return out;
    };

    // Following the system (nothing stored): only the system item, named by the system's language.
    auto items = submenu.items();
    auto names = titlesOf(items);
    // The system item comes first and a divider second; the total must be 39.
    ASSERT_EQ(names.size(), 39u);
    EXPECT_EQ(names[0], "\u2713 Sistem Dili (Deutsch)");
    EXPECT_EQ(names[1], "—");
    EXPECT_EQ(names[2], "العربية (Arabic)");  // by English name
    EXPECT_EQ(checked(names), Strings{"\u2713 Sistem Dili (Deutsch)"});

    // A stored language: the mark follows what the application shows.
    l.store("tr");
    // With tr stored and shown, the mark moves from the system item to Turkish.
    EXPECT_EQ(checked(titlesOf(submenu.items())), Strings{"\u2713 Türkçe (Turkish)"});
    shown = VexoLanguage::ja;
    // The mark follows the shown language, not the stored one.
    EXPECT_EQ(checked(titlesOf(submenu.items())), Strings{"\u2713 日本語 (Japanese)"});
    EXPECT_EQ(submenu.title(), "Language");

    // Choosing a language stores and hands it on, even the one in effect.
    items = submenu.items();
    for (const auto& item : items) {
        const auto& i = std::get_if<VexoMenuElement::Item>(&item.value);
        // Choosing the language already in effect still stores it and calls the owner.
        if (i != nullptr && i->title().find("(Turkish)") != std::string::npos) i->action();
    }
    EXPECT_EQ(l.stored(), "tr");
    EXPECT_EQ(selected, Strings{"tr"});
    // Choosing the system: the resolved language goes to the owner and "system" stays stored.
    std::get<VexoMenuElement::Item>(items[0].value).action();
    EXPECT_EQ(selected, (Strings{"tr", "de"}));
    EXPECT_EQ(l.stored(), "system");
    // No language item carries a key, an enabled or hidden test, or the skip-while-editing flag.
    for (const auto& item : items) {
        if (const auto* i = std::get_if<VexoMenuElement::Item>(&item.value)) {
            EXPECT_TRUE(i->keyEquivalent.empty());
            EXPECT_FALSE(i->isEnabled);
            EXPECT_FALSE(i->isHidden);
            EXPECT_FALSE(i->skipWhenEditingText);
        }
    }
}

}  // namespace
}  // namespace vexo
