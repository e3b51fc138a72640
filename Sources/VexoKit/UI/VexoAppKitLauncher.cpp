/*
 * Implements the launcher's run sequence with static storage, so the delegate and the menu
 * controller are reachable through delegate() and menuController() only while run is active.
 * Objects local to run bound the lifetime of what it sets up: runContext ends the quit hook and
 * the launch timer when run returns. An application object made here is destroyed last, after the
 * delegate and the menu have been released.
 */
#include "VexoKit/UI/VexoAppKitLauncher.hpp"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include "VexoKit/UI/VexoAppMenuController.hpp"

namespace vexo {

// Empty outside a run; set at the start of run and reset after the event loop ends.
std::shared_ptr<VexoAppKitLauncher::Delegate> VexoAppKitLauncher::strongDelegate_;
std::unique_ptr<VexoAppMenuController> VexoAppKitLauncher::strongMenuController_;

VexoAppKitLauncher::Delegate::~Delegate() = default;

int VexoAppKitLauncher::run(int& argc, char** argv, std::shared_ptr<Delegate> delegate, std::string appName,
                            std::function<VexoLanguage()> language, std::function<std::string()> settingsTitle,
                            std::function<void()> onOpenSettings, std::vector<VexoMenuElement> fileMenuItems,
                            std::optional<VexoEditMenuOverrides> editOverrides, std::vector<VexoCustomMenu> customMenus,
                            std::string closeWindowKeyEquivalent, VexoMenuModifiers closeWindowModifiers) {
    std::unique_ptr<QApplication> madeHere;
    // An existing application object is reused; madeHere, declared first, is destroyed after
    // everything else in run.
    if (QCoreApplication::instance() == nullptr) madeHere = std::make_unique<QApplication>(argc, argv);

    strongDelegate_ = std::move(delegate);
    // The delegate is dereferenced here without a check, so it must not be null.
    QApplication::setQuitOnLastWindowClosed(strongDelegate_->applicationShouldTerminateAfterLastWindowClosed());
    // The run's own connections end with it.
    QObject runContext;
    // With runContext as receiver the connection is dropped when run returns, so a later run does
    // not leave an extra handler behind.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &runContext, [] {
        if (strongDelegate_) strongDelegate_->applicationWillTerminate();
    });

    strongMenuController_ = std::make_unique<VexoAppMenuController>(
        std::move(appName), std::move(language), std::move(settingsTitle), std::move(onOpenSettings),
        std::move(fileMenuItems), std::move(editOverrides), std::move(customMenus), std::move(closeWindowKeyEquivalent),
        closeWindowModifiers);

    // A zero delay runs this on the event loop's first turn, once exec has started.
    QTimer::singleShot(0, &runContext, [] {
        strongDelegate_->applicationDidFinishLaunching();
        // QMainWindow::setMenuBar reparents the bar to the window, which then owns it.
        if (QMainWindow* window = strongDelegate_->mainMenuWindow()) window->setMenuBar(strongMenuController_->mainMenu());
    });
    const int status = QApplication::exec();

    // The shared_ptr frees the delegate here only if no other owner remains.
    strongDelegate_.reset();
    // A bar still standing in a window that outlives the run would offer items nobody answers.
    delete strongMenuController_->mainMenu();
    // The bar has just been deleted, so the controller's destructor finds no bar of its own to
    // delete.
    strongMenuController_.reset();
    return status;
}

}  // namespace vexo
