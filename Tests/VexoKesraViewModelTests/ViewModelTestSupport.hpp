#pragma once

#include <QObject>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ClockSynchronisation/FakeClockSynchronisation.hpp"
#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/ElevationRunner/FakeElevationRunner.hpp"
#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "VexoKesraApp/ViewModels/FakeKesraClipboard.hpp"
#include "VexoKesraApp/ViewModels/FakeKesraNotificationService.hpp"
#include "VexoKesraApp/ViewModels/KesraLANPortal.hpp"
#include "VexoKesraApp/ViewModels/KesraSampleSource.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Models/AppHUDRule.hpp"
#include "VexoKesraCore/Services/FanControlService.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo::test {

/// A LAN portal that records its calls; ports in `refusedPorts` fail to start.
class FakeLANPortal final : public KesraLANPortal {
public:
    void start(std::uint16_t port) override {
        calls.push_back("start " + std::to_string(port));
        if (refusedPorts.contains(port)) throw std::runtime_error("Address already in use");
    }
    void stop() override { calls.push_back("stop"); }
    void update(const HardwareProfile&, const SystemKesraSnapshot& snapshot, TemperatureUnit,
                const std::optional<VexoVirtualMemorySummary>&) override {
        calls.push_back("update");
        lastSnapshot = snapshot;
    }

    std::set<std::uint16_t> refusedPorts;
    std::vector<std::string> calls;
    std::optional<SystemKesraSnapshot> lastSnapshot;
};

/// Answers with the location a test scripts (nothing: cancelled) and keeps what it was asked.
class FakeSaveDialog final : public KesraSaveDialog {
public:
    std::optional<std::filesystem::path> run(ContentType contentType, const std::string& defaultName) override {
        requests.emplace_back(contentType, defaultName);
        return answer;
    }
    std::optional<std::filesystem::path> answer;
    std::vector<std::pair<ContentType, std::string>> requests;
};

/// Lists the applications a test scripts.
class FakeRunningApplicationSource final : public KesraRunningApplicationSource {
public:
    std::vector<Application> runningApplications() override { return applications; }
    std::vector<Application> applications;
};

/// A benchmark load that runs nothing: a test finishes the run with `finish()`.
class FakeBenchmarkLoad final : public KesraBenchmarkLoad {
public:
    void start(std::int64_t threadCount, double durationSeconds, std::function<void()> finished) override {
        starts.emplace_back(threadCount, durationSeconds);
        onFinished = std::move(finished);
    }
    void stop() override { ++stops; }
    /// The run ends, as the service reports it from its own thread.
    void finish() {
        auto finished = std::exchange(onFinished, nullptr);
        if (finished) finished();
    }
    std::vector<std::pair<std::int64_t, double>> starts;
    int stops = 0;
    std::function<void()> onFinished;
};

/// Hands out the snapshots a test scripts and keeps the options it was asked with.
class ScriptedSampleSource final : public KesraSampleSource {
public:
    Sample sample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit) override {
        std::lock_guard guard(lock);
        requests.push_back(options);
        return Sample{next(options), systemMemory};
    }

    std::mutex lock;
    std::vector<SystemKesraEngine::SampleOptions> requests;
    std::function<SystemKesraSnapshot(const SystemKesraEngine::SampleOptions&)> next;
    /// The memory reading handed with every sample; absent: none, as from a source without one.
    std::optional<platform::VirtualMemoryStatistics::Reading> systemMemory;
};

/// A view model over temporary folders: its settings, defaults, autostart entry and telemetry
/// files live in a fresh folder, its main queue is a ManualMainQueue on a virtual clock. Samples
/// come from a scripted source, taken at once on the main thread and applied through the queue;
/// each is stamped with the harness's clocks.
class ViewModelHarness {
public:
    ViewModelHarness()
        : configHome_("XDG_CONFIG_HOME", (dir / "config").string()),
          dataHome_("XDG_DATA_HOME", (dir / "data").string()),
          previousDefaults_(UserDefaults::standard()) {
        UserDefaults::setStandard(std::make_shared<UserDefaults>("vexokesra-tests", dir / "defaults"));
        source->next = [this](const SystemKesraEngine::SampleOptions&) {
            SystemKesraSnapshot sample = SystemKesraSnapshot::placeholder(now());
            if (shape) shape(sample);
            return sample;
        };
    }
    ~ViewModelHarness() {
        viewModel.reset();
        UserDefaults::setStandard(previousDefaults_);
    }
    ViewModelHarness(const ViewModelHarness&) = delete;
    ViewModelHarness& operator=(const ViewModelHarness&) = delete;

