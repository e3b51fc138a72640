/*
 * Checks the command-line tool's text summary, JSON document, health report and Prometheus text
 * against fixed inputs. Two hardware profiles and two snapshots serve as fixtures: a sparse
 * desktop where most optional fields are empty, and a laptop where every optional summary line has
 * data. The `summary` and `summaryLine` helpers render a snapshot through `printSummary` and pick
 * out one line. Tests then compare whole outputs or single lines as inputs vary, decode the JSON
 * back into the fixtures, and check that output ignores the process locale and that text from
 * outside reaches the terminal without control characters.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

// Leaves both core-type counts at zero, so the summary header reads "(8 Core)" with no P/E split.
HardwareProfile desktopProfile() {
    return HardwareProfile{.modelName = "OptiPlex 7070",
                           .chipName = "Core i5-8250U",
                           .architecture = "x86_64",
                           .totalCores = 8,
                           .performanceCores = 0,
                           .efficiencyCores = 0,
                           .totalMemoryBytes = 16'000'000'000,
                           .osVersionString = "Debian GNU/Linux 12",
                           .hostName = "desk",
                           .isAppleSilicon = false};
}

// The 8 + 4 split makes the header read "12 Core (8P + 4E)".
HardwareProfile laptopProfile() {
    return HardwareProfile{.modelName = "MacBook Pro",
                           .chipName = "Apple M2 Pro",
                           .architecture = "arm64",
                           .totalCores = 12,
                           .performanceCores = 8,
                           .efficiencyCores = 4,
                           .totalMemoryBytes = 32'000'000'000,
                           .osVersionString = "macOS 14.5",
                           .hostName = "book",
                           .isAppleSilicon = true};
}

/// A desktop: no battery, no fans, no SMART, no Wi-Fi, no latency result, a tiny package figure.
SystemKesraSnapshot desktopSnapshot() {
    // Every snapshot starts from the same fixed wall time, which the JSON test checks as the
    // encoded timestamp.
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    s.healthReport.score = 92;
    s.healthReport.statusEN = "Good";
    s.healthReport.statusTR = "İyi";
    s.cpu.userPercent = 12.3;
    s.cpu.systemPercent = 3.4;
    // The nice share counts toward the total: 12.3 + 3.4 + 0.3 gives the "16.0%" the summary
    // shows, while only user and system are listed beside it.
    s.cpu.nicePercent = 0.3;
    s.memory.totalBytes = 16'000'000'000;
    s.memory.usedBytes = 6'400'000'000;
    s.memory.swapUsedBytes = 0;
    s.memory.pressureLevel = MemoryPressureLevel::normal;
    s.gpu.deviceUtilizationPercent = 0;
    s.thermal.cpuAverageCelsius = 54.3;
    s.thermal.ssdCelsius = 38.0;
    // The cases in SystemPowerFallbacks show that system total and DC-in figures this small are
    // passed over, so the 0.04 W package figure gives "System 0.0 W".
    s.power.systemTotalWatts = 0.05;
    s.power.dcInWatts = 0.1;
    s.power.socPackageWatts = 0.04;
    // Rates use decimal units: 1536 B/s prints as "1.5 KB/s", and 12'345 prints as "12.3 KB/s".
    s.network.downloadBytesPerSec = 1536;
    s.network.uploadBytesPerSec = 0;
    return s;
}

// The display-sleep flag is always the opposite of the system-sleep flag, so passing false makes a
// display-only assertion that Sleep Guard does not count. The id is the process and type joined.
PowerAssertionEntry assertion(std::string process, std::string type, bool preventsSystemSleep) {
    return PowerAssertionEntry{.id = process + type,
                               .pid = 100,
                               .processName = std::move(process),
                               .assertionType = std::move(type),
                               .assertionName = "reason",
                               .preventsSystemSleep = preventsSystemSleep,
                               .preventsDisplaySleep = !preventsSystemSleep,
                               .activeSeconds = std::nullopt};
}

/// A laptop with every optional line present.
SystemKesraSnapshot laptopSnapshot() {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    // The culprit PID comes through the JSON round trip, but the text health line shows only the
    // title and detail.
    s.healthReport = SystemHealthReport{.score = 71,
                                        .statusEN = "Fair",
                                        .statusTR = "Orta",
                                        .insights = {DiagnosticInsight{.id = "thermal.hot",
                                                                       .severity = DiagnosticSeverity::warning,
                                                                       .titleEN = "Running warm",
                                                                       .titleTR = "Sıcak",
                                                                       .detailEN = "CPU at 92°C.",
                                                                       .detailTR = "CPU 92°C.",
                                                                       .culpritPID = 4242}}};
    s.cpu.userPercent = 40;
    s.cpu.systemPercent = 10;
    s.cpu.nicePercent = 0;
    // These print as "3.50 GHz" and "E 2.06 GHz", and the GPU's 1398.4 MHz prints as "1398 MHz".
    s.silicon.pCoreMHz = 3504;
    s.silicon.eCoreMHz = 2064;
    s.silicon.gpuMHz = 1398.4;
    s.memory.totalBytes = 32'000'000'000;
    s.memory.usedBytes = 24'000'000'000;
    s.memory.swapUsedBytes = 1'500'000'000;
    s.memory.pressureLevel = MemoryPressureLevel::warning;
    s.metalMemory.isAvailable = true;
    s.metalMemory.gpuInUseBytes = 2'000'000'000;
    s.metalMemory.recommendedMaxWorkingSetBytes = 21'500'000'000;
    s.metalMemory.estimatedAvailableForLLMBytes = 9'750'000'000;
    s.metalMemory.swapRisk = MetalSwapRiskLevel::tight;
    // Rounded to a whole percent in the summary: "38%", and 4.26 W prints as "4.3 W".
    s.gpu.deviceUtilizationPercent = 37.6;
    s.power.gpuWatts = 4.26;
    s.power.systemTotalWatts = 18.44;
    // In Fahrenheit these become 140.0°F, 122.0°F and, for the SSD's 35.5°C, 95.9°F.
    s.thermal.cpuAverageCelsius = 60;
    s.thermal.gpuAverageCelsius = 50;
    s.thermal.ssdCelsius = 35.5;
    // The fractional readings 1999.5 and 2150.6 show as "2000 RPM" and "2151 RPM".
    s.thermal.fans = {FanReading{0, 0, "Left", 1999.5, 1200, 6000, 2000},
                      FanReading{1, 1, "Right", 2150.6, 1200, 6000, 2100}};
    s.battery.hasBattery = true;
    s.battery.chargePercent = 87;
    s.battery.healthPercent = 91.5;
    s.battery.cycleCount = 213;
    // The two ports add up to "USB-C Out 6.5 W" (4.5 + 2.0).
    s.battery.usbCOutputPorts = {USBCOutputPort::make(1, 5, 900, 4.5, 4.5, 5, 3000),
                                 USBCOutputPort::make(2, 5, 400, 2.0, 2.0, 5, 3000)};
    s.disk.smart.isAvailable = true;
    s.disk.smart.modelName = "APPLE SSD AP1024Z";
    // Wear above 100 shows health as 0%, not a negative number: "Health 0% (Wear 104%)".
    s.disk.smart.percentageUsed = 104;
    // Shown as "123.5 TBW".
    s.disk.smart.totalBytesWritten = 123.46e12;
    s.disk.smart.powerOnHours = 4321;
    s.disk.smart.mediaErrors = 0;
    s.network.downloadBytesPerSec = 2'500'000;
    s.network.uploadBytesPerSec = 12'345;
    s.wifi.isConnected = true;
    s.wifi.rssiDbm = -58;
    // Rounded to "867 Mbps". The latency of 12.34 ms below prints as "12.3 ms".
    s.wifi.txRateMbps = 866.5;
    s.wifi.channel = 149;
    s.networkLatency.targetHost = "127.0.0.1";
    s.networkLatency.latencyMs = 12.34;
    s.networkLatency.vpnInterfaces = {"wg0", "tun1"};
    s.batteryCells.cellVoltagesVolts = {4.101, 4.087, 4.095};
    // 14 mV is within the 15 mV that still reads "Balanced".
    s.batteryCells.deltaMillivolts = 14;
    // Printed as "SMC: SMC CHTE". Snapshots that keep the placeholder's capability print "Coach
    // Only".
    s.batteryCells.chargeControlCapability = ChargeControlCapability::smcChargeInhibitCHTE;
    // Six of these seven block system sleep, so Sleep Guard reports 6 blockers but names only the
    // first four; zoom is skipped because it blocks display sleep only.
    s.powerAssertions = {assertion("backupd", "PreventSystemSleep", true),
                         assertion("caffeinate", "PreventUserIdleSystemSleep", true),
                         assertion("zoom", "PreventUserIdleDisplaySleep", false),
                         assertion("Music", "PreventUserIdleSystemSleep", true),
                         assertion("sshd", "PreventSystemSleep", true),
                         assertion("rsync", "PreventSystemSleep", true),
                         assertion("Xcode", "PreventUserIdleSystemSleep", true)};
    // Four entries, of which the summary lists three, rounded to whole percent: Xcode(88%),
    // clang(45%), Safari(12%).
    s.topCPUProcesses = {TopProcessEntry::make(1, "Xcode", "", 87.6, 1, 1, 0, 0, 0),
                         TopProcessEntry::make(2, "clang", "", 45.4, 1, 1, 0, 0, 0),
                         TopProcessEntry::make(3, "Safari", "", 12, 1, 1, 0, 0, 0),
                         TopProcessEntry::make(4, "Mail", "", 3, 1, 1, 0, 0, 0)};
    // Again only three of the four appear: 1'200'000 B/s as "↓1.2 MB/s", 512 as "↓512 B/s" and 0
    // as "↓0 B/s".
    s.topNetworkProcesses = {
        ProcessNetworkEntry::make(5, "Safari", 1'200'000, 10, 0, 0), ProcessNetworkEntry::make(6, "curl", 512, 0, 0, 0),
        ProcessNetworkEntry::make(7, "Mail", 0, 0, 0, 0), ProcessNetworkEntry::make(8, "ssh", 100, 0, 0, 0)};
    return s;
}

std::string summary(const HardwareProfile& profile, const SystemKesraSnapshot& s,
                    TemperatureUnit unit = TemperatureUnit::celsius) {
    std::ostringstream out;
    VexoKesraCLIMain::printSummary(profile, s, unit, out);
    return out.str();
}

/// The summary line that begins with `prefix`, or "" when there is none.
std::string summaryLine(const SystemKesraSnapshot& s, std::string_view prefix) {
    // The line always comes from the desktop profile, whatever snapshot is given. The first line
    // with the prefix wins.
    std::istringstream lines(summary(desktopProfile(), s));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix)) return line;
    }
    return "";
}

// The placeholder leaves GPU temperature empty ("GPU --"), no fans gives "Passive", and no battery
// gives "Desktop AC". Memory is 6.4 of 16 GB, so 40%.
TEST(CLISummary, DesktopWithoutBatteryOrFans) {
    EXPECT_EQ(summary(desktopProfile(), desktopSnapshot()),
              "VexoKesra CLI • Core i5-8250U (8 Core) • Debian GNU/Linux 12\n"
              "Health Score : 92/100 (Good)\n"
              "CPU          : 16.0% (User 12.3% / Sys 3.4%)\n"
              "Memory       : 6.40 GB / 16.00 GB (40%) • Swap 0 B • Normal\n"
              "GPU          : 0%\n"
              "Thermals     : CPU 54.3°C • GPU -- • SSD 38.0°C • Fans: Passive\n"
              "Power & Bat  : System 0.0 W • Desktop AC\n"
              "Network      : ↓ 1.5 KB/s  ↑ 0 B/s\n");
}

// Fahrenheit changes only the temperature figures; every other figure matches the Celsius
// rendering used elsewhere.
TEST(CLISummary, LaptopWithEveryOptionalLineInFahrenheit) {
    EXPECT_EQ(summary(laptopProfile(), laptopSnapshot(), TemperatureUnit::fahrenheit),
              "VexoKesra CLI • Apple M2 Pro (12 Core (8P + 4E)) • macOS 14.5\n"
              "Health Score : 71/100 (Fair)\n"
              "CPU          : 50.0% (User 40.0% / Sys 10.0%) @ 3.50 GHz (E 2.06 GHz)\n"
              "Memory       : 24.00 GB / 32.00 GB (75%) • Swap 1.50 GB • Warning\n"
              "Metal / LLM  : 2.00 GB / 21.50 GB ceiling • Free LLM Headroom 9.75 GB (Tight Headroom)\n"
              "GPU          : 38% @ 1398 MHz • 4.3 W\n"
              "Thermals     : CPU 140.0°F • GPU 122.0°F • SSD 95.9°F • Fans: Left 2000 RPM / Right 2151 RPM\n"
              "Power & Bat  : System 18.4 W • 87% (92% health, 213 cyc) • USB-C Out 6.5 W\n"
              "NVMe SMART   : APPLE SSD AP1024Z • Health 0% (Wear 104%) • Written 123.5 TBW • 4321 hrs • 0 errors\n"
              "Network      : ↓ 2.5 MB/s  ↑ 12.3 KB/s • Wi-Fi -58 dBm (867 Mbps Ch 149) • Ping(127.0.0.1) 12.3 ms"
              " • VPN wg0, tun1\n"
              "Battery Cells: C1 4.101V / C2 4.087V / C3 4.095V (Δ14 mV · Balanced) • SMC: SMC CHTE\n"
              "Sleep Guard  : 6 active blocker(s) — backupd(PreventSystemSleep), "
              "caffeinate(PreventUserIdleSystemSleep), Music(PreventUserIdleSystemSleep), sshd(PreventSystemSleep)\n"
              "Top CPU      : Xcode(88%), clang(45%), Safari(12%)\n"
              "Top Network  : Safari(↓1.2 MB/s), curl(↓512 B/s), Mail(↓0 B/s)\n");
}

// Fields are given by position. The cases trace the order of choice: a large enough system total,
// then a large enough DC-in, then any package figure, then system load. A negative battery figure
// is shown as its size, 12.3 W. With nothing set, the line prints "--".
TEST(CLISummary, SystemPowerFallbacks) {
    struct Case {
        const char* name;
        PowerSnapshot power;
        std::optional<double> systemLoad;
        const char* expected;
    };
    const Case cases[] = {
        {"tiny package figure, no threshold", {0.05, 0.1, 0.04, {}, {}, -0.1}, {}, "0.0 W"},
        {"discharging battery", {{}, {}, {}, {}, {}, -12.3}, {}, "12.3 W"},
        {"system total wins", {25.04, 30, 9, {}, {}, -12}, {}, "25.0 W"},
        {"DC-in before battery", {0.1, 19.96, {}, {}, {}, -12}, {}, "20.0 W"},
        {"package before system load", {{}, {}, 3.25, {}, {}, {}}, 7.0, "3.2 W"},
        {"system load last", {0.0, {}, {}, {}, {}, 0.05}, 7.06, "7.1 W"},
        {"nothing at all", {{}, {}, {}, {}, {}, {}}, {}, "--"},
    };
    for (const auto& c : cases) {
        auto s = desktopSnapshot();
        s.power = c.power;
        s.battery.systemLoadWatts = c.systemLoad;
        EXPECT_EQ(summaryLine(s, "Power & Bat"), std::string("Power & Bat  : System ") + c.expected + " • Desktop AC")
            << c.name;
    }
    auto s = desktopSnapshot();
    s.power = PowerSnapshot{{}, {}, {}, {}, {}, -12.3};
    // The accessor itself flips a discharge figure to a positive wattage.
    EXPECT_DOUBLE_EQ(s.systemPowerWatts().value(), 12.3);
}

TEST(CLISummary, ClockTexts) {
    struct Case {
        std::optional<double> pCore, eCore;
        const char* suffix;
    };
    // A missing E-core clock prints as 0.00 GHz. A missing P-core clock drops the whole "@ ..."
    // suffix even when an E-core clock exists.
    const Case cases[] = {
        {3504, 2064, " @ 3.50 GHz (E 2.06 GHz)"},
        {3228, {}, " @ 3.23 GHz (E 0.00 GHz)"},
        {{}, 2064, ""},
    };
    for (const auto& c : cases) {
        auto s = desktopSnapshot();
        s.silicon.pCoreMHz = c.pCore;
        s.silicon.eCoreMHz = c.eCore;
        EXPECT_EQ(summaryLine(s, "CPU "), std::string("CPU          : 16.0% (User 12.3% / Sys 3.4%)") + c.suffix);
    }
    // The total is clamped to 0...100 while its parts are shown as they are.
    auto s = desktopSnapshot();
    // 90 + 30 = 120, which the total clamps to 100.0%.
    s.cpu.userPercent = 90;
    s.cpu.systemPercent = 30;
    EXPECT_EQ(summaryLine(s, "CPU "), "CPU          : 100.0% (User 90.0% / Sys 30.0%)");
}

// The cases pin the edges: up to 15 mV is "Balanced", 16 to 40 mV is "Slight Drift", and 41 mV or
// more is "Imbalanced". A single cell prints alone, as "C1 3.900V".
TEST(CLISummary, CellBalanceWords) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {15, "Balanced"}, {16, "Slight Drift"}, {40, "Slight Drift"}, {41, "Imbalanced"}};
    for (const auto& [delta, word] : cases) {
        auto s = desktopSnapshot();
        s.batteryCells.cellVoltagesVolts = {3.9};
        s.batteryCells.deltaMillivolts = delta;
        EXPECT_EQ(summaryLine(s, "Battery Cells"),
                  "Battery Cells: C1 3.900V (Δ" + std::to_string(delta) + " mV · " + word + ") • SMC: Coach Only");
    }
}

// Each change removes one optional line or fragment, and the shortened lists print only what is
// left: one CPU process and no network line.
TEST(CLISummary, OptionalLinesLeftOutAndShortLists) {
    auto s = laptopSnapshot();
    s.metalMemory.isAvailable = false;
    s.disk.smart.isAvailable = false;
    s.batteryCells.cellVoltagesVolts.clear();
    s.powerAssertions = {assertion("zoom", "PreventUserIdleDisplaySleep", false)};  // display sleep only
    s.topCPUProcesses.resize(1);
    s.topNetworkProcesses.clear();
    s.wifi.isConnected = false;
    s.networkLatency.latencyMs.reset();
    s.networkLatency.vpnInterfaces.clear();
    s.battery.usbCOutputPorts = {USBCOutputPort::make(1, 5, 10, 0.05, 0.05, 5, 3000)};  // not above 0.05 W
    const std::string text = summary(laptopProfile(), s);
    for (const char* absent : {"Metal / LLM", "NVMe SMART", "Battery Cells", "Sleep Guard", "Top Network", "Wi-Fi",
                               "Ping(", "VPN", "USB-C"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    EXPECT_NE(text.find("\nTop CPU      : Xcode(88%)\n"), std::string::npos);
    EXPECT_NE(text.find("\nNetwork      : ↓ 2.5 MB/s  ↑ 12.3 KB/s\n"), std::string::npos);
    EXPECT_NE(text.find("\nPower & Bat  : System 18.4 W • 87% (92% health, 213 cyc)\n"), std::string::npos);
}

// Any value that cannot be rounded to a finite number prints as dashes instead of stopping the
// output. A negative byte count prints as 0 B and 0%.
TEST(CLISummary, NonFiniteRoundedValuesPrintDashes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto s = laptopSnapshot();
    s.battery.healthPercent = nan;
    s.thermal.fans[0].currentRPM = inf;
    s.thermal.fans[1].currentRPM = 1e300;  // finite but far beyond any integer type
    s.wifi.txRateMbps = -inf;
    s.memory.usedBytes = -5;
    const std::string text = summary(laptopProfile(), s);
    EXPECT_NE(text.find("• 87% (--% health, 213 cyc)"), std::string::npos) << text;
    // 1e300 is finite, so it prints as its digits, beginning with "1" and ten zeros, rather than
    // as dashes.
    EXPECT_NE(text.find("Fans: Left -- RPM / Right 1" + std::string(300, '0').substr(0, 10)), std::string::npos);
    EXPECT_NE(text.find("Wi-Fi -58 dBm (-- Mbps Ch 149)"), std::string::npos);
    EXPECT_NE(text.find("Memory       : 0 B / 32.00 GB (0%)"), std::string::npos);
    EXPECT_NE(text.find("\nTop Network  : "), std::string::npos);  // the program went on to the end
}

// The reference output is built under the default locale first. German uses a decimal comma, so
// any number written through the locale would differ from it.
TEST(CLISummary, NumbersIgnoreTheProcessLocale) {
    const std::string expectedSummary = summary(laptopProfile(), laptopSnapshot());
    std::ostringstream expectedJSON;
    VexoKesraCLIMain::emitJSON(laptopProfile(), laptopSnapshot(), expectedJSON);

    test::TempDir dir;
    test::ScopedEnv locpath("LOCPATH", std::nullopt);
    // If the German locale is not installed, one is compiled into the temporary directory and
    // found through LOCPATH. When neither works, the test is skipped.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE";
        ::setenv("LOCPATH", dir.path().c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE does not load";
    }
    // New streams take the global locale, so both outputs below are written through a
    // German-imbued stream.
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    std::ostringstream summaryOut, jsonOut;  // streams imbued with the German locale
    VexoKesraCLIMain::printSummary(laptopProfile(), laptopSnapshot(), TemperatureUnit::celsius, summaryOut);
    VexoKesraCLIMain::emitJSON(laptopProfile(), laptopSnapshot(), jsonOut);
    // Both the C++ global locale and the C locale are set back before the comparisons, so later
    // tests and the assertion output run under the usual locale.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(summaryOut.str(), expectedSummary);
    EXPECT_EQ(jsonOut.str(), expectedJSON.str());
}

// The document is pretty-printed with two-space indent, has the two top-level keys "hardware" and
// "snapshot", and ends in exactly one newline.
TEST(CLIJSON, DocumentHoldsHardwareAndSnapshotWithSortedKeys) {
    std::ostringstream out;
    VexoKesraCLIMain::emitJSON(laptopProfile(), laptopSnapshot(), out);
    const std::string text = out.str();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.ends_with("}\n"));
    EXPECT_FALSE(text.ends_with("\n\n"));
    EXPECT_TRUE(text.starts_with("{\n  \"hardware\": {\n"));

    // Decoding each half must give back the fixtures exactly, so no field is lost or changed by
    // the encoding.
    const Json document = Json::parse(text);
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), 2u);
    EXPECT_EQ(JSONCoder<HardwareProfile>::decode(document.at("hardware")), laptopProfile());
    EXPECT_EQ(JSONCoder<SystemKesraSnapshot>::decode(document.at("snapshot")), laptopSnapshot());
    EXPECT_EQ(document.at("snapshot").at("timestamp"), "2027-01-15T08:00:00Z");

    // Keys are written in sorted order at every level.
    std::size_t last = 0;
    // These are direct members of "snapshot", at four-space indent. Each must appear after the one
    // before, which holds only if keys are written in sorted order.
    for (const char* key : {"\"batteryCells\"", "\"cpu\"", "\"healthReport\"", "\"topNetworkProcesses\"", "\"wifi\""}) {
        const std::size_t at = text.find(std::string("\n    ") + key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

// A NaN cannot be encoded, and the tool then writes nothing at all rather than part of a document.
TEST(CLIJSON, EncodeFailurePrintsNothing) {
    auto nan = laptopSnapshot();
    nan.cpu.userPercent = std::numeric_limits<double>::quiet_NaN();
    std::ostringstream out;
    VexoKesraCLIMain::emitJSON(laptopProfile(), nan, out);
    EXPECT_EQ(out.str(), "");
}

// Ill-formed bytes become U+FFFD one byte at a time: "\xff\xfe" gives two, a cut "\xc3" gives one,
// and the three-byte encoded surrogate gives three.
TEST(CLIJSON, TextThatIsNotUTF8IsPrintedWithReplacements) {
    auto processName = laptopSnapshot();
    processName.topCPUProcesses[0].name = "bad\xff\xfe";
    auto osVersion = laptopProfile();
    osVersion.osVersionString = "OS \xc3";  // cut in the middle of a character
    auto insight = laptopSnapshot().healthReport;
    insight.insights[0].detailEN = "\xed\xa0\x80 hot";  // an encoded surrogate
    struct Case {
        const char* what;
        std::function<void(std::ostream&)> print;
        const char* pointer;
        const char* repaired;
    };
    const std::vector<Case> cases{
        {"--json: a process name",
         [&](std::ostream& out) { VexoKesraCLIMain::emitJSON(laptopProfile(), processName, out); },
         "/snapshot/topCPUProcesses/0/name", "bad\uFFFD\uFFFD"},
        {"--json: the system's version",
         [&](std::ostream& out) { VexoKesraCLIMain::emitJSON(osVersion, laptopSnapshot(), out); },
         "/hardware/osVersionString", "OS \uFFFD"},
        {"health --json: an insight", [&](std::ostream& out) { VexoKesraCLIMain::printHealth(insight, true, out); },
         "/insights/0/detailEN", "\uFFFD\uFFFD\uFFFD hot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        c.print(out);
        const std::string text = out.str();
        EXPECT_TRUE(text.starts_with("{\n  \"")) << text;
        EXPECT_TRUE(text.ends_with("}\n")) << text;
        EXPECT_TRUE(UTF8::isValid(text)) << text;
        // Parsing with exceptions off turns unparsable output into a discarded value, so the check
        // below fails instead of throwing.
        const Json document = Json::parse(text, nullptr, false);
        const Json::json_pointer where(c.pointer);
        // A missing pointer compares a null value with the expected string, which fails.
        EXPECT_EQ(document.contains(where) ? document.at(where) : Json(), c.repaired);
    }
}

/// No control character (C0 but the line feed, DEL, C1), no line or paragraph separator, no
/// bidirectional control and valid UTF-8.
::testing::AssertionResult safeForTheTerminal(const std::string& text) {
    // Checked first, because the byte scan below assumes well-formed UTF-8.
    if (!UTF8::isValid(text)) return ::testing::AssertionFailure() << "ill-formed UTF-8: " << text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // C1 controls U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F.
        const bool c1 = byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f || c1) {
            return ::testing::AssertionFailure() << "control byte at " << i << ": " << text;
        }
        // U+202E and the two separators each take three bytes in UTF-8, so a three-byte compare is
        // made at every offset.
        if (text.compare(i, 3, "\u202E") == 0)
            return ::testing::AssertionFailure() << "override at " << i << ": " << text;
        if (text.compare(i, 3, "\u2028") == 0 || text.compare(i, 3, "\u2029") == 0)
            return ::testing::AssertionFailure() << "line separator at " << i << ": " << text;
    }
    return ::testing::AssertionSuccess();
}

// Each escape or bell byte in a name must come out as U+FFFD, so the rest of the name stays
// readable but the terminal receives no command.
TEST(CLIText, NamesFromOutsideReachTheTerminalAsPrintableText) {
    const std::string evil = "evil\x1b]0;pwned\x07";
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    auto profile = laptopProfile();
    profile.chipName = "Chip\x1b[2J";
    profile.osVersionString = "OS \xff\xfe 1";
    auto s = laptopSnapshot();
    s.topCPUProcesses[0].name = evil;
    // A share this high makes `analyze` raise an insight naming the process, so the health text
    // carries the hostile name too.
    s.topCPUProcesses[0].cpuPercent = 180;  // the health insights name it
    // The two ill-formed bytes and the CSI control give three replacement characters.
    s.topCPUProcesses[1].name = "bad\xff\xfe\xc2\x9b";  // ill-formed, then a C1 control (CSI)
    s.topCPUProcesses[2].name = "\u202Eexe.elif";       // reads "file.exe" when the override is kept
    s.powerAssertions = {assertion(evil, "PreventSystemSleep", true)};
    s.networkLatency.vpnInterfaces = {"tun\x1b" "0"};
    s.topNetworkProcesses = {ProcessNetworkEntry::make(4243, "split\u2028name\u2029here", 2e5, 4e4, 1 << 20, 1 << 18)};
    // The report is rebuilt from the edited snapshot, so its insights are drawn from the hostile
    // names.
    s.healthReport = SystemDiagnosticsEngine::analyze(s, TemperatureUnit::celsius);

    std::ostringstream summary;
    VexoKesraCLIMain::printSummary(profile, s, TemperatureUnit::celsius, summary);
    std::ostringstream health;
    VexoKesraCLIMain::printHealth(s.healthReport, false, health);
    for (const std::string& text : {summary.str(), health.str()}) {
        EXPECT_TRUE(safeForTheTerminal(text));
        EXPECT_NE(text.find("evil" + r + "]0;pwned" + r), std::string::npos) << text;
    }
    EXPECT_NE(summary.str().find("VexoKesra CLI • Chip" + r + "[2J ("), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find("OS " + r + r + " 1"), std::string::npos);
    EXPECT_NE(summary.str().find("bad" + r + r + r + "("), std::string::npos) << summary.str();
    // The override is dropped, not replaced, leaving the reversed text exactly as stored.
    EXPECT_NE(summary.str().find(", exe.elif("), std::string::npos) << summary.str();
    // Line and paragraph separators are each replaced by U+FFFD.
    EXPECT_NE(summary.str().find("split" + r + "name" + r + "here(↓"), std::string::npos) << summary.str();

    // JSON keeps its own escaping.
    std::ostringstream json;
    auto valid = s;
    valid.topCPUProcesses[1].name = "ok";
    VexoKesraCLIMain::emitJSON(laptopProfile(), valid, json);
    EXPECT_NE(json.str().find("evil\\u001b]0;pwned\\u0007"), std::string::npos);
}

// The text report uses the English status, titles and details. Each insight goes on its own
// indented line tagged with its upper-case severity.
TEST(CLIHealth, TextReport) {
    auto report = laptopSnapshot().healthReport;
    report.insights.push_back(DiagnosticInsight{.id = "ok",
                                                .severity = DiagnosticSeverity::optimal,
                                                .titleEN = "Memory fine",
                                                .titleTR = "Bellek iyi",
                                                .detailEN = "Plenty free.",
                                                .detailTR = "Bol.",
                                                .culpritPID = std::nullopt});
    std::ostringstream out;
    VexoKesraCLIMain::printHealth(report, false, out);
    EXPECT_EQ(out.str(),
              "VexoKesra Health: 71/100 (Fair)\n"
              "  [WARNING] Running warm — CPU at 92°C.\n"
              "  [OPTIMAL] Memory fine — Plenty free.\n");

    // With no insights, only the header line is printed.
    report.insights.clear();
    std::ostringstream single;
    VexoKesraCLIMain::printHealth(report, false, single);
    EXPECT_EQ(single.str(), "VexoKesra Health: 71/100 (Fair)\n");
}

// The health JSON is exactly the encoder's two-space dump plus one newline, with no hardware
// section.
TEST(CLIHealth, JSONReportAlone) {
    const auto report = laptopSnapshot().healthReport;
    std::ostringstream out;
    VexoKesraCLIMain::printHealth(report, true, out);
    ASSERT_TRUE(out.str().ends_with("}\n"));
    const Json document = Json::parse(out.str());
    EXPECT_FALSE(document.contains("hardware"));
    EXPECT_EQ(JSONCoder<SystemHealthReport>::decode(document), report);
    EXPECT_EQ(out.str(), JSONCoder<SystemHealthReport>::encode(report).dump(2) + "\n");
}

// Both snapshots use the laptop profile, so only the snapshot varies. The CLI must write the
// server's Prometheus text byte for byte.
TEST(CLIPrometheus, PrintsTheFormatterTextUnchanged) {
    for (const auto& s : {desktopSnapshot(), laptopSnapshot()}) {
        std::ostringstream out;
        VexoKesraCLIMain::printPrometheus(laptopProfile(), s, out);
        EXPECT_EQ(out.str(), LANTelemetryServer::buildPrometheusMetrics(laptopProfile(), s));
    }
}

}  // namespace
}  // namespace vexo
