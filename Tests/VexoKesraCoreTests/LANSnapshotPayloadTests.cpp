/*
 * Tests LANTelemetryServer::buildJSON, which turns a hardware profile, a telemetry snapshot, a
 * temperature unit and an optional virtual memory summary into the compact JSON body.
 * payloadProfile and memra supply fixed inputs, and payload parses the result so that single keys
 * can be checked. The cases cover a byte-for-byte golden body, keys that are dropped when their
 * source is missing, rounding and unit conversion, and the virtual memory detail text. They also
 * cover the "{}" body that a non-finite figure produces, and how text that is not valid UTF-8 is
 * repaired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Support/SpawnedProgram.hpp"
#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"
#include "VexoKit/Text/UTF8.hpp"

namespace vexo {
namespace {

// Fixed profile with a hybrid core split and a host name, used for every body here, so only the
// snapshot and the virtual memory summary differ between cases.
HardwareProfile payloadProfile() {
    HardwareProfile p;
    p.chipName = "Core i7-1260P";
    p.totalCores = 12;
    p.performanceCores = 4;
    p.efficiencyCores = 8;
    p.hostName = "lab-host";
    return p;
}

// Summary with swap, a disk pool, a named sparse disk, a named RAM disk and frozen apps all
// active, so the golden body and the repair cases carry every virtual memory key.
VexoVirtualMemorySummary memra() {
    VexoVirtualMemorySummary vm;
    vm.physicalTotalBytes = 16'000'000'000;
    vm.swapTotalBytes = 2'000'000'000;
    vm.swapUsedBytes = 500'000'000;
    vm.activeDiskPoolCount = 1;
    vm.diskPoolVirtualBytes = 64'000'000'000;
    vm.diskPoolActualDiskBytes = 3'000'000'000;
    vm.mountedSparseDiskCount = 1;
    vm.sparseDiskVirtualBytes = 32'000'000'000;
    vm.sparseDiskActualBytes = 1'500'000'000;
    vm.sparseDiskNames = {"Scratch"};
    vm.mountedRAMDiskCount = 1;
    vm.ramDiskTotalBytes = 1'000'000'000;
    vm.ramDiskNames = {"RAMDisk"};
    vm.frozenAppCount = 2;
    return vm;
}

// Builds the body and parses it, so a test can check single keys instead of bytes; with the
// defaults (Celsius, no summary) the virtual RAM figures are left out.
Json payload(const SystemKesraSnapshot& s, TemperatureUnit unit = TemperatureUnit::celsius,
             const std::optional<VexoVirtualMemorySummary>& vm = std::nullopt) {
    return Json::parse(LANTelemetryServer::buildJSON(payloadProfile(), s, unit, vm));
}

// The whole body of a full sample, byte for byte: key order, rounding, formatted texts, compact form.
TEST(LANSnapshotPayload, FullSampleMatchesTheGoldenFile) {
    auto s = testing::fullSnapshot();
    s.healthReport.score = 87;
    s.healthReport.statusEN = "Good";
    const std::string body = LANTelemetryServer::buildJSON(payloadProfile(), s, TemperatureUnit::celsius, memra());
    const auto golden = std::filesystem::path(VEXO_FIXTURES_DIR) / "lan-payload" / "full-sample.json";
    std::string expected = testing::readFile(golden);
    while (!expected.empty() && expected.back() == '\n') expected.pop_back();
    EXPECT_EQ(body, expected);
}

TEST(LANSnapshotPayload, OptionalKeysAreLeftOutWhenTheirSourceIsMissing) {
    // A placeholder sample carries no readings, so every optional figure lacks a source.
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    const Json p = payload(s);
    for (const char* absent : {"pCoreGHz", "eCoreGHz", "gpuMHz", "virtualRamUsedFormatted", "virtualRamTotalFormatted",
                               "virtualRamPercent", "virtualRamDetail", "effectiveMemoryTotalFormatted", "cpuTemp",
                               "gpuTemp", "ssdTemp", "ssdHealthPercent", "ssdTBWritten", "systemWatts", "gpuWatts",
                               "wifiSummary", "batteryPercent"}) {
        EXPECT_FALSE(p.contains(absent)) << absent;
    }
    EXPECT_EQ(p.at("virtualRamEnabled"), false);
    EXPECT_EQ(p.at("isCharging"), false);
    EXPECT_EQ(p.at("ramPercent"), 0);  // no memory total
    EXPECT_EQ(p.at("fans"), Json::array());
    EXPECT_EQ(p.at("topProcesses"), Json::array());
    EXPECT_EQ(p.at("tempUnit"), "°C");
    // The 21 keys that remain are the ones written whatever the sample holds.
    EXPECT_EQ(p.size(), 21u);
}

TEST(LANSnapshotPayload, FiguresAreRoundedAndConverted) {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    s.thermal.cpuAverageCelsius = 50;
    s.thermal.gpuAverageCelsius = 40.04;
    s.silicon.pCoreMHz = 3228;
    s.silicon.eCoreMHz = 2064.9;
    s.silicon.gpuMHz = 1398.4;
    s.cpu.userPercent = 80;
    s.cpu.systemPercent = 30;
    s.gpu.deviceUtilizationPercent = 33.35;
    s.disk.smart.isAvailable = true;
    s.disk.smart.percentageUsed = 130;
    s.disk.smart.totalBytesWritten = 2.46e12;
    s.thermal.fans = {FanReading{.index = 0, .name = "Left", .currentRPM = 3600, .minRPM = 1200, .maxRPM = 6000},
                      FanReading{.index = 1, .name = "Right", .currentRPM = 2999.5, .minRPM = 0, .maxRPM = 0.5}};
    s.wifi = WiFiSignalSnapshot{.isConnected = true, .rssiDbm = -61, .txRateMbps = 866.5};
    for (int i = 0; i < 8; ++i) {
        s.topCPUProcesses.push_back(TopProcessEntry{.pid = 100 + i, .name = "p" + std::to_string(i), .cpuPercent = 12.25});
    }

    // Fahrenheit conversion: 50 °C is 50 × 9 / 5 + 32 = 122 °F; 40.04 °C gives 104.072, written to
    // one decimal as 104.1.
    const Json p = payload(s, TemperatureUnit::fahrenheit);
    EXPECT_EQ(p.at("tempUnit"), "°F");
    EXPECT_DOUBLE_EQ(p.at("cpuTemp").get<double>(), 122);
    EXPECT_DOUBLE_EQ(p.at("gpuTemp").get<double>(), 104.1);
    // Core clocks are MHz divided by 1000 and kept to two decimals: 3228 gives 3.228 → 3.23, and
    // 2064.9 gives 2.0649 → 2.06; the GPU clock stays in MHz as a whole number.
    EXPECT_DOUBLE_EQ(p.at("pCoreGHz").get<double>(), 3.23);
    EXPECT_DOUBLE_EQ(p.at("eCoreGHz").get<double>(), 2.06);
    EXPECT_DOUBLE_EQ(p.at("gpuMHz").get<double>(), 1398);
    // User 80 plus system 30 is 110, held at 100.
    EXPECT_DOUBLE_EQ(p.at("cpuPercent").get<double>(), 100);
    EXPECT_DOUBLE_EQ(p.at("gpuPercent").get<double>(), 33.4);
    // 130 % of rated wear used leaves 100 − 130 = −30 health, clamped to 0; 2.46e12 bytes is 2.46
    // TB, written as 2.5.
    EXPECT_EQ(p.at("ssdHealthPercent"), 0);
    EXPECT_DOUBLE_EQ(p.at("ssdTBWritten").get<double>(), 2.5);
    // Percent places the speed between min and max: (3600 − 1200) / (6000 − 1200) = 50; Right's
    // 2999.5 rounds to 3000 and lies far above its 0.5 maximum, so its percent stops at 100.
    EXPECT_EQ(p.at("fans"), Json::parse(R"([{"name":"Left","rpm":3600,"percent":50},
                                            {"name":"Right","rpm":3000,"percent":100}])"));
    // The link rate of 866.5 rounds up to 867.
    EXPECT_EQ(p.at("wifiSummary"), "867 Mbps • -61 dBm");
    // Eight processes go in and only the first five come out; the fifth is pid 104, its 12.25 % is
    // written as 12.3, and with no memory figure its size reads "0 B".
    ASSERT_EQ(p.at("topProcesses").size(), 5u);
    EXPECT_EQ(p.at("topProcesses")[4],
              Json::parse(R"({"pid":104,"name":"p4","cpuPercent":12.3,"memoryFormatted":"0 B"})"));
}

TEST(LANSnapshotPayload, VirtualMemoryDetailNamesWhatIsActive) {
    const auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    VexoVirtualMemorySummary swapOnly;
    swapOnly.swapUsedBytes = 250'000'000;
    swapOnly.swapTotalBytes = 1'000'000'000;
    VexoVirtualMemorySummary poolAndFrozen;
    poolAndFrozen.activeDiskPoolCount = 1;
    poolAndFrozen.diskPoolVirtualBytes = 50'000'000'000;
    poolAndFrozen.frozenAppCount = 2;
    VexoVirtualMemorySummary unnamedDisk;
    unnamedDisk.mountedSparseDiskCount = 1;
    unnamedDisk.sparseDiskVirtualBytes = 8'000'000'000;
    unnamedDisk.sparseDiskActualBytes = 2'000'000;
    unnamedDisk.mountedRAMDiskCount = 1;  // counted in the totals, never in the detail
    unnamedDisk.ramDiskTotalBytes = 1'000'000'000;

    const struct {
        VexoVirtualMemorySummary vm;
        const char* detail;
        double percent;
    } cases[] = {
        {swapOnly, "Swap 250.0 MB/1.00 GB", 25},
        {poolAndFrozen, "Pool 50.00 GB • 2 frozen", 0},
        {unnamedDisk, "vDisk 2.0 MB/8.00 GB", 11.1},
    };
    // swapOnly: 250 MB of 1 GB is 25 %. poolAndFrozen: nothing actually on disk gives 0 %.
    // unnamedDisk: used counts the 2 MB sparse disk plus the 1 GB RAM disk, 1.002 GB of 9 GB is
    // 11.1 %, and with no names the detail says vDisk.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        const Json p = payload(s, TemperatureUnit::celsius, c.vm);
        EXPECT_EQ(p.at("virtualRamEnabled"), true);
        EXPECT_EQ(p.at("virtualRamDetail"), c.detail);
        EXPECT_DOUBLE_EQ(p.at("virtualRamPercent").get<double>(), c.percent);
    }
    // The total adds the sparse disk's 8 GB virtual size and the 1 GB RAM disk.
    EXPECT_EQ(payload(s, TemperatureUnit::celsius, unnamedDisk).at("virtualRamTotalFormatted"), "9.00 GB");
}

TEST(LANSnapshotPayload, NonFiniteFigureGivesTheEmptyObjectButFanSpeedsDoNot) {
    // One non-finite figure, whether a percent, a temperature or a process's CPU share, turns the
    // whole body into "{}" instead of a partial one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto s = testing::fullSnapshot();
    s.gpu.deviceUtilizationPercent = nan;
    EXPECT_EQ(LANTelemetryServer::buildJSON(payloadProfile(), s, TemperatureUnit::celsius, std::nullopt), "{}");
    s = testing::fullSnapshot();
    s.thermal.ssdCelsius = inf;
    EXPECT_EQ(LANTelemetryServer::buildJSON(payloadProfile(), s, TemperatureUnit::celsius, std::nullopt), "{}");
    s = testing::fullSnapshot();
    s.topCPUProcesses.front().cpuPercent = nan;
    EXPECT_EQ(LANTelemetryServer::buildJSON(payloadProfile(), s, TemperatureUnit::celsius, std::nullopt), "{}");

    // A fan or link rate without a whole-number form is written as 0, and the sample stands.
    s = testing::fullSnapshot();
    // The −62 dBm in the expected summary is the full sample's own signal, left unchanged.
    s.thermal.fans.front().currentRPM = nan;
    s.wifi.txRateMbps = inf;
    const Json p = payload(s);
    EXPECT_EQ(p.at("fans")[0].at("rpm"), 0);
    EXPECT_EQ(p.at("fans")[0].at("percent"), 0);
    EXPECT_EQ(p.at("wifiSummary"), "0 Mbps • -62 dBm");
}

// Texts from outside that are not UTF-8: the body is the one a sample with the repaired text
// gives, byte for byte (key order included).
TEST(LANSnapshotPayload, TextsThatAreNotUTF8AreRepairedNotFatal) {
    // name writes the text into the profile or the snapshot; pointer is where that text lands in
    // the body.
    struct Case {
        const char* what;
        std::function<void(HardwareProfile&, SystemKesraSnapshot&, const std::string&)> name;
        std::string bad;
        std::string repaired;
        const char* pointer;
    };
    const std::vector<Case> cases{
        {"a process",
         [](HardwareProfile&, SystemKesraSnapshot& s, const std::string& n) { s.topCPUProcesses.front().name = n; },
         "bad\xff name <b>", "bad\uFFFD name <b>", "/topProcesses/0/name"},
        {"a fan",
         [](HardwareProfile&, SystemKesraSnapshot& s, const std::string& n) { s.thermal.fans.front().name = n; },
         "Fan \xc0\xaf", "Fan \uFFFD\uFFFD", "/fans/0/name"},
        {"the host", [](HardwareProfile& p, SystemKesraSnapshot&, const std::string& n) { p.hostName = n; },
         "lab-\xe9-host", "lab-\uFFFD-host", "/hostName"},
        {"the chip", [](HardwareProfile& p, SystemKesraSnapshot&, const std::string& n) { p.chipName = n; },
         "Core \xf0\x9f\x98", "Core \uFFFD", "/chipName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto body = [&](const std::string& name) {
            HardwareProfile profile = payloadProfile();
            auto s = testing::fullSnapshot();
            c.name(profile, s, name);
            return LANTelemetryServer::buildJSON(profile, s, TemperatureUnit::celsius, memra());
        };
        // Every case builds from the full sample plus memra, so the bad and repaired bodies differ
        // only in the one text.
        const std::string repaired = body(c.bad);
        EXPECT_TRUE(UTF8::isValid(repaired)) << repaired;
        // Equal to the body built from the repaired text: repair replaces only the bad bytes, and
        // key order and every other field stay the same.
        EXPECT_EQ(repaired, body(c.repaired));
        // Parsed without exceptions, so a body that does not parse fails the check below instead
        // of aborting the loop.
        const Json read = Json::parse(repaired, nullptr, false);
        const Json::json_pointer where(c.pointer);
        // A missing key compares a null Json with the repaired text, which fails.
        EXPECT_EQ(read.contains(where) ? read.at(where) : Json(), c.repaired);
    }
}

}  // namespace
}  // namespace vexo
