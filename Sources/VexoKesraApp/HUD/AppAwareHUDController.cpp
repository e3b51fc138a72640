/*
 * Drives the HUD from the frontmost application. Activations reported by the source are posted to
 * the main queue and fed to `evaluateFrontmostApp`, which picks the first enabled matching rule
 * and applies it through the view model's transient apply. The user's settings are saved when a
 * rule is first applied and handed back by `restoreBaselineIfNeeded`. `activeRuleID_` keeps one
 * rule from being applied twice in a row, and `alive_` guards queued work against a destroyed
 * controller.
 */
#include "VexoKesraApp/HUD/AppAwareHUDController.hpp"

#include <unistd.h>

#include <algorithm>

#include <QCoreApplication>
#include <QString>

#include "VexoKesraApp/HUD/X11FrontmostApplicationSource.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"

namespace vexo {

namespace {

/// Both texts present and equal ignoring case (Unicode case folding, no locale).
bool namesMatch(const std::string& left, const std::string& right) {
    // Empty texts never match, not even each other; "studio" and "Studio" match.
    if (left.empty() || right.empty()) return false;
    return QString::fromStdString(left).compare(QString::fromStdString(right), Qt::CaseInsensitive) == 0;
}

}  // namespace

AppAwareHUDController::AppAwareHUDController(KesraStudioViewModel& viewModel,
                                             std::shared_ptr<FrontmostApplicationSource> source,
                                             std::shared_ptr<MainQueue> mainQueue, std::string ownIdentifier,
                                             std::int32_t ownPID)
    : viewModel_(viewModel),
      source_(std::move(source)),
      mainQueue_(std::move(mainQueue)),
      ownIdentifier_(std::move(ownIdentifier)),
      ownPID_(ownPID) {}

AppAwareHUDController::~AppAwareHUDController() {
    // Reset first, so tasks already posted to the main queue find `alive` expired and never touch
    // this object.
    alive_.reset();
    if (isObserving_ && source_) source_->stopObserving();
}

std::unique_ptr<AppAwareHUDController> AppAwareHUDController::forDesktop(KesraStudioViewModel& viewModel,
                                                                         std::shared_ptr<MainQueue> mainQueue) {
    QString name = QCoreApplication::applicationName();
    // An application name "studio" becomes "Studio"; `evaluateFrontmostApp` compares it
    // case-sensitively with the reported identifier.
    if (!name.isEmpty() && name.at(0).isLower()) name[0] = name.at(0).toUpper();
    return std::make_unique<AppAwareHUDController>(viewModel, std::make_shared<X11FrontmostApplicationSource>(),
                                                   std::move(mainQueue), name.toStdString(),
                                                   static_cast<std::int32_t>(::getpid()));
}

void AppAwareHUDController::startObserving() {
    if (isObserving_ || !source_) return;
    isObserving_ = true;
    std::weak_ptr<bool> alive = alive_;
    // The evaluation runs only as a main-queue task that holds its own copy of the application;
    // `alive` is checked both before posting and when the task runs.
    source_->startObserving([this, alive](const FrontmostApplicationSource::Application& application) {
        if (!alive.lock() || !mainQueue_) return;
        mainQueue_->post([this, alive, application] {
            if (alive.lock()) evaluateFrontmostApp(application.identifier, application.name, application.pid);
        });
    });
}

void AppAwareHUDController::stopObserving() {
    if (isObserving_ && source_) source_->stopObserving();
    isObserving_ = false;
    // Restores even when observation was not running, which also ends a rule `reevaluateNow`
    // applied.
    restoreBaselineIfNeeded();
}

void AppAwareHUDController::reevaluateNow() {
    if (!viewModel_.config().appAwareHUD.isEnabled) {
        restoreBaselineIfNeeded();
        return;
    }
    const auto front = source_ ? source_->frontmostApplication() : std::nullopt;
    // With no frontmost application, any rule already applied stays in place.
    if (!front) return;
    evaluateFrontmostApp(front->identifier, front->name, front->pid);
}

void AppAwareHUDController::evaluateFrontmostApp(const std::string& bundleID, const std::string& appName,
                                                 std::optional<std::int32_t> pid) {
    // Taken by value: `match` points into this copy and stays valid whatever
    // `applyTransientAppAwareHUD` does to the view model.
    const KesraAppConfiguration config = viewModel_.config();
    if (!config.appAwareHUD.isEnabled) {
        restoreBaselineIfNeeded();
        return;
    }
    // This application's own windows (its HUD, popover or Studio) keep whatever rule is applied.
    if (!ownIdentifier_.empty() && ownIdentifier_ == bundleID) return;
    if (pid && *pid == ownPID_) return;

    const auto& rules = config.appAwareHUD.rules;
    const auto match = std::find_if(rules.begin(), rules.end(), [&](const AppHUDRule& rule) {
        return rule.isEnabled && (namesMatch(rule.bundleIdentifier, bundleID) || namesMatch(rule.appName, appName));
    });
    if (match == rules.end()) {
        restoreBaselineIfNeeded();
        return;
    }
    // Another activation under the rule already applied changes nothing.
    if (activeRuleID_ == match->id) return;
    // Saved only while no rule is applied, so going from one rule straight to another keeps the
    // user's own settings as the baseline, not the first rule's.
    if (!savedBaselineHUD_) savedBaselineHUD_ = config.hud;
    activeRuleID_ = match->id;

    // Built from the baseline, never from the settings shown now, so rules never stack; a rule
    // without a preset only hides the HUD.
    HUDSettings settings = *savedBaselineHUD_;
    if (const auto preset = match->action.preset()) {
        settings = apply(*preset, *savedBaselineHUD_);
    } else {
        settings.isEnabled = false;
    }
    viewModel_.applyTransientAppAwareHUD(std::move(settings), *match);
}

void AppAwareHUDController::restoreBaselineIfNeeded() {
    if (savedBaselineHUD_) {
        HUDSettings baseline = std::move(*savedBaselineHUD_);
        savedBaselineHUD_.reset();
        activeRuleID_.reset();
        viewModel_.applyTransientAppAwareHUD(std::move(baseline), std::nullopt);
        return;
    }
    // With no saved baseline there is nothing to put back; only the view model's active rule is
    // cleared.
    viewModel_.setActiveAppAwareRule(std::nullopt);
    activeRuleID_.reset();
}

}  // namespace vexo
