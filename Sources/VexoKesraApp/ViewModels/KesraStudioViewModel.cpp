/*
 * Core of the studio view model. The constructor takes each service from the environment or builds
 * a default one, loads the settings document, migrates it once when the memory sibling is
 * installed, and then starts the suite listeners and polling. Samples are read by a background
 * runner and handed back on the main queue, where pendingSamples_ pairs each reply with its
 * request. applySample then feeds history, alerts, blackbox, flight recording, automations, charge
 * advice, the suite bus and the LAN portal. Settings edits go through setConfig into
 * handleConfigChanged, which resyncs services and schedules a delayed save. Closures posted to the
 * main queue check alive_, so they do nothing once the model is gone.
 */
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

#include <algorithm>
#include <cmath>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <stdexcept>
#include <utility>

#include "Platform/MachineFacts/MachineFacts.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "VexoKesraApp/ViewModels/LANTelemetryServerPortal.hpp"
#include "VexoKesraApp/ViewModels/QtKesraClipboard.hpp"
#include "VexoKesraApp/ViewModels/SystemKesraEngineSampleSource.hpp"
#include "VexoKesraApp/ViewModels/ThermalBenchmarkServiceLoad.hpp"
#include "VexoKesraApp/ViewModels/X11RunningApplicationSource.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/BatteryChargeControlService.hpp"
#include "VexoKesraCore/Services/ProcessControlService.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoLaunchAtLogin.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

/// `virtualMemory` goes in right after the first `memory`, or at the end; never twice.
void insertVirtualMemory(std::vector<KesraMetricKind>& metrics) {
    // Example: [cpu, memory, gpu] becomes [cpu, memory, virtualMemory, gpu], and [cpu] becomes
    // [cpu, virtualMemory]. A list that already holds virtualMemory is left alone, so running this
    // twice changes nothing more.
    if (std::find(metrics.begin(), metrics.end(), KesraMetricKind::virtualMemory) != metrics.end()) return;
    auto memory = std::find(metrics.begin(), metrics.end(), KesraMetricKind::memory);
    metrics.insert(memory == metrics.end() ? metrics.end() : std::next(memory), KesraMetricKind::virtualMemory);
}

}  // namespace

