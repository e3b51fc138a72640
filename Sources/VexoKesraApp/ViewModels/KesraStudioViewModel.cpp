#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "VexoKesraApp/ViewModels/LANTelemetryServerPortal.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoLaunchAtLogin.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

KesraStudioViewModel::KesraStudioViewModel(Environment environment, QObject* parent)
    : QObject(parent),
      hardwareProfile_(std::move(environment.hardwareProfile)),
      virtualMemorySummary_(VexoVirtualMemorySummary::placeholder(environment.physicalMemoryBytes)),
      isVexoMemraInstalled_(environment.isVexoMemraInstalled ? environment.isVexoMemraInstalled()
                                                             : isInstalled(VexoSuiteApp::vexoMemra)),
      config_(KesraAppConfiguration::makeDefault()),
      language_(VexoLanguage::current()),
      launchAtLoginEnabled_(VexoLaunchAtLogin::isEnabled()),
      mainQueue_(std::move(environment.mainQueue)),
      now_(environment.now ? std::move(environment.now) : [] { return std::chrono::system_clock::now(); }),
      configStore_(std::make_shared<const KesraConfigStore>(environment.configURL)),
      benchmarkService_(std::make_unique<ThermalBenchmarkService>()),
      notificationService_(std::move(environment.notificationService)),
      lanServer_(environment.lanPortal ? std::move(environment.lanPortal)
                                       : std::make_unique<LANTelemetryServerPortal>()) {
    if (!mainQueue_) throw std::invalid_argument("KesraStudioViewModel needs a main queue");
    // The stored document becomes the first value without running the change handling.
    config_ = configStore_->load();
    historyStore_ = std::make_unique<TelemetryHistoryStore>(config_.historyCapacity);
    blackboxStore_ = std::make_unique<TelemetryBlackboxStore>(environment.blackboxURL, 60.0, now_);
    flightRecorder_ = std::make_unique<FlightRecorderService>(environment.flightRecordingsURL, now_);
    automationEngine_ = std::make_unique<AutomationRuleEngine>();
    alertEvaluator_ = std::make_unique<KesraAlertEvaluator>();
    flightRuns_ = flightRecorder_->allRuns();
    refreshBlackboxViewData();
}

KesraStudioViewModel::~KesraStudioViewModel() {
    // A pending save still runs (it holds the store and its value); the toast dies with us.
    if (toastDismissWorkItem_) toastDismissWorkItem_->cancel();
    benchmarkService_->stop();
    lanServer_->stop();
}

Date KesraStudioViewModel::now() const {
    return now_();
}

// MARK: - Assignments by views and the shell

void KesraStudioViewModel::setBlackboxWindowHours(double hours) {
    assign(blackboxWindowHours_, hours);
    // Every assignment reloads, also of the value already shown.
    refreshBlackboxViewData();
}

void KesraStudioViewModel::setActiveAppAwareRule(std::optional<AppHUDRule> rule) {
    assign(activeAppAwareRule_, std::move(rule));
}

void KesraStudioViewModel::setHardwareNotchWidth(double width) {
    assign(hardwareNotchWidth_, width);
}

void KesraStudioViewModel::setHardwareNotchHeight(double height) {
    assign(hardwareNotchHeight_, height);
}

void KesraStudioViewModel::setConfig(KesraAppConfiguration config) {
    KesraAppConfiguration oldValue = std::exchange(config_, std::move(config));
    emit stateChanged();
    if (oldValue == config_) return;
    // The handler gets its own copy: a callback may assign the configuration again.
    const KesraAppConfiguration newValue = config_;
    handleConfigChanged(oldValue, newValue);
}

void KesraStudioViewModel::updateConfig(const std::function<void(KesraAppConfiguration&)>& edit) {
    KesraAppConfiguration copy = config_;
    edit(copy);
    setConfig(std::move(copy));
}

void KesraStudioViewModel::setSelectedTab(KesraStudioTab tab) {
    assign(selectedTab_, tab);
}

void KesraStudioViewModel::setChartWindowSeconds(double seconds) {
    assign(chartWindowSeconds_, seconds);
}

void KesraStudioViewModel::setSelectedSensorCategory(std::optional<ThermalSensorCategory> category) {
    assign(selectedSensorCategory_, category);
}

void KesraStudioViewModel::setSensorSearchQuery(std::string query) {
    assign(sensorSearchQuery_, std::move(query));
}

void KesraStudioViewModel::setPopoverProcessSortMode(std::int64_t mode) {
    assign(popoverProcessSortMode_, mode);
}

void KesraStudioViewModel::setOverviewProcessSortMode(std::int64_t mode) {
    assign(overviewProcessSortMode_, mode);
}

void KesraStudioViewModel::setPendingForceKillProcess(std::optional<TopProcessEntry> process) {
    assign(pendingForceKillProcess_, std::move(process));
}

void KesraStudioViewModel::setAvailableScreenNames(std::vector<std::string> names) {
    assign(availableScreenNames_, std::move(names));
}

// MARK: - Configuration changes

