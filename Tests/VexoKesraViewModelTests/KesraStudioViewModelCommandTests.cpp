/*
 * Tests the studio view model's commands against real processes and fakes: the status and memory
 * summary it publishes on the suite bus, suite commands it receives, suspending, resuming,
 * quitting and force killing processes, copying and revealing a program, fan and charge commands
 * run through a fake elevation runner, flight recording, and automation rules. Process tests start
 * a real sleep child and wait for its state letter with awaitState, while the harness's sendSignal
 * and startTimeShift let a test make the system refuse a signal or make a pid seem to name another
 * process. Together these tests require that a pid whose recorded start time no longer matches is
 * never signalled.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "VexoKesraCore/Models/AutomationSettings.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKesraCoreTests/ConfigurationTestSupport.hpp"
#include "VexoKesraCoreTests/SleepChild.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

using test::awaitState;
using test::processState;
using test::SleepChild;

/// The entry a sample would show for `child`.
TopProcessEntry sampledEntry(const SleepChild& child) {
    // Builds an entry for the child's pid and takes its start time from the live process table, so
    // the view model's start-time check finds the same process; 0 if the task can no longer be
    // read.
    auto process = TopProcessEntry::make(child.pid(), "sleep", "/usr/bin/sleep", 0, 0, 1, 0, 0, 0);
    platform::LinuxProcessTable table;
    const auto info = table.taskInfo(child.pid());
    process.startTime = info ? info->startTime : 0;
    return process;
}

// Each sample rewrites the status on the suite bus with figures derived from that sample.
TEST(KesraStudioViewModelSuite, PublishesTheLiveStatusWithEverySample) {
    test::ViewModelHarness harness;
    harness.shape = [](SystemKesraSnapshot& sample) {
        sample.cpu.userPercent = 70;
        sample.cpu.systemPercent = 40;
        sample.cpu.nicePercent = 5;
        sample.gpu.deviceUtilizationPercent = 12.5;
        // With no total, the used percentage has nothing to divide by.
        sample.memory.totalBytes = 0;
        sample.memory.swapUsedBytes = 4096;
        sample.thermal.cpuAverageCelsius = 61.5;
        // Two fans, so the status must report the higher speed.
        sample.thermal.fans = {FanReading{}, FanReading{}};
        sample.thermal.fans[0].currentRPM = 1499.5;
        sample.thermal.fans[1].currentRPM = 2200.4;
        sample.thermal.systemState = SystemThermalState::serious;
        sample.disk.smart.isAvailable = true;
        sample.disk.smart.percentageUsed = 3;
        sample.healthReport.score = 77;
    };
    harness.make();
    harness.queue->drain();
    const auto status = harness.suiteBus.readKesraStatus(harness.now(), 18);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->senderPID, ::getpid());
    EXPECT_EQ(status->timestamp, harness.now());
    // User, system and nice add up to 70 + 40 + 5 = 115, which is cut to 100.
    EXPECT_EQ(status->cpuTotalPercent, 100);  // clamped
    EXPECT_EQ(status->gpuTotalPercent, 12.5);
    // A total of 0 gives 0 rather than a division by zero.
    EXPECT_EQ(status->memoryUsedPercent, 0);  // no total
    EXPECT_EQ(status->swapUsedBytes, 4096);
    EXPECT_EQ(status->cpuTempCelsius, 61.5);
    // The faster fan at 2200.4 RPM, reported as the whole number 2200.
    EXPECT_EQ(status->fanMaxRPM, 2200);
    EXPECT_EQ(status->healthScore, 77);
    EXPECT_EQ(status->thermalState, "serious");
    // 3 % of its life used leaves 97 % health.
    EXPECT_EQ(status->nvmeHealthPercent, 97);

    // The next sample rewrites it with its own figures.
    harness.shape = [](SystemKesraSnapshot& sample) {
        sample.memory.totalBytes = 1000;
        sample.memory.usedBytes = 250;
        sample.disk.smart.isAvailable = true;
        // A reading past 100 % used gives a health of 0, not a negative number.
        sample.disk.smart.percentageUsed = 120;
    };
    harness.queue->advance(350ms);
    const auto next = harness.suiteBus.readKesraStatus(harness.now(), 18);
    ASSERT_TRUE(next);
    EXPECT_LT(std::chrono::abs(next->timestamp - harness.now()), 1s);  // the suite keeps whole seconds
    // 250 of 1,000 bytes is 25 %.
    EXPECT_EQ(next->memoryUsedPercent, 25);
    // This sample has no fans, so no maximum is reported.
    EXPECT_FALSE(next->fanMaxRPM);
    EXPECT_EQ(next->nvmeHealthPercent, 0);
}

TEST(KesraStudioViewModelSuite, TheMemorySummaryTakesItsSystemFiguresFromTheSampleOwnReading) {
    test::ViewModelHarness harness;
    platform::VirtualMemoryStatistics::Reading reading;
    // 30,000 app pages, 5,000 wired and 2,500 compressed, each of 16,384 bytes.
    reading.statistics = platform::VirtualMemoryStatistics::Statistics{
        .internalPageCount = 30'000, .wireCount = 5'000, .compressorPageCount = 2'500};
    reading.pageSize = 16384;
    reading.swap = platform::VirtualMemoryStatistics::SwapUsage{
        .totalBytes = 2'000'000'000, .availableBytes = 1'500'000'000, .usedBytes = 500'000'000, .encrypted = false};
    // This raw level must be reported as critical.
    reading.pressureLevel = 4;
    harness.source->systemMemory = reading;
    auto& model = harness.make();
    harness.queue->drain();

    // Exactly the summary of that reading (not of another look at the system): app + wired +
    // compressed pages, its swap, encryption and pressure.
    const auto summary = model.virtualMemorySummary();
    // The summary must equal what the bus builds from this very reading.
    EXPECT_EQ(summary, harness.suiteBus.readVirtualMemorySummary(std::nullopt, reading));
    // (30,000 + 5,000 + 2,500) = 37,500 pages × 16,384 bytes.
    EXPECT_EQ(summary.physicalUsedBytes, 37'500LL * 16384);
    EXPECT_EQ(summary.compressedBytes, 2'500LL * 16384);
    EXPECT_EQ(summary.swapTotalBytes, 2'000'000'000);
    EXPECT_EQ(summary.swapUsedBytes, 500'000'000);
    EXPECT_FALSE(summary.swapEncrypted);
    EXPECT_EQ(summary.pressureLevel, "critical");

    // A sibling's announcement comes with no sample: the bus reads the system itself.
    harness.distributedCenter.post(VexoSuiteTelemetryBus::telemetryUpdatedNotification, "");
    harness.queue->drain();
    // Without a sample the bus reads the running system, which is not expected to match the
    // figures set above.
    EXPECT_NE(model.virtualMemorySummary().physicalUsedBytes, 37'500LL * 16384);
}

TEST(KesraStudioViewModelSuite, EachCommandKindSwitchesThePageTogglesTheHUDOrStartsTheBenchmark) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.queue->drain();
    int opened = 0;
    KesraStudioTab tabWhenOpened = KesraStudioTab::overview;
    // Records the tab at the moment of the call, which shows the page was switched before the
    // shell is asked to open.
    model.onOpenStudioRequested = [&] {
        ++opened;
        tabWhenOpened = model.selectedTab();
    };
    const bool hudAtStart = model.config().hud.isEnabled;
    const struct {
        VexoSuiteCommandKind kind;
        KesraStudioTab tab;
        int opened;
        bool hudEnabled;
        std::size_t benchmarkStarts;
    } cases[] = {
        {VexoSuiteCommandKind::kesraToggleHUD, KesraStudioTab::overview, 0, !hudAtStart, 0},
        {VexoSuiteCommandKind::kesraOpenMemoryDisk, KesraStudioTab::memoryDisk, 1, !hudAtStart, 0},
        {VexoSuiteCommandKind::kesraOpenThermalsPower, KesraStudioTab::thermalsPower, 2, !hudAtStart, 0},
        {VexoSuiteCommandKind::kesraToggleHUD, KesraStudioTab::thermalsPower, 2, hudAtStart, 0},
        {VexoSuiteCommandKind::kesraStartThermalBenchmark, KesraStudioTab::thermalsPower, 3, hudAtStart, 1},
        {VexoSuiteCommandKind::memraThawAll, KesraStudioTab::thermalsPower, 3, hudAtStart, 1},  // another app's kind
    };
    for (const auto& c : cases) {
        VexoSuiteCommandEnvelope envelope;
        envelope.kind = c.kind;
        model.handleSuiteCommand(envelope);
        EXPECT_EQ(model.selectedTab(), c.tab) << rawValue(c.kind);
        EXPECT_EQ(opened, c.opened) << rawValue(c.kind);
        // Stays overview until the first open, then holds the tab switched to for that open.
        EXPECT_EQ(tabWhenOpened, c.tab == KesraStudioTab::overview ? KesraStudioTab::overview : c.tab);
        EXPECT_EQ(model.config().hud.isEnabled, c.hudEnabled) << rawValue(c.kind);
        EXPECT_EQ(harness.benchmark->starts.size(), c.benchmarkStarts) << rawValue(c.kind);
    }
    EXPECT_TRUE(model.isBenchmarkRunning());
    // A run started by a suite command lasts 15 s.
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 15);

    // Without the shell's callback the page still changes and the benchmark still starts.
    harness.benchmark->finish();
    harness.queue->drain();
    model.onOpenStudioRequested = nullptr;
    // Back on overview, so the next command must switch the page again.
    model.setSelectedTab(KesraStudioTab::overview);
    VexoSuiteCommandEnvelope envelope;
    envelope.kind = VexoSuiteCommandKind::kesraStartThermalBenchmark;
    model.handleSuiteCommand(envelope);
    EXPECT_EQ(model.selectedTab(), KesraStudioTab::thermalsPower);
    // With no callback set, the page still changes and a second run still starts.
    EXPECT_EQ(harness.benchmark->starts.size(), 2u);
}

TEST(KesraStudioViewModelSuite, ListensForCommandsOnTheSuiteBus) {
    test::ViewModelHarness harness;
    const auto command = [](VexoSuiteCommandKind kind, Date timestamp) {
        return VexoSuiteCommandEnvelope{.id = UUID::random(), .timestamp = timestamp,
                                        .sourceApp = VexoSuiteApp::vexoMemra, .targetApp = VexoSuiteApp::vexoKesra,
                                        .kind = kind, .targetPID = {}, .targetName = {}, .payload = {}};
    };
    // Written before the application listened: picked up shortly after start, on the main queue.
    ASSERT_TRUE(harness.commandBus.enqueue(command(VexoSuiteCommandKind::kesraOpenMemoryDisk,
                                                   std::chrono::system_clock::now())));
    auto& model = harness.make();
    // Commands arrive on another thread and post to the main queue, so this waits for posted jobs
    // and runs them, for at most 30 s of real time.
    const auto waitFor = [&](KesraStudioTab tab) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (model.selectedTab() != tab && std::chrono::steady_clock::now() < deadline) {
            harness.queue->waitForJob(10ms);
            harness.queue->drain();
        }
        return model.selectedTab();
    };
    EXPECT_EQ(waitFor(KesraStudioTab::memoryDisk), KesraStudioTab::memoryDisk);
    // The pending file is removed once its command has been read.
    EXPECT_FALSE(std::filesystem::exists(harness.commandBus.pendingFile(VexoSuiteApp::vexoKesra)));

    // A wake-up brings the next one.
    ASSERT_TRUE(harness.commandBus.enqueue(command(VexoSuiteCommandKind::kesraOpenThermalsPower,
                                                   std::chrono::system_clock::now())));
    // Without the wake-up, the second command would not be picked up here.
    harness.commandBus.postWakeUp(VexoSuiteApp::vexoKesra);
    EXPECT_EQ(waitFor(KesraStudioTab::thermalsPower), KesraStudioTab::thermalsPower);
}

TEST(KesraStudioViewModelProcesses, FreezesAndResumesARealProcess) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.queue->drain();
    SleepChild child;
    // Counts sample requests so far; a sample after a freeze raises the count by exactly one.
    const auto samples = harness.source->requests.size();

    model.toggleSuspendProcess(sampledEntry(child));
    // 'T' means stopped by the signal.
    EXPECT_TRUE(awaitState(child.pid(), 'T', true)) << processState(child.pid());
    EXPECT_EQ(model.suspendedPIDs(), std::set<std::int32_t>{child.pid()});
    EXPECT_EQ(model.toastMessage(), "Paused sleep (SIGSTOP) — CPU/heat dropped");
    harness.queue->drain();
    // A fresh sample is requested right after the freeze.
    EXPECT_EQ(harness.source->requests.size(), samples + 1);  // a fresh sample shows the effect

    // A pid-only caller resumes it: the set decides.
    model.suspendOrResumePID(child.pid(), "sleep");
    EXPECT_TRUE(awaitState(child.pid(), 'S', true)) << processState(child.pid());
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_EQ(model.toastMessage(), "Resumed sleep (SIGCONT)");

    // Resume-all: one frozen process counted, the set emptied.
    model.toggleSuspendProcess(sampledEntry(child));
    ASSERT_TRUE(awaitState(child.pid(), 'T', true)) << processState(child.pid());
    // Resumes every pid in the set and reports how many were resumed.
    model.resumeAllSuspendedProcesses(false);
    EXPECT_TRUE(awaitState(child.pid(), 'S', true)) << processState(child.pid());
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_EQ(model.toastMessage(), "Resumed 1 frozen process(es)");

    // Quitting a frozen process drops it from the set.
    model.toggleSuspendProcess(sampledEntry(child));
    // A quit sends SIGTERM and drops the pid from the frozen set.
    model.quitProcess(sampledEntry(child));
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_EQ(model.toastMessage(), "Sent Quit (SIGTERM) to sleep");
}

TEST(KesraStudioViewModelProcesses, NeverSignalsAReusedPid) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.queue->drain();
    SleepChild child;
    // The sampled process started at another time: the pid now names someone else.
    auto sampled = sampledEntry(child);
    ASSERT_NE(sampled.startTime, 0u);
    // One tick off the live start time, so the entry no longer describes the running process.
    sampled.startTime += 1;
    const auto samples = harness.source->requests.size();

    model.toggleSuspendProcess(sampled);
    // Still 'S': the stop signal was never sent.
    EXPECT_TRUE(awaitState(child.pid(), 'S', true)) << processState(child.pid());
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.toastMessage(), "sleep (PID " + std::to_string(child.pid()) +
                                        ") has ended; its PID may now belong to another process");
    // Quit and a confirmed force kill are refused in the same way, and the pending kill is
    // cleared.
    model.quitProcess(sampled);
    model.requestForceKill(sampled);
    model.confirmForceKill();
    EXPECT_FALSE(model.pendingForceKillProcess());
    EXPECT_TRUE(awaitState(child.pid(), 'S', true)) << processState(child.pid());  // still alive and running
    harness.queue->drain();
    // A refused command requests no sample.
    EXPECT_EQ(harness.source->requests.size(), samples);

    // Frozen, then the pid is taken by another process: resume-all leaves it alone, counts
    // nothing and says nothing, and the set is emptied.
    model.toggleSuspendProcess(sampledEntry(child));
    ASSERT_TRUE(awaitState(child.pid(), 'T', true)) << processState(child.pid());
    // From here the frozen pid seems to name a different process.
    harness.startTimeShift = 1;
    // A known toast, to show that the resume posts none of its own.
    model.showToast("before", false);
    model.resumeAllSuspendedProcesses(false);
    // Still stopped: the resume was withheld, yet the pid leaves the set.
    EXPECT_TRUE(awaitState(child.pid(), 'T', true)) << processState(child.pid());
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_EQ(model.toastMessage(), "before");
    ::kill(child.pid(), SIGCONT);
}

// A frozen process whose resume signal the system refuses stays in the frozen set (the quit
// sequence resumes it later); one that is gone leaves it.
TEST(KesraStudioViewModelProcesses, ResumeAllKeepsTheProcessesItCouldNotResume) {
    test::ViewModelHarness harness;
    // The result is an errno-style code: 0 when the signal was sent, EPERM for the pid chosen to
    // be refused.
    int refusal = EPERM;
    pid_t refused = 0;
    harness.sendSignal = [&](std::int32_t pid, int signal) {
        if (pid == refused) return refusal;
        return ::kill(pid, signal) == 0 ? 0 : errno;
    };
    auto& model = harness.make();
    harness.queue->drain();
    SleepChild kept;
    SleepChild resumed;
    // Set only after both children exist, so that only this one is refused.
    refused = kept.pid();
    model.toggleSuspendProcess(sampledEntry(kept));
    model.toggleSuspendProcess(sampledEntry(resumed));
    ASSERT_TRUE(awaitState(kept.pid(), 'T', true)) << processState(kept.pid());
    ASSERT_TRUE(awaitState(resumed.pid(), 'T', true)) << processState(resumed.pid());

    model.resumeAllSuspendedProcesses(false);
    EXPECT_TRUE(awaitState(resumed.pid(), 'S', true)) << processState(resumed.pid());
    // The refused pid stays in the set; only the one actually resumed is counted.
    EXPECT_EQ(model.suspendedPIDs(), std::set<std::int32_t>{kept.pid()});
    EXPECT_EQ(model.toastMessage(), "Resumed 1 frozen process(es)");

    // Refused again: nothing resumed, nothing said, still kept.
    model.showToast("before", false);
    model.resumeAllSuspendedProcesses(false);
    EXPECT_EQ(model.suspendedPIDs(), std::set<std::int32_t>{kept.pid()});
    EXPECT_EQ(model.toastMessage(), "before");

    // The quit sequence tries again, and now the system lets it.
    refused = 0;
    // The quit sequence tries the resume again and, now allowed, empties the set.
    model.handleApplicationWillTerminate();
    EXPECT_TRUE(awaitState(kept.pid(), 'S', true)) << processState(kept.pid());
    EXPECT_TRUE(model.suspendedPIDs().empty());
}

TEST(KesraStudioViewModelProcesses, ResumeAllForgetsAProcessTheSystemNoLongerKnows) {
    test::ViewModelHarness harness;
    pid_t gone = 0;
    harness.sendSignal = [&](std::int32_t pid, int signal) {
        // ESRCH says the process no longer exists, so the pid is dropped without a toast.
        if (pid == gone) return ESRCH;
        return ::kill(pid, signal) == 0 ? 0 : errno;
    };
    auto& model = harness.make();
    harness.queue->drain();
    SleepChild child;
    gone = child.pid();
    model.toggleSuspendProcess(sampledEntry(child));
    ASSERT_TRUE(awaitState(child.pid(), 'T', true)) << processState(child.pid());
    model.showToast("before", false);
    model.resumeAllSuspendedProcesses(false);
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_EQ(model.toastMessage(), "before");
    ::kill(child.pid(), SIGCONT);
}

TEST(KesraStudioViewModelProcesses, AFrozenPidTakenByAnotherProcessLeavesTheSetWhicheverCommandIsRefused) {
    // Resume, quit and force kill each refuse a pid whose start time changed since it was frozen,
    // and each forgets it: it no longer names the process that was frozen.
    using Command = std::function<void(KesraStudioViewModel&, const TopProcessEntry&)>;
    // Each command runs against a fresh harness and child, so one command's effects cannot hide
    // another's.
    const std::vector<std::pair<const char*, Command>> commands{
        {"resume", [](KesraStudioViewModel& m, const TopProcessEntry& p) { m.toggleSuspendProcess(p); }},
        {"quit", [](KesraStudioViewModel& m, const TopProcessEntry& p) { m.quitProcess(p); }},
        {"force kill",
         [](KesraStudioViewModel& m, const TopProcessEntry& p) {
             m.requestForceKill(p);
             m.confirmForceKill();
         }},
    };
    for (const auto& [name, command] : commands) {
        test::ViewModelHarness harness;
        auto& model = harness.make();
        harness.queue->drain();
        SleepChild child;
        const auto frozen = sampledEntry(child);
        model.toggleSuspendProcess(frozen);
        ASSERT_TRUE(awaitState(child.pid(), 'T', true)) << name;
        ASSERT_EQ(model.suspendedPIDs(), std::set<std::int32_t>{child.pid()}) << name;

        harness.startTimeShift = 1;  // the pid now names another process
        command(model, frozen);
        EXPECT_TRUE(model.suspendedPIDs().empty()) << name;
        EXPECT_TRUE(model.toastIsError()) << name;
        // Still stopped: none of the three commands sent a signal.
        EXPECT_TRUE(awaitState(child.pid(), 'T', true)) << name;  // nothing was signalled
        ::kill(child.pid(), SIGCONT);
    }

    // A refusal for a stale entry leaves a frozen pid that still names the frozen process alone.
    test::ViewModelHarness harness;
    auto& model = harness.make();
    SleepChild child;
    const auto frozen = sampledEntry(child);
    model.toggleSuspendProcess(frozen);
    // The same pid with a start time that matches neither the frozen process nor the live one.
    auto stale = frozen;
    stale.startTime += 1;
    // The refusal is for the stale entry only; the frozen pid still names the process it froze, so
    // it stays in the set.
    model.quitProcess(stale);
    EXPECT_EQ(model.suspendedPIDs(), std::set<std::int32_t>{child.pid()});
    // Resumes the child so that it is not left stopped.
    model.resumeAllSuspendedProcesses(true);
}

TEST(KesraStudioViewModelProcesses, ForceKillWaitsForConfirmationAndProtectsTheSystem) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    // Pid 0, pid 1 and this test process itself are refused before any confirmation is asked.
    for (const std::int32_t pid : {0, 1, static_cast<std::int32_t>(::getpid())}) {
        model.requestForceKill(TopProcessEntry::make(pid, "guarded", "", 0, 0, 0, 0, 0, 0));
        EXPECT_FALSE(model.pendingForceKillProcess()) << pid;
        EXPECT_EQ(model.toastMessage(), "guarded is a protected system process");
        EXPECT_TRUE(model.toastIsError());
    }
    model.confirmForceKill();  // nothing pending: nothing happens
    EXPECT_EQ(model.toastMessage(), "guarded is a protected system process");

    SleepChild child;
    model.toggleSuspendProcess(sampledEntry(child));
    // A frozen process can be force killed; the request only records it as pending.
    model.requestForceKill(sampledEntry(child));
    ASSERT_TRUE(model.pendingForceKillProcess());
    EXPECT_NE(processState(child.pid()), 'Z');  // not signalled yet
    model.confirmForceKill();
    EXPECT_FALSE(model.pendingForceKillProcess());
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_EQ(model.toastMessage(), "Force killed sleep (PID " + std::to_string(child.pid()) + ")");
    // 'Z': killed, and a zombie until the test process, its parent, reaps it.
    EXPECT_TRUE(awaitState(child.pid(), 'Z', true)) << processState(child.pid());
}

TEST(KesraStudioViewModelProcesses, CopiesAndRevealsTheProgram) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    // The path is used only as text; nothing here needs it to exist.
    const auto safari = TopProcessEntry::make(501, "Safari", "/Applications/Safari.app/Contents/MacOS/Safari", 0, 0, 0,
                                              0, 0, 0);
    model.copyProcessInfo(safari);
    EXPECT_EQ(harness.clipboard->texts,
              std::vector<std::string>{"Safari (PID 501) — /Applications/Safari.app/Contents/MacOS/Safari"});
    EXPECT_EQ(model.toastMessage(), "Copied PID & path for Safari");
    // An empty path still yields the line, with nothing after the dash.
    model.copyProcessInfo(TopProcessEntry::make(7, "kworker", "", 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(harness.clipboard->texts.back(), "kworker (PID 7) — ");

    // Revealing needs a path, so an empty one reveals nothing.
    model.revealProcessInFinder(TopProcessEntry::make(7, "kworker", "", 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(harness.revealed.empty());
    model.revealProcessInFinder(safari);
    EXPECT_EQ(harness.revealed, (std::vector<std::vector<std::filesystem::path>>{
                                    {"/Applications/Safari.app/Contents/MacOS/Safari"}}));
}

TEST(KesraStudioViewModelFan, ACancelledPasswordPromptKeepsTheModeAndSaysSo) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.queue->drain();
    const auto samples = harness.source->requests.size();
    // The next elevated run ends as if the password prompt were cancelled.
    harness.elevation.outcomes.push_back(platform::FakeElevationRunner::cancelled());

    model.applyFanControlMode(FanControlMode::quiet);
    // The mode is stored at once, before the elevated run reports back.
    EXPECT_EQ(model.config().fanControl.mode, FanControlMode::quiet);
    EXPECT_TRUE(model.isApplyingFanControl());
    model.applyFanControlMode(FanControlMode::turbo);  // dropped while the first is out
    EXPECT_EQ(model.config().fanControl.mode, FanControlMode::quiet);
    EXPECT_EQ(harness.elevatedRuns, 1);
    ASSERT_EQ(harness.elevation.calls.size(), 1u);
    // Quiet runs the helper with a target of 35 percent.
    EXPECT_EQ(harness.elevation.calls[0].arguments, (std::vector<std::string>{"--set-fan", "percent", "35"}));

    harness.queue->drain();
    EXPECT_FALSE(model.isApplyingFanControl());
    EXPECT_EQ(model.lastFanControlMessage(), "Administrator authorization was canceled.");
    EXPECT_EQ(model.toastMessage(), "Administrator authorization was canceled.");
    EXPECT_TRUE(model.toastIsError());
    // A failed run requests no fresh sample, unlike a successful one.
    EXPECT_EQ(harness.source->requests.size(), samples);  // no sample after a failure
    EXPECT_EQ(harness.logLines().back(), "warn fan-control: Fan control aborted/failed: Administrator authorization was canceled.");
    const auto lines = harness.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "info fan-control: Applying fan mode quiet (targetPct=35%)"),
              lines.end());
}

TEST(KesraStudioViewModelFan, SuccessMessagesNameTheTarget) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.queue->drain();

    model.applyFanControlMode(FanControlMode::auto_);
    EXPECT_EQ(harness.logLines().back(), "info fan-control: Applying fan mode auto (targetPct=auto)");
    const auto samples = harness.source->requests.size();
    harness.queue->drain();
    EXPECT_EQ(model.lastFanControlMessage(), "Fans restored to macOS Automatic control");
    EXPECT_FALSE(model.toastIsError());
    // A successful run requests one fresh sample.
    EXPECT_EQ(harness.source->requests.size(), samples + 1);

    model.applyFanControlMode(FanControlMode::quiet);
    harness.queue->drain();
    // The label already carries its percentage, and the applied target is added after it.
    EXPECT_EQ(model.lastFanControlMessage(), "Fan target applied: Quiet (35%) (35%)");

    // The custom curve at 60 °C when the snapshot has no temperature (default curve: 45 → 25,
    // 65 → 50): 43.75, shown as 44.
    EXPECT_FALSE(model.snapshot().thermal.headlineCelsius());
    model.applyFanControlMode(FanControlMode::customCurve);
    harness.queue->drain();
    EXPECT_EQ(model.lastFanControlMessage(), "Fan target applied: Custom Temp Curve (44%)");
    // The rounded 44 is also what the helper is asked to set.
    EXPECT_EQ(harness.elevation.calls.back().arguments, (std::vector<std::string>{"--set-fan", "percent", "44"}));
}

TEST(KesraStudioViewModelCharge, AdviceShowsItsReasonOnceWhenTheWriteFails) {
    test::ViewModelHarness harness;
    auto config = KesraAppConfiguration::makeDefault();
    // Enabled with a limit of 80 while the battery sits at 85 % and charges, so the policy asks
    // for a pause.
    config.chargeLimit.isEnabled = true;
    config.chargeLimit.limitPercent = 80;
    KesraConfigStore(harness.configFile()).save(config);
    harness.shape = [](SystemKesraSnapshot& sample) {
        sample.battery.hasBattery = true;
        sample.battery.chargePercent = 85;
        sample.battery.isCharging = true;
        sample.battery.isPluggedIn = true;
    };
    auto& model = harness.make();
    // Set after make() so that only the writes of recorded samples fail.
    harness.chargeWritesFail = true;
    harness.queue->advance(350ms);  // one recorded sample
    // The policy's own reason for pausing at 85 % with a limit of 80 %, in the current language.
    const auto decision = BatteryChargeControlService::evaluateDecision(
        model.config().chargeLimit, model.snapshot().battery, std::nullopt, false);
    const auto* pause = std::get_if<ChargeControlDecision::RequestPause>(&decision.value);
    ASSERT_TRUE(pause);
    const std::string reason = vexoText(pause->reasonEN, pause->reasonTR, model.language());
    EXPECT_EQ(model.lastChargeControlMessage(), reason);
    EXPECT_FALSE(model.toastMessage());  // the advice never toasts
    const auto lines = harness.logLines().size();
    // The failing write is asked again on the next sample, with no new message and no new log
    // line.
    harness.queue->advance(1s);  // the next recorded sample asks again: nothing changes
    EXPECT_EQ(model.lastChargeControlMessage(), reason);
    EXPECT_EQ(harness.logLines().size(), lines);
    ASSERT_GE(harness.chargeWrites.size(), 2u);
    // The last write asked is a pause at the 80 % limit.
    EXPECT_EQ(harness.chargeWrites.back(), std::make_pair(ChargeControlAction::pause, std::optional<std::int64_t>(80)));

    // Written (as root would): the reason and an info line.
    harness.chargeWritesFail = false;
    harness.queue->advance(1s);
    // Once a write succeeds, an info line with the English reason is logged.
    EXPECT_EQ(harness.logLines().back(), "info charge-limit: Auto-paused hardware charging: " + pause->reasonEN);
}

TEST(KesraStudioViewModelCharge, CommandsRunElevatedAndReportTheOutcome) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.queue->drain();
    auto config = model.config();
    config.chargeLimit.limitPercent = 80;
    model.setConfig(config);

    // The runner's output ends in a newline, which the message must not keep.
    harness.elevation.outcomes.push_back(platform::FakeElevationRunner::succeeded("Charging paused at 80%\n"));
    model.applyHardwareChargeAction(ChargeControlAction::pause);
    EXPECT_TRUE(model.isApplyingChargeControl());
    model.applyHardwareChargeAction(ChargeControlAction::allow);  // one at a time
    // The second action is dropped while the first is still out, so only one run starts.
    EXPECT_EQ(harness.elevatedRuns, 1);
    const auto samples = harness.source->requests.size();
    harness.queue->drain();
    EXPECT_FALSE(model.isApplyingChargeControl());
    // The message joins the action, the limit and the runner's output without its newline.
    EXPECT_EQ(model.lastChargeControlMessage(), "Hardware charging paused (80%) — Charging paused at 80%");
    EXPECT_EQ(harness.source->requests.size(), samples + 1);

    harness.elevation.outcomes.push_back(platform::FakeElevationRunner::cancelled());
    model.applyHardwareChargeAction(ChargeControlAction::allow);
    harness.queue->drain();
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.lastChargeControlMessage(), model.toastMessage());
    // The warning line carries the same text as the error toast.
    EXPECT_EQ(harness.logLines().back(), "warn charge-limit: SMC charge control failed: " + *model.toastMessage());

    // Top-up: on while charging, then off.
    model.triggerTopUpToFull();
    // Turned on while the battery charges, then turned off by the second call, which names the 80
    // % guard it returns to.
    EXPECT_TRUE(model.config().chargeLimit.topUpToFullActive);
    EXPECT_EQ(model.toastMessage(), "Top-Up to 100% enabled");
    model.triggerTopUpToFull();
    EXPECT_EQ(model.toastMessage(), "Top-Up disabled — returning to 80% guard");
}

TEST(KesraStudioViewModelFlight, StartAndStopToastTheRun) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.queue->drain();

    // Stopping with nothing recording shows no toast.
    model.stopFlightRecording();  // nothing records: no toast, no log line
    EXPECT_FALSE(model.toastMessage());

    model.startFlightRecording("Render");
    EXPECT_TRUE(model.flightLiveState().isRecording);
    EXPECT_EQ(model.toastMessage(), "Flight Recording started: Render");
    EXPECT_EQ(harness.logLines().back(), "info flight-recorder: Flight recording started: Render");
    harness.queue->advance(350ms);
    // The first sample at 350 ms, then 125.7 s more of recording.
    harness.queue->advance(125700ms);

    model.stopFlightRecording();
    EXPECT_FALSE(model.flightLiveState().isRecording);
    ASSERT_EQ(model.flightRuns().size(), 1u);
    const auto& run = model.flightRuns().front();
    // The toast shows the run's own duration, formatted for display.
    EXPECT_EQ(model.toastMessage(),
              "Saved recording: Render (" + VexoByteFormatter::formatDuration(run.durationSeconds) + ")");
    EXPECT_EQ(harness.logLines().back(),
              "info flight-recorder: Flight recording saved: Render (" +
                  std::to_string(static_cast<long long>(run.durationSeconds)) + "s)");

    model.startFlightRecording("Again");
    // Clearing also ends the recording in progress.
    model.clearAllFlightRuns();
    EXPECT_FALSE(model.flightLiveState().isRecording);
    EXPECT_TRUE(model.flightRuns().empty());
    EXPECT_EQ(model.toastMessage(), "Cleared flight recordings");
}

TEST(KesraStudioViewModelAutomation, EcoModeRaisesTheIntervalToThreeSeconds) {
    // 1 s is raised to 3 s, while 5 s is already slower and stays.
    for (const double interval : {1.0, 5.0}) {
        test::ViewModelHarness harness;
        auto config = KesraAppConfiguration::makeDefault();
        config.refreshIntervalSeconds = interval;
        config.collapseHeavyCharts = false;
        config.automation.isEnabled = true;
        config.automation.rules = {AutomationRule::make(UUID::random(), "Hot", true, AutomationTriggerKind::highCPUUsage,
                                                        10, 0, 15, AutomationActionKind::enableEcoMode())};
        KesraConfigStore(harness.configFile()).save(config);
        harness.shape = [](SystemKesraSnapshot& sample) { sample.cpu.userPercent = 90; };
        auto& model = harness.make();
        // The first recorded sample, at 90 % CPU, fires the rule once.
        harness.queue->advance(350ms);  // first recorded sample
        ASSERT_EQ(model.automationEvents().size(), 1u) << interval;
        EXPECT_TRUE(model.config().collapseHeavyCharts);
        EXPECT_EQ(model.config().refreshIntervalSeconds, interval < 3 ? 3.0 : interval);
    }
}

TEST(KesraStudioViewModelAutomation, FiredRulesApplyTheirFanModeAndHUDPreset) {
    test::ViewModelHarness harness;
    auto config = KesraAppConfiguration::makeDefault();
    config.automation.isEnabled = true;
    config.automation.rules = {
        AutomationRule::make(UUID::random(), "Fans", true, AutomationTriggerKind::highCPUUsage, 10, 0, 15,
                             AutomationActionKind::setFanMode(FanControlMode::turbo)),
        AutomationRule::make(UUID::random(), "HUD", true, AutomationTriggerKind::highCPUUsage, 10, 0, 15,
                             AutomationActionKind::applyHUDPreset(HUDPreset::ghostMinimal))};
    // The HUD expected after the rule fires: the preset applied to the starting HUD settings.
    const HUDSettings expectedHUD = apply(HUDPreset::ghostMinimal, config.hud);
    KesraConfigStore(harness.configFile()).save(config);
    harness.shape = [](SystemKesraSnapshot& sample) { sample.cpu.userPercent = 90; };
    auto& model = harness.make();
    harness.queue->advance(350ms);  // first recorded sample: both rules fire
    EXPECT_EQ(model.automationEvents().size(), 2u);
    EXPECT_EQ(model.config().fanControl.mode, FanControlMode::turbo);
    ASSERT_FALSE(harness.elevation.calls.empty());
    // Turbo runs the helper with a target of 85 percent.
    EXPECT_EQ(harness.elevation.calls[0].arguments, (std::vector<std::string>{"--set-fan", "percent", "85"}));
    EXPECT_EQ(model.config().hud, expectedHUD);
}

TEST(KesraStudioViewModelAutomation, RuleCommandsEditTheStoredRules) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    model.loadRecommendedAutomationRules();
    const auto starters = AutomationSettings::recommendedStarterRules().size();
    EXPECT_EQ(model.config().automation.rules.size(), starters);
    EXPECT_TRUE(model.config().automation.isEnabled);
    EXPECT_EQ(model.toastMessage(), "Loaded " + std::to_string(starters) + " recommended automation rule(s)");
    // Starters are merged by name, so a second load adds none and says 0.
    model.loadRecommendedAutomationRules();  // merged by name: none added
    EXPECT_EQ(model.config().automation.rules.size(), starters);
    EXPECT_EQ(model.toastMessage(), "Loaded 0 recommended automation rule(s)");

    const auto rule = AutomationRule::make(UUID::random(), "Mine", true, AutomationTriggerKind::highCPUUsage, 90, 10,
                                           60, AutomationActionKind::notifyOnly());
    model.addAutomationRule(rule);
    EXPECT_EQ(model.config().automation.rules.back(), rule);
    EXPECT_EQ(model.toastMessage(), "Automation rule added: Mine");
    model.toggleAutomationRule(rule.id);
    EXPECT_FALSE(model.config().automation.rules.back().isEnabled);
    // Snapshot of the harness's change count, to show that an unknown id changes nothing stored.
    const auto changes = harness.changes;
    model.toggleAutomationRule(UUID::random());  // unknown: the document is not assigned
    EXPECT_EQ(harness.changes, changes);
    model.removeAutomationRule(rule.id);
    // Removing the added rule leaves only the starters.
    EXPECT_EQ(model.config().automation.rules.size(), starters);
}

TEST(KesraStudioViewModelAutomation, AddedRulesKeepTheirTextsWithinLimitsAndTheListStopsAtItsMost) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    const std::string longName = testing::olderBuildsLongestName();
    const auto rule = AutomationRule::make(UUID::random(), longName, true, AutomationTriggerKind::highCPUUsage, 90, 10,
                                           60, AutomationActionKind::runShortcut(longName));
    model.addAutomationRule(rule);
    ASSERT_EQ(model.config().automation.rules.size(), 1u);
    // The stored rule is the added one fitted to its limits, and the toast shows the fitted name.
    EXPECT_EQ(model.config().automation.rules[0], rule.fittedToLimits());
    EXPECT_EQ(model.toastMessage(), "Automation rule added: " + AutomationRule::nameLimit.fitted(longName));

    // Fills the list up to maxRules with distinct names.
    for (std::size_t i = 1; i < AutomationSettings::maxRules; ++i) {
        model.addAutomationRule(AutomationRule::make(UUID::random(), "Rule " + std::to_string(i), true,
                                                     AutomationTriggerKind::highCPUUsage, 90, 10, 60,
                                                     AutomationActionKind::notifyOnly()));
    }
    ASSERT_EQ(model.config().automation.rules.size(), AutomationSettings::maxRules);
    const auto full = model.config();
    // A full list refuses the add and leaves the configuration unchanged.
    model.addAutomationRule(rule);
    EXPECT_EQ(model.config(), full);
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.toastMessage(), "At most 50 automation rules can be kept; remove one to add another.");
    model.setLanguage(VexoLanguage::tr);
    model.addAutomationRule(rule);
    EXPECT_EQ(model.toastMessage(), "En fazla 50 otomasyon kuralı tutulabilir; yenisini eklemek için birini silin.");

    // The starter rules are added only while there is room: one, after one rule is removed.
    model.removeAutomationRule(model.config().automation.rules.back().id);
    model.setLanguage(VexoLanguage::en);
    model.loadRecommendedAutomationRules();
    EXPECT_EQ(model.config().automation.rules.size(), AutomationSettings::maxRules);
    EXPECT_EQ(model.config().automation.rules.back().name, AutomationSettings::recommendedStarterRules().front().name);
    EXPECT_EQ(model.toastMessage(), "Loaded 1 recommended automation rule(s)");

    // Full again, with starter rules still missing: loading them is refused as an add is.
    const auto fullAgain = model.config();
    // Refused in each language while starters are still missing, just as an add would be.
    for (const auto& [language, refusal] :
         {std::pair{VexoLanguage::en, "At most 50 automation rules can be kept; remove one to add another."},
          std::pair{VexoLanguage::tr, "En fazla 50 otomasyon kuralı tutulabilir; yenisini eklemek için birini silin."}}) {
        model.setLanguage(language);
        model.loadRecommendedAutomationRules();
        EXPECT_EQ(model.config(), fullAgain);
        EXPECT_TRUE(model.toastIsError());
        EXPECT_EQ(model.toastMessage(), refusal);
    }
}

}  // namespace
}  // namespace vexo
