#pragma once

#include <QImage>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ClockSynchronisation/ClockSynchronisation.hpp"
#include "VexoKesraApp/ViewModels/KesraAdaptiveSampling.hpp"
#include "VexoKesraApp/ViewModels/KesraBenchmarkLoad.hpp"
#include "VexoKesraApp/ViewModels/KesraClipboard.hpp"
#include "VexoKesraApp/ViewModels/KesraLANPortal.hpp"
#include "VexoKesraApp/ViewModels/KesraNotificationService.hpp"
#include "VexoKesraApp/ViewModels/KesraRunningApplicationSource.hpp"
#include "VexoKesraApp/ViewModels/KesraSaveDialog.hpp"
#include "VexoKesraApp/ViewModels/KesraSampleSource.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioTab.hpp"
#include "VexoKesraApp/ViewModels/SerialWorkerThread.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"
#include "VexoKesraCore/Models/AppHUDRule.hpp"
#include "VexoKesraCore/Models/AutomationExecutionEvent.hpp"
#include "VexoKesraCore/Models/AutomationRule.hpp"
#include "VexoKesraCore/Models/FanControlMode.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraAlertEvent.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCore/Models/ThermalSensorCategory.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKesraCore/Services/AutomationRuleEngine.hpp"
#include "VexoKesraCore/Services/BlackboxMinuteRecord.hpp"
#include "VexoKesraCore/Services/BlackboxWindowReport.hpp"
#include "VexoKesraCore/Services/BatteryChargeControlService.hpp"
#include "VexoKesraCore/Services/ChargeControlAction.hpp"
#include "VexoKesraCore/Services/ProcessControlAction.hpp"
#include "VexoKesraCore/Services/FlightRecorderService.hpp"
#include "VexoKesraCore/Services/FlightRecordingLiveState.hpp"
#include "VexoKesraCore/Services/SampleStream.hpp"
#include "VexoKesraCore/Services/FlightRecordingRun.hpp"
#include "VexoKesraCore/Services/KesraAlertEvaluator.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKesraCore/Services/SensorMinMaxStats.hpp"
#include "VexoKesraCore/Services/SessionTelemetrySummary.hpp"
#include "VexoKesraCore/Services/TelemetryBlackboxStore.hpp"
#include "VexoKesraCore/Services/TelemetryHistoryStore.hpp"
#include "VexoKesraCore/Services/ThermalBenchmarkService.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoMemraLiveStatus.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/System/VexoSuiteTelemetryBus.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/Utilities/ClockPair.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// The application's one observable object: it owns the telemetry services and the settings
/// document, holds the state every surface shows (tray, HUD, popover, Studio) and carries the
/// commands they give. Main thread only.
///
/// Made, it has started: the settings are loaded, the services created, the placeholder snapshot
/// published and the polling loop running. Samples are taken on a background thread, which hands
/// each to the view model through the main queue and then publishes it into the view model's
/// sample stream; the view model applies it on the main thread.
///
/// Observing: `stateChanged` is emitted after every assignment of a published property (also of
/// an equal value), once the new value is stored and before the property's own change handling
/// runs, so a view re-reads whatever it shows. The shell's controllers are driven by the four
/// callbacks instead.
class KesraStudioViewModel final : public QObject {
    Q_OBJECT

public:
    /// What the view model is built from. The defaults are this machine's; tests pass their own.
    struct Environment {
        /// The main thread's queue: delayed work (the debounced save, the toast dismissal) runs here.
        std::shared_ptr<MainQueue> mainQueue;
        /// The settings file; absent for <Application Support>/VexoKesra/config.json.
        std::optional<std::filesystem::path> configURL{};
        std::optional<std::filesystem::path> blackboxURL{};
        std::optional<std::filesystem::path> flightRecordingsURL{};
        /// Absent: the LAN telemetry server of this machine.
        std::unique_ptr<KesraLANPortal> lanPortal{};
        /// Absent: no sounds or notifications (the desktop service comes with the shell).
        std::unique_ptr<KesraNotificationService> notificationService{};
        /// This machine's facilities (its composition root); absent: made when a default below
        /// needs them.
        std::shared_ptr<const MachineFacilities> machine{};
        /// Absent: the machine's profile.
        std::function<HardwareProfile()> readHardwareProfile{};
        /// Absent: the sampling engine over the machine's readers.
        std::function<std::shared_ptr<KesraSampleSource>(const HardwareProfile&)> makeSampleSource{};
        /// Runs a sample off the main thread, one job at a time in the order given; absent: a
        /// background thread of the view model's own. Tests run it at once (the result still reaches
        /// the view model through the stream and the main queue).
        std::function<void(std::function<void()>)> runInBackground{};
        /// Absent: the process-wide runtime log of "VexoKesra".
        std::shared_ptr<VexoAppLogger> logger{};
        /// Absent: the process-wide suite telemetry bus.
        VexoSuiteTelemetryBus* suiteTelemetryBus = nullptr;
        /// The displays of a visible Studio window (read on the main thread); absent: the engine's own.
        std::function<std::optional<std::vector<DisplayRefreshSnapshot>>()> sampleDisplays{};
        /// The attached screens' localized names in the window system's order (an empty name for a
        /// screen without one); absent: none.
        std::function<std::vector<std::string>()> screenNames{};
        /// A direct charge-register write; absent: the battery charge control service's, through
        /// the machine's SMC client.
        std::function<void(ChargeControlAction, std::optional<std::int64_t>)> applyChargeDirect{};
        /// The machine's physical memory for the memory summary shown before the first reading;
        /// absent: as this machine reports it.
        std::optional<std::int64_t> physicalMemoryBytes{};
        /// Whether the memory sibling is installed; absent asks the suite catalogue.
        std::function<bool()> isVexoMemraInstalled{};
        /// The wall clock, which stamps; absent for the system clock.
        std::function<Date()> now{};
        /// The steady clock, which measures every "how long"; absent for the system's. Read on
        /// the sampling thread too.
        std::function<SteadyTime()> steadyNow{};
        /// Whether the system holds the wall clock synchronised; absent: the machine's.
        std::shared_ptr<platform::ClockSynchronisation> clockSynchronisation{};