KesraStudioViewModel::KesraStudioViewModel(Environment environment, QObject* parent)
    : QObject(parent),
      logger_(environment.logger ? std::move(environment.logger) : VexoAppLogger::shared("VexoKesra")),
      virtualMemorySummary_(VexoVirtualMemorySummary::placeholder(0)),
      config_(KesraAppConfiguration::makeDefault()),
      language_(VexoLanguage::current()),
      launchAtLoginEnabled_(VexoLaunchAtLogin::isEnabled()),
      mainQueue_(std::move(environment.mainQueue)),
      clock_(ClockPair::system()),
      vexoMemraInstalled_(environment.isVexoMemraInstalled ? std::move(environment.isVexoMemraInstalled)
                                                           : [] { return isInstalled(VexoSuiteApp::vexoMemra); }),
      suiteBus_(environment.suiteTelemetryBus ? environment.suiteTelemetryBus : &VexoSuiteTelemetryBus::shared()),
      sampleDisplays_(std::move(environment.sampleDisplays)),
      benchmarkService_(environment.benchmarkLoad ? std::move(environment.benchmarkLoad)
                                                  : std::make_unique<ThermalBenchmarkServiceLoad>()),
      notificationService_(std::move(environment.notificationService)),
      lanServer_(environment.lanPortal ? std::move(environment.lanPortal)
                                       : std::make_unique<LANTelemetryServerPortal>()),
      screenNames_(std::move(environment.screenNames)),
      saveDialog_(std::move(environment.saveDialog)),
      runningApplications_(environment.runningApplications ? std::move(environment.runningApplications)
                                                            : std::make_unique<X11RunningApplicationSource>()),
      ownApplicationIdentifier_(std::move(environment.ownApplicationIdentifier)) {
    // Checked first in the body, because the sampling loop, the listeners and every toast post to
    // this queue.
    if (!mainQueue_) throw std::invalid_argument("KesraStudioViewModel needs a main queue");
    if (environment.now) clock_.wall = std::move(environment.now);
    if (environment.steadyNow) clock_.steady = std::move(environment.steadyNow);
    // Without an injected runner, jobs go to a worker thread this model owns. The lambda holds a
    // raw pointer to it, which stays valid as long as samplingThread_ does.
    if (environment.runInBackground) {
        runInBackground_ = std::move(environment.runInBackground);
    } else {
        samplingThread_ = std::make_unique<SerialWorkerThread>();
        runInBackground_ = [worker = samplingThread_.get()](std::function<void()> job) { worker->run(std::move(job)); };
    }
    // Set before the first machine() call below. A null value makes machine() build the Linux
    // facilities on demand.
    machine_ = std::move(environment.machine);
    virtualMemorySummary_ = VexoVirtualMemorySummary::placeholder(
        environment.physicalMemoryBytes
            ? *environment.physicalMemoryBytes
            : static_cast<std::int64_t>(machine().machineFacts->physicalMemoryBytes()));
    isVexoMemraInstalled_ = vexoMemraInstalled_();
    if (environment.applyChargeDirect) {
        applyChargeDirect_ = std::move(environment.applyChargeDirect);
    } else {
        // The default path throws when the machine has no SMC client. Its callers catch
        // std::exception and carry on.
        applyChargeDirect_ = [this](ChargeControlAction action, std::optional<std::int64_t> limit) {
            const auto& smc = machine().smc;
            if (!smc) throw std::runtime_error("no SMC client");
            BatteryChargeControlService::applyDirect(action, limit, *smc);
        };
    }

    // Suite commands, process, fan and charge commands.
    suiteCommandBus_ = environment.suiteCommandBus ? environment.suiteCommandBus : &VexoSuiteCommandBus::shared();
    processStartTime_ = environment.processStartTime
                            ? std::move(environment.processStartTime)
                            : [this](std::int32_t pid) -> std::optional<std::uint64_t> {
                                  // A pid the table does not know, or one reporting start time 0,
                                  // yields nullopt. The process commands treat that as a process
                                  // that has ended.
                                  const auto info = machine().processTable->taskInfo(pid);
                                  if (!info || info->startTime == 0) return std::nullopt;
                                  return info->startTime;
                              };
    sendSignal_ = environment.sendSignal ? std::move(environment.sendSignal) : [](std::int32_t pid, int signal) {
        // Returns 0 on success, or the errno of kill(). resumeAllSuspendedProcesses tells ESRCH
        // apart from other errors.
        return ::kill(pid, signal) == 0 ? 0 : errno;
    };
    clipboard_ = environment.clipboard ? std::move(environment.clipboard) : std::make_shared<QtKesraClipboard>();
    revealInFileManager_ = environment.revealInFileManager
                               ? std::move(environment.revealInFileManager)
                               : [](const std::vector<std::filesystem::path>& files) {
                                     platform::LinuxWorkspace::shared().activateFileViewerSelecting(files);
                                 };
    applyFanElevated_ = std::move(environment.applyFanElevated);
    applyChargeElevated_ = std::move(environment.applyChargeElevated);
    runElevated_ = std::move(environment.runElevated);

    // The settings document, migrated once when the memory sibling is present.
    configStore_ = std::make_shared<const KesraConfigStore>(environment.configURL, logger_);
    const auto loaded = configStore_->loadChecked();
    KesraAppConfiguration working = loaded.configuration;
    const bool memraInstalled = vexoMemraInstalled_();
    // The defaults flag is set even when the document is unusable and nothing is written, so the
    // migration is never tried again on a later start.
    if (memraInstalled && !UserDefaults::standard()->boolean(migrationDefaultsKey)) {
        migrateVexoMemraMetrics(working);
        UserDefaults::standard()->set(migrationDefaultsKey, true);
        // A document that did not decode is never replaced by defaults here: the user's file
        // stays as it is, and the migrated lists reach it with the next saved change.
        if (loaded.isUsable) saveConfig(working);
    }

    hardwareProfile_ = environment.readHardwareProfile ? environment.readHardwareProfile()
                                                       : HardwareProfileReader::read(*machine().machineFacts);
    // The first value of the document runs no change handling.
    config_ = std::move(working);
    isVexoMemraInstalled_ = memraInstalled;

    engine_ = environment.makeSampleSource
                  ? environment.makeSampleSource(hardwareProfile_)
                  : std::make_shared<SystemKesraEngineSampleSource>(machine(), hardwareProfile_);
    samplePublisher_ = std::make_shared<SamplePublisher>(hardwareProfile_);
    // History capacity comes from the loaded settings; later changes reach the store through
    // handleConfigChanged.
    historyStore_ = std::make_unique<TelemetryHistoryStore>(config_.historyCapacity);
    blackboxStore_ = std::make_unique<TelemetryBlackboxStore>(
        environment.blackboxURL, 60.0, clock_,
        environment.clockSynchronisation ? std::move(environment.clockSynchronisation)
                                         : machine().clockSynchronisation,
        logger_);
    flightRecorder_ = std::make_unique<FlightRecorderService>(environment.flightRecordingsURL, clock_, logger_);
    automationEngine_ = std::make_unique<AutomationRuleEngine>();
    alertEvaluator_ = std::make_unique<KesraAlertEvaluator>();

    // Views get a placeholder snapshot until the first sample is applied.
    snapshot_ = SystemKesraSnapshot::placeholder(now());
    availableScreenNames_ = currentScreenNames();
    flightRuns_ = flightRecorder_->allRuns();
    refreshBlackboxViewData();
    // Runs after both stores exist, since it asks the config store and the flight recorder whether
    // their files were too large to read.
    tellOversizedFilesAtStart(loaded);

    logger_->log(VexoLogLevel::info, "lifecycle",
                 "VexoKesra started on " + hardwareProfile_.chipName + " (" + hardwareProfile_.coreSummary() + ")");

    // handleConfigChanged never saw the first value, so a portal that is enabled in the file is
    // started here.
    if (config_.lanPortalEnabled) syncLANPortal(true, config_.lanPortalPort);

    startSuiteCommandListener();
    // Siblings announcing new telemetry: VexoMemra's status and the memory summary are read at once.
    telemetryUpdateObserver_ = suiteBus_->observeTelemetryUpdates(
        [queue = mainQueue_, alive = alive_, this] {
            queue->post([alive, this] {
                if (*alive) refreshSuiteMemraFromPeerNotification();
            });
        });

    // Started last, once every store and listener that the first sample touches exists.
    startPolling();
}

