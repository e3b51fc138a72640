/*
 * Tests a KesraStudioViewModel built by the test harness: the values it starts with, the raw names
 * and order of its studio tabs, loading a stored settings document without rewriting it, change
 * signals on every assignment, and the blackbox reload on setting its window. Each test makes its
 * own ViewModelHarness, so the settings file, blackbox file and virtual clock start fresh. Virtual
 * time moves only through harness.queue->advance, which runs whatever the view model scheduled on
 * its main queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "VexoKesraApp/ViewModels/KesraStudioTab.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKesraCore/Services/TelemetryBlackboxStore.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

TEST(KesraStudioViewModelState, AFreshViewModelHoldsTheDeclaredInitialValues) {
    test::ViewModelHarness harness;
    // make() builds the view model over the harness's fakes; no settings file exists yet, so
    // start-up falls back to defaults.
    auto& model = harness.make();

    EXPECT_EQ(model.selectedTab(), KesraStudioTab::overview);
    EXPECT_EQ(model.chartWindowSeconds(), 120);
    EXPECT_EQ(model.blackboxWindowHours(), 24);
    EXPECT_EQ(model.hardwareNotchWidth(), 0);
    EXPECT_EQ(model.hardwareNotchHeight(), 32);
    // The studio window starts shown while the popover starts hidden.
    EXPECT_TRUE(model.isStudioWindowVisible());
    EXPECT_FALSE(model.isPopoverVisible());
    EXPECT_FALSE(model.isPaused());
    // Optional values such as the sensor category, toast text and peak temperature are checked for
    // absence with EXPECT_FALSE.
    EXPECT_FALSE(model.selectedSensorCategory());
    EXPECT_TRUE(model.sensorSearchQuery().empty());
    EXPECT_EQ(model.popoverProcessSortMode(), 0);
    EXPECT_EQ(model.overviewProcessSortMode(), 0);
    EXPECT_TRUE(model.alerts().empty());
    EXPECT_TRUE(model.automationEvents().empty());
    EXPECT_TRUE(model.suspendedPIDs().empty());
    EXPECT_TRUE(model.history().empty());
    EXPECT_TRUE(model.sensorStats().empty());
    EXPECT_EQ(model.sessionSummary(), SessionTelemetrySummary{});
    EXPECT_EQ(model.flightLiveState(), FlightRecordingLiveState::idle());
    EXPECT_TRUE(model.flightRuns().empty());
    EXPECT_EQ(model.blackboxReport().recordCount, 0);
    EXPECT_FALSE(model.activeAppAwareRule());
    EXPECT_FALSE(model.isLANPortalActive());
    EXPECT_FALSE(model.toastMessage());
    EXPECT_FALSE(model.toastIsError());
    EXPECT_FALSE(model.isBenchmarkRunning());
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 0);
    EXPECT_FALSE(model.benchmarkPeakTempC());
    EXPECT_FALSE(model.launchAtLoginEnabled());
    // Compared with VexoLanguage::current(), not a fixed language, so the check holds whatever
    // preference the process starts with.
    EXPECT_EQ(model.language(), VexoLanguage::current());
    // The memory summary before any reading: the machine's memory, encrypted swap, "normal".
    EXPECT_EQ(model.virtualMemorySummary().physicalTotalBytes, 16LL << 30);
    EXPECT_TRUE(model.virtualMemorySummary().swapEncrypted);
    EXPECT_EQ(model.virtualMemorySummary().pressureLevel, "normal");
    EXPECT_FALSE(model.isVexoMemraInstalled());
    // No settings file: the default document, and nothing written for it.
    EXPECT_EQ(model.config().historyCapacity, KesraAppConfiguration::makeDefault().historyCapacity);
    EXPECT_FALSE(std::filesystem::exists(harness.configFile()));
}

TEST(KesraStudioViewModelState, StudioTabsKeepTheirNamesAndOrder) {
    // allCases lists the tabs in declaration order, so this pins both the nine raw names and their
    // order.
    const auto tabs = allCases<KesraStudioTab>();
    std::vector<std::string> names;
    for (auto tab : tabs) names.emplace_back(rawValue(tab));
    EXPECT_EQ(names, (std::vector<std::string>{"overview", "cpuGpu", "memoryDisk", "thermalsPower", "blackbox",
                                               "flightRecorder", "hudDesigner", "alertsSettings", "versionLogs"}));
    EXPECT_EQ(enumFromRaw<KesraStudioTab>("thermalsPower"), KesraStudioTab::thermalsPower);
    // Lookup by raw name is exact: a wrong case, a prefix and the empty string all give no tab.
    for (const char* text : {"ThermalsPower", "thermals", ""}) {
        EXPECT_FALSE(enumFromRaw<KesraStudioTab>(text)) << text;
    }
}

TEST(KesraStudioViewModelState, StartsFromTheStoredDocumentWithoutRunningTheChangeHandling) {
    test::ViewModelHarness harness;
    auto stored = KesraAppConfiguration::makeDefault();
    // Two fields differ from the defaults, so the equality check below proves the stored document
    // was loaded rather than rebuilt.
    stored.refreshIntervalSeconds = 4;
    stored.lanPortalEnabled = true;
    KesraConfigStore(harness.configFile()).save(stored);
    // The write time is taken before start-up so the last check can prove start-up saved nothing
    // back.
    const auto written = std::filesystem::last_write_time(harness.configFile());

    auto& model = harness.make();
    EXPECT_EQ(model.config(), stored);
    // Five virtual seconds pass the stored 4 s refresh interval, so scheduled work runs before the
    // portal calls are read.
    harness.queue->advance(5s);
    // Only start-up's own start of the portal, primed with the placeholder snapshot.
    ASSERT_GE(harness.lan->calls.size(), 2u);
    // The portal is started on the stored port, which shows the stored document drove start-up.
    EXPECT_EQ(harness.lan->calls[0], "start " + std::to_string(stored.lanPortalPort));
    EXPECT_EQ(harness.lan->calls[1], "update");
    EXPECT_EQ(std::filesystem::last_write_time(harness.configFile()), written);
}

TEST(KesraStudioViewModelState, EveryAssignmentAnnouncesAChangeAndViewsReadTheNewValue) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    std::vector<KesraStudioTab> seen;
    // The handler reads selectedTab inside the signal, so each entry proves the new value was
    // already stored when stateChanged fired.
    QObject::connect(&model, &KesraStudioViewModel::stateChanged, [&] { seen.push_back(model.selectedTab()); });

    model.setSelectedTab(KesraStudioTab::memoryDisk);
    model.setSelectedTab(KesraStudioTab::memoryDisk);  // equal values announce too
    EXPECT_EQ(seen, (std::vector<KesraStudioTab>{KesraStudioTab::memoryDisk, KesraStudioTab::memoryDisk}));

    // Values outside what the views offer are stored unchanged.
    model.setPopoverProcessSortMode(7);
    EXPECT_EQ(model.popoverProcessSortMode(), 7);
}

TEST(KesraStudioViewModelState, AssigningTheBlackboxWindowReloadsItsRecordsEvenForTheSameValue) {
    test::ViewModelHarness harness;
    {
        // A record of an earlier run, half a minute short of a day old.
        const Date written = harness.clock - std::chrono::hours(24) + std::chrono::seconds(30);
        // Written to the same path the harness hands the view model as its blackbox file, with a
        // wall clock fixed at `written`.
        TelemetryBlackboxStore store(harness.dir / "blackbox-24h.jsonl", 60,
                                     ClockPair{[&] { return written; }, [] { return SteadyTime{}; }});
        SystemKesraSnapshot sample{};
        sample.timestamp = written;
        // flushPending writes the ingested record to the file before the view model reads it at
        // start-up.
        store.ingest(sample, SteadyTime{});
        store.flushPending();
    }
    auto& model = harness.make();
    // At start-up the record is 24 h minus 30 s old, inside the 24 h window, so it is listed.
    ASSERT_EQ(model.blackboxRecords().size(), 1u);
    EXPECT_EQ(model.blackboxReport().recordCount, 1);

    harness.queue->advance(std::chrono::seconds(40));  // no minute closes meanwhile
    EXPECT_EQ(model.blackboxRecords().size(), 1u);
    // Setting the same 24 h reloads anyway: now is clock + 40 s and the record was written at
    // clock − 24 h + 30 s, so it is 24 h 10 s old and drops out.
    model.setBlackboxWindowHours(24);
    EXPECT_TRUE(model.blackboxRecords().empty());
    EXPECT_EQ(model.blackboxReport().recordCount, 0);
}

}  // namespace
}  // namespace vexo