        // HUD, app-aware rules, exports and benchmark.
        /// Where exports are saved; absent: no dialog, so every export ends as if cancelled.
        std::unique_ptr<KesraSaveDialog> saveDialog{};
        /// The user's running applications; absent: the X11 windows of $DISPLAY.
        std::unique_ptr<KesraRunningApplicationSource> runningApplications{};
        /// This application's own identifier, left out of the running applications.
        std::optional<std::string> ownApplicationIdentifier = std::string(defaultApplicationIdentifier);
        /// Absent: the thermal benchmark service.
        std::unique_ptr<KesraBenchmarkLoad> benchmarkLoad{};

        // Suite commands, process, fan and charge commands.
        /// Where suite commands for this application arrive; absent: the process-wide bus.
        VexoSuiteCommandBus* suiteCommandBus = nullptr;
        /// A process's start time now, as the sampled process entries carry it; absent: the
        /// machine's process table. No value when the process is gone.
        std::function<std::optional<std::uint64_t>(std::int32_t)> processStartTime{};
        /// Absent: the desktop's clipboard (nothing without a GUI application).
        std::shared_ptr<KesraClipboard> clipboard{};
        /// Shows files selected in the file manager; absent: the session's file manager.
        std::function<void(const std::vector<std::filesystem::path>&)> revealInFileManager{};
        /// The fan tool run with administrator rights; absent: the fan control service's on the machine.
        std::function<void(std::optional<double>)> applyFanElevated{};
        /// The charge write, else the tool with administrator rights; absent: the charge service's on
        /// the machine.
        std::function<BatteryChargeControlService::ElevationResult(ChargeControlAction, std::optional<std::int64_t>)>
            applyChargeElevated{};
        /// Runs a blocking elevated command off the main thread; absent: a detached thread each.
        std::function<void(std::function<void()>)> runElevated{};
        /// Sends a signal to a process: 0, or the error number the system gave; absent: kill(2).
        std::function<int(std::int32_t pid, int signal)> sendSignal{};
    };

    using TelemetryUpdated = std::function<void(const SystemKesraSnapshot&, const std::vector<TelemetryHistoryPoint>&,
                                                const KesraAppConfiguration&)>;

    static constexpr std::chrono::milliseconds configSaveDelay{350};
    static constexpr std::chrono::milliseconds toastDuration{2800};
    static constexpr std::size_t maxAlerts = 100;
    static constexpr std::size_t maxAutomationEvents = 40;
    /// The class of this application's own windows.
    static constexpr const char* defaultApplicationIdentifier = "VexoKesra";

    /// "vexokesra.migratedVexoMemraVirtualMemoryV1" in the standard user defaults.
    static constexpr const char* migrationDefaultsKey = "vexokesra.migratedVexoMemraVirtualMemoryV1";

    explicit KesraStudioViewModel(Environment environment, QObject* parent = nullptr);
    ~KesraStudioViewModel() override;
    KesraStudioViewModel(const KesraStudioViewModel&) = delete;
    KesraStudioViewModel& operator=(const KesraStudioViewModel&) = delete;

    const HardwareProfile& hardwareProfile() const { return hardwareProfile_; }