// alive_ is cleared before anything else, so closures already queued do nothing. The publisher is
// then closed under its lock, which a worker holds while it posts and publishes, so a sample that
// finishes during destruction is dropped whole.
KesraStudioViewModel::~KesraStudioViewModel() {
    *alive_ = false;
    {
        // A sample still under way is not published: no subscriber hears of it after we are gone.
        std::lock_guard guard(samplePublisher_->lock);
        samplePublisher_->isOpen = false;
    }
    // Cancelling the next turn, the toast dismissal and the benchmark timer keeps their closures,
    // which capture this, from running later. The benchmark load, the LAN server and both bus
    // observers are stopped as well.
    if (pollingTurnItem_) pollingTurnItem_->cancel();
    // A pending save still runs (it holds the store and its value); the toast dies with us.
    if (toastDismissWorkItem_) toastDismissWorkItem_->cancel();
    if (benchmarkTimerTask_) benchmarkTimerTask_->cancel();
    benchmarkService_->stop();
    lanServer_->stop();
    suiteCommandObserver_.cancel();
    telemetryUpdateObserver_.cancel();
}

// Returns a reference into the object held by machine_. machineShared builds the Linux facilities
// the first time when none were injected.
const MachineFacilities& KesraStudioViewModel::machine() {
    return *machineShared();
}

std::shared_ptr<const MachineFacilities> KesraStudioViewModel::machineShared() {
    if (!machine_) machine_ = std::make_shared<const MachineFacilities>(LinuxMachine::facilities());
    return machine_;
}

void KesraStudioViewModel::migrateVexoMemraMetrics(KesraAppConfiguration& working) {
    insertVirtualMemory(working.hud.enabledMetrics);
    insertVirtualMemory(working.tray.enabledMetrics);
}

Date KesraStudioViewModel::now() const {
    return clock_.wall();
}

SteadyTime KesraStudioViewModel::steadyNow() const {
    return clock_.steady();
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
    // stateChanged is emitted on every call, even with an equal value; change handling runs only
    // when the value differs.
    KesraAppConfiguration oldValue = std::exchange(config_, std::move(config));
    emit stateChanged();
    if (oldValue == config_) return;
    // The handler gets its own copy: a callback may assign the configuration again.
    const KesraAppConfiguration newValue = config_;
    handleConfigChanged(oldValue, newValue);
}

void KesraStudioViewModel::updateConfig(const std::function<void(KesraAppConfiguration&)>& edit) {
    // The edit works on a copy of the current settings, so a lambda can read and flip a field in
    // one step. The result goes through setConfig like any other assignment.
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

// MARK: - Polling

KesraAdaptiveSampling::Visibility KesraStudioViewModel::visibility() const {
    return KesraAdaptiveSampling::Visibility{
        .isStudioWindowVisible = isStudioWindowVisible_,
        .isPopoverVisible = isPopoverVisible_,
        .isLANPortalActive = isLANPortalActive_,
        .isBenchmarkRunning = isBenchmarkRunning_,
        .isFlightRecording = flightLiveState_.isRecording,
        .selectedTab = selectedTab_,
    };
}

SystemKesraEngine::SampleOptions KesraStudioViewModel::buildAdaptiveSampleOptions(bool forceFullProcesses) const {
    std::optional<std::vector<DisplayRefreshSnapshot>> displays;
    // Display refresh data is sampled only while the studio window is visible.
    if (isStudioWindowVisible_ && sampleDisplays_) displays = sampleDisplays_();
    return KesraAdaptiveSampling::options(config_, visibility(), forceFullProcesses, std::move(displays));
}

std::chrono::nanoseconds KesraStudioViewModel::pollingInterval() const {
    return KesraAdaptiveSampling::interval(config_, visibility());
}

void KesraStudioViewModel::startPolling() {
    if (pollingTurnItem_) pollingTurnItem_->cancel();
    // Bumping the generation retires the previous loop: its pending callbacks carry the old number
    // and stop in scheduleTurn or runTurn. Example: two calls give generations 1 and 2, and the
    // first sample's callback returns at once because 1 is no longer current.
    const std::uint64_t generation = ++pollingGeneration_;
    // The first sample reads everything and is shown, but not recorded.
    takeSample(SystemKesraEngine::SampleOptions::full(), config_.temperatureUnit, false,
               [this, generation] { scheduleTurn(generation, KesraAdaptiveSampling::firstTurnDelay); });
}

void KesraStudioViewModel::scheduleTurn(std::uint64_t generation, std::chrono::nanoseconds delay) {
    if (generation != pollingGeneration_) return;
    // The returned item is kept so that the destructor and the next startPolling can cancel it.
    pollingTurnItem_ = mainQueue_->postAfter(delay, [this, generation, alive = alive_] {
        if (*alive) runTurn(generation);
    });
}

void KesraStudioViewModel::runTurn(std::uint64_t generation) {
    if (generation != pollingGeneration_) return;
    // While paused, the loop keeps its schedule without sampling, so resuming needs no restart.
    if (isPaused_) {
        scheduleTurn(generation, pollingInterval());
        return;
    }
    // A sample under way when the loop was replaced is still applied.
    takeSample(buildAdaptiveSampleOptions(false), config_.temperatureUnit, true,
               [this, generation] { scheduleTurn(generation, pollingInterval()); });
}

void KesraStudioViewModel::togglePause() {
    assign(isPaused_, !isPaused_);
    showToast(isPaused_ ? vexoText("Live telemetry paused", "Canlı telemetri duraklatıldı", language_)
                        : vexoText("Live telemetry resumed", "Canlı telemetri devam ediyor", language_),
              false);
}

void KesraStudioViewModel::setStudioWindowVisible(bool visible) {
    // A repeated value changes nothing. Becoming visible samples at once with full process
    // figures, unless paused.
    if (visible == isStudioWindowVisible_) return;
    assign(isStudioWindowVisible_, visible);
    if (visible && !isPaused_) sampleNow();
}

void KesraStudioViewModel::setPopoverVisible(bool visible) {
    // Same rule as for the studio window.
    if (visible == isPopoverVisible_) return;
    assign(isPopoverVisible_, visible);
    if (visible && !isPaused_) sampleNow();
}

void KesraStudioViewModel::sampleNow() {
    // No after-apply step: the regular loop keeps its own schedule, and this sample is recorded
    // like a turn's.
    takeSample(buildAdaptiveSampleOptions(true), config_.temperatureUnit, true);
}

SampleStream::SubscriptionID KesraStudioViewModel::subscribeToSamples(SampleStream::Subscriber subscriber) {
    return samplePublisher_->stream.subscribe(std::move(subscriber));
}

void KesraStudioViewModel::unsubscribeFromSamples(SampleStream::SubscriptionID id) {
    samplePublisher_->stream.unsubscribe(id);
}

void KesraStudioViewModel::takeSample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit,
                                      bool recordHistory, std::function<void()> afterApply) {
    // Queued before the job is handed over. receiveSample and receiveSampleFailure pop from the
    // front, so each reply meets its own entry only while replies come back in request order.
    pendingSamples_.push_back({recordHistory, std::move(afterApply)});
    // The engine and the publisher are captured by shared pointer, so the job keeps them alive.
    // this is used only inside closures that check alive first.
    runInBackground_([engine = engine_, options, unit, publisher = samplePublisher_, queue = mainQueue_,
                      steadyNow = clock_.steady, alive = alive_, this] {
        std::optional<KesraSampleSource::Sample> sample;
        std::string failure;
        // Read as the source reads the wall clock for the snapshot's timestamp: at the start.
        const SteadyTime sampledAt = steadyNow();
        try {
            sample = engine->sample(options, unit);
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "unknown error";
        }
        // Held until both the post and the publish are done. The destructor closes the publisher
        // under the same lock, so a sample reaches both the view model and the stream, or neither.
        std::lock_guard guard(publisher->lock);
        if (!publisher->isOpen) return;
        if (sample) {
            // Handed to the view model on the main thread (with the memory reading the stream does
            // not carry), then to the stream's subscribers here.
            queue->post([alive, this, applied = *sample, sampledAt] {
                if (*alive) receiveSample(applied, sampledAt);
            });
            // Moved out only after the post above, whose capture has already copied the whole
            // sample. Reversing the two lines would hand the view model a moved-from snapshot.
            publisher->stream.publish(std::move(sample->snapshot));
        } else {
            // Posted from this thread like a sample, so the two keep their order.
            queue->post([alive, this, failure] {
                if (*alive) receiveSampleFailure(failure);
            });
        }
    });
}

