#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/VexoCustomMenu.hpp"
#include "VexoKit/UI/VexoEditMenuOverrides.hpp"
#include "VexoKit/UI/VexoMenuElement.hpp"
#include "VexoKit/UI/VexoMenuModifiers.hpp"

class QMainWindow;

namespace vexo {

class VexoAppMenuController;

/// Starts a Qt Widgets application of the suite with the kit's main menu. In order: the
/// application object (the one that exists, else one made for the run), the application's
/// delegate kept and wired (closing the last window, quitting), the menu controller made with
/// the given arguments and kept, then the event loop; once launching has finished (the loop's
/// first turn) the delegate's `applicationDidFinishLaunching` runs and the controller's menu bar
/// goes into the delegate's main-menu window. The launcher sets no activation policy and makes no
/// window: that is the delegate's. What it keeps goes when the loop has ended, before an
/// application object made here: the delegate first (with the windows it owns), then the
/// controller and its menu bar. Main thread.
class VexoAppKitLauncher {
public:
    /// The application's delegate as the launcher drives it, on the main thread.
    class Delegate {
    public:
        virtual ~Delegate();
        /// The event loop runs: make the windows and controllers here.
        virtual void applicationDidFinishLaunching() {}
        /// The event loop is about to end.
        virtual void applicationWillTerminate() {}
        /// Whether closing the last window ends the application.
        virtual bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
        /// The window whose menu bar carries the main menu, asked once launching has finished: a
        /// Linux desktop has no menu bar of the application's own, each main window carries one.
        /// None: the menu bar stays apart (where a platform menu bar would show it).
        virtual QMainWindow* mainMenuWindow() { return nullptr; }
    };

    /// Returns the event loop's exit status once it has ended. `argc` and `argv` make the
    /// application object when none exists; the other arguments are the menu controller's.
    static int run(int& argc, char** argv, std::shared_ptr<Delegate> delegate, std::string appName,
                   std::function<VexoLanguage()> language, std::function<std::string()> settingsTitle,
                   std::function<void()> onOpenSettings, std::vector<VexoMenuElement> fileMenuItems,
                   std::optional<VexoEditMenuOverrides> editOverrides, std::vector<VexoCustomMenu> customMenus,
                   std::string closeWindowKeyEquivalent, VexoMenuModifiers closeWindowModifiers);

    /// What a running `run` keeps; none outside it.
    static Delegate* delegate() { return strongDelegate_.get(); }
    static VexoAppMenuController* menuController() { return strongMenuController_.get(); }

private:
    static std::shared_ptr<Delegate> strongDelegate_;
    static std::unique_ptr<VexoAppMenuController> strongMenuController_;
};

}  // namespace vexo
