// The Studio's "Alerts & Settings" page, its automation rules card, and the app-aware HUD rules
// card, in English and Turkish.
#include <array>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsView.hpp"
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"
#include "VexoKesraApp/Studio/Tools/AutomationRulesCard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"
#include "VexoKesraCore/Models/AutomationSettings.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

constexpr int kPageMargin = 18;

/// A card at `width` (the Studio's page width by default), as tall as its content with every row,
/// after `typed` was typed into its name field as a user types it.
template <typename Card = AppAwareHUDRulesCard>
QImage drawCard(ShotStudio& studio, const QString& typed = {}, int width = kPageWidth) {
    OnGround<Card> host(studio.viewModel(), kPageMargin);
    host.resize(width, 600);
    host.show();
    studio.harness().queue->drain();
    if (!typed.isEmpty()) {
        QKeyEvent typing(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(host.page().nameField(), &typing);
    }
    // The automation card has no refresher: its page refreshes it.
    if constexpr (requires { host.page().refresher(); }) {
        host.page().refresher().flush();
    } else {
        host.page().refresh();
    }
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    const int height = host.layout()->totalHeightForWidth(width);
    return grabWidget(host, QSize(width, height > 0 ? height : 600));
}

/// The whole page at the Studio's page width, as tall as its content.
QImage drawAlertsPage(ShotStudio& studio) {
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

/// As many automation rules as can be kept: every trigger and every kind of action, a few
/// switched off, the last one's name as long as a name may be.
void withFullAutomation(KesraAppConfiguration& config) {
    config.automation.isEnabled = true;
    const std::array<const char*, 10> names{"Render guard",  "Night build",  "Lecture mode", "Studio fans",
                                            "Travel saver",  "Model warmup", "Desk dock",    "Compile storm",
                                            "Backup window", "Stream watch"};
    const auto triggers = allCases<AutomationTriggerKind>();
    const std::array<AutomationActionKind, 7> actions{
        AutomationActionKind::enableEcoMode(),
        AutomationActionKind::notifyOnly(),
        AutomationActionKind::applyHUDPreset(HUDPreset::gpuRenderWatch),
        AutomationActionKind::applyHUDPreset(HUDPreset::ghostMinimal),
        AutomationActionKind::setFanMode(FanControlMode::turbo),
        AutomationActionKind::runShortcut("Focus: Deep Work"),
        AutomationActionKind::applyHUDPreset(HUDPreset::minimalistTopBar),
    };
    config.automation.rules.clear();
    for (std::size_t i = 0; i < AutomationSettings::maxRules; ++i) {
        const AutomationTriggerKind trigger = triggers[i % triggers.size()];
        const double threshold =
            trigger == AutomationTriggerKind::lowBattery ? 15 + double(i % 4) * 5 : 70 + double(i % 25);
        config.automation.rules.push_back(AutomationRule::make(
            UUID::random(), std::string(names[i % names.size()]) + " " + std::to_string(i / names.size() + 1),
            i % 9 != 4, trigger, threshold, double(i % 4) * 15, 60 + double(i % 5) * 60, actions[i % actions.size()]));
    }
    config.automation.rules.back().name =
        "Overnight render farm: keep the fans on turbo and the HUD on the GPU watch while the long queue runs";
}

/// As many app rules as can be kept: the starter rules, then desktop applications and their
/// preview builds, each with its identifier, a few hiding the HUD and a few switched off.
void withFullAppRules(KesraAppConfiguration& config) {
    config.appAwareHUD.isEnabled = true;
    config.appAwareHUD.rules = AppAwareHUDSettings::recommendedStarterRules();
    const std::array<std::pair<const char*, const char*>, 31> applications{
        {{"Firefox", "org.mozilla.firefox"},
         {"Thunderbird", "org.mozilla.Thunderbird"},
         {"GIMP", "org.gimp.GIMP"},
         {"Inkscape", "org.inkscape.Inkscape"},
         {"Krita", "org.kde.krita"},
         {"Kdenlive", "org.kde.kdenlive"},
         {"OBS Studio", "com.obsproject.Studio"},
         {"Visual Studio Code", "code"},
         {"Steam", "steam"},
         {"Discord", "discord"},
         {"Slack", "com.slack.Slack"},
         {"Zoom", "us.zoom.Zoom"},
         {"Spotify", "spotify"},
         {"VLC", "vlc"},
         {"LibreOffice Writer", "libreoffice-writer"},
         {"LibreOffice Calc", "libreoffice-calc"},
         {"darktable", "org.darktable.Darktable"},
         {"Ardour", "ardour"},
         {"Audacity", "org.audacityteam.Audacity"},
         {"Godot", "org.godotengine.Godot"},
         {"FreeCAD", "org.freecad.FreeCAD"},
         {"KiCad", "org.kicad.kicad"},
         {"Shotcut", "org.shotcut.Shotcut"},
         {"Handbrake", "fr.handbrake.ghb"},
         {"Nautilus", "org.gnome.Nautilus"},
         {"Dolphin", "org.kde.dolphin"},
         {"Konsole", "org.kde.konsole"},
         {"GNOME Terminal", "org.gnome.Terminal"},
         {"Evolution", "org.gnome.Evolution"},
         {"Signal", "org.signal.Signal"},
         {"Telegram", "org.telegram.desktop"}}};
    const std::array<const char*, 3> builds{"", " Beta", " Nightly"};
    for (std::size_t i = 0; config.appAwareHUD.rules.size() < AppAwareHUDSettings::maxRules; ++i) {
        const auto& [name, identifier] = applications[i % applications.size()];
        const std::string build = builds[i / applications.size()];
        const AppHUDRuleAction action =
            i % 6 == 5 ? AppHUDRuleAction::hideHUD() : AppHUDRuleAction::applyPreset(allCases<HUDPreset>()[i % 5]);
        config.appAwareHUD.rules.push_back(AppHUDRule{UUID::random(), name + build, identifier, action, i % 7 != 3});
    }
}

const ShotGroup alertsSettingsShots([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        const std::string lang = languageSuffix(language);
        shots.add("alerts-settings/app-aware-rules-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language, .configure = withRules});
            studio.viewModel().setActiveAppAwareRule(studio.viewModel().config().appAwareHUD.rules[0]);
            return drawCard(studio);
        });
        shots.add("alerts-settings/page-quiet-desktop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::desktop, .language = language});
            return drawAlertsPage(studio);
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
            return drawAlertsPage(studio);
        });
        shots.add("alerts-settings/app-aware-empty-desktop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::desktop, .language = language, .historyCount = 10});
            return drawCard(studio);
        });
        // A full list at the page's default and smallest widths: the add button off, though a
        // name is typed, and the line under the editor saying why.
        for (const auto& [variant, width] :
             {std::pair{"", kPageWidth}, std::pair{"narrow-", kNarrowPageArea.width()}}) {
            shots.add("alerts-settings/app-aware-rules-full-" + std::string(variant) + "desktop-" + lang,
                      [language, width] {
                          ShotStudio studio({.machine = ShotMachine::desktop,
                                             .language = language,
                                             .historyCount = 10,
                                             .configure = withFullAppRules});
                          studio.viewModel().setActiveAppAwareRule(studio.viewModel().config().appAwareHUD.rules[8]);
                          return drawCard(studio, QStringLiteral("Ollama"), width);
                      });
            shots.add("alerts-settings/automation-rules-full-" + std::string(variant) + "laptop-" + lang,
                      [language, width] {
                          ShotStudio studio({.machine = ShotMachine::laptop,
                                             .language = language,
                                             .historyCount = 10,
                                             .configure = withFullAutomation});
                          return drawCard<AutomationRulesCard>(studio, QStringLiteral("Evening eco"), width);
                      });
        }
    }
});

}  // namespace
