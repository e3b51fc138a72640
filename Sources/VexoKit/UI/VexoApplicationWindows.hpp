#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace vexo {

/// One window of the application, as window activation sees it.
class VexoApplicationWindow {
public:
    virtual ~VexoApplicationWindow() = default;
    /// An ordinary document window (not a panel, menu, tooltip or alert).
    virtual bool canBecomeMain() const = 0;
    /// A floating panel (the HUD's panels, the kit's floating panels).
    virtual bool isPanel() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMiniaturized() const = 0;
    /// At least part of the window is on screen.
    virtual bool isOccludedVisible() const = 0;
    virtual void deminiaturize() = 0;
    /// Shows the window (also one that was ordered out), raises it and gives it the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    /// Hides the window without closing it.
    virtual void orderOut() = 0;
};

/// Whether the application shows in the task bar (the Mac's Dock) with its main window.
enum class VexoActivationPolicy { regular, accessory };

/// The application's windows in the window list's order, and what acts on the application as a
/// whole. The Qt backend is `QtApplicationWindows`; tests script a list of their own.
class VexoApplicationWindows {
public:
    /// Keeps a change observation alive; dropping it ends the observation.
    using Observation = std::shared_ptr<void>;

    virtual ~VexoApplicationWindows() = default;
    virtual std::vector<std::shared_ptr<VexoApplicationWindow>> windows() = 0;
    /// Brings the application forward, whatever else is active.
    virtual void activateIgnoringOtherApps() = 0;
    virtual VexoActivationPolicy activationPolicy() const = 0;
    /// Regular windows appear in the task bar; accessory ones are kept off it.
    virtual void setActivationPolicy(VexoActivationPolicy policy) = 0;
    /// Calls `changed` after a window of the application became key, closed, was minimised or
    /// restored, or was covered or uncovered; it runs on a later turn of the main thread.
    [[nodiscard]] virtual Observation observeWindowChanges(std::function<void()> changed) = 0;
};

}  // namespace vexo