    // Published state, in declaration order.
    const SystemKesraSnapshot& snapshot() const { return snapshot_; }
    const std::vector<TelemetryHistoryPoint>& history() const { return history_; }
    /// When the sample of each point of `history` was taken on the steady clock, in the same
    /// order: what a window of the history is measured on. Changes with `history`.
    const std::vector<SteadyTime>& historyTimes() const { return historyTimes_; }
    const std::map<std::string, SensorMinMaxStats>& sensorStats() const { return sensorStats_; }
    const SessionTelemetrySummary& sessionSummary() const { return sessionSummary_; }
    const std::vector<BlackboxMinuteRecord>& blackboxRecords() const { return blackboxRecords_; }
    const BlackboxWindowReport& blackboxReport() const { return blackboxReport_; }
    double blackboxWindowHours() const { return blackboxWindowHours_; }
    const std::optional<AppHUDRule>& activeAppAwareRule() const { return activeAppAwareRule_; }
    bool isApplyingFanControl() const { return isApplyingFanControl_; }
    const std::optional<std::string>& lastFanControlMessage() const { return lastFanControlMessage_; }
    bool isApplyingChargeControl() const { return isApplyingChargeControl_; }
    const std::optional<std::string>& lastChargeControlMessage() const { return lastChargeControlMessage_; }
    const FlightRecordingLiveState& flightLiveState() const { return flightLiveState_; }
    const std::vector<FlightRecordingRun>& flightRuns() const { return flightRuns_; }
    const std::vector<AutomationExecutionEvent>& automationEvents() const { return automationEvents_; }
    const std::vector<KesraAlertEvent>& alerts() const { return alerts_; }
    const VexoVirtualMemorySummary& virtualMemorySummary() const { return virtualMemorySummary_; }
    bool isVexoMemraInstalled() const { return isVexoMemraInstalled_; }
    const std::optional<VexoMemraLiveStatus>& suiteMemraStatus() const { return suiteMemraStatus_; }
    const std::optional<VexoHaltLiveStatus>& suiteHaltStatus() const { return suiteHaltStatus_; }
    double hardwareNotchWidth() const { return hardwareNotchWidth_; }
    double hardwareNotchHeight() const { return hardwareNotchHeight_; }
    const KesraAppConfiguration& config() const { return config_; }
    KesraStudioTab selectedTab() const { return selectedTab_; }
    double chartWindowSeconds() const { return chartWindowSeconds_; }
    const std::optional<ThermalSensorCategory>& selectedSensorCategory() const { return selectedSensorCategory_; }
    const std::string& sensorSearchQuery() const { return sensorSearchQuery_; }
    std::int64_t popoverProcessSortMode() const { return popoverProcessSortMode_; }
    std::int64_t overviewProcessSortMode() const { return overviewProcessSortMode_; }
    VexoLanguage language() const { return language_; }
    bool isPaused() const { return isPaused_; }
    bool isStudioWindowVisible() const { return isStudioWindowVisible_; }
    bool isPopoverVisible() const { return isPopoverVisible_; }
    const std::set<std::int32_t>& suspendedPIDs() const { return suspendedPIDs_; }
    const std::optional<TopProcessEntry>& pendingForceKillProcess() const { return pendingForceKillProcess_; }
    bool isBenchmarkRunning() const { return isBenchmarkRunning_; }
    std::int64_t benchmarkRemainingSeconds() const { return benchmarkRemainingSeconds_; }
    std::optional<double> benchmarkPeakTempC() const { return benchmarkPeakTempC_; }
    std::optional<double> benchmarkPeakMHz() const { return benchmarkPeakMHz_; }
    bool isLANPortalActive() const { return isLANPortalActive_; }
    const std::optional<std::string>& toastMessage() const { return toastMessage_; }
    bool toastIsError() const { return toastIsError_; }
    const std::vector<std::string>& availableScreenNames() const { return availableScreenNames_; }
    bool launchAtLoginEnabled() const { return launchAtLoginEnabled_; }
    /// The application's runtime log, shared for the whole run.
    const std::shared_ptr<VexoAppLogger>& logger() const { return logger_; }
    /// The general clipboard, for the views' copy actions.
    KesraClipboard& clipboard() const { return *clipboard_; }

    // What the views and the shell's controllers assign themselves.
    void setBlackboxWindowHours(double hours);
    void setActiveAppAwareRule(std::optional<AppHUDRule> rule);
    void setHardwareNotchWidth(double width);
    void setHardwareNotchHeight(double height);
    /// Stores the document; when it differs from the one before, applies the change (history
    /// capacity, LAN portal, notification permission, the shell's callbacks) and saves it
    /// `configSaveDelay` after the last change.
    void setConfig(KesraAppConfiguration config);
    /// One in-place edit of the document: `edit` changes a copy, which is then assigned.
    void updateConfig(const std::function<void(KesraAppConfiguration&)>& edit);
    void setSelectedTab(KesraStudioTab tab);
    void setChartWindowSeconds(double seconds);
    void setSelectedSensorCategory(std::optional<ThermalSensorCategory> category);
    void setSensorSearchQuery(std::string query);
    void setPopoverProcessSortMode(std::int64_t mode);
    void setOverviewProcessSortMode(std::int64_t mode);
    void setPendingForceKillProcess(std::optional<TopProcessEntry> process);
    void setAvailableScreenNames(std::vector<std::string> names);

