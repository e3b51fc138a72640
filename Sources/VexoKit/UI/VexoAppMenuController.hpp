#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/VexoCustomMenu.hpp"
#include "VexoKit/UI/VexoEditMenuOverrides.hpp"
#include "VexoKit/UI/VexoMenuElement.hpp"
#include "VexoKit/UI/VexoStandardMenuAction.hpp"

class QAction;

namespace vexo {

/// A complete bilingual main menu for a window's menu bar: the application menu, an optional File
/// menu, Edit, the application's own menus and Window. Every title follows `language()` when its
/// menu is about to open; items run closures, and are enabled, disabled and hidden by closures
/// checked at that moment and again just before an item's shortcut runs. Submenus made by a
/// closure are rebuilt at each opening. Main thread.
class VexoAppMenuController : public QObject {
public:
    VexoAppMenuController(std::string appName, std::function<VexoLanguage()> language,
                          std::function<std::string()> settingsTitle, std::function<void()> onOpenSettings,
                          std::vector<VexoMenuElement> fileMenuItems, std::optional<VexoEditMenuOverrides> editOverrides,
                          std::vector<VexoCustomMenu> customMenus, std::string closeWindowKeyEquivalent,
                          VexoMenuModifiers closeWindowModifiers, QObject* parent = nullptr);
    ~VexoAppMenuController() override;

    /// The menu bar to install (QMainWindow::setMenuBar takes it over); the controller deletes it
    /// only when nobody did.
    QMenuBar* mainMenu() const { return mainMenu_.data(); }
    QMenu* windowsMenu() const { return windowsMenu_.data(); }

    /// Opens the suite's web feedback form for the application in a language; the feedback item
    /// calls it. By default the kit's feedback service's form for a feature idea, with this
    /// program's version, through `openURL`.
    std::function<void(const std::string& appName, VexoLanguage language)> openFeedbackForm;
    /// Where the default form opens; none: the desktop's browser.
    VexoURLOpener::Open openURL;

    /// A text field or view has the focus in the active window.
    static bool isTextInputFocused();

    /// Brings an item the controller runs up to date: its title and hidden state; answers whether it
    /// is enabled now. An item it does not run answers enabled.
    bool validateMenuItem(QAction* item);
    /// Brings a menu up to date before it opens (title, items; a submenu made by a closure is made anew).
    void menuNeedsUpdate(QMenu* menu);
    /// Sets the title of every menu in the bar from `language()` now. A menu bar inside a window is
    /// always in view, so its titles follow a change of language at once rather than at the next opening.
    void refreshMenuTitles();

    /// How many items and menus the controller keeps closures for (each map's entries together).
    std::size_t registrationCount() const;

private:
    struct ItemBinding {
        std::function<std::string()> title;
        std::function<bool()> isEnabled;
        std::function<bool()> isHidden;
        bool skipWhenEditingText = false;
        std::function<void()> action;
    };

    std::string text(std::string_view en, std::string_view tr) const;
    QMenu* addTopLevelMenu(std::function<std::string()> title);
    QAction* addBoundItem(QMenu* menu, std::string title, const std::string& keyEquivalent,
                          VexoMenuModifiers modifiers, ItemBinding binding);
    QAction* addStandardItem(QMenu* menu, std::function<std::string()> title, VexoStandardMenuAction action,
                             const std::string& keyEquivalent, VexoMenuModifiers modifiers);
    void appendElements(const std::vector<VexoMenuElement>& elements, QMenu* menu);
    void populateEditMenu(QMenu* menu, const std::optional<VexoEditMenuOverrides>& overrides);
    void unregisterBindings(QMenu* menu);
    void handleMenuAction(QAction* sender);
    void menuDidClose(QMenu* menu);
    void watch(QMenu* menu);

    std::string appName_;
    std::function<VexoLanguage()> language_;
    QPointer<QMenuBar> mainMenu_;
    QPointer<QMenu> windowsMenu_;
    std::unordered_map<const QAction*, ItemBinding> itemBindings_;
    std::unordered_map<const QAction*, std::function<bool()>> hiddenChecks_;
    std::unordered_map<const QAction*, std::function<std::string()>> titleUpdaters_;
    std::unordered_map<const QMenu*, std::function<std::string()>> menuTitleUpdaters_;
    std::unordered_map<const QMenu*, std::function<std::vector<VexoMenuElement>()>> dynamicSubmenuBuilders_;
    /// The standard command of each item sent to the focus.
    std::unordered_map<const QAction*, VexoStandardMenuAction> standardActions_;
};

}  // namespace vexo