void KesraStudioViewModel::receiveSample(const KesraSampleSource::Sample& sample, SteadyTime sampledAt) {
    // Samples arrive in the order they were asked for; only the worker publishes into the stream.
    PendingSample pending;
    // An empty queue leaves the default PendingSample.
    if (!pendingSamples_.empty()) {
        pending = std::move(pendingSamples_.front());
        pendingSamples_.pop_front();
    }
    // A success re-arms the failure log: the sequence fail, fail, success, fail logs two errors.
    sampleFailureLogged_ = false;
    applySample(sample.snapshot, sampledAt, pending.recordHistory, sample.systemMemory);
    if (pending.afterApply) pending.afterApply();
}

void KesraStudioViewModel::receiveSampleFailure(const std::string& reason) {
    PendingSample pending;
    if (!pendingSamples_.empty()) {
        pending = std::move(pendingSamples_.front());
        pendingSamples_.pop_front();
    }
    if (!sampleFailureLogged_) {
        sampleFailureLogged_ = true;
        logger_->log(VexoLogLevel::error, "sampling", "Sampling failed: " + reason);
    }
    // Nothing is applied; the turn that asked for the sample still schedules the next one.
    if (pending.afterApply) pending.afterApply();
}

// MARK: - Sample fan-out

void KesraStudioViewModel::applySample(const SystemKesraSnapshot& sample, SteadyTime sampledAt, bool recordHistory,
                                       const std::optional<platform::VirtualMemoryStatistics::Reading>& systemMemory) {
    assign(snapshot_, sample);

    if (isBenchmarkRunning_) {
        if (auto celsius = sample.thermal.headlineCelsius()) {
            // Peaks are running maxima over the benchmark. A sample without a reading leaves them
            // as they were.
            assign(benchmarkPeakTempC_, std::optional<double>(benchmarkPeakTempC_ ? std::max(*benchmarkPeakTempC_, *celsius)
                                                                                 : *celsius));
            // At the safety cutoff, the load is stopped and the UI is finished within the same
            // sample.
            if (*celsius >= ThermalBenchmarkService::safetyCutoffCelsius) {
                benchmarkService_->stop();
                finishBenchmarkUI(true);
            }
        }
        if (auto megahertz = sample.silicon.pCoreMHz) {
            assign(benchmarkPeakMHz_, std::optional<double>(benchmarkPeakMHz_ ? std::max(*benchmarkPeakMHz_, *megahertz)
                                                                             : *megahertz));
        }
    }

    // Only recorded samples reach history, alerts, blackbox, flight recording, automations and
    // charge advice. The first sample from startPolling is shown but skips all of this.
    if (recordHistory) {
        historyStore_->append(sample, sampledAt);
        // The times first: whoever hears of the new history finds them in step with it.
        historyTimes_ = historyStore_->allPointTimes();
        assign(history_, historyStore_->allPoints());
        assign(sensorStats_, historyStore_->allSensorStats());
        assign(sessionSummary_, historyStore_->sessionSummary());

        const auto events =
            alertEvaluator_->evaluate(sample, sampledAt, config_.alerts, config_.chargeCoach, config_.temperatureUnit);
        if (!events.empty()) {
            // The batch is reversed and placed before the older alerts, so the newest comes first,
            // then the list is trimmed. Example: events [a, b] over alerts [x] give [b, a, x].
            std::vector<KesraAlertEvent> updated(events.rbegin(), events.rend());
            updated.insert(updated.end(), alerts_.begin(), alerts_.end());
            if (updated.size() > maxAlerts) updated.resize(maxAlerts);
            assign(alerts_, std::move(updated));
            const KesraAlertEvent& first = events.front();
            // Only the batch's first event is toasted and logged, and a charge-target-reached
            // event is shown as a non-error toast. The notification service gets the whole batch.
            showToast(vexoText(first.messageEN, first.messageTR, language_), first.kind != KesraAlertKind::chargeTargetReached);
            logger_->log(VexoLogLevel::warn, "alerts",
                         "Alert fired [" + std::string(rawValue(first.kind)) + "]: " + first.messageEN);
            if (notificationService_) notificationService_->deliver(events, config_.alerts, language_);
        }

        // Only when ingest returns true are the view data refreshed and the save result reported,
        // unasked, so a repeated reason is not told again with every sample.
        if (blackboxStore_->ingest(sample, sampledAt)) {
            refreshBlackboxViewData();
            reportSave(blackboxSave_, blackboxStore_->lastSaveError());
        }
        if (flightLiveState_.isRecording) assign(flightLiveState_, flightRecorder_->ingest(sample, sampledAt));
        evaluateAutomations(sample, sampledAt);
        evaluateHardwareChargeLimitAdvice(sample);
    }

    // These run for every applied sample, whether recorded or not.
    publishAndSyncSuiteTelemetry(sample, systemMemory);
    if (isLANPortalActive_) lanServer_->update(hardwareProfile_, sample, config_.temperatureUnit, lanVirtualMemory());
    if (onTelemetryUpdated) onTelemetryUpdated(sample, history_, config_);
}