    /// The shell's callbacks, set once when launching finishes; absent ones are skipped.
    TelemetryUpdated onTelemetryUpdated;
    std::function<void(const KesraAppConfiguration&)> onConfigUpdated;
    std::function<void()> onAppAwareSettingsChanged;
    std::function<void()> onOpenStudioRequested;

    /// Shows `text` at once, replacing any toast, and clears it `toastDuration` after this call.
    void showToast(const std::string& text, bool isError);
    /// Switches the interface language (stored as the kit's preferred language, announced once) and toasts its name.
    void setLanguage(VexoLanguage language);
    /// Registers or unregisters the login item, re-reads its real state and toasts the outcome.
    void setLaunchAtLogin(bool enabled);
    /// "--" when absent; otherwise in the configured unit with `decimals` decimals.
    std::string formatTemp(std::optional<double> celsius, std::int64_t decimals) const;
    /// "--" when absent; otherwise the whole converted value and "°".
    std::string formatTempCompact(std::optional<double> celsius) const;
    /// "--" when absent or not above 0; "%.2f GHz" from 1000 MHz on; "%.0f MHz" below.
    static std::string formatClock(std::optional<double> megahertz);
    /// The power figure of the HUD, the popover and the suite status: the snapshot's headline
    /// power, else the battery's system load.
    std::optional<double> headlineWatts() const { return headlineWatts(snapshot_); }
    static std::optional<double> headlineWatts(const SystemKesraSnapshot& sample);

    /// The quit sequence: frozen processes resumed, benchmark and flight recording stopped, the open
    /// blackbox minute written without pruning an earlier run's records (a failed save of either is
    /// logged), charging allowed again when so configured, LAN portal stopped, live status removed,
    /// a pending settings save written, "VexoKesra terminating cleanly" logged.
    void handleApplicationWillTerminate();
    /// Stop or resume sampling (the next turn notices), with a toast.
    void togglePause();
    /// What the shell reports of the Studio window and the popover; becoming visible while not
    /// paused takes one sample at once.
    void setStudioWindowVisible(bool visible);
    void setPopoverVisible(bool visible);
    /// One extra sample now, applied as a recorded sample.
    void sampleNow();
    /// Hands `subscriber` every sample the polling loop takes from now on, on the sampling thread, as
    /// it is published (before the view model applies it on the main thread). Nothing is published
    /// once the view model is gone. A subscriber must neither release the view model nor wait for
    /// the main thread.
    SampleStream::SubscriptionID subscribeToSamples(SampleStream::Subscriber subscriber);
    void unsubscribeFromSamples(SampleStream::SubscriptionID id);
    /// The options of the next sample for what is visible now.
    SystemKesraEngine::SampleOptions buildAdaptiveSampleOptions(bool forceFullProcesses) const;
    /// The wait after the current turn.
    std::chrono::nanoseconds pollingInterval() const;

    /// Shows the HUD an app-aware rule asks for (or, with no rule, the user's own again) without
    /// saving it. While a rule's HUD is shown, saves write the user's own HUD settings.
    void applyTransientAppAwareHUD(HUDSettings hud, std::optional<AppHUDRule> activeRule);
    /// Reloads the blackbox records and report for `blackboxWindowHours`.
    void refreshBlackboxViewData();

    // MARK: HUD and tray commands (KesraStudioViewModel+HUD.cpp)

    void toggleHUDVisible();
    /// Any anchor but `free` drops the dragged position; the HUD is shown.
    void setHUDAnchor(HUDPositionAnchor anchor);
    void toggleHUDPositionLock();
    void toggleHUDClickThrough();
    /// Where the user dropped the HUD (y-up screen coordinates); no screen name keeps the stored one.
    void recordDraggedHUDOrigin(double x, double y, std::optional<std::string> screenName);
    /// The notch island also anchors the HUD at the top centre; the HUD is shown.
    void setHUDLayout(HUDLayoutMode layout);
    void applyHUDPreset(HUDPreset preset);
    /// Adds the metric at the end or removes it; the last HUD metric stays.
    void toggleHUDMetric(KesraMetricKind metric);
    /// Exchanges the metric with the one `offset` places away, when both exist.
    void moveHUDMetric(KesraMetricKind metric, std::int64_t offset);
    /// Like the HUD's, but the menu bar may end up with no metric.
    void toggleTrayMetric(KesraMetricKind metric);
    void moveTrayMetric(KesraMetricKind metric, std::int64_t offset);
    std::set<std::string> pinnedSensorIDs() const;
    void togglePinSensor(const std::string& sensorID);
    /// The pinned sensors' readings in the latest snapshot, in pin order; vanished ones are skipped.
    std::vector<ThermalSensorReading> pinnedSensorReadings() const;
    void resetHUDDefaults();
    void refreshScreenList();
    /// The attached screens' names; a screen without one is "Display " and its number from 1.
    std::vector<std::string> currentScreenNames() const;
    static std::vector<std::string> screenNames(const std::vector<std::string>& localizedNames);