    KesraStudioViewModel& make(bool appBundle = true) {
        auto portal = std::make_unique<FakeLANPortal>();
        portal->refusedPorts = refusedLANPorts;
        auto notifications = std::make_unique<FakeKesraNotificationService>(appBundle);
        lan = portal.get();
        notificationService = notifications.get();
        auto dialog = std::make_unique<FakeSaveDialog>();
        auto applications = std::make_unique<FakeRunningApplicationSource>();
        auto load = std::make_unique<FakeBenchmarkLoad>();
        saveDialog = dialog.get();
        runningApplications = applications.get();
        benchmark = load.get();
        KesraStudioViewModel::Environment environment;
        environment.mainQueue = queue;
        environment.configURL = configFile();
        environment.blackboxURL = dir / "blackbox-24h.jsonl";
        environment.flightRecordingsURL = dir / "flight-recordings.json";
        environment.lanPortal = std::move(portal);
        environment.notificationService = std::move(notifications);
        environment.physicalMemoryBytes = 16LL << 30;
        environment.isVexoMemraInstalled = [this] { return memraInstalled; };
        environment.now = [this] { return now(); };
        environment.steadyNow = [this] { return steadyNow(); };
        environment.clockSynchronisation = clockSynchronisation;
        environment.readHardwareProfile = [this] {
            if (hardwareProfile) return *hardwareProfile;
            return HardwareProfile{.chipName = "Apple M2", .totalCores = 8, .performanceCores = 4, .efficiencyCores = 4};
        };
        environment.makeSampleSource = [this](const HardwareProfile&) { return source; };
        environment.runInBackground = runInBackground ? runInBackground : [](std::function<void()> job) { job(); };
        environment.logger = logger;
        environment.suiteTelemetryBus = &suiteBus;
        environment.applyChargeDirect = [this](ChargeControlAction action, std::optional<std::int64_t> limit) {
            chargeWrites.emplace_back(action, limit);
            if (chargeWritesFail) throw std::runtime_error("write refused");
        };
        // Suite commands, process, fan and charge commands.
        environment.suiteCommandBus = &commandBus;
        environment.clipboard = clipboard;
        environment.processStartTime = [this](std::int32_t pid) {
            const auto info = processes.taskInfo(pid);
            return info ? std::optional<std::uint64_t>(info->startTime + startTimeShift) : std::nullopt;
        };
        environment.revealInFileManager = [this](const std::vector<std::filesystem::path>& files) {
            revealed.push_back(files);
        };
        // The real services over a scripted elevation and a machine without fan or charge registers.
        environment.applyFanElevated = [this](std::optional<double> percent) {
            FanControlService::applyElevated(percent, elevation, std::filesystem::path("/bin/true"));
        };
        environment.applyChargeElevated = [this](ChargeControlAction action, std::optional<std::int64_t> limit) {
            return BatteryChargeControlService::applyWithElevation(
                action, limit, std::filesystem::path("/bin/true"),
                [] { return std::make_unique<SMCClient>(std::make_shared<platform::FakeSMCUserClient>()); }, elevation);
        };
        environment.runElevated = [this](std::function<void()> job) {
            ++elevatedRuns;
            job();
        };
        environment.saveDialog = std::move(dialog);
        environment.runningApplications = std::move(applications);
        environment.benchmarkLoad = std::move(load);
        environment.screenNames = [this] { return screens; };
        if (sendSignal) environment.sendSignal = [this](std::int32_t pid, int signal) { return sendSignal(pid, signal); };
        viewModel = std::make_unique<KesraStudioViewModel>(std::move(environment));
        QObject::connect(viewModel.get(), &KesraStudioViewModel::stateChanged, [this] { ++changes; });
        return *viewModel;
    }

