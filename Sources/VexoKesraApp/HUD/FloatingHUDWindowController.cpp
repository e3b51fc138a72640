/*
 * Drives the floating HUD's panels from the view model's HUD settings. `syncWithConfiguration`
 * picks the target screens, keeps one `Instance` per screen key, sets each panel's layer, mouse
 * handling and opacity, then sizes, places and shows or hides it. `refreshSizeIfNeeded` runs per
 * telemetry tick and re-places panels only when `LayoutKey` changed or, for live-width layouts,
 * every third tick. A self-rescheduling main-queue job fades panels under the pointer. Drags come
 * back through each panel's `onMoved`. Every queued job and callback holds `alive_` weakly and
 * does nothing once the controller is destroyed.
 */
#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include <QCursor>
#include <QGuiApplication>

#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"
#include "VexoKesraApp/HUD/QtHUDPanel.hpp"
#include "VexoKesraApp/HUD/QtHUDScreens.hpp"
#include "VexoKesraApp/HUD/SwayHUDPlacement.hpp"
#include "VexoKesraApp/HUD/X11HUDWindowList.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"

namespace vexo {

namespace {

// Written as a negated `<=` so that a NaN on either side counts as differing and forces the
// update.
bool differsByMoreThan(double a, double b, double tolerance) { return !(std::fabs(a - b) <= tolerance); }

/// The class Qt gives this application's X11 windows: the application name with its first letter
/// in upper case.
std::string ownWindowClass() {
    // Only the first character changes: "monitor" becomes "Monitor"; an empty name is returned
    // unchanged.
    QString name = QCoreApplication::applicationName();
    if (!name.isEmpty() && name.at(0).isLower()) name[0] = name.at(0).toUpper();
    return name.toStdString();
}

}  // namespace

FloatingHUDWindowController::Environment FloatingHUDWindowController::desktopEnvironment(
    KesraStudioViewModel& viewModel, std::shared_ptr<MainQueue> mainQueue) {
    Environment environment;
    environment.mainQueue = std::move(mainQueue);
    // Under sway the panels are placed, and the room its bars leave is read, through its IPC; one
    // connection serves them all.
    std::shared_ptr<HUDCompositorPlacement> placement = SwayHUDPlacement::forSession(
        QGuiApplication::platformName().toStdString(), std::getenv("SWAYSOCK"), VexoAppLogger::shared("VexoKesra"));
    // The same placement object is shared by the screens source and, through the factory below, by
    // every panel.
    environment.screens = std::make_shared<QtHUDScreens>(placement, MonitorWorkAreas::desktop());
    environment.windowList = std::make_shared<X11HUDWindowList>();
    // The view model is captured by reference, so it must outlive this environment; the placement
    // pointer is copied in and lives as long as the factory does.
    environment.makePanel = [&viewModel, placement]() -> std::unique_ptr<HUDPanel> {
        return std::make_unique<QtHUDPanel>(viewModel, placement);
    };
    // The Qt cursor position is converted so it can be compared with panel frames, which are y-up.
    environment.pointerLocation = [] { return VexoScreenCoordinates::pointFromQt(QPointF(QCursor::pos())); };
    environment.ownApplicationIdentifier = ownWindowClass();
    environment.ownPID = static_cast<std::int32_t>(::getpid());
    return environment;
}

// The desktop-widget level wins over every layout; only that level is kept off full-screen spaces.
FloatingHUDWindowController::WindowLevel FloatingHUDWindowController::windowLevel(const HUDSettings& hud) {
    if (hud.layerLevel == HUDLayerLevel::desktopWidget) return {HUDPanel::Layer::desktopWidget, false};
    if (hud.layout == HUDLayoutMode::notchIsland) return {HUDPanel::Layer::screenSaver, true};
    return {HUDPanel::Layer::floating, true};
}

bool FloatingHUDWindowController::isMovable(const HUDSettings& hud) {
    return !hud.isPositionLocked && !hud.isClickThrough && hud.layout != HUDLayoutMode::notchIsland &&
           !hud.showOnAllDisplays;
}

double FloatingHUDWindowController::clampedScale(double scale) {
    if (std::isnan(scale)) return 1.35;
    return std::clamp(scale, 0.75, 1.35);
}

double FloatingHUDWindowController::clampedOpacity(double opacity) {
    if (std::isnan(opacity)) return 1;
    return std::clamp(opacity, 0.25, 1.0);
}

// The faded alpha is capped at 0.18: opacity 1 gives 0.18, 0.5 gives 0.11, and 0.25 gives 0.055.
double FloatingHUDWindowController::hoverAlpha(double opacity) {
    return std::min(clampedOpacity(opacity) * 0.22, 0.18);
}

FloatingHUDWindowController::Size FloatingHUDWindowController::panelSize(Size fitting, double scale) {
    const double s = clampedScale(scale);
    // A non-finite or non-positive length counts as 0 and so falls to the minimum. At scale 1.35 a
    // 266 × 300 view gives 359.1 → 360 by 405; a zero width gives 140.
    const auto side = [s](double length, double minimum) {
        const double scaled = std::isfinite(length) && length > 0 ? length * s : 0;
        return static_cast<double>(KesraRounding::ceilingInt(std::max(scaled, minimum), static_cast<int>(minimum)));
    };
    return {side(fitting.width, 140), side(fitting.height, 25)};
}

FloatingHUDWindowController::FloatingHUDWindowController(KesraStudioViewModel& viewModel, Environment environment)
    : viewModel_(viewModel), environment_(std::move(environment)) {
    if (environment_.screens) {
        // The handler may be called after destruction, so it first checks that `alive_` still
        // exists.
        std::weak_ptr<bool> alive = alive_;
        environment_.screens->setChangeHandler([this, alive] {
            if (alive.lock()) handleScreenParametersChanged();
        });
    }
}

FloatingHUDWindowController::~FloatingHUDWindowController() {
    // Released first, so any hover tick already queued finds the weak pointer expired.
    alive_.reset();
    if (environment_.screens) environment_.screens->setChangeHandler(nullptr);
    if (hoverTimer_) hoverTimer_->cancel();
}

// MARK: - Synchronisation

std::vector<HUDScreens::Screen> FloatingHUDWindowController::resolveTargetScreens(
    const HUDSettings& hud, const std::vector<HUDScreens::Screen>& screens) const {
    // No screens means no targets, so a sync then orders out and drops every instance.
    if (screens.empty()) return {};
    std::vector<HUDScreens::Screen> targets;
    if (hud.showOnAllDisplays) {
        // Screens that share a key share a panel: the first of them takes it.
        std::set<std::string> keys;
        // With several screens sharing a key, the first screen in list order is used for that
        // key's panel.
        for (const auto& screen : screens) {
            if (keys.insert(screen.key).second) targets.push_back(screen);
        }
        return targets;
    }
    // Matched by display name, not by key. An unknown or empty name falls back to the first
    // screen.
    if (hud.preferredScreenName && !hud.preferredScreenName->empty()) {
        const auto found = std::find_if(screens.begin(), screens.end(),
                                        [&](const auto& screen) { return screen.name == *hud.preferredScreenName; });
        if (found != screens.end()) return {*found};
    }
    return {screens.front()};
}

// The panel lives on the heap, so the raw `panel` pointer in `onMoved` stays valid when
// `instances_` reallocates. The returned reference is only valid until the next insertion.
FloatingHUDWindowController::Instance& FloatingHUDWindowController::instanceFor(const std::string& screenKey) {
    const auto found = std::find_if(instances_.begin(), instances_.end(),
                                    [&](const Instance& instance) { return instance.screenKey == screenKey; });
    if (found != instances_.end()) return *found;
    Instance instance{screenKey, environment_.makePanel()};
    HUDPanel* panel = instance.panel.get();
    std::weak_ptr<bool> alive = alive_;
    panel->onMoved = [this, alive, panel] {
        if (alive.lock()) panelDidMove(*panel);
    };
    instances_.push_back(std::move(instance));
    return instances_.back();
}

void FloatingHUDWindowController::syncWithConfiguration() {
    // Copied so the settings stay fixed for the whole pass even if a callback changes the
    // configuration.
    const HUDSettings hud = viewModel_.config().hud;
    if (!hud.isEnabled) {
        hideAll();
        return;
    }
    const auto screens = environment_.screens ? environment_.screens->screens() : std::vector<HUDScreens::Screen>{};
    const auto targets = resolveTargetScreens(hud, screens);

    std::set<std::string> targetKeys;
    for (const auto& screen : targets) targetKeys.insert(screen.key);
    for (auto& instance : instances_) {
        // Panels are ordered out before their instances are erased, so they leave the screen
        // before being destroyed.
        if (!targetKeys.contains(instance.screenKey)) instance.panel->orderOut();
    }
    std::erase_if(instances_, [&](const Instance& instance) { return !targetKeys.contains(instance.screenKey); });

    const WindowLevel level = windowLevel(hud);
    for (const auto& screen : targets) {
        Instance& instance = instanceFor(screen.key);
        HUDPanel& panel = *instance.panel;
        panel.setLayer(level.layer, level.visibleOverFullScreen);
        panel.setClickThrough(hud.isClickThrough);
        panel.setMovableByBackground(isMovable(hud));
        // While auto-fade is on, only the hover loop sets alpha, so a fade in progress is not
        // overwritten here.
        if (!hud.autoFadeOnHover) panel.setAlpha(clampedOpacity(hud.opacity));
        // Placed before it is first shown, so a new panel never appears at its default frame.
        updateSizeAndPosition(instance, screen, hud);
        if (shouldHideForFullscreen(screen, screens, hud)) {
            panel.orderOut();
        } else if (!panel.isVisible()) {
            panel.orderFront();
        }
    }
    syncHoverTimer(hud.autoFadeOnHover);
    // Storing the key here means the next tick resizes only if something changed after this sync.
    lastLayoutKey_ = currentLayoutKey();
}

void FloatingHUDWindowController::hideAll() {
    if (hoverTimer_) hoverTimer_->cancel();
    hoverTimer_.reset();
    for (auto& instance : instances_) instance.panel->orderOut();
    instances_.clear();
    // Cleared so the first tick after re-enabling sees a changed key. Until then,
    // `refreshSizeIfNeeded` returns early because there are no instances.
    lastLayoutKey_.reset();
}

void FloatingHUDWindowController::handleScreenParametersChanged() {
    // The screen names are refreshed before the re-sync, which may pick the target screen by name.
    viewModel_.setAvailableScreenNames(viewModel_.currentScreenNames());
    syncWithConfiguration();
}

// MARK: - Size and position

void FloatingHUDWindowController::updateSizeAndPosition(Instance& instance, const HUDScreens::Screen& screen,
                                                        const HUDSettings& hud) {
    HUDPanel& panel = *instance.panel;
    // A non-finite inset counts as no camera housing.
    const double top = std::isfinite(screen.safeAreaTopInset) ? screen.safeAreaTopInset : 0;
    double notchWidth = 0;
    // The notch width is the frame width minus both auxiliary widths, never below 0. Example: 1512
    // − 660 − 660 = 192.
    if (top > 0 && screen.auxiliaryTopLeftWidth && screen.auxiliaryTopRightWidth) {
        notchWidth = std::max(0.0, screen.frame.width - *screen.auxiliaryTopLeftWidth - *screen.auxiliaryTopRightWidth);
    }
    // Differences within one point are ignored to avoid needless writes. The width is reset to 0
    // on a plain screen, but the height only changes when an inset exists.
    if (differsByMoreThan(viewModel_.hardwareNotchWidth(), notchWidth, 1)) viewModel_.setHardwareNotchWidth(notchWidth);
    if (top > 0 && differsByMoreThan(viewModel_.hardwareNotchHeight(), top, 1)) viewModel_.setHardwareNotchHeight(top);

    const Size size = panelSize(panel.fittingSize(), hud.scale);
    Rect frame;
    if (hud.layout == HUDLayoutMode::notchIsland) {
        frame.width = size.width;
        frame.height = size.height;
        // Centred horizontally: on a 1512-wide screen at x 0, a 360-wide panel gets x = 756 − 180
        // = 576.
        frame.x = screen.frame.midX() - size.width / 2;
        // In y-up coordinates, maxY − height puts the panel flush with the top edge. With an inset
        // it uses the full frame; without one it sits 4 points below the visible frame's top.
        frame.y = top > 0 ? screen.frame.maxY() - size.height : screen.visibleFrame.maxY() - size.height - 4;
    } else {
        frame = HUDGeometryCalculator::calculateFrame(size, screen.visibleFrame, hud);
    }

    const Rect current = panel.frame();
    // The frame is only written when an edge moves by more than half a point, so steady ticks
    // cause no moves.
    if (differsByMoreThan(current.x, frame.x, 0.5) || differsByMoreThan(current.y, frame.y, 0.5) ||
        differsByMoreThan(current.width, frame.width, 0.5) || differsByMoreThan(current.height, frame.height, 0.5)) {
        // The flag makes `panelDidMove` ignore the `onMoved` that `setFrame` may trigger, so a
        // re-place is not recorded as a user drag.
        isApplyingFrameProgrammatically_ = true;
        panel.setFrame(frame);
        isApplyingFrameProgrammatically_ = false;
    }
}

FloatingHUDWindowController::LayoutKey FloatingHUDWindowController::currentLayoutKey() const {
    const HUDSettings& hud = viewModel_.config().hud;
    const auto& snapshot = viewModel_.snapshot();
    const auto& summary = viewModel_.virtualMemorySummary();
    return LayoutKey{
        .layout = hud.layout,
        .anchor = hud.anchor,
        .scale = hud.scale,
        .metricsCount = hud.enabledMetrics.size(),
        .showSparklines = hud.showSparklines,
        .showPerCoreBars = hud.showPerCoreBars,
        .showTopProcesses = hud.showTopProcesses,
        .isVexoMemraInstalled = viewModel_.isVexoMemraInstalled(),
        .vmExpanded = summary.activeDiskPoolCount > 0 || summary.mountedSparseDiskCount >= 1 ||
                      summary.mountedRAMDiskCount > 0,
        .hasHistoryForSparkline = viewModel_.history().size() >= 2,
        .hasFans = !snapshot.thermal.fans.empty(),
        .hasClock = snapshot.silicon.pCoreMHz.has_value(),
        .hasBattery = snapshot.battery.hasBattery,
        .pinnedCount = viewModel_.pinnedSensorReadings().size(),
    };
}

// MARK: - Telemetry tick

void FloatingHUDWindowController::refreshSizeIfNeeded() {
    const HUDSettings hud = viewModel_.config().hud;
    if (!hud.isEnabled || instances_.empty()) return;
    // The counter only advances while the HUD is enabled and has panels, so the every-third-tick
    // rhythm pauses while hidden.
    ++refreshTickCounter_;
    const LayoutKey key = currentLayoutKey();
    const bool keyChanged = !lastLayoutKey_ || !(*lastLayoutKey_ == key);
    const bool followsLiveWidth = hud.layout == HUDLayoutMode::horizontalPill || hud.layout == HUDLayoutMode::topBar ||
                                  hud.layout == HUDLayoutMode::notchIsland;
    // Live-width layouts re-measure on ticks 3, 6, 9 and so on even when the key is unchanged.
    const bool resize = keyChanged || (followsLiveWidth && refreshTickCounter_ % 3 == 0);
    // With no resize due, the pass still runs when full-screen hiding needs rechecking.
    if (!resize && !hud.hideInFullscreen) return;

    const auto screens = environment_.screens ? environment_.screens->screens() : std::vector<HUDScreens::Screen>{};
    for (auto& instance : instances_) {
        const auto found = std::find_if(screens.begin(), screens.end(),
                                        [&](const auto& screen) { return screen.key == instance.screenKey; });
        if (screens.empty()) continue;
        // A panel whose screen key vanished is measured against the first screen until the next
        // sync re-targets it.
        const HUDScreens::Screen& screen = found != screens.end() ? *found : screens.front();
        HUDPanel& panel = *instance.panel;
        if (hud.hideInFullscreen) {
            if (shouldHideForFullscreen(screen, screens, hud)) {
                if (panel.isVisible()) panel.orderOut();
                continue;
            }
            if (!panel.isVisible()) panel.orderFront();
        }
        if (resize) updateSizeAndPosition(instance, screen, hud);
    }
    // The key computed at the start is stored, and only when it changed.
    if (keyChanged) lastLayoutKey_ = key;
}

// MARK: - Full screen

bool FloatingHUDWindowController::shouldHideForFullscreen(const HUDScreens::Screen& screen,
                                                          const std::vector<HUDScreens::Screen>& screens,
                                                          const HUDSettings& hud) const {
    // Every early `false` means the panel stays shown: hiding is off, there is no window list, or
    // the list gives no answer.
    if (!hud.hideInFullscreen || !environment_.windowList || screens.empty()) return false;
    const auto front = environment_.windowList->frontmostApplication();
    if (!front) return false;
    if (front->identifier.value_or("") == environment_.ownApplicationIdentifier) return false;
    // A pid of 0 is never matched against this process.
    if (front->pid != 0 && front->pid == environment_.ownPID) return false;
    const auto windows = environment_.windowList->onScreenWindows();
    if (!windows) return false;

    const Rect& area = screen.frame;
    if (!(area.width > 0) || !(area.height > 0)) return false;
    for (const auto& window : *windows) {
        // Only normal-layer windows of the front application count; this skips panels and
        // overlays.
        if (window.ownerPID != front->pid || window.layer != 0) continue;
        const Rect& bounds = window.bounds;
        const double width = std::min(bounds.maxX(), area.maxX()) - std::max(bounds.minX(), area.minX());
        const double height = std::min(bounds.maxY(), area.maxY()) - std::max(bounds.minY(), area.minY());
        // The overlap with the screen must cover 97% in both directions. On 1920 × 1080, a 1880 ×
        // 1060 window overlaps enough (≥ 1862.4 and ≥ 1047.6).
        if (width >= area.width * 0.97 && height >= area.height * 0.97) return true;
        // A window in the full-screen state fills the screen it stands on, whatever its
        // rectangle says while the window manager is still placing it.
        const double midX = bounds.midX(), midY = bounds.minY() + bounds.height / 2;
        // Half-open bounds mean a centre on an edge shared by two screens counts for only one of
        // them.
        if (window.isFullScreen && midX >= area.minX() && midX < area.maxX() && midY >= area.minY() && midY < area.maxY()) {
            return true;
        }
    }
    return false;
}

// MARK: - Hover fade

void FloatingHUDWindowController::syncHoverTimer(bool enabled) {
    if (enabled) {
        // A timer already running is left alone, so repeated syncs do not stack hover jobs.
        if (!hoverTimer_) scheduleHoverTick();
        return;
    }
    if (hoverTimer_) hoverTimer_->cancel();
    hoverTimer_.reset();
    // Turning the fade off restores every panel to its base opacity, undoing any fade in progress.
    const double base = clampedOpacity(viewModel_.config().hud.opacity);
    for (auto& instance : instances_) instance.panel->setAlpha(base);
}

void FloatingHUDWindowController::scheduleHoverTick() {
    // Without a main queue no timer is stored, so `isHoverTimerRunning` stays false and the next
    // sync tries again.
    if (!environment_.mainQueue) return;
    std::weak_ptr<bool> alive = alive_;
    hoverTimer_ = environment_.mainQueue->postAfter(hoverInterval, [this, alive] {
        if (!alive.lock()) return;
        // The next tick is scheduled before this one evaluates, so ticks repeat every
        // `hoverInterval` and `hoverTimer_` always holds the latest job.
        scheduleHoverTick();
        evaluateHoverOpacity();
    });
}

void FloatingHUDWindowController::evaluateHoverOpacity() {
    const HUDSettings& hud = viewModel_.config().hud;
    if (!hud.isEnabled || !hud.autoFadeOnHover || !environment_.pointerLocation) return;
    const double base = clampedOpacity(hud.opacity);
    const double faded = hoverAlpha(hud.opacity);
    const auto pointer = environment_.pointerLocation();
    for (auto& instance : instances_) {
        HUDPanel& panel = *instance.panel;
        if (!panel.isVisible()) continue;
        const Rect frame = panel.frame();
        // The hit area is the frame grown by 4 points on every side, with half-open bounds.
        const bool inside = pointer.x >= frame.minX() - 4 && pointer.x < frame.maxX() + 4 && pointer.y >= frame.minY() - 4 &&
                            pointer.y < frame.maxY() + 4;
        const double target = inside ? faded : base;
        // The 0.02 tolerance keeps ticks from restarting an animation already heading to the
        // target. At opacity 0.8, the targets are 0.8 and 0.176.
        if (differsByMoreThan(panel.alpha(), target, 0.02)) panel.animateAlpha(target, hoverAnimation);
    }
}

// MARK: - Drags

void FloatingHUDWindowController::panelDidMove(const HUDPanel& panel) {
    // Frames set by `updateSizeAndPosition` are not drags.
    if (isApplyingFrameProgrammatically_) return;
    const bool ours = std::any_of(instances_.begin(), instances_.end(),
                                  [&](const Instance& instance) { return instance.panel.get() == &panel; });
    // A panel no longer in `instances_`, or hidden, records nothing.
    if (!ours || !panel.isVisible()) return;
    const HUDSettings& hud = viewModel_.config().hud;
    if (hud.isPositionLocked || hud.isClickThrough || hud.showOnAllDisplays) return;
    const Rect frame = panel.frame();
    // The frame's origin is y-up, and it is stored with the screen the panel is on.
    viewModel_.recordDraggedHUDOrigin(frame.x, frame.y, panel.screenName());
}

}  // namespace vexo