void KesraStudioViewModel::evaluateAutomations(const SystemKesraSnapshot& sample, SteadyTime sampledAt) {
    const auto events = automationEngine_->evaluate(sample, sampledAt, config_.automation);
    if (events.empty()) return;
    // Unlike alerts, a batch keeps the engine's order. It is placed before the older events and
    // trimmed to maxAutomationEvents.
    std::vector<AutomationExecutionEvent> updated(events.begin(), events.end());
    updated.insert(updated.end(), automationEvents_.begin(), automationEvents_.end());
    if (updated.size() > maxAutomationEvents) updated.resize(maxAutomationEvents);
    assign(automationEvents_, std::move(updated));
    // Each event is logged, toasted and carried out in turn. Each toast replaces the one before,
    // so only the last stays shown.
    for (const auto& event : events) {
        logger_->log(VexoLogLevel::info, "automation", "Automation triggered: " + event.messageEN);
        showToast(vexoText(event.messageEN, event.messageTR, language_), false);
        executeAutomationAction(event.action);
    }
}

void KesraStudioViewModel::executeAutomationAction(const AutomationActionKind& action) {
    // One branch per action alternative; any other alternative, such as a notice, does nothing.
    if (const auto* fan = std::get_if<AutomationActionKind::SetFanMode>(&action.value)) {
        applyFanControlMode(fan->mode);
    } else if (const auto* preset = std::get_if<AutomationActionKind::ApplyHUDPreset>(&action.value)) {
        applyHUDPreset(preset->preset);
    } else if (const auto* shortcut = std::get_if<AutomationActionKind::RunShortcut>(&action.value)) {
        AutomationRuleEngine::runAppleShortcut(shortcut->name, machine());
    } else if (std::holds_alternative<AutomationActionKind::EnableEcoMode>(action.value)) {
        // Eco mode collapses heavy charts and raises the refresh interval to at least 3 seconds: 1
        // becomes 3, while 5 stays 5.
        updateConfig([](KesraAppConfiguration& config) { config.collapseHeavyCharts = true; });
        if (config_.refreshIntervalSeconds < 3) {
            updateConfig([](KesraAppConfiguration& config) { config.refreshIntervalSeconds = 3; });
        }
    }
    // A notice has nothing more to do.
}

void KesraStudioViewModel::evaluateHardwareChargeLimitAdvice(const SystemKesraSnapshot& sample) {
    if (!config_.chargeLimit.isEnabled) return;
    const auto decision = BatteryChargeControlService::evaluateDecision(
        config_.chargeLimit, sample.battery, sample.thermal.batteryCelsius, sample.batteryCells.hardwareChargingPaused);
    std::string reasonEN;
    std::string reasonTR;
    ChargeControlAction action = ChargeControlAction::allow;
    std::optional<std::int64_t> limit;
    // A pause request applies the configured limit, and an allow request applies no limit. Any
    // other decision returns before any hardware call.
    if (const auto* pause = std::get_if<ChargeControlDecision::RequestPause>(&decision.value)) {
        action = ChargeControlAction::pause;
        limit = config_.chargeLimit.limitPercent;
        reasonEN = pause->reasonEN;
        reasonTR = pause->reasonTR;
    } else if (const auto* allow = std::get_if<ChargeControlDecision::RequestAllow>(&decision.value)) {
        reasonEN = allow->reasonEN;
        reasonTR = allow->reasonTR;
    } else {
        return;
    }
    const std::string reason = vexoText(reasonEN, reasonTR, language_);
    try {
        applyChargeDirect_(action, limit);
    } catch (const std::exception&) {
        if (lastChargeControlMessage_ != reason) assign(lastChargeControlMessage_, std::optional<std::string>(reason));
        return;
    }
    // On success, the reason is assigned and logged on every sample that yields a request.
    assign(lastChargeControlMessage_, std::optional<std::string>(reason));
    logger_->log(VexoLogLevel::info, "charge-limit",
                 std::string(action == ChargeControlAction::pause ? "Auto-paused hardware charging: "
                                                                  : "Auto-resumed hardware charging: ") +
                     reasonEN);
}