    // MARK: App-aware HUD rule commands (KesraStudioViewModel+AppAware.cpp)

    struct RunningApplication {
        std::string name;
        std::string bundleID;
        bool operator==(const RunningApplication&) const = default;
    };
    /// Merges the starter rules (by identifier, ignoring case) while fewer than
    /// `AppAwareHUDSettings::maxRules` are kept, and switches the feature on. When the list is
    /// full and a starter rule is missing, nothing changes: an error toast says so, as for
    /// `addAppAwareRule`.
    void loadRecommendedAppAwareRules();
    /// Updates the rule of the same identifier (or else name), ignoring case, or adds one; the
    /// name and identifier are made valid UTF-8 (U+FFFD for ill-formed bytes) and cut to
    /// `AppHUDRule`'s limits first. With `maxRules` kept no rule
    /// is added: an error toast says so.
    void addAppAwareRule(const std::string& appName, const std::string& bundleIdentifier, AppHUDRuleAction action);
    void removeAppAwareRule(const UUID& id);
    void toggleAppAwareRule(const UUID& id);
    /// The user's running applications other than this one, by name (locale-aware, ignoring case).
    std::vector<RunningApplication> runningUserApplications() const;

    // MARK: Exports and blackbox commands (KesraStudioViewModel+Exports.cpp)

    void exportHistoryCSV();
    void exportHistoryJSON();
    void exportBlackboxJSON();
    void flushBlackboxNow();
    void clearBlackboxHistory();
    /// The local time as "yyyyMMdd-HHmmss", as export file names carry it.
    static std::string exportFileStamp(Date date);

    // MARK: Benchmark, LAN portal and statistics commands (KesraStudioViewModel+Benchmark.cpp)

    /// Starts a run with its countdown unless one is running.
    void startThermalBenchmark(std::int64_t durationSeconds);
    void stopThermalBenchmark();
    /// "http://" + the snapshot's local address (or 127.0.0.1) + ":" + the configured port.
    std::string lanPortalURLString() const;
    std::string prometheusMetricsURLString() const;
    /// A QR code of `lanPortalURLString` `side` pixels wide.
    std::optional<QImage> lanPortalQRImage(double side) const;
    void resetSessionStats();
    void clearAlerts();
    bool isAlertGlowActive() const;

    // MARK: Suite commands
    /// Carries out a suite command addressed to this application; other kinds do nothing.
    void handleSuiteCommand(const VexoSuiteCommandEnvelope& envelope);

    // MARK: Process commands
    // Every signal goes only to the process that was sampled: when the pid now names a process
    // with another start time (the identifier was reused), nothing is sent and an error toast
    // says so.
    /// Freezes the process (SIGSTOP), or resumes it (SIGCONT) when this application froze it.
    void toggleSuspendProcess(const TopProcessEntry& process);
    /// Sends SIGTERM.
    void quitProcess(const TopProcessEntry& process);
    /// Refuses protected processes, otherwise waits for `confirmForceKill`.
    void requestForceKill(const TopProcessEntry& process);
    /// SIGKILL to the process awaiting confirmation; nothing when none waits.
    void confirmForceKill();
    /// Selects the program file in the file manager; nothing for an empty path.
    void revealProcessInFinder(const TopProcessEntry& process);
    /// "<name> (PID <pid>) — <path>" on the clipboard.
    void copyProcessInfo(const TopProcessEntry& process);
    /// SIGCONT to every process this application froze (still the same process). A process that is
    /// gone (or whose pid now names another) leaves the set; one the system refused to signal stays
    /// in it, so a later resume (the quit sequence's included) tries again.
    void resumeAllSuspendedProcesses(bool silent);
    /// True for the processes the process commands refuse (identifiers below 2, this program,
    /// the protected system names, kernel threads): rows offer them no signal controls.
    bool isProtectedProcess(std::int32_t pid, const std::string& name);
    /// The process commands for callers that know only an identifier and a name.
    void suspendOrResumePID(std::int32_t pid, const std::string& name);
    void terminatePID(std::int32_t pid, const std::string& name);
    /// The bus suite commands go through (the process-wide one unless the environment gave another).
    VexoSuiteCommandBus& suiteCommandBus() const;