void KesraStudioViewModel::handleConfigChanged(const KesraAppConfiguration& oldValue,
                                               const KesraAppConfiguration& newValue) {
    if (oldValue.historyCapacity != newValue.historyCapacity) historyStore_->setCapacity(newValue.historyCapacity);

    if (oldValue.lanPortalEnabled != newValue.lanPortalEnabled || oldValue.lanPortalPort != newValue.lanPortalPort) {
        syncLANPortal(newValue.lanPortalEnabled, newValue.lanPortalPort);
    }

    if (!oldValue.alerts.systemNotificationsEnabled && newValue.alerts.systemNotificationsEnabled &&
        notificationService_ && notificationService_->isAppBundle() && !notificationService_->hasRequestedAuth()) {
        notificationService_->setHasRequestedAuth(true);
        notificationService_->requestAuthorization();
    }

    if (oldValue.appAwareHUD != newValue.appAwareHUD && onAppAwareSettingsChanged) onAppAwareSettingsChanged();
    if (onConfigUpdated) onConfigUpdated(newValue);
    if (onTelemetryUpdated) onTelemetryUpdated(snapshot_, history_, newValue);

    if (suppressConfigSaveForTransientHUD_) return;
    scheduleConfigSave(newValue);
}

void KesraStudioViewModel::scheduleConfigSave(const KesraAppConfiguration& value) {
    if (saveConfigWorkItem_) saveConfigWorkItem_->cancel();
    KesraAppConfiguration toSave = value;
    // While an app-aware rule's HUD is shown, the file keeps the user's own HUD settings: the
    // next launch starts from them, not from whatever application was in front.
    if (baselineHUD_) toSave.hud = *baselineHUD_;
    saveConfigWorkItem_ = mainQueue_->postAfter(configSaveDelay, [store = configStore_, toSave = std::move(toSave)] {
        try {
            store->save(toSave);
        } catch (const std::exception&) {
            // The running document stays as it is; the next change saves it whole.
        }
    });
}

void KesraStudioViewModel::syncLANPortal(bool enabled, std::uint16_t port) {
    if (!enabled) {
        lanServer_->stop();
        assign(isLANPortalActive_, false);
        return;
    }
    try {
        lanServer_->start(port);
    } catch (const std::exception& error) {
        assign(isLANPortalActive_, false);
        showToast(error.what(), true);
        return;
    }
    lanServer_->update(hardwareProfile_, snapshot_, config_.temperatureUnit, lanVirtualMemory());
    assign(isLANPortalActive_, true);
}

std::optional<VexoVirtualMemorySummary> KesraStudioViewModel::lanVirtualMemory() const {
    if (!isVexoMemraInstalled_) return std::nullopt;
    return virtualMemorySummary_;
}

void KesraStudioViewModel::applyTransientAppAwareHUD(HUDSettings hud, std::optional<AppHUDRule> activeRule) {
    if (activeRule) {
        // The first rule's HUD replaces the user's own; those stay what is saved until restored.
        if (!baselineHUD_) baselineHUD_ = config_.hud;
    } else {
        baselineHUD_.reset();
    }
    setActiveAppAwareRule(std::move(activeRule));
    suppressConfigSaveForTransientHUD_ = true;
    updateConfig([&](KesraAppConfiguration& config) { config.hud = std::move(hud); });
    suppressConfigSaveForTransientHUD_ = false;
}

void KesraStudioViewModel::refreshBlackboxViewData() {
    assign(blackboxRecords_, blackboxStore_->records(blackboxWindowHours_, now()));
    assign(blackboxReport_, blackboxStore_->analyze(blackboxWindowHours_, now()));
}

// MARK: - Toast, language, login item

void KesraStudioViewModel::showToast(const std::string& text, bool isError) {
    if (toastDismissWorkItem_) toastDismissWorkItem_->cancel();
    assign(toastMessage_, std::optional<std::string>(text));
    assign(toastIsError_, isError);
    toastDismissWorkItem_ = mainQueue_->postAfter(toastDuration, [this] {
        assign(toastMessage_, std::optional<std::string>());
    });
}

void KesraStudioViewModel::setLanguage(VexoLanguage language) {
    assign(language_, language);
    VexoLanguage::setCurrent(language);
    showToast(language.displayName(), false);
}

void KesraStudioViewModel::setLaunchAtLogin(bool enabled) {
    const bool succeeded = VexoLaunchAtLogin::setEnabled(enabled);
    assign(launchAtLoginEnabled_, VexoLaunchAtLogin::isEnabled());
    if (!succeeded) {
        showToast(vexoText("Login item requires installed .app bundle", "Otomatik başlatma kurulu .app paketi gerektirir",
                           language_),
                  true);
    } else if (enabled) {
        showToast(vexoText("Launch at login enabled", "Oturum açılışında başlatma açıldı", language_), false);
    } else {
        showToast(vexoText("Launch at login disabled", "Oturum açılışında başlatma kapatıldı", language_), false);
    }
}

// MARK: - Formatting

std::string KesraStudioViewModel::formatTemp(std::optional<double> celsius, std::int64_t decimals) const {
    if (!celsius) return "--";
    return format(config_.temperatureUnit, *celsius, decimals);
}

std::string KesraStudioViewModel::formatTempCompact(std::optional<double> celsius) const {
    if (!celsius) return "--";
    return formatCompact(config_.temperatureUnit, *celsius);
}

std::string KesraStudioViewModel::formatClock(std::optional<double> megahertz) {
    // NaN is not above 0 either.
    if (!megahertz || !(*megahertz > 0)) return "--";
    if (*megahertz >= 1000) return CLocaleFormat::printf("%.2f GHz", *megahertz / 1000);
    return CLocaleFormat::printf("%.0f MHz", *megahertz);
}

std::optional<double> KesraStudioViewModel::headlineWatts(const SystemKesraSnapshot& sample) {
    if (auto watts = sample.power.headlineWatts()) return watts;
    return sample.battery.systemLoadWatts;
}

}  // namespace vexo