void KesraStudioViewModel::publishAndSyncSuiteTelemetry(
    const SystemKesraSnapshot& sample, const std::optional<platform::VirtualMemoryStatistics::Reading>& systemMemory) {
    std::optional<std::int64_t> fanMaxRPM;
    for (const auto& fan : sample.thermal.fans) {
        // A non-finite RPM counts as 0. With no fans, the maximum stays empty.
        const auto rpm = static_cast<std::int64_t>(std::llround(std::isfinite(fan.currentRPM) ? fan.currentRPM : 0.0));
        fanMaxRPM = fanMaxRPM ? std::max(*fanMaxRPM, rpm) : rpm;
    }
    // The CPU total is user plus system plus nice, clamped to 0-100.
    const double cpuTotal = std::clamp(sample.cpu.userPercent + sample.cpu.systemPercent + sample.cpu.nicePercent, 0.0, 100.0);
    // Example: 8 GiB used of 16 GiB gives 50. A total of 0 gives 0 rather than dividing by zero.
    const double memoryUsed =
        sample.memory.totalBytes == 0
            ? 0.0
            : std::clamp(static_cast<double>(sample.memory.usedBytes) / static_cast<double>(sample.memory.totalBytes) * 100,
                         0.0, 100.0);
    std::optional<std::int64_t> nvmeHealth;
    if (sample.disk.smart.isAvailable) {
        // Health is the wear that remains: 3 percent used gives 97, and wear above 100 clamps to
        // 0.
        nvmeHealth = std::clamp<std::int64_t>(100 - sample.disk.smart.percentageUsed, 0, 100);
    }
    const std::error_code published = suiteBus_->publishKesraStatus(VexoKesraLiveStatus{
        .timestamp = sample.timestamp,
        .senderPID = static_cast<std::int32_t>(::getpid()),
        .cpuTotalPercent = cpuTotal,
        .gpuTotalPercent = sample.gpu.deviceUtilizationPercent,
        .memoryUsedPercent = memoryUsed,
        .swapUsedBytes = sample.memory.swapUsedBytes,
        .cpuTempCelsius = sample.thermal.cpuAverageCelsius,
        .gpuTempCelsius = sample.thermal.gpuAverageCelsius,
        .socTempCelsius = sample.thermal.socAverageCelsius,
        .fanMaxRPM = fanMaxRPM,
        .systemWatts = headlineWatts(),
        .healthScore = sample.healthReport.score,
        .thermalState = std::string(rawValue(sample.thermal.systemState)),
        .nvmeHealthPercent = nvmeHealth,
    });
    // A non-zero error code counts as a failure and is reported with the status file path. The
    // string overload returns early when there is no failure now and none recorded.
    reportSave(liveStatusSave_, published ? std::optional(suiteBus_->statusFile(VexoSuiteApp::vexoKesra).string() +
                                                          ": " + published.message())
                                          : std::nullopt);

    // Each sibling's file is read once per sample; the summary takes VexoMemra's status from here,
    // and its system figures from the reading the sample's memory figures were made from.
    auto memra = suiteBus_->readMemraStatus(sample.timestamp, 18);
    auto summary = systemMemory ? suiteBus_->readVirtualMemorySummary(memra, *systemMemory)
                                : suiteBus_->readVirtualMemorySummary(memra);
    auto halt = suiteBus_->readHaltStatus(sample.timestamp, 18);
    const bool installed = vexoMemraInstalled_();
    // Each field is assigned only when it differs, so an unchanged sibling status triggers no
    // update.
    if (installed != isVexoMemraInstalled_) assign(isVexoMemraInstalled_, installed);
    if (summary != virtualMemorySummary_) assign(virtualMemorySummary_, std::move(summary));
    if (memra != suiteMemraStatus_) assign(suiteMemraStatus_, std::move(memra));
    if (halt != suiteHaltStatus_) assign(suiteHaltStatus_, std::move(halt));
}

void KesraStudioViewModel::refreshSuiteMemraFromPeerNotification() {
    // Reads with the wall clock instead of a sample timestamp, and without a system memory
    // reading, so the summary uses only what the bus itself reads.
    auto memra = suiteBus_->readMemraStatus(now(), 18);
    auto summary = suiteBus_->readVirtualMemorySummary(memra);
    if (memra != suiteMemraStatus_) assign(suiteMemraStatus_, std::move(memra));
    if (summary != virtualMemorySummary_) assign(virtualMemorySummary_, std::move(summary));
}

// MARK: - Quitting

