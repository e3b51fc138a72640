#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/Shell/KesraGlobalHotkeys.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKit/System/HotKeyService.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/UI/VexoApplicationWindows.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

class AppAwareHUDController;
class FloatingHUDWindowController;
class KesraStudioViewModel;
class MenuBarTelemetryController;
class NotificationCenter;
class TrayHost;
class VexoGlobalHotkeyManager;
class VexoSuiteCommandBus;

/// Owns what the application keeps for its whole run: the one view model, the window
/// controllers, the global hot keys and the window-visibility observers. It wires the view
/// model's callbacks to the controllers, decides 0.12 s after launch whether the Studio window is
/// shown, keeps the view model's "Studio visible" flag in step with the real window, opens the
/// Studio window on request, answers a second start of the application (reopen) and shuts the
/// parts down in a fixed order when the application quits. Main thread only.
///
/// Launch sequence (`applicationDidFinishLaunching`), in order:
///  1. the activation policy for the settings (accessory keeps the Studio off the task bar);
///  2. `createControllers()`: the window controllers;
///  3. `installViewModelCallbacks()`: the view model's four callbacks;
///  4. `syncControllersWithConfiguration()`;
///  5. `startAppAwareObservation()`;
///  6. the window-visibility observers, then the global hot keys;
///  7. a peek at a pending suite command (at most 25 s old) that keeps the Studio hidden;
///  8. the deferred show 0.12 s later.
/// Shutdown (`applicationWillTerminate`): app-aware observation stopped, the view model's quit
/// sequence, hot keys released, HUD panels hidden, observers removed.
///
/// A controller joins by a member below the view model, one line in `createControllers()`, its
/// lines in the callbacks of `installViewModelCallbacks()`, in `syncControllersWithConfiguration()`,
/// in `deferredShow()` and in `applicationWillTerminate()`.
class VexoKesraAppDelegate {
public:
    struct Environment {
        /// The main thread's queue: the deferred show, the hot-key actions.
        std::shared_ptr<MainQueue> mainQueue{};
        /// Makes the one view model; absent: `makeSystemViewModel(mainQueue)`.
        std::function<std::unique_ptr<KesraStudioViewModel>()> makeViewModel{};
        /// The application's windows (the Studio window among them).
        VexoApplicationWindows* windows = nullptr;
        /// Absent: the desktop's hot keys.
        std::shared_ptr<platform::HotKeyService> hotKeyService{};
        /// What the desktop's hot keys report adds when the application runs as a native Wayland
        /// client (see `VexoKesraApp::nativeWaylandNote`).
        std::string nativeWaylandNote{};
        /// Where a pending suite command for this application waits; absent: the process-wide bus.
        const VexoSuiteCommandBus* commandBus = nullptr;
        /// Absent: the system clock.
        std::function<Date()> now{};
        /// Where the reopen request is posted; absent: the default center.
        NotificationCenter* notifications = nullptr;
        /// Makes the floating HUD controller; absent: the desktop's (Qt screens, X11 window list,
        /// HUD panels).
        std::function<std::unique_ptr<FloatingHUDWindowController>(KesraStudioViewModel&)> makeHUDController{};
        /// Makes the app-aware HUD controller; absent: the desktop's (the X11 active window).
        std::function<std::unique_ptr<AppAwareHUDController>(KesraStudioViewModel&)> makeAppAwareController{};
        /// The system tray the menu-bar controller shows its items in; absent: the desktop's.
        TrayHost* trayHost = nullptr;
    };

    /// Option-Command-H, -L and -P as the Mac's key codes (Ctrl+Alt here).
    static constexpr std::uint32_t hudHotkeyCode = KesraGlobalHotkeys::hudKeyCode;
    static constexpr std::uint32_t clickThroughHotkeyCode = KesraGlobalHotkeys::clickThroughKeyCode;
    static constexpr std::uint32_t studioHotkeyCode = KesraGlobalHotkeys::studioKeyCode;
    /// How old a pending suite command may be and still keep the Studio hidden at launch.
    static constexpr double overlayCommandMaxAgeSeconds = 25;
    static constexpr std::chrono::milliseconds deferredShowDelay{120};
    static constexpr std::chrono::milliseconds reopenFollowUpDelay{80};

    /// Makes the view model at once (which loads the settings and starts sampling) and the hot-key
    /// manager; the controllers come when launching finishes.
    explicit VexoKesraAppDelegate(Environment environment);
    ~VexoKesraAppDelegate();
    VexoKesraAppDelegate(const VexoKesraAppDelegate&) = delete;
    VexoKesraAppDelegate& operator=(const VexoKesraAppDelegate&) = delete;

    /// The view model of this machine: its settings, engine, services, desktop clipboard and save
    /// dialog, on `mainQueue`.
    static std::unique_ptr<KesraStudioViewModel> makeSystemViewModel(std::shared_ptr<MainQueue> mainQueue);

    KesraStudioViewModel& viewModel() { return *viewModel_; }
    FloatingHUDWindowController* hudController() { return hudController_.get(); }
    AppAwareHUDController* appAwareHUDController() { return appAwareHUDController_.get(); }
    /// The tray items' controller, once launching finished.
    MenuBarTelemetryController* menuBarController() const { return menuBarController_.get(); }

    void applicationDidFinishLaunching();
    /// The user started the application again: the Studio window opens and comes to the front, and
    /// the view model counts it visible (one sample when that turns it on). Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    /// Closing the last window never quits.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    void applicationWillTerminate();

    /// Brings a visible Studio window to the front; otherwise asks the Studio scene to open it
    /// and brings it forward 0.08 s later.
    void openStudioWindow();

    /// The wanted policy for the settings: accessory when the Dock icon is to be hidden.
    static VexoActivationPolicy activationPolicy(const KesraAppConfiguration& config);
    /// Whether the launch kept the Studio hidden for a pending overlay command.
    std::optional<bool> overlayStart() const { return overlayStart_; }

private:
    void applyActivationPolicy(const KesraAppConfiguration& config);
    void createControllers();
    void installViewModelCallbacks();
    void syncControllersWithConfiguration();
    void startAppAwareObservation();
    void registerWindowVisibilityObservers();
    void registerGlobalHotkeys();
    bool peekOverlayStart() const;
    void deferredShow(bool overlayStart);
    void syncStudioWindowVisibility();
    /// Marks the Studio visible for a path that opens it on the user's behalf.
    void markStudioVisible();
    /// Runs `job` later on the main queue while the delegate lives.
    void later(std::chrono::nanoseconds delay, std::function<void(VexoKesraAppDelegate&)> job);

    Environment environment_;
    /// False once the delegate is gone; deferred jobs and callbacks check it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<KesraStudioViewModel> viewModel_;
    // The window controllers live here, below the view model they hold.
    std::unique_ptr<FloatingHUDWindowController> hudController_;
    std::unique_ptr<AppAwareHUDController> appAwareHUDController_;
    std::unique_ptr<TrayHost> ownedTrayHost_;
    std::unique_ptr<MenuBarTelemetryController> menuBarController_;
    std::unique_ptr<VexoGlobalHotkeyManager> hotkeyManager_;
    std::vector<VexoApplicationWindows::Observation> windowObservers_;
    std::optional<bool> overlayStart_;
    bool terminated_ = false;
};

}  // namespace vexo
