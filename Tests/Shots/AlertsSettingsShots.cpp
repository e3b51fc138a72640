// The Studio's "Alerts & Settings" page and the app-aware HUD rules card, in English and Turkish.
#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsView.hpp"
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"
#include "VexoKesraCore/Models/AutomationSettings.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

constexpr int kPageWidth = 1003;
constexpr int kPageMargin = 18;

QImage drawCard(ShotStudio& studio) {
    OnGround<AppAwareHUDRulesCard> host(studio.viewModel(), kPageMargin);
    host.resize(kPageWidth, 600);
    host.show();
    studio.harness().queue->drain();
    host.page().refresher().flush();
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    const int height = host.layout()->totalHeightForWidth(kPageWidth);
    return grabWidget(host, QSize(kPageWidth, height > 0 ? height : 600));
}

/// The whole page at the Studio's page width, as tall as its content.
QImage drawPage(ShotStudio& studio) {
    OnGround<AlertsAndSettingsView> host(studio.viewModel(), 0);
    host.resize(kPageWidth, 700);
    host.show();
    studio.harness().queue->drain();
    host.page().refresher().flush();
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    const int height = host.page().scrollArea()->widget()->layout()->totalHeightForWidth(kPageWidth);
    return grabWidget(host, QSize(kPageWidth, height > 0 ? height : 2400));
}

/// Thresholds every scene sample crosses, with the shortest cooldown, so the recorded samples
/// raise a log full of alerts.
void withEagerAlerts(KesraAppConfiguration& config) {
    config.alerts.highCPUTempCelsius = 30;
    config.alerts.highCPUUsagePercent = 5;
    config.alerts.highMemoryPercent = 10;
    config.alerts.cooldownSeconds = 5;
}

/// The starter automation rules plus one of the editor's own, and a tuned threshold set.
void withAutomation(KesraAppConfiguration& config) {
    config.automation.isEnabled = true;
    config.automation.rules = AutomationSettings::recommendedStarterRules();
    config.automation.rules.push_back(AutomationRule{UUID::random(), "Render watch", false,
                                                     AutomationTriggerKind::highMemoryUsage, 88, 20, 180,
                                                     AutomationActionKind::applyHUDPreset(HUDPreset::gpuRenderWatch)});
    config.refreshIntervalSeconds = 1.0;
    config.alerts.highCPUTempCelsius = 89.6;
    config.alerts.highCPUUsagePercent = 85.7;
    config.alerts.highMemoryPercent = 90;
    config.alerts.cooldownSeconds = 60;
}

/// The starter rules, one hidden-HUD rule of a typed name, one switched off, the first in force.
void withRules(KesraAppConfiguration& config) {
    config.appAwareHUD.isEnabled = true;
    config.appAwareHUD.rules = AppAwareHUDSettings::recommendedStarterRules();
    config.appAwareHUD.rules.resize(5);
    config.appAwareHUD.rules.push_back(
        AppHUDRule{UUID::random(), "Ollama", "", AppHUDRuleAction::hideHUD(), true});
    config.appAwareHUD.rules[3].isEnabled = false;
}

const ShotGroup group([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        const std::string lang = languageSuffix(language);
        shots.add("alerts-settings/app-aware-rules-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language, .configure = withRules});
            studio.viewModel().setActiveAppAwareRule(studio.viewModel().config().appAwareHUD.rules[0]);
            return drawCard(studio);
        });
        shots.add("alerts-settings/page-quiet-desktop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::desktop, .language = language});
            return drawPage(studio);
        });
        shots.add("alerts-settings/page-alerts-lan-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language, .configure = [](KesraAppConfiguration& config) {
                                   withEagerAlerts(config);
                                   config.lanPortalEnabled = true;
                                   config.hud.palette = VexoProductPalette::deepAmber;
                               }});
            // The log keeps what the eager thresholds raised; the sliders show the user's own.
            studio.viewModel().updateConfig(withAutomation);
            studio.harness().queue->drain();
            return drawPage(studio);
        });
        shots.add("alerts-settings/app-aware-empty-desktop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::desktop, .language = language, .historyCount = 10});
            return drawCard(studio);
        });
    }
});

}  // namespace