    // MARK: Fan mode commands
    /// Stores the mode and applies it through the fan tool with administrator rights off the main
    /// thread; dropped while another request is out.
    void applyFanControlMode(FanControlMode mode);
    /// The percentage the mode asks for now: none for automatic control.
    std::optional<double> fanTargetPercent(FanControlMode mode) const;

    // MARK: Charge commands
    /// The user's pause or resume, with administrator rights off the main thread; one at a time.
    void applyHardwareChargeAction(ChargeControlAction action);
    /// Switches the one-time top-up to 100 % on or off.
    void triggerTopUpToFull();

    // MARK: Flight recording and automation commands
    void startFlightRecording(const std::string& label);
    void stopFlightRecording();
    void deleteFlightRun(const UUID& id);
    /// Deletes every saved run and ends a run in progress unsaved.
    void clearAllFlightRuns();
    /// Adds the starter rules whose names are missing, while fewer than
    /// `AutomationSettings::maxRules` are kept, and switches automation on. When the list is full
    /// and a starter rule is missing, nothing changes: an error toast says so, as for
    /// `addAutomationRule`.
    void loadRecommendedAutomationRules();
    /// Appends the rule with its texts cut to their limits (`AutomationRule::fittedToLimits`);
    /// with `AutomationSettings::maxRules` kept it is not added and an error toast says so.
    void addAutomationRule(AutomationRule rule);
    void toggleAutomationRule(const UUID& id);
    void removeAutomationRule(const UUID& id);

signals:
    void stateChanged();

private:
    template <class T>
    void assign(T& member, T value) {
        member = std::move(value);
        emit stateChanged();
    }

