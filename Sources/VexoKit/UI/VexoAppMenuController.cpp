/*
 * Builds a Qt menu bar with an application menu, optional File, Edit, custom and Window menus, and
 * keeps each item's title, visibility and enabled state in step through closures stored in tables
 * keyed by QMenu or QAction. Menus are watched: when one is about to show, menuNeedsUpdate
 * refreshes its title and either rebuilds it, if it is dynamic, or revalidates its items. When it
 * hides, menuDidClose re-enables items so that their shortcuts keep working with the menu closed.
 * Bound items run application closures through handleMenuAction, which validates them first;
 * standard items forward to VexoStandardMenuActions.
 */
#include "VexoKit/UI/VexoAppMenuController.hpp"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"

namespace vexo {
namespace {

/// A title as Qt shows it: "&" marks the next letter as the keyboard mnemonic, so a literal one
/// ("Send Feedback & Ideas…") is doubled.
QString menuText(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

VexoAppMenuController::VexoAppMenuController(std::string appName, std::function<VexoLanguage()> language,
                                             std::function<std::string()> settingsTitle,
                                             std::function<void()> onOpenSettings,
                                             std::vector<VexoMenuElement> fileMenuItems,
                                             std::optional<VexoEditMenuOverrides> editOverrides,
                                             std::vector<VexoCustomMenu> customMenus,
                                             std::string closeWindowKeyEquivalent,
                                             VexoMenuModifiers closeWindowModifiers, QObject* parent)
    : QObject(parent), appName_(std::move(appName)), language_(std::move(language)) {
    // A replaceable member; by default it opens the feature form for the given application and
    // language with the main bundle's version.
    openFeedbackForm = [this](const std::string& app, VexoLanguage shown) {
        VexoFeedbackService::openInBrowser(app, VexoAppVersion::current(VexoBundle::main(), "1.0.0", "100"),
                                           VexoFeedbackKind::feature, shown, std::nullopt, openURL);
    };
    // No parent: the bar stays the controller's until a window takes it over, as the destructor
    // relies on.
    mainMenu_ = new QMenuBar(nullptr);
    // Made first but added to the bar last, so Window ends up after every other menu; its title is
    // set again below together with its updater.
    windowsMenu_ = new QMenu(menuText(text("Window", "Pencere")), mainMenu_);

    // The application menu: titled by the application's name in every language.
    auto* appMenu = new QMenu(menuText(appName_), mainMenu_);
    mainMenu_->addMenu(appMenu);
    watch(appMenu);
    if (onOpenSettings) {
        // The settings item exists only when onOpenSettings is given; without a settingsTitle
        // closure it takes the localized default.
        auto title = settingsTitle ? settingsTitle : [this] { return text("Settings…", "Ayarlar…"); };
        addBoundItem(appMenu, title(), ",", VexoMenuModifiers::commandOnly(),
                     ItemBinding{title, {}, {}, false, onOpenSettings});
        appMenu->addSeparator();
    }
    {
        auto title = [this] { return text("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…"); };
        addBoundItem(appMenu, title(), "", {},
                     ItemBinding{title, {}, {}, false, [this] {
                                     // The language is read at click time, so a switch made after
                                     // launch is honoured.
                                     if (openFeedbackForm) openFeedbackForm(appName_, language_());
                                 }});
    }
    appMenu->addSeparator();
    addStandardItem(
        appMenu, [this] { return text("Hide " + appName_, appName_ + " Uygulamasını Gizle"); },
        VexoStandardMenuAction::hide, "h", VexoMenuModifiers::commandOnly());
    addStandardItem(
        appMenu, [this] { return text("Hide Others", "Diğerlerini Gizle"); },
        VexoStandardMenuAction::hideOtherApplications, "h", VexoMenuModifiers{.command = true, .option = true});
    addStandardItem(
        appMenu, [this] { return text("Show All", "Tümünü Göster"); }, VexoStandardMenuAction::unhideAllApplications,
        "", {});
    appMenu->addSeparator();
    addStandardItem(
        appMenu, [this] { return text("Quit " + appName_, appName_ + " Uygulamasından Çık"); },
        VexoStandardMenuAction::terminate, "q", VexoMenuModifiers::commandOnly());

    // The File menu is made only when there are items for it.
    if (!fileMenuItems.empty()) {
        QMenu* file = addTopLevelMenu([this] { return text("File", "Dosya"); });
        appendElements(fileMenuItems, file);
    }

    QMenu* edit = addTopLevelMenu([this] { return text("Edit", "Düzen"); });
    populateEditMenu(edit, editOverrides);

    // Custom menus sit between Edit and Window, in the given order.
    for (const auto& custom : customMenus) {
        QMenu* menu = addTopLevelMenu(custom.title);
        appendElements(custom.elements, menu);
    }

    auto windowTitle = [this] { return text("Window", "Pencere"); };
    windowsMenu_->setTitle(menuText(windowTitle()));
    // Registered so that menuNeedsUpdate and refreshMenuTitles can retitle the Window menu when
    // the language changes.
    menuTitleUpdaters_[windowsMenu_] = windowTitle;
    watch(windowsMenu_);
    addStandardItem(
        windowsMenu_, [this] { return text("Minimize", "Küçült"); }, VexoStandardMenuAction::performMiniaturize, "m",
        VexoMenuModifiers::commandOnly());
    addStandardItem(
        windowsMenu_, [this] { return text("Close Window", "Pencereyi Kapat"); }, VexoStandardMenuAction::performClose,
        closeWindowKeyEquivalent, closeWindowKeyEquivalent.empty() ? VexoMenuModifiers{} : closeWindowModifiers);
    windowsMenu_->addSeparator();
    addStandardItem(
        windowsMenu_, [this] { return text("Bring All to Front", "Tümünü Öne Getir"); },
        VexoStandardMenuAction::arrangeInFront, "", {});
    mainMenu_->addMenu(windowsMenu_);
}

VexoAppMenuController::~VexoAppMenuController() {
    // A menu bar that no window took over is still ours.
    QMenuBar* bar = mainMenu_.data();
    // A bar that a window took over is that window's child and is left for the window to delete.
    if (bar != nullptr && bar->parent() == nullptr) delete bar;
}

std::string VexoAppMenuController::text(std::string_view en, std::string_view tr) const {
    // With no language closure the English text is used.
    return vexoText(en, tr, language_ ? language_() : VexoLanguage::en);
}

void VexoAppMenuController::watch(QMenu* menu) {
    // Both connections end when the menu is destroyed, so the captured menu pointer is only used
    // while the menu exists.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { menuDidClose(menu); });
}

QMenu* VexoAppMenuController::addTopLevelMenu(std::function<std::string()> title) {
    auto* menu = new QMenu(menuText(title()), mainMenu_);
    // Stored so that the title follows the language on every showing and on refreshMenuTitles.
    menuTitleUpdaters_[menu] = std::move(title);
    watch(menu);
    mainMenu_->addMenu(menu);
    return menu;
}

QAction* VexoAppMenuController::addBoundItem(QMenu* menu, std::string title, const std::string& keyEquivalent,
                                             VexoMenuModifiers modifiers, ItemBinding binding) {
    QAction* action = menu->addAction(menuText(title));
    if (!keyEquivalent.empty()) action->setShortcut(modifiers.keySequence(keyEquivalent));
    // Only bindings with an isHidden closure set their initial visibility; the enabled state waits
    // for the first showing or trigger.
    if (binding.isHidden) action->setVisible(!binding.isHidden());
    connect(action, &QAction::triggered, this, [this, action] { handleMenuAction(action); });
    itemBindings_[action] = std::move(binding);
    return action;
}

QAction* VexoAppMenuController::addStandardItem(QMenu* menu, std::function<std::string()> title,
                                                VexoStandardMenuAction command, const std::string& keyEquivalent,
                                                VexoMenuModifiers modifiers) {
    QAction* action = menu->addAction(menuText(title()));
    // A command that does not exist here keeps no key, which may be another command's here
    // (Option-Command-H is Ctrl+Alt+H, the HUD's), and stays disabled.
    if (VexoStandardMenuActions::isAvailable(command)) {
        if (!keyEquivalent.empty()) action->setShortcut(modifiers.keySequence(keyEquivalent));
    } else {
        action->setEnabled(false);
    }
    // canPerform is checked again at trigger time, because a shortcut can fire while the menu is
    // closed and the action is enabled.
    connect(action, &QAction::triggered, this, [command] {
        if (VexoStandardMenuActions::canPerform(command)) VexoStandardMenuActions::perform(command);
    });
    titleUpdaters_[action] = std::move(title);
    standardActions_[action] = command;
    return action;
}

void VexoAppMenuController::appendElements(const std::vector<VexoMenuElement>& elements, QMenu* menu) {
    for (const auto& element : elements) {
        if (const auto* item = std::get_if<VexoMenuElement::Item>(&element.value)) {
            // The title closure is called once for the initial text and kept in the binding for
            // later refreshes.
            addBoundItem(menu, item->title(), item->keyEquivalent, item->modifiers,
                         ItemBinding{item->title, item->isEnabled, item->isHidden, item->skipWhenEditingText,
                                     item->action});
        } else if (const auto* submenu = std::get_if<VexoMenuElement::Submenu>(&element.value)) {
            auto* nested = new QMenu(menuText(submenu->title()), menu);
            // The holder action carries the submenu's title in the parent menu, so it gets the
            // same title closure as the nested menu itself.
            QAction* holder = menu->addMenu(nested);
            menuTitleUpdaters_[nested] = submenu->title;
            titleUpdaters_[holder] = submenu->title;
            // Keeping the builder makes the nested menu rebuild from a fresh item list each time
            // it opens; the call below only fills it the first time.
            dynamicSubmenuBuilders_[nested] = submenu->items;
            watch(nested);
            appendElements(submenu->items(), nested);
        } else if (const auto* divider = std::get_if<VexoMenuElement::Divider>(&element.value)) {
            QAction* separator = menu->addSeparator();
            if (divider->isHidden) {
                separator->setVisible(!divider->isHidden());
                // Only dividers with an isHidden closure are tracked; plain ones always stay
                // visible.
                hiddenChecks_[separator] = divider->isHidden;
            }
        }
    }
}

void VexoAppMenuController::populateEditMenu(QMenu* menu, const std::optional<VexoEditMenuOverrides>& overrides) {
    struct Row {
        const char* en;
        const char* tr;
        const char* key;
        VexoMenuModifiers modifiers;
        std::function<void()> override;
        std::function<bool()> canRun;
        std::optional<VexoStandardMenuAction> standard;
    };
    const VexoEditMenuOverrides none;
    // Missing overrides act as an empty set, so every row takes the standard-item branch or, for
    // Duplicate, gets no item.
    const VexoEditMenuOverrides& o = overrides ? *overrides : none;
    const VexoMenuModifiers command = VexoMenuModifiers::commandOnly();
    const Row rows[] = {
        {"Undo", "Geri Al", "z", command, o.undo, o.canUndo, VexoStandardMenuAction::undo},
        {"Redo", "Yinele", "z", {.command = true, .shift = true}, o.redo, o.canRedo, VexoStandardMenuAction::redo},
        {"Cut", "Kes", "x", command, o.cut, {}, VexoStandardMenuAction::cut},
        {"Copy", "Kopyala", "c", command, o.copy, {}, VexoStandardMenuAction::copy},
        {"Paste", "Yapıştır", "v", command, o.paste, {}, VexoStandardMenuAction::paste},
        {"Duplicate", "Çoğalt", "d", command, o.duplicate, {}, std::nullopt},
        {"Select All", "Tümünü Seç", "a", command, o.selectAll, {}, VexoStandardMenuAction::selectAll},
    };
    for (const Row& row : rows) {
        const std::string en = row.en;
        const std::string tr = row.tr;
        auto title = [this, en, tr] { return text(en, tr); };
        // The three branches: no override gives a standard item, an override without a standard
        // command gives a plain bound item, and an override with one gives a bound item that
        // defers to text fields.
        if (!row.override) {
            // Without the application's own handling the command goes to the focus; Duplicate has
            // no standard command and no item then.
            if (row.standard) addStandardItem(menu, title, *row.standard, row.key, row.modifiers);
        } else if (!row.standard) {
            addBoundItem(menu, title(), row.key, row.modifiers, ItemBinding{title, {}, {}, false, row.override});
        } else {
            const VexoStandardMenuAction standard = *row.standard;
            std::function<bool()> isEnabled;
            const bool undoLike = standard == VexoStandardMenuAction::undo || standard == VexoStandardMenuAction::redo;
            if (undoLike) {
                // While a text input has focus, Undo and Redo stay enabled for the field's own
                // history; otherwise canUndo or canRedo decides, and an absent one counts as true.
                isEnabled = [canRun = row.canRun] {
                    if (isTextInputFocused()) return true;
                    return canRun ? canRun() : true;
                };
            }
            // Example: with a paste override, Paste in a focused line edit performs the standard
            // paste, while with focus on a canvas widget it runs the application's paste closure.
            auto action = [standard, run = row.override] {
                if (isTextInputFocused()) {
                    VexoStandardMenuActions::perform(standard);
                } else {
                    run();
                }
            };
            addBoundItem(menu, title(), row.key, row.modifiers, ItemBinding{title, isEnabled, {}, false, action});
        }
        // Undo and Redo are followed by a separator that sets them apart from the clipboard items,
        // whether or not the Redo row added an item.
        if (en == "Redo") menu->addSeparator();
    }
}

bool VexoAppMenuController::isTextInputFocused() {
    // Focus only counts when one of the application's windows is active; no active window or no
    // focus widget means no text input.
    if (QApplication::activeWindow() == nullptr) return false;
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    if (qobject_cast<const QLineEdit*>(focus) != nullptr || qobject_cast<const QTextEdit*>(focus) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(focus) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(focus) != nullptr) {
        return true;
    }
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    // Only an editable combo box takes typed text; a plain one is a choice list.
    return combo != nullptr && combo->isEditable();
}

bool VexoAppMenuController::validateMenuItem(QAction* item) {
    const auto found = itemBindings_.find(item);
    // Actions without a binding are not this method's concern and report enabled.
    if (found == itemBindings_.end()) return true;
    const ItemBinding& binding = found->second;
    item->setText(menuText(binding.title()));
    if (binding.isHidden) {
        const bool hidden = binding.isHidden();
        item->setVisible(!hidden);
        // A hidden item also reports disabled, so a shortcut reaching it does nothing.
        if (hidden) return false;
    } else {
        item->setVisible(true);
    }
    // With a text field focused these items report disabled, so handleMenuAction drops their
    // trigger.
    if (binding.skipWhenEditingText && isTextInputFocused()) return false;
    return binding.isEnabled ? binding.isEnabled() : true;
}

void VexoAppMenuController::menuNeedsUpdate(QMenu* menu) {
    if (const auto title = menuTitleUpdaters_.find(menu); title != menuTitleUpdaters_.end()) {
        menu->setTitle(menuText(title->second()));
    }
    if (const auto builder = dynamicSubmenuBuilders_.find(menu); builder != dynamicSubmenuBuilders_.end()) {
        // A copy of the builder, as the tables change while the menu is rebuilt.
        const auto make = builder->second;
        // The entries go first, while menu->actions() still lists the old items, so that no table
        // keeps an action about to be deleted.
        unregisterBindings(menu);
        const auto actions = menu->actions();
        for (QAction* action : actions) {
            menu->removeAction(action);
            // Later, not now: the menu may be handing out one of these very actions.
            if (QMenu* nested = action->menu()) {
                nested->deleteLater();
            } else {
                action->deleteLater();
            }
        }
        // Fills the menu from a fresh call of the builder and returns without the per-item pass
        // below.
        appendElements(make(), menu);
        return;
    }
    for (QAction* action : menu->actions()) {
        if (itemBindings_.count(action) != 0) {
            // Bound items take their whole state from validateMenuItem and skip the table checks
            // that follow.
            action->setEnabled(validateMenuItem(action));
            continue;
        }
        if (const auto title = titleUpdaters_.find(action); title != titleUpdaters_.end()) {
            action->setText(menuText(title->second()));
        }
        if (const auto hidden = hiddenChecks_.find(action); hidden != hiddenChecks_.end()) {
            action->setVisible(!hidden->second());
        }
        if (const auto standard = standardActions_.find(action); standard != standardActions_.end()) {
            // A standard command is enabled only while canPerform says it can act now.
            action->setEnabled(VexoStandardMenuActions::canPerform(standard->second));
        }
    }
}

void VexoAppMenuController::menuDidClose(QMenu* menu) {
    // A disabled action takes no shortcut: once its menu is closed, every command that can act
    // takes its shortcut again and is checked when it comes (handleMenuAction, the standard
    // commands). One that does not exist here stays disabled.
    for (QAction* action : menu->actions()) {
        const auto standard = standardActions_.find(action);
        // Bound items are re-enabled unconditionally, since handleMenuAction validates them on
        // trigger; standard commands are re-enabled only when available here.
        if (itemBindings_.count(action) != 0 ||
            (standard != standardActions_.end() && VexoStandardMenuActions::isAvailable(standard->second))) {
            action->setEnabled(true);
        }
    }
}

void VexoAppMenuController::refreshMenuTitles() {
    // Retitles every registered menu, nested ones included, for example after the language has
    // changed while no menu is open.
    for (const auto& [menu, title] : menuTitleUpdaters_) const_cast<QMenu*>(menu)->setTitle(menuText(title()));
}

void VexoAppMenuController::unregisterBindings(QMenu* menu) {
    // Works through nested menus recursively, so a rebuilt submenu leaves no entry behind for any
    // level below it.
    for (QAction* action : menu->actions()) {
        itemBindings_.erase(action);
        hiddenChecks_.erase(action);
        titleUpdaters_.erase(action);
        standardActions_.erase(action);
        if (QMenu* nested = action->menu()) {
            unregisterBindings(nested);
            menuTitleUpdaters_.erase(nested);
            dynamicSubmenuBuilders_.erase(nested);
        }
    }
}

void VexoAppMenuController::handleMenuAction(QAction* sender) {
    const auto found = itemBindings_.find(sender);
    if (found == itemBindings_.end()) return;
    // A copy: the action may change the menus, this item's registration included.
    const ItemBinding binding = found->second;
    // A shortcut may come while the menu is closed: the item must be enabled now.
    if (!validateMenuItem(sender)) return;
    if (binding.action) binding.action();
}

std::size_t VexoAppMenuController::registrationCount() const {
    // Example: a submenu with one bound item adds three entries for the submenu (its menu title,
    // its holder's title and its builder) plus one for the item, so a rebuild that recreates the
    // same items leaves the sum unchanged.
    return itemBindings_.size() + hiddenChecks_.size() + titleUpdaters_.size() + menuTitleUpdaters_.size() +
           dynamicSubmenuBuilders_.size() + standardActions_.size();
}

}  // namespace vexo
