#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "VexoKesraApp/HUD/FrontmostApplicationSource.hpp"
#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

class KesraStudioViewModel;

/// Switches the HUD's settings by the frontmost application. The first enabled app-aware rule
/// that names the application (by identifier, else by name, ignoring case) applies its preset or
/// hides the HUD; the user's own HUD settings are kept as the baseline and come back when no rule
/// matches, when the feature is switched off and when observation stops. Changes go through the
/// view model's transient apply, so none of them is saved. Main thread only.
class AppAwareHUDController {
public:
    /// `ownIdentifier` and `ownPID` name this application, whose activations change nothing.
    AppAwareHUDController(KesraStudioViewModel& viewModel, std::shared_ptr<FrontmostApplicationSource> source,
                          std::shared_ptr<MainQueue> mainQueue, std::string ownIdentifier, std::int32_t ownPID);
    ~AppAwareHUDController();
    AppAwareHUDController(const AppAwareHUDController&) = delete;
    AppAwareHUDController& operator=(const AppAwareHUDController&) = delete;

    /// The desktop's frontmost application (X11), this process as this application.
    static std::unique_ptr<AppAwareHUDController> forDesktop(KesraStudioViewModel& viewModel,
                                                             std::shared_ptr<MainQueue> mainQueue);

    /// Follows activations from now on (each evaluated on a later turn of the main queue); the
    /// application frontmost now is not evaluated. A second call changes nothing.
    void startObserving();
    /// Stops following activations and restores the baseline.
    void stopObserving();
    /// Applies the rules to the application frontmost now.
    void reevaluateNow();
    /// The rule decision for one application (empty texts when the system reports none).
    void evaluateFrontmostApp(const std::string& bundleID, const std::string& appName,
                              std::optional<std::int32_t> pid = std::nullopt);
    /// Ends any applied rule: the saved baseline comes back unsaved.
    void restoreBaselineIfNeeded();

    bool isObserving() const { return isObserving_; }
    const std::optional<HUDSettings>& savedBaselineHUD() const { return savedBaselineHUD_; }
    const std::optional<UUID>& activeRuleID() const { return activeRuleID_; }

private:
    KesraStudioViewModel& viewModel_;
    std::shared_ptr<FrontmostApplicationSource> source_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::string ownIdentifier_;
    std::int32_t ownPID_;
    bool isObserving_ = false;
    std::optional<HUDSettings> savedBaselineHUD_;
    std::optional<UUID> activeRuleID_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vexo