    void startPolling();
    void scheduleTurn(std::uint64_t generation, std::chrono::nanoseconds delay);
    void runTurn(std::uint64_t generation);
    /// Samples on the worker, which publishes into the stream; `afterApply` runs on the main thread
    /// once that sample is applied.
    void takeSample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit, bool recordHistory,
                    std::function<void()> afterApply = {});
    /// `sampledAt`: when the sample was taken on the steady clock.
    void receiveSample(const KesraSampleSource::Sample& sample, SteadyTime sampledAt);
    /// A sample whose source threw: the snapshot on show stays, the loop goes on.
    void receiveSampleFailure(const std::string& reason);
    /// `systemMemory`: the virtual-memory reading the sample was made from, when its source has it.
    void applySample(const SystemKesraSnapshot& sample, SteadyTime sampledAt, bool recordHistory,
                     const std::optional<platform::VirtualMemoryStatistics::Reading>& systemMemory);
    void finishBenchmarkUI(bool abortedByThermalGuard);
    void scheduleBenchmarkCountdown();
    void exportFile(KesraSaveDialog::ContentType type, const std::string& defaultName,
                    const std::function<std::string()>& makeContent, std::string_view successEN,
                    std::string_view successTR);
    void evaluateAutomations(const SystemKesraSnapshot& sample, SteadyTime sampledAt);
    void executeAutomationAction(const AutomationActionKind& action);
    void evaluateHardwareChargeLimitAdvice(const SystemKesraSnapshot& sample);
    void publishAndSyncSuiteTelemetry(const SystemKesraSnapshot& sample,
                                      const std::optional<platform::VirtualMemoryStatistics::Reading>& systemMemory);
    void refreshSuiteMemraFromPeerNotification();
    void migrateVexoMemraMetrics(KesraAppConfiguration& working);
    KesraAdaptiveSampling::Visibility visibility() const;
    void handleConfigChanged(const KesraAppConfiguration& oldValue, const KesraAppConfiguration& newValue);
    void syncLANPortal(bool enabled, std::uint16_t port);
    void scheduleConfigSave(const KesraAppConfiguration& value);
    /// Writes the document now and reports the outcome (`reportSave`).
    void saveConfig(const KesraAppConfiguration& document);
    /// What is said of the saves of one file: what it keeps, named in both languages, the log
    /// category, whether toasts tell the user too (or only the log), whether every failed save is
    /// told (saves that follow the user's changes) or only a new reason (saves that run by
    /// themselves, with every sample or minute), and why its last save failed as told (absent
    /// while saving works).
    struct SaveReport {
        std::string_view category;
        std::string_view subjectEN;
        std::string_view subjectTR;
        bool toasts = true;
        bool everyFailure = false;
        std::optional<std::string> failure{};
    };
    /// Why a save failed, for the log and a toast in English, and for a toast in Turkish.
    struct SaveFailure {
        std::string reason;
        std::string reasonTR;
    };
    /// Writes `document` to `store`; why it could not be written, if it could not.
    static std::optional<SaveFailure> writeConfig(const KesraConfigStore& store, const KesraAppConfiguration& document);
    /// A save of `report`'s file that failed for `failure`, or worked (absent): a log line and an
    /// error toast when saving stops working for a new reason, a log line and a toast once when it
    /// works again; nothing otherwise. A save the user `asked` for, and every save of a report
    /// told `everyFailure`, logs and shows its failure every time.
    void reportSave(SaveReport& report, const std::optional<SaveFailure>& failure, bool asked = false);
    /// The same for a reason that reads alike in both languages (a path and the system's message).
    void reportSave(SaveReport& report, const std::optional<std::string>& failure, bool asked = false);
    /// The document as it is saved: while an app-aware rule's HUD is shown, with the user's own HUD.
    KesraAppConfiguration documentToSave(const KesraAppConfiguration& value) const;
    /// Why the flight recordings' last save failed, in both languages.
    std::optional<SaveFailure> flightRecordingsFailure() const;
    /// The error toast at the start for a settings or recordings file too large to read, which
    /// left the defaults or no recordings in use.
    void tellOversizedFilesAtStart(const KesraConfigStore::CheckedLoad& loaded);
    std::optional<VexoVirtualMemorySummary> lanVirtualMemory() const;
    Date now() const;
    SteadyTime steadyNow() const;

    // Suite commands, process, fan and charge commands.
    void startSuiteCommandListener();
    /// The start time to check `process` against before a signal: the sampled one, else the
    /// process's own now. No value (with an error toast) when the pid no longer names that process.
    std::optional<std::uint64_t> verifiedStartTime(const TopProcessEntry& process);
    /// Sends `action` to the verified process; false (with the error toast) when refused.
    bool performProcessAction(ProcessControlAction action, const TopProcessEntry& process);
    /// Takes `pid` out of `suspendedPIDs` (assigned only when it was there).
    void forgetSuspended(std::int32_t pid);
    /// Forgets a frozen pid that no longer names the process that was frozen (its start time changed).
    void forgetSuspendedIfReplaced(std::int32_t pid);
    void runElevated(std::function<void()> job);

    HardwareProfile hardwareProfile_;
    std::shared_ptr<VexoAppLogger> logger_;

    SystemKesraSnapshot snapshot_{};
    std::vector<TelemetryHistoryPoint> history_;
    std::vector<SteadyTime> historyTimes_;
    std::map<std::string, SensorMinMaxStats> sensorStats_;
    SessionTelemetrySummary sessionSummary_{};
    std::vector<BlackboxMinuteRecord> blackboxRecords_;
    BlackboxWindowReport blackboxReport_{};
    double blackboxWindowHours_ = 24;
    std::optional<AppHUDRule> activeAppAwareRule_;
    bool isApplyingFanControl_ = false;
    std::optional<std::string> lastFanControlMessage_;
    bool isApplyingChargeControl_ = false;
    std::optional<std::string> lastChargeControlMessage_;
    FlightRecordingLiveState flightLiveState_ = FlightRecordingLiveState::idle();
    std::vector<FlightRecordingRun> flightRuns_;
    std::vector<AutomationExecutionEvent> automationEvents_;
    std::vector<KesraAlertEvent> alerts_;
    VexoVirtualMemorySummary virtualMemorySummary_;
    bool isVexoMemraInstalled_ = false;
    std::optional<VexoMemraLiveStatus> suiteMemraStatus_;
    std::optional<VexoHaltLiveStatus> suiteHaltStatus_;
    double hardwareNotchWidth_ = 0;
    double hardwareNotchHeight_ = 32;
    KesraAppConfiguration config_;
    KesraStudioTab selectedTab_ = KesraStudioTab::overview;
    double chartWindowSeconds_ = 120;
    std::optional<ThermalSensorCategory> selectedSensorCategory_;
    std::string sensorSearchQuery_;
    std::int64_t popoverProcessSortMode_ = 0;
    std::int64_t overviewProcessSortMode_ = 0;
    VexoLanguage language_;
    bool isPaused_ = false;
    bool isStudioWindowVisible_ = true;
    bool isPopoverVisible_ = false;
    std::set<std::int32_t> suspendedPIDs_;
    std::optional<TopProcessEntry> pendingForceKillProcess_;
    bool isBenchmarkRunning_ = false;
    std::int64_t benchmarkRemainingSeconds_ = 0;
    std::optional<double> benchmarkPeakTempC_;
    std::optional<double> benchmarkPeakMHz_;
    bool isLANPortalActive_ = false;
    std::optional<std::string> toastMessage_;
    bool toastIsError_ = false;
    std::vector<std::string> availableScreenNames_;
    bool launchAtLoginEnabled_;

    std::shared_ptr<MainQueue> mainQueue_;
    /// This machine's facilities, made on first need.
    std::shared_ptr<const MachineFacilities> machine_;
    const MachineFacilities& machine();
    /// The same, for work that outlives a call (an elevated command off the main thread).
    std::shared_ptr<const MachineFacilities> machineShared();
    ClockPair clock_;
    std::function<bool()> vexoMemraInstalled_;
    VexoSuiteTelemetryBus* suiteBus_;
    std::function<std::optional<std::vector<DisplayRefreshSnapshot>>()> sampleDisplays_;
    std::function<void(ChargeControlAction, std::optional<std::int64_t>)> applyChargeDirect_;
    std::shared_ptr<KesraSampleSource> engine_;
    std::unique_ptr<TelemetryHistoryStore> historyStore_;
    std::unique_ptr<TelemetryBlackboxStore> blackboxStore_;
    std::unique_ptr<FlightRecorderService> flightRecorder_;
    std::unique_ptr<AutomationRuleEngine> automationEngine_;
    std::unique_ptr<KesraAlertEvaluator> alertEvaluator_;
    /// Shared with a pending save, which may run after the view model is gone.
    std::shared_ptr<const KesraConfigStore> configStore_;
    std::unique_ptr<KesraBenchmarkLoad> benchmarkService_;
    std::unique_ptr<KesraNotificationService> notificationService_;
    std::unique_ptr<KesraLANPortal> lanServer_;
    std::shared_ptr<MainQueue::WorkItem> saveConfigWorkItem_;
    /// The value the pending save will write; taken by the save (or by the quit sequence).
    std::shared_ptr<std::optional<KesraAppConfiguration>> pendingConfigSave_ =
        std::make_shared<std::optional<KesraAppConfiguration>>();
    SaveReport configSave_{"lifecycle", "Settings", "Ayarlar", true, true};
    SaveReport blackboxSave_{"blackbox", "24h Blackbox", "24s Kara Kutu"};
    SaveReport flightRecordingsSave_{"flight-recorder", "Flight recordings", "Görev kayıtları"};
    SaveReport liveStatusSave_{"suite", "Live status", "Canlı durum", false};
    std::shared_ptr<MainQueue::WorkItem> toastDismissWorkItem_;

    // HUD, app-aware rules, exports and benchmark.
    std::function<std::vector<std::string>()> screenNames_;
    std::unique_ptr<KesraSaveDialog> saveDialog_;
    std::unique_ptr<KesraRunningApplicationSource> runningApplications_;
    std::optional<std::string> ownApplicationIdentifier_;
    std::shared_ptr<MainQueue::WorkItem> benchmarkTimerTask_;
    bool suppressConfigSaveForTransientHUD_ = false;
    /// The user's own HUD settings while an app-aware rule's HUD is shown; what saves write then.
    std::optional<HUDSettings> baselineHUD_;
    VexoSuiteTelemetryBus::Observation telemetryUpdateObserver_;
    /// False once the view model is gone; jobs already queued for it check it on the main thread.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t pollingGeneration_ = 0;
    std::shared_ptr<MainQueue::WorkItem> pollingTurnItem_;
    /// How to apply each sample asked for and not yet received, in the order asked (the worker
    /// publishes them in that order).
    struct PendingSample {
        bool recordHistory = true;
        std::function<void()> afterApply;
    };
    std::deque<PendingSample> pendingSamples_;
    /// A failing source is logged once, until a sample succeeds again.
    bool sampleFailureLogged_ = false;
    /// The stream the worker publishes into; closed when the view model goes.
    struct SamplePublisher {
        explicit SamplePublisher(HardwareProfile profile) : stream(std::move(profile)) {}
        std::mutex lock;
        bool isOpen = true;
        SampleStream stream;
    };
    std::shared_ptr<SamplePublisher> samplePublisher_;

    // Suite commands, process, fan and charge commands.
    VexoSuiteCommandBus* suiteCommandBus_ = nullptr;
    VexoSuiteCommandBus::Observation suiteCommandObserver_;
    std::function<std::optional<std::uint64_t>(std::int32_t)> processStartTime_;
    /// The start time of each process in `suspendedPIDs` when it was frozen.
    std::map<std::int32_t, std::uint64_t> suspendedStartTimes_;
    std::shared_ptr<KesraClipboard> clipboard_;
    std::function<void(const std::vector<std::filesystem::path>&)> revealInFileManager_;
    std::function<void(std::optional<double>)> applyFanElevated_;
    std::function<BatteryChargeControlService::ElevationResult(ChargeControlAction, std::optional<std::int64_t>)>
        applyChargeElevated_;
    std::function<void(std::function<void()>)> runElevated_;
    std::function<int(std::int32_t, int)> sendSignal_;

    /// Declared last: destroyed first, so no sample outlives what it reports to.
    std::function<void(std::function<void()>)> runInBackground_;
    std::unique_ptr<SerialWorkerThread> samplingThread_;
};

}  // namespace vexo
