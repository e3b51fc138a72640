#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/HUD/HUDPanel.hpp"
#include "VexoKesraApp/HUD/HUDScreens.hpp"
#include "VexoKesraApp/HUD/HUDWindowList.hpp"
#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"

namespace vexo {

class KesraStudioViewModel;

/// Keeps the floating HUD on screen: one panel per target screen (the primary or chosen screen,
/// or every screen), each hosting the HUD view. It sets the panels' layer, mouse handling,
/// movability and opacity from the HUD settings, measures the view and places the panel
/// (`HUDGeometryCalculator`), re-measures it as the live data change, hides it while another
/// application fills its screen, fades it while the pointer is over it, and reports the user's
/// drags to the view model. The configuration is read afresh at the start of every operation.
/// Main thread only.
class FloatingHUDWindowController {
public:
    using Rect = HUDGeometryCalculator::Rect;
    using Size = HUDGeometryCalculator::Size;

    /// What the controller reaches outside itself.
    struct Environment {
        /// The hover timer runs here.
        std::shared_ptr<MainQueue> mainQueue;
        std::shared_ptr<HUDScreens> screens;
        std::shared_ptr<HUDWindowList> windowList;
        /// A new panel hosting the HUD view of the view model.
        std::function<std::unique_ptr<HUDPanel>()> makePanel;
        /// The pointer's position in y-up screen coordinates.
        std::function<VexoScreenPoint()> pointerLocation;
        /// This application, which never counts as filling a screen.
        std::string ownApplicationIdentifier;
        std::int32_t ownPID = 0;
    };

    /// The desktop's screens (Qt, each with its monitor's usable area as the desktop says it:
    /// `MonitorWorkAreas`), window list (X11) and panels (`QtHUDPanel`; under sway placed through
    /// its IPC, `SwayHUDPlacement`).
    static Environment desktopEnvironment(KesraStudioViewModel& viewModel, std::shared_ptr<MainQueue> mainQueue);

    /// Where a panel stands among the desktop's windows for the settings.
    struct WindowLevel {
        HUDPanel::Layer layer;
        bool visibleOverFullScreen;
        bool operator==(const WindowLevel&) const = default;
    };
    static WindowLevel windowLevel(const HUDSettings& hud);
    /// A press on the background drags the panel: not while locked or click-through, not for the
    /// notch island, and not while the HUD shows on every display (one stored origin cannot place
    /// a panel on each screen, so such a drag would be forgotten at the next re-place).
    static bool isMovable(const HUDSettings& hud);
    /// The HUD scale limited to 0.75…1.35; a value that is not a number counts as 1.35.
    static double clampedScale(double scale);
    /// The opacity limited to 0.25…1 (a value that is not a number counts as 1).
    static double clampedOpacity(double opacity);
    /// min(base × 0.22, 0.18) of the clamped opacity.
    static double hoverAlpha(double opacity);
    /// The panel's size for the view's natural size: the size × the clamped scale, rounded up,
    /// at least 140 × 25.
    static Size panelSize(Size fitting, double scale);

    static constexpr std::chrono::milliseconds hoverInterval{140};
    static constexpr std::chrono::milliseconds hoverAnimation{160};

    FloatingHUDWindowController(KesraStudioViewModel& viewModel, Environment environment);
    ~FloatingHUDWindowController();
    FloatingHUDWindowController(const FloatingHUDWindowController&) = delete;
    FloatingHUDWindowController& operator=(const FloatingHUDWindowController&) = delete;

    /// Brings the panels in line with the HUD settings.
    void syncWithConfiguration();
    /// One telemetry tick: re-measures, re-places and re-checks full-screen hiding where needed.
    void refreshSizeIfNeeded();
    /// Stops the hover fade and releases every panel.
    void hideAll();
    /// The screens changed: refreshes the view model's screen names and re-syncs.
    void handleScreenParametersChanged();
    /// A panel moved: records a user drag as the HUD's free origin.
    void panelDidMove(const HUDPanel& panel);

    struct Instance {
        std::string screenKey;
        std::unique_ptr<HUDPanel> panel;
    };
    const std::vector<Instance>& instances() const { return instances_; }
    bool isHoverTimerRunning() const { return hoverTimer_ != nullptr; }
    std::int64_t refreshTickCounter() const { return refreshTickCounter_; }

private:
    /// Everything that changes the HUD view's natural size.
    struct LayoutKey {
        HUDLayoutMode layout;
        HUDPositionAnchor anchor;
        double scale;
        std::size_t metricsCount;
        bool showSparklines;
        bool showPerCoreBars;
        bool showTopProcesses;
        bool isVexoMemraInstalled;
        bool vmExpanded;
        bool hasHistoryForSparkline;
        bool hasFans;
        bool hasClock;
        bool hasBattery;
        std::size_t pinnedCount;
        bool operator==(const LayoutKey&) const = default;
    };

    LayoutKey currentLayoutKey() const;
    std::vector<HUDScreens::Screen> resolveTargetScreens(const HUDSettings& hud, const std::vector<HUDScreens::Screen>& screens) const;
    void updateSizeAndPosition(Instance& instance, const HUDScreens::Screen& screen, const HUDSettings& hud);
    bool shouldHideForFullscreen(const HUDScreens::Screen& screen, const std::vector<HUDScreens::Screen>& screens,
                                 const HUDSettings& hud) const;
    void syncHoverTimer(bool enabled);
    void scheduleHoverTick();
    void evaluateHoverOpacity();
    Instance& instanceFor(const std::string& screenKey);

    KesraStudioViewModel& viewModel_;
    Environment environment_;
    std::vector<Instance> instances_;
    bool isApplyingFrameProgrammatically_ = false;
    std::shared_ptr<MainQueue::WorkItem> hoverTimer_;
    std::optional<LayoutKey> lastLayoutKey_;
    std::int64_t refreshTickCounter_ = 0;
    /// Jobs and callbacks hold this weakly and do nothing once the controller is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vexo