    std::filesystem::path configFile() const { return dir / "config.json"; }
    /// The harness's wall clock: `clock` plus the queue's virtual time.
    Date now() const { return clock + std::chrono::duration_cast<Date::duration>(queue->now()); }
    /// The harness's steady clock: the queue's virtual time, a thousand hours after boot. A test
    /// steps the wall clock alone by changing `clock`.
    SteadyTime steadyNow() const { return SteadyTime(std::chrono::hours(1000)) + queue->now(); }

    TempDir dir;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::unique_ptr<KesraStudioViewModel> viewModel;
    FakeLANPortal* lan = nullptr;
    FakeKesraNotificationService* notificationService = nullptr;
    int changes = 0;
    FakeSaveDialog* saveDialog = nullptr;
    FakeRunningApplicationSource* runningApplications = nullptr;
    FakeBenchmarkLoad* benchmark = nullptr;
    /// The attached screens' localized names.
    std::vector<std::string> screens;
    bool memraInstalled = false;
    /// The machine the view model reads; absent: an Apple M2 with 4 performance and 4 efficiency cores.
    std::optional<HardwareProfile> hardwareProfile;
    /// How samples are taken off the main thread; absent: at once.
    std::function<void(std::function<void()>)> runInBackground;
    std::set<std::uint16_t> refusedLANPorts;
    std::shared_ptr<ScriptedSampleSource> source = std::make_shared<ScriptedSampleSource>();
    /// Changes each scripted sample before it is handed out.
    std::function<void(SystemKesraSnapshot&)> shape;
    std::shared_ptr<VexoAppLogger> logger =
        std::make_shared<VexoAppLogger>("VexoKesra", dir / "logs", 1 << 20, 2, VexoAppLogger::VersionProvider{},
                                        VexoAppLogger::Environment{});
    /// The log's lines, oldest first, as "level category: message".
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : logger->recentEntries(1000, VexoLogLevel::debug)) {
            lines.insert(lines.begin(), std::string(rawValue(entry.level)) + " " + entry.category + ": " + entry.message);
        }
        return lines;
    }
    /// How many lines of the view model's log read exactly `text`.
    std::size_t logLinesWith(const std::string& text) const {
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
    }
    platform::FakeDistributedNotificationCenter distributedCenter;
    VexoSuiteTelemetryBus suiteBus{dir / "suite", distributedCenter};
    std::vector<std::pair<ChargeControlAction, std::optional<std::int64_t>>> chargeWrites;
    platform::FakeWorkspace workspace;
    VexoSuiteCommandBus commandBus{dir / "suite", distributedCenter, workspace};
    std::shared_ptr<FakeKesraClipboard> clipboard = std::make_shared<FakeKesraClipboard>();
    std::vector<std::vector<std::filesystem::path>> revealed;
    platform::FakeElevationRunner elevation;
    int elevatedRuns = 0;
    /// This machine's processes, as the view model reads them before a signal.
    platform::LinuxProcessTable processes;
    /// Added to every start time read: the pids now name other processes.
    std::uint64_t startTimeShift = 0;
    bool chargeWritesFail = false;
    /// Replaces the view model's kill(2) when set before `make` (it may be changed afterwards).
    std::function<int(std::int32_t pid, int signal)> sendSignal;
    /// Whether the wall clock is synchronised, as the view model asks the system.
    std::shared_ptr<platform::FakeClockSynchronisation> clockSynchronisation =
        std::make_shared<platform::FakeClockSynchronisation>(true);
    /// The wall clock's reading at virtual time 0.
    Date clock = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours(9);

private:
    ScopedEnv configHome_;
    ScopedEnv dataHome_;
    std::shared_ptr<UserDefaults> previousDefaults_;
};

/// An app-aware HUD rule with a fresh identity.
inline AppHUDRule appHUDRule(std::string name, std::string identifier, AppHUDRuleAction action, bool enabled = true) {
    return AppHUDRule{UUID::random(), std::move(name), std::move(identifier), action, enabled};
}

}  // namespace vexo::test