void KesraStudioViewModel::handleApplicationWillTerminate() {
    // Frozen processes are resumed first, silently, before anything else stops.
    resumeAllSuspendedProcesses(true);
    benchmarkService_->stop();
    if (flightLiveState_.isRecording) flightRecorder_->stop(steadyNow());
    blackboxStore_->flushAtQuit();
    // A save that failed is logged before the last line: nothing writes these files again.
    reportSave(flightRecordingsSave_, flightRecordingsFailure());
    reportSave(blackboxSave_, blackboxStore_->lastSaveError());
    // Hardware charging is released only when the settings ask for it and the last snapshot shows
    // it paused. A failure here is ignored.
    if (config_.chargeLimit.restoreOnQuit && snapshot_.batteryCells.hardwareChargingPaused) {
        try {
            applyChargeDirect_(ChargeControlAction::allow, std::nullopt);
        } catch (const std::exception&) {
        }
    }
    lanServer_->stop();
    // The status that each sample published for this app is cleared.
    suiteBus_->clearStatus(VexoSuiteApp::vexoKesra);
    // A change made just before quitting is not lost with the process; nor are the changes since
    // a save that failed, should their file take them now.
    if (pendingConfigSave_->has_value()) {
        // The waiting delayed save is cancelled and its value is written now, synchronously.
        // Taking the value out and resetting the slot keeps the cancelled closure from writing it
        // again.
        if (saveConfigWorkItem_) saveConfigWorkItem_->cancel();
        const KesraAppConfiguration value = std::move(**pendingConfigSave_);
        pendingConfigSave_->reset();
        saveConfig(value);
    } else if (configSave_.failure) {
        // With nothing pending but a failed last save, the whole current document is written once
        // more.
        saveConfig(documentToSave(config_));
    }
    logger_->log(VexoLogLevel::info, "lifecycle", "VexoKesra terminating cleanly");
}

// MARK: - Configuration changes

void KesraStudioViewModel::handleConfigChanged(const KesraAppConfiguration& oldValue,
                                               const KesraAppConfiguration& newValue) {
    // Each service is resynced only when its own fields changed.
    if (oldValue.historyCapacity != newValue.historyCapacity) historyStore_->setCapacity(newValue.historyCapacity);

    if (oldValue.lanPortalEnabled != newValue.lanPortalEnabled || oldValue.lanPortalPort != newValue.lanPortalPort) {
        syncLANPortal(newValue.lanPortalEnabled, newValue.lanPortalPort);
    }

    // Authorization is requested once, on the first switch to enabled, and only from an app bundle
    // whose service has not asked before.
    if (!oldValue.alerts.systemNotificationsEnabled && newValue.alerts.systemNotificationsEnabled &&
        notificationService_ && notificationService_->isAppBundle() && !notificationService_->hasRequestedAuth()) {
        notificationService_->setHasRequestedAuth(true);
        notificationService_->requestAuthorization();
    }

    if (oldValue.appAwareHUD != newValue.appAwareHUD && onAppAwareSettingsChanged) onAppAwareSettingsChanged();
    // Callbacks still run for a transient HUD change; only the save below is skipped.
    if (onConfigUpdated) onConfigUpdated(newValue);
    if (onTelemetryUpdated) onTelemetryUpdated(snapshot_, history_, newValue);

    if (suppressConfigSaveForTransientHUD_) return;
    scheduleConfigSave(newValue);
}

KesraAppConfiguration KesraStudioViewModel::documentToSave(const KesraAppConfiguration& value) const {
    KesraAppConfiguration toSave = value;
    // While an app-aware rule's HUD is shown, the file keeps the user's own HUD settings: the
    // next launch starts from them, not from whatever application was in front.
    if (baselineHUD_) toSave.hud = *baselineHUD_;
    return toSave;
}

void KesraStudioViewModel::scheduleConfigSave(const KesraAppConfiguration& value) {
    // Each change cancels the save that is still waiting and makes a fresh slot, so a burst of
    // changes writes only the last document, after configSaveDelay.
    if (saveConfigWorkItem_) saveConfigWorkItem_->cancel();
    // A fresh slot per save: the quit sequence takes the value of the one still pending.
    pendingConfigSave_ = std::make_shared<std::optional<KesraAppConfiguration>>(documentToSave(value));
    saveConfigWorkItem_ = mainQueue_->postAfter(
        configSaveDelay, [store = configStore_, pending = pendingConfigSave_, alive = alive_, this] {
            if (!pending->has_value()) return;
            // Taking the value and resetting the slot tells the quit sequence that nothing is
            // pending.
            const KesraAppConfiguration document = std::move(**pending);
            pending->reset();
            // On failure the running document stays as it is; the next change saves it whole.
            const auto failure = writeConfig(*store, document);
            if (*alive) reportSave(configSave_, failure);
        });
}

std::optional<KesraStudioViewModel::SaveFailure> KesraStudioViewModel::writeConfig(
    const KesraConfigStore& store, const KesraAppConfiguration& document) {
    try {
        store.save(document);
        return std::nullopt;
    } catch (const std::exception& error) {
        return SaveFailure{KesraConfigStore::failureReason(error), KesraConfigStore::failureReasonTR(error)};
    }
}

void KesraStudioViewModel::saveConfig(const KesraAppConfiguration& document) {
    reportSave(configSave_, writeConfig(*configStore_, document));
}

void KesraStudioViewModel::reportSave(SaveReport& report, const std::optional<std::string>& failure, bool asked) {
    if (!failure && !report.failure) return;  // every sample's live status: nothing to build
    // A plain reason is used as both the English and the Turkish text.
    reportSave(report, failure ? std::optional<SaveFailure>(SaveFailure{*failure, *failure}) : std::nullopt, asked);
}

