/*
 * Builds the application's shell around one view model. The constructor fills absent environment
 * parts with desktop defaults and makes the view model and hot-key manager.
 * applicationDidFinishLaunching then creates the HUD, tray and app-aware controllers, wires the
 * view model's callbacks to them and schedules the deferred show. Every callback, observer and
 * deferred job holds only a weak pointer to alive_ and does nothing once the destructor has set it
 * false, so work still queued on the main queue can never reach a destroyed delegate. The view
 * model's "Studio visible" flag is recomputed from the real windows.
 */
#include "VexoKesraApp/Shell/VexoKesraAppDelegate.hpp"

#include <QGuiApplication>
#include <QScreen>

#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"
#include "VexoKesraApp/MenuBar/Tray/QtTrayHost.hpp"
#include "VexoKesraApp/Shell/DesktopKesraNotificationService.hpp"
#include "VexoKesraApp/HUD/AppAwareHUDController.hpp"
#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"
#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"
#include "VexoKesraApp/Shell/QtKesraSaveDialog.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/System/VexoGlobalHotkeyManager.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/UI/VexoWindowActivation.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"

namespace vexo {

// screenNames is stored as a function, not a list, so each call reads the screens Qt reports at
// that moment; a monitor attached after launch shows up on the next call.
std::unique_ptr<KesraStudioViewModel> VexoKesraAppDelegate::makeSystemViewModel(std::shared_ptr<MainQueue> mainQueue) {
    KesraStudioViewModel::Environment environment;
    environment.mainQueue = std::move(mainQueue);
    environment.saveDialog = std::make_unique<QtKesraSaveDialog>();
    environment.notificationService = DesktopKesraNotificationService::makeForDesktop();
    environment.screenNames = [] {
        std::vector<std::string> names;
        for (const QScreen* screen : QGuiApplication::screens()) names.push_back(screen->name().toStdString());
        return names;
    };
    return std::make_unique<KesraStudioViewModel>(std::move(environment));
}

// mainQueue gets no default, yet later() and the hot-key manager dereference it, so a caller must
// always supply it even when makeViewModel is given.
VexoKesraAppDelegate::VexoKesraAppDelegate(Environment environment) : environment_(std::move(environment)) {
    if (!environment_.now) environment_.now = [] { return Date::clock::now(); };
    if (!environment_.commandBus) environment_.commandBus = &VexoSuiteCommandBus::shared();
    if (!environment_.notifications) environment_.notifications = &NotificationCenter::defaultCenter();
    if (!environment_.hotKeyService) {
        // Why the desktop grants no global hot keys, told once, goes to the runtime log. On Qt's
        // Wayland platform no window of the application is an X window.
        const bool nativeWayland = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
        environment_.hotKeyService = platform::HotKeyService::system(
            [](const std::string& why) { VexoAppLogger::shared("VexoKesra")->warn(why, "lifecycle"); },
            nativeWayland ? std::optional(environment_.nativeWaylandNote) : std::nullopt);
    }
    // A supplied makeViewModel replaces the whole system view model, so its save dialog,
    // notification service and screen list are then the caller's.
    viewModel_ = environment_.makeViewModel ? environment_.makeViewModel() : makeSystemViewModel(environment_.mainQueue);
    hotkeyManager_ = std::make_unique<VexoGlobalHotkeyManager>(environment_.mainQueue, environment_.hotKeyService);
}

// The flag goes false first, so any queued job or callback that fires during or after teardown
// returns without touching this object. The explicit resets then release the app-aware controller,
// the HUD controller, the observers and the hot-key manager in that order. menuBarController_ is
// declared after ownedTrayHost_, so implicit destruction ends the controller before the tray host
// it points at, and the view model goes last.
VexoKesraAppDelegate::~VexoKesraAppDelegate() {
    *alive_ = false;
    appAwareHUDController_.reset();
    hudController_.reset();
    windowObservers_.clear();
    hotkeyManager_.reset();
}

// The job captures a weak pointer, which does not keep the flag alive; lock fails or reads false
// once the delegate is gone. Example: a delegate destroyed 50 ms after launch leaves the 120 ms
// deferred-show job to run and return without calling job.
void VexoKesraAppDelegate::later(std::chrono::nanoseconds delay, std::function<void(VexoKesraAppDelegate&)> job) {
    environment_.mainQueue->postAfter(delay, [alive = std::weak_ptr<bool>(alive_), this, job = std::move(job)] {
        const auto living = alive.lock();
        if (living && *living) job(*this);
    });
}

// MARK: - Launch

VexoActivationPolicy VexoKesraAppDelegate::activationPolicy(const KesraAppConfiguration& config) {
    return config.hideDockIcon ? VexoActivationPolicy::accessory : VexoActivationPolicy::regular;
}

void VexoKesraAppDelegate::applyActivationPolicy(const KesraAppConfiguration& config) {
    if (!environment_.windows) return;
    const VexoActivationPolicy wanted = activationPolicy(config);
    // The policy is set only when it differs, so the repeated calls from every settings update
    // leave an unchanged policy alone.
    if (environment_.windows->activationPolicy() != wanted) environment_.windows->setActivationPolicy(wanted);
}

// Callbacks are installed only after the controllers exist, so the first telemetry or settings
// callback finds them. The overlay decision is read now and captured by value, so the job 120 ms
// later acts on the launch-time answer even if the bus changes meanwhile.
void VexoKesraAppDelegate::applicationDidFinishLaunching() {
    applyActivationPolicy(viewModel_->config());
    createControllers();
    installViewModelCallbacks();
    syncControllersWithConfiguration();
    startAppAwareObservation();
    registerWindowVisibilityObservers();
    registerGlobalHotkeys();
    const bool overlay = peekOverlayStart();
    overlayStart_ = overlay;
    later(deferredShowDelay, [overlay](VexoKesraAppDelegate& delegate) { delegate.deferredShow(overlay); });
}

void VexoKesraAppDelegate::createControllers() {
    // The floating HUD, menu-bar and app-aware controllers are made here, in that order.
    KesraStudioViewModel& model = *viewModel_;
    hudController_ = environment_.makeHUDController
                         ? environment_.makeHUDController(model)
                         : std::make_unique<FloatingHUDWindowController>(
                               model, FloatingHUDWindowController::desktopEnvironment(model, environment_.mainQueue));
    // With no tray host supplied the delegate makes and owns one; the controller only ever sees a
    // raw pointer.
    TrayHost* trayHost = environment_.trayHost;
    if (!trayHost) {
        ownedTrayHost_ = std::make_unique<QtTrayHost>();
        trayHost = ownedTrayHost_.get();
    }
    // The popover opens within the free part of its monitor, as the desktop says it.
    menuBarController_ = std::make_unique<MenuBarTelemetryController>(
        *viewModel_, MenuBarTelemetryController::Environment{
                         .host = trayHost,
                         .availableArea = [areas = MonitorWorkAreas::desktop()](QPoint point) {
                             // Each lambda keeps its own work-area source, made once here; the
                             // lookup itself runs on every call.
                             return MonitorWorkAreas::usableGeometryAt(areas.get(), point);
                         },
                         .availableAreas = [areas = MonitorWorkAreas::desktop()] {
                             return MonitorWorkAreas::usableGeometries(areas.get(), QGuiApplication::screens());
                         }});
    appAwareHUDController_ = environment_.makeAppAwareController
                                 ? environment_.makeAppAwareController(model)
                                 : AppAwareHUDController::forDesktop(model, environment_.mainQueue);
}

void VexoKesraAppDelegate::installViewModelCallbacks() {
    const std::weak_ptr<bool> alive = alive_;
    // living folds the weak-pointer check into one call, so each callback the view model keeps
    // starts with the same guard and is harmless after the delegate is gone.
    auto living = [alive] {
        const auto flag = alive.lock();
        return flag && *flag;
    };
    viewModel_->onTelemetryUpdated = [living, this](const SystemKesraSnapshot& snapshot,
                                                    const std::vector<TelemetryHistoryPoint>& history,
                                                    const KesraAppConfiguration& config) {
        if (!living()) return;
        // The menu bar redraws its items, then the HUD re-measures.
        if (menuBarController_) menuBarController_->renderStatusItem(snapshot, history, config);
        if (hudController_) hudController_->refreshSizeIfNeeded();
    };
    viewModel_->onConfigUpdated = [living, this](const KesraAppConfiguration& config) {
        if (!living()) return;
        applyActivationPolicy(config);
        syncControllersWithConfiguration();
    };
    viewModel_->onAppAwareSettingsChanged = [living, this] {
        if (!living()) return;
        if (appAwareHUDController_) appAwareHUDController_->reevaluateNow();
    };
    viewModel_->onOpenStudioRequested = [living, this] {
        if (!living()) return;
        openStudioWindow();
        // Unlike the openStudio hot key, this path also sets the visible flag at once instead of
        // waiting for a window change.
        markStudioVisible();
    };
}

void VexoKesraAppDelegate::syncControllersWithConfiguration() {
    // The menu-bar controller syncs first, then the floating HUD controller.
    if (menuBarController_) menuBarController_->syncWithConfiguration();
    if (hudController_) hudController_->syncWithConfiguration();
}

void VexoKesraAppDelegate::startAppAwareObservation() {
    // The app-aware controller starts observing the frontmost application.
    if (appAwareHUDController_) appAwareHUDController_->startObserving();
}

void VexoKesraAppDelegate::registerWindowVisibilityObservers() {
    // Without a windows interface no observer exists, and the flag then changes only through
    // markStudioVisible and the hidden-start branch of deferredShow.
    if (!environment_.windows) return;
    windowObservers_.push_back(environment_.windows->observeWindowChanges(
        [alive = std::weak_ptr<bool>(alive_), this] {
            const auto living = alive.lock();
            if (living && *living) syncStudioWindowVisibility();
        }));
}

void VexoKesraAppDelegate::registerGlobalHotkeys() {
    const std::weak_ptr<bool> alive = alive_;
    // A combination the desktop holds is refused; the application goes on without it. The
    // descriptions name the keys where the desktop lists them (its shortcut settings).
    for (const auto& hotkey : KesraGlobalHotkeys::entries(viewModel_->language())) {
        hotkeyManager_->registerHotkey(
            hotkey.descriptor,
            [alive, this, command = hotkey.command] {
                const auto living = alive.lock();
                if (!living || !*living) return;
                switch (command) {
                    case KesraGlobalHotkeys::Command::toggleHUD:
                        viewModel_->toggleHUDVisible();
                        break;
                    case KesraGlobalHotkeys::Command::toggleClickThrough:
                        viewModel_->toggleHUDClickThrough();
                        break;
                    // This case does not call markStudioVisible; the flag follows only when the
                    // window observer sees a change.
                    case KesraGlobalHotkeys::Command::openStudio:
                        openStudioWindow();
                        break;
                }
            },
            hotkey.description);
    }
}

bool VexoKesraAppDelegate::peekOverlayStart() const {
    // Only a command addressed to this application and at most overlayCommandMaxAgeSeconds (25)
    // old at now() is considered.
    const auto command = environment_.commandBus->peekPendingCommand(VexoSuiteApp::vexoKesra, environment_.now(),
                                                                     overlayCommandMaxAgeSeconds);
    return command && executionStyle(command->kind) == VexoSuiteCommandExecutionStyle::overlayOrMiniUI;
}

void VexoKesraAppDelegate::deferredShow(bool overlayStart) {
    // The floating HUD controller syncs with the settings once more here.
    if (hudController_) hudController_->syncWithConfiguration();
    // Example: startMinimized false and no overlay command activates and fronts the Studio. Either
    // one true instead hides every main-capable window that is not a panel, so panels stay up, and
    // clears the flag.
    if (viewModel_->config().startMinimized || overlayStart) {
        if (environment_.windows) {
            for (auto& window : environment_.windows->windows()) {
                if (window->canBecomeMain() && !window->isPanel()) window->orderOut();
            }
        }
        if (viewModel_->isStudioWindowVisible()) viewModel_->setStudioWindowVisible(false);
        return;
    }
    if (!environment_.windows) return;
    environment_.windows->activateIgnoringOtherApps();
    VexoWindowActivation::bringStudioWindowToFront(*environment_.windows);
    syncStudioWindowVisibility();
}

// MARK: - Windows

void VexoKesraAppDelegate::syncStudioWindowVisibility() {
    if (!environment_.windows) return;
    bool visible = false;
    for (const auto& window : environment_.windows->windows()) {
        // A window counts only if it is main-capable, not a panel, shown, not minimized and
        // reported visible; the first match ends the loop, and no match sets the flag false.
        if (window->canBecomeMain() && !window->isPanel() && window->isVisible() && !window->isMiniaturized() &&
            window->isOccludedVisible()) {
            visible = true;
            break;
        }
    }
    viewModel_->setStudioWindowVisible(visible);
}

void VexoKesraAppDelegate::markStudioVisible() {
    // Only ever sets the flag to true, and only when it is false.
    if (!viewModel_->isStudioWindowVisible()) viewModel_->setStudioWindowVisible(true);
}

// A visible main window is fronted at once. With none, the reopen notification is posted and a
// second activate-and-front runs 80 ms later through later(), so it is skipped if the delegate is
// gone by then.
void VexoKesraAppDelegate::openStudioWindow() {
    if (!environment_.windows) return;
    environment_.windows->activateIgnoringOtherApps();
    for (const auto& window : environment_.windows->windows()) {
        if (window->canBecomeMain() && !window->isPanel() && window->isVisible()) {
            VexoWindowActivation::bringStudioWindowToFront(*environment_.windows);
            return;
        }
    }
    environment_.notifications->post(vexoReopenStudioWindow);
    later(reopenFollowUpDelay, [](VexoKesraAppDelegate& delegate) {
        if (!delegate.environment_.windows) return;
        delegate.environment_.windows->activateIgnoringOtherApps();
        VexoWindowActivation::bringStudioWindowToFront(*delegate.environment_.windows);
    });
}

bool VexoKesraAppDelegate::applicationShouldHandleReopen(bool) {
    openStudioWindow();
    markStudioVisible();
    return true;
}

// MARK: - Quit

void VexoKesraAppDelegate::applicationWillTerminate() {
    // terminated_ makes a second call a no-op, so the view model's quit sequence and the hot-key
    // release run exactly once.
    if (terminated_) return;
    terminated_ = true;
    // The app-aware controller stops observing first (restoring the user's own HUD settings).
    if (appAwareHUDController_) appAwareHUDController_->stopObserving();
    viewModel_->handleApplicationWillTerminate();
    hotkeyManager_->unregisterAll();
    // The floating HUD controller hides its panels here.
    if (hudController_) hudController_->hideAll();
    // Clearing here stops window changes from reaching syncStudioWindowVisibility after quit; the
    // destructor's clear then finds the vector empty.
    windowObservers_.clear();
}

}  // namespace vexo