void KesraStudioViewModel::reportSave(SaveReport& report, const std::optional<SaveFailure>& failure, bool asked) {
    const std::string en(report.subjectEN);
    const std::string tr(report.subjectTR);
    if (failure) {
        // Saves that follow the user's changes tell each failure, so no change is lost unsaid;
        // those that run by themselves tell a new reason only, not one per sample.
        const bool told = failure->reason == report.failure;
        if (told && !asked && !report.everyFailure) return;
        logger_->log(VexoLogLevel::error, report.category, en + " could not be saved: " + failure->reason);
        report.failure = failure->reason;
        // Unasked failures are toasted only for subjects that toast; asked ones always are.
        if (report.toasts || asked) {
            showToast(vexoText(en + " could not be saved: " + failure->reason,
                               tr + " kaydedilemedi: " + failure->reasonTR, language_),
                      true);
        }
        return;
    }
    // Recovery is told once, and only after a recorded failure.
    if (!report.failure) return;
    report.failure.reset();
    logger_->log(VexoLogLevel::info, report.category, en + " saved again");
    if (report.toasts) showToast(vexoText(en + " saved again", tr + " yeniden kaydedildi", language_), false);
}

std::optional<KesraStudioViewModel::SaveFailure> KesraStudioViewModel::flightRecordingsFailure() const {
    const auto reason = flightRecorder_->lastSaveError();
    if (!reason) return std::nullopt;
    return SaveFailure{*reason, flightRecorder_->lastSaveErrorTR().value_or(*reason)};
}

void KesraStudioViewModel::tellOversizedFilesAtStart(const KesraConfigStore::CheckedLoad& loaded) {
    // The store leaves such a file unread and moves it aside, whole, before it first writes.
    const std::string keptEN = "; the file is kept, and moved aside rather than overwritten at the next save";
    const std::string keptTR = "; dosya korunuyor ve bir sonraki kayıtta üzerine yazılmadan kenara alınacak";
    // Each oversized file is logged and adds a notice. The notices are joined with ". " into a
    // single error toast.
    std::vector<std::string> notices;
    const auto tell = [&](const std::string& category, const std::string& en, const std::string& tr) {
        logger_->log(VexoLogLevel::warn, category, en + keptEN);
        notices.push_back(vexoText(en + keptEN, tr + keptTR, language_));
    };
    if (loaded.isTooLarge) {
        const std::string file = configStore_->configURL().string();
        tell("lifecycle", file + " is larger than the 4 MiB a start reads: the default settings are in use",
             file + " bir açılışın okuduğu 4 MiB'tan büyük: varsayılan ayarlar kullanılıyor");
    }
    if (flightRecorder_->fileWasTooLarge()) {
        const std::string file = flightRecorder_->fileURL().string();
        tell("flight-recorder", file + " is larger than the 4 MiB a start reads: no flight recordings are shown",
             file + " bir açılışın okuduğu 4 MiB'tan büyük: görev kaydı gösterilmiyor");
    }
    if (notices.empty()) return;
    std::string text = notices.front();
    for (std::size_t index = 1; index < notices.size(); ++index) text += ". " + notices[index];
    showToast(text, true);
}

void KesraStudioViewModel::syncLANPortal(bool enabled, std::uint16_t port) {
    // When disabled, the server is stopped and marked inactive, with no toast.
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
    // A newly started server gets the current snapshot at once, instead of waiting for the next
    // sample.
    lanServer_->update(hardwareProfile_, snapshot_, config_.temperatureUnit, lanVirtualMemory());
    assign(isLANPortalActive_, true);
}

std::optional<VexoVirtualMemorySummary> KesraStudioViewModel::lanVirtualMemory() const {
    // The memory summary goes to the LAN portal only when the memory sibling is installed.
    if (!isVexoMemraInstalled_) return std::nullopt;
    return virtualMemorySummary_;
}

void KesraStudioViewModel::applyTransientAppAwareHUD(HUDSettings hud, std::optional<AppHUDRule> activeRule) {
    if (activeRule) {
        // The first rule's HUD replaces the user's own; those stay what is saved until restored.
        if (!baselineHUD_) baselineHUD_ = config_.hud;
    } else {
        // No active rule means the user's own HUD is back, so the baseline is dropped and saves
        // use config_.hud again.
        baselineHUD_.reset();
    }
    setActiveAppAwareRule(std::move(activeRule));
    // The flag keeps handleConfigChanged from scheduling a save for this HUD while its callbacks
    // still run. It is cleared right after, so the next change saves normally.
    suppressConfigSaveForTransientHUD_ = true;
    updateConfig([&](KesraAppConfiguration& config) { config.hud = std::move(hud); });
    suppressConfigSaveForTransientHUD_ = false;
}

void KesraStudioViewModel::refreshBlackboxViewData() {
    const SteadyTime now = steadyNow();
    // Records and report use the same steady time, so both cover the same window.
    assign(blackboxRecords_, blackboxStore_->records(blackboxWindowHours_, now));
    assign(blackboxReport_, blackboxStore_->analyze(blackboxWindowHours_, now));
}

// MARK: - Toast, language, login item

void KesraStudioViewModel::showToast(const std::string& text, bool isError) {
    // Cancelling the earlier dismissal gives each toast the full toastDuration. The dismissal
    // captures this without an alive check, so the destructor cancels it instead.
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
    // The state shown is read back from the system rather than taken from the request.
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
    // Example: 2450 gives "2.45 GHz", 800 gives "800 MHz", and 0 or a missing value gives "--".
    if (*megahertz >= 1000) return CLocaleFormat::printf("%.2f GHz", *megahertz / 1000);
    return CLocaleFormat::printf("%.0f MHz", *megahertz);
}

std::optional<double> KesraStudioViewModel::headlineWatts(const SystemKesraSnapshot& sample) {
    // The power reading's headline comes first; when it is empty, the battery's system load is
    // used.
    if (auto watts = sample.power.headlineWatts()) return watts;
    return sample.battery.systemLoadWatts;
}

}  // namespace vexo
