/*
 * Tests the dashboard's frame renderer and its helpers, with no terminal involved. Fixture
 * profiles and snapshots are rendered through TUI::renderFrame, and readable turns the frame's
 * escape sequences into tags. The result is either compared line by line with golden files or
 * searched for exact substrings that pin colour bands, rounding, truncation and fallbacks.
 * Separate tests cover sparkline, progressBar, the session's waitTicks and sampleOptions, and
 * recordSample's bounded histories. Setting VEXO_UPDATE_GOLDEN_FRAMES rewrites the golden files
 * from the current output before they are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "Support/SpawnedProgram.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLI/VexoKesraTerminalSession.hpp"
#include "VexoKesraCLI/VexoKesraTerminalTUI.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {
namespace {

using TUI = VexoKesraTerminalTUI;

// ---------------------------------------------------------------------------------------------
// Readable frames: every escape sequence of the frame becomes a {tag}, any other escape stays
// visible as {ESC}, and each line ends in "|" so trailing spaces show in the golden files.

std::string readable(std::string_view frame) {
    // Tags are tried in this order, and the first sequence that is a prefix at the current
    // position wins. Any escape sequence not listed here falls through to {ESC} below.
    static const std::pair<std::string_view, std::string_view> tags[] = {
        {TUI::bold, "{bold}"},   {TUI::dim, "{dim}"},     {TUI::reset, "{reset}"},
        {TUI::green, "{green}"}, {TUI::cyan, "{cyan}"},   {TUI::purple, "{purple}"},
        {TUI::pink, "{pink}"},   {TUI::amber, "{amber}"}, {TUI::red, "{red}"},
    };
    std::string out;
    for (std::size_t i = 0; i < frame.size();) {
        // A newline becomes "|" plus newline, so trailing spaces stay visible and the golden files
        // keep the frame's line structure.
        if (frame[i] == '\n') {
            out += "|\n";
            ++i;
            continue;
        }
        // Only an ESC byte starts tag matching; every other byte, including the bytes of
        // multi-byte UTF-8 characters, is copied unchanged.
        if (frame[i] == '\x1b') {
            bool matched = false;
            for (const auto& [sequence, tag] : tags) {
                if (frame.substr(i, sequence.size()) == sequence) {
                    out += tag;
                    i += sequence.size();
                    matched = true;
                    break;
                }
            }
            // An unknown escape advances one byte only, so the rest of that sequence shows as
            // plain text after {ESC}, which makes stray sequences easy to spot in a diff.
            if (!matched) {
                out += "{ESC}";
                ++i;
            }
            continue;
        }
        out += frame[i++];
    }
    return out;
}

// Splits on newlines with getline, so a final newline adds no empty last element; text ending
// "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Fixture snapshots

HardwareProfile busyLaptopProfile() {
    return HardwareProfile{.modelName = "MacBook Pro",
                           .chipName = "Apple M2 Pro",
                           .architecture = "arm64",
                           .totalCores = 10,
                           .performanceCores = 6,
                           .efficiencyCores = 4,
                           .totalMemoryBytes = 32'000'000'000,
                           .osVersionString = "Debian GNU/Linux 12",
                           .hostName = "book",
                           .isAppleSilicon = true};
}

HardwareProfile bareDesktopProfile() {
    return HardwareProfile{.modelName = "Desktop",
                           .chipName = "AMD Ryzen 7 7700X",
                           .architecture = "x86_64",
                           .totalCores = 16,
                           .performanceCores = 0,
                           .efficiencyCores = 0,
                           .totalMemoryBytes = 64'000'000'000,
                           .osVersionString = "Debian GNU/Linux 12",
                           .hostName = "desk",
                           .isAppleSilicon = false};
}

// The id is set equal to the index, so each generated core is unique as long as the indices
// differ.
CoreLoadEntry core(std::int64_t index, CoreClusterKind cluster, double user, double system) {
    return CoreLoadEntry{.id = index, .index = index, .cluster = cluster, .userPercent = user, .systemPercent = system};
}

// A single flag chooses both the assertion type and which sleep is prevented: system-sleep
// blockers never also block display sleep. The pid is fixed at 100, and the id is the process
// name.
PowerAssertionEntry powerAssertion(std::string processName, bool preventsSystemSleep) {
    return PowerAssertionEntry{.id = processName,
                               .pid = 100,
                               .processName = processName,
                               .assertionType = preventsSystemSleep ? "PreventUserIdleSystemSleep" : "NoDisplaySleep",
                               .assertionName = "work",
                               .preventsSystemSleep = preventsSystemSleep,
                               .preventsDisplaySleep = !preventsSystemSleep,
                               .activeSeconds = std::nullopt};
}

TopProcessEntry process(std::int32_t pid, std::string name, double cpu, std::int64_t memory) {
    return TopProcessEntry::make(pid, std::move(name), "", cpu, memory, 4, 0, 0, 0);
}

// Used in both the CPU and network process lists so that both column widths are exercised on the
// same name.
constexpr const char* longName = "A Very Long Process Name Of 30";  // 30 characters

/// A busy laptop: every optional line and part present, colours across their thresholds.
SystemKesraSnapshot busyLaptopSnapshot() {
    // A fixed timestamp keeps the rendered frame independent of the clock, which the golden
    // comparison needs.
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    s.healthReport.score = 72;
    s.healthReport.statusEN = "Fair";
    s.cpu.userPercent = 23.4;
    s.cpu.systemPercent = 8.1;
    s.cpu.nicePercent = 0.5;
    // The per-core loads straddle the colour bands on purpose: one core sums past 100 (120), one
    // has a negative user share (-3), and one is unified, which sits outside the performance and
    // efficiency clusters.
    s.cpu.perCore = {
        core(0, CoreClusterKind::performance, 12, 3),  core(1, CoreClusterKind::performance, 45, 4.9),
        core(2, CoreClusterKind::performance, 40, 10), core(3, CoreClusterKind::performance, 70, 9.9),
        core(4, CoreClusterKind::performance, 60, 20), core(5, CoreClusterKind::performance, 100, 20),
        core(6, CoreClusterKind::efficiency, 4, 1),    core(7, CoreClusterKind::efficiency, -3, 0),
        core(8, CoreClusterKind::unified, 25, 5),      core(9, CoreClusterKind::efficiency, 60, 5),
    };
    s.cpu.performanceAveragePercent = 58.5;
    s.cpu.efficiencyAveragePercent = 24.49;
    s.cpu.loadAverage1m = 3.456;
    s.memory.totalBytes = 32'000'000'000;
    s.memory.usedBytes = 21'500'000'000;
    s.memory.swapUsedBytes = 1'250'000'000;
    s.memory.pressureLevel = MemoryPressureLevel::warning;
    s.metalMemory = MetalMemorySnapshot{.isAvailable = true,
                                        .deviceName = "Apple M2 Pro",
                                        .hasUnifiedMemory = true,
                                        .recommendedMaxWorkingSetBytes = 24'000'000'000,
                                        .gpuInUseBytes = 9'800'000'000,
                                        .gpuAllocatedBytes = 10'000'000'000,
                                        .estimatedAvailableForLLMBytes = 12'500'000'000,
                                        .ceilingUsagePercent = 41,
                                        .swapRisk = MetalSwapRiskLevel::tight};
    s.silicon.pCoreMHz = 3504;
    s.silicon.eCoreMHz = 2424;
    s.silicon.gpuMHz = 1398.4;
    s.silicon.aneWatts = 0.5;
    s.silicon.isAvailable = true;
    s.thermal.cpuAverageCelsius = 74.3;
    s.thermal.gpuAverageCelsius = 61.0;
    s.thermal.fans = {
        FanReading{.id = 0, .index = 0, .name = "Left", .currentRPM = 1850.4, .minRPM = 1200, .maxRPM = 6500},
        FanReading{.id = 1, .index = 1, .name = "Right", .currentRPM = 2199.5, .minRPM = 1200, .maxRPM = 6500},
    };
    s.power.systemTotalWatts = 18.46;
    s.battery.hasBattery = true;
    s.battery.chargePercent = 87;
    s.battery.isCharging = true;
    s.battery.isPluggedIn = true;
    s.battery.isFullyCharged = false;
    s.battery.healthPercent = 91.5;
    s.battery.cycleCount = 212;
    // A single USB-C output port, so the battery line shows its output wattage;
    // BatteryStatesAndOptionalParts varies this figure.
    s.battery.usbCOutputPorts = {USBCOutputPort::make(1, 5.0, 900, 4.5, 4.5, 5.0, 3000)};
    s.batteryCells.cellVoltagesVolts = {4.10, 4.12, 4.11};
    s.batteryCells.deltaMillivolts = 20;
    s.network.downloadBytesPerSec = 1'500'000;
    s.network.uploadBytesPerSec = 2'300;
    // A loopback target, matching the end-to-end tests, where the latency probe must stay on the
    // machine.
    s.networkLatency.targetHost = "127.0.0.1";
    s.networkLatency.latencyMs = 12.34;
    s.networkLatency.vpnInterfaces = {"utun3 (10.8.0.2)", "wg0 (10.9.0.2)"};
    s.wifi.isConnected = true;
    s.wifi.rssiDbm = -58;
    // Three of the four assertions block system sleep; the display-only one is there to check that
    // it is not counted as a sleep blocker.
    s.powerAssertions = {powerAssertion("caffeinate", true), powerAssertion("Music", false),
                         powerAssertion("backupd", true), powerAssertion("zoom.us", true)};
    s.disk.smart.isAvailable = true;
    s.disk.smart.percentageUsed = 3;
    s.disk.smart.totalBytesWritten = 48.31e12;
    s.displays = {DisplayRefreshSnapshot{.id = "cg-1",
                                         .displayName = "Built-in",
                                         .maxRefreshHz = 120,
                                         .currentEDRHeadroom = 1,
                                         .potentialEDRHeadroom = 2,
                                         .isBuiltIn = true}};
    // Six processes with hostile names: a 30-character name, multi-byte letters, an embedded
    // escape and BEL, and a CPU share above 100.
    s.topCPUProcesses = {
        process(1, "kernel_task", 105.2, 1'200'000'000),
        process(2, longName, 48.0, 512),
        process(3, "Ünïcødé Helper Process", 7.3, 734'003'200),
        process(4, "evil\x1b]0;owned\x07name", 2.05, 88'000),
        process(5, "WindowServer", 1.0, 45'600'000),
        process(6, "sixth", 0.5, 1'000),
    };
    // The long name reappears in the network list, where
    // ProcessNamesAreCutToTheirColumnsByCharacter expects it cut to 16 characters.
    s.topNetworkProcesses = {
        ProcessNetworkEntry::make(2, longName, 2'500'000, 120'000, 0, 0),
        ProcessNetworkEntry::make(7, "curl", 900, 0, 0, 0),
    };
    return s;
}

/// A desktop: no cores listed, no GPU memory, no sensors, no fans, no battery, nothing measured.
SystemKesraSnapshot bareDesktopSnapshot() {
    // Most optional parts keep their placeholder values here, so the frame shows the fallbacks for
    // absent sensors, fans, battery and GPU memory.
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    s.healthReport.score = 92;
    s.healthReport.statusEN = "Optimal";
    s.cpu.userPercent = 3.0;
    s.cpu.systemPercent = 1.0;
    s.cpu.nicePercent = 0;
    s.memory.totalBytes = 64'000'000'000;
    s.memory.usedBytes = 10'000'000'000;
    s.memory.pressureLevel = MemoryPressureLevel::critical;
    s.networkLatency.targetHost = "127.0.0.1";
    // No latency measured, so the latency figure takes its absent form while the target host is
    // still set.
    s.networkLatency.latencyMs = std::nullopt;
    s.disk.readBytesPerSec = 2'500'000;
    s.topCPUProcesses = {process(10, "postgres", 12.5, 2'100'000'000), process(11, "sshd", 0.0, 9'000'000)};
    return s;
}

// One golden case: the inputs to renderFrame and the file under dashboard-frames that holds the
// expected readable frame.
struct Golden {
    const char* file;
    HardwareProfile profile;
    SystemKesraSnapshot snapshot;
    TemperatureUnit unit;
    bool paused;
    std::vector<double> cpu, temp, watts;
};

TEST(DashboardFrame, GoldenFrames) {
    // The CPU history runs 0 to 100 in steps of 12.5 and ends at 32, the temperature history
    // passes the current 74.3 and goes above 100, and the power history includes the current
    // 18.46.
    const std::vector<double> cpuHistory = {0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100, 32};
    const std::vector<double> tempHistory = {30, 50, 70, 74.3, 104, 120};
    const std::vector<double> wattsHistory = {5, 18.46, 60, 100};
    // The two laptop cases differ only in unit and paused state, so any difference between their
    // golden files comes from those two inputs.
    const Golden goldens[] = {
        {"laptop-celsius.txt", busyLaptopProfile(), busyLaptopSnapshot(), TemperatureUnit::celsius, false, cpuHistory,
         tempHistory, wattsHistory},
        {"laptop-fahrenheit-paused.txt", busyLaptopProfile(), busyLaptopSnapshot(), TemperatureUnit::fahrenheit, true,
         cpuHistory, tempHistory, wattsHistory},
        {"desktop-no-fans.txt",
         bareDesktopProfile(),
         bareDesktopSnapshot(),
         TemperatureUnit::celsius,
         false,
         {4},
         {},
         {}},
    };
    const std::filesystem::path folder = std::filesystem::path(VEXO_FIXTURES_DIR) / "dashboard-frames";
    // In update mode the file is written first and then read back, so the comparison passes and
    // only the rewritten files change.
    const bool update = std::getenv("VEXO_UPDATE_GOLDEN_FRAMES") != nullptr;
    for (const Golden& g : goldens) {
        const std::string frame = TUI::renderFrame(g.profile, g.snapshot, g.unit, g.paused, g.cpu, g.temp, g.watts);
        const std::string actual = readable(frame);
        if (update) std::ofstream(folder / g.file, std::ios::binary | std::ios::trunc) << actual;
        const std::string expected = testing::readFile(folder / g.file);
        // An empty expected file stops this case at once with the file name, instead of reporting
        // a line-count mismatch.
        ASSERT_FALSE(expected.empty()) << g.file;
        const auto actualLines = lines(actual), expectedLines = lines(expected);
        EXPECT_EQ(actualLines.size(), expectedLines.size()) << g.file;
        // Compares up to the shorter length and reports each differing line with its one-based
        // number; the size check above catches extra or missing lines.
        for (std::size_t i = 0; i < std::min(actualLines.size(), expectedLines.size()); ++i) {
            EXPECT_EQ(actualLines[i], expectedLines[i]) << g.file << " line " << i + 1;
        }
        // The raw frame must end in a newline; lines() would hide a missing one.
        EXPECT_EQ(frame.back(), '\n');
    }
}

TEST(DashboardFrame, ProcessNamesAreCutToTheirColumnsByCharacter) {
    // Empty histories, so the graphs add no content to the rows checked here.
    const std::string frame =
        TUI::renderFrame(busyLaptopProfile(), busyLaptopSnapshot(), TemperatureUnit::celsius, false, {}, {}, {});
    const auto rows = lines(frame);
    // Header 1, rule 2, health 3, cores 4, RAM 5, GPU memory 6, rule 7, four detail lines, rule 12,
    // process header 13, rows 14...18.
    ASSERT_EQ(rows.size(), 20u);
    // A 30-character name: its first 18 characters on the left, its first 16 on the right.
    EXPECT_TRUE(rows[13].ends_with("    A Very Long Proc ↓2.5 MB/s ↑120.0 KB/s")) << rows[13];
    // Index 13 is the first process row. On the left the name is cut to 18 characters, and on the
    // right the network column cuts the same name to "A Very Long Proc", 16 characters.
    EXPECT_TRUE(rows[14].starts_with(" A Very Long Proces  48.0%  512 B    ")) << rows[14];
    // Multi-byte characters count once each: 18 characters, not 18 bytes.
    EXPECT_EQ(rows[15].substr(0, 1 + std::string("Ünïcødé Helper Pro").size()), " Ünïcødé Helper Pro");
    // A control character in a name never reaches the terminal.
    EXPECT_EQ(rows[16].substr(0, 24), " evil\uFFFD]0;owned\uFFFDname ");
    // The control bytes are replaced with U+FFFD: " evil" (5 bytes) plus U+FFFD (3) plus
    // "]0;owned" (8) plus U+FFFD (3) plus "name" (4) plus a space makes the 24 bytes compared. No
    // BEL and no ESC-] pair may appear anywhere in the frame.
    EXPECT_EQ(frame.find("\x07"), std::string::npos);
    EXPECT_EQ(frame.find("\x1b]"), std::string::npos);
    // A combining mark stays with its letter when a name is cut.
    auto s = busyLaptopSnapshot();
    // The 18th character is "e" followed by the two-byte combining acute accent, so a cut counted
    // in code points would drop the accent and separate it from its letter.
    s.topCPUProcesses = {process(1, "abcdefghijklmnopqe\xcc\x81xyz", 1, 1)};  // "e" + U+0301 is the 18th character
    const auto combined = lines(TUI::renderFrame(busyLaptopProfile(), s, TemperatureUnit::celsius, false, {}, {}, {}));
    // 22 bytes: a leading space, 17 ASCII letters, "e", the two accent bytes, and the padding
    // space, so all 18 characters are kept whole and "xyz" is cut.
    EXPECT_EQ(combined[13].substr(0, 22), " abcdefghijklmnopqe\xcc\x81 ");
}

// ---------------------------------------------------------------------------------------------
// Colour rules, read back from the readable frame

std::string readableFrame(const SystemKesraSnapshot& s, TemperatureUnit unit = TemperatureUnit::celsius) {
    // Renders with the busy laptop profile, not paused and with no history, so only the snapshot
    // and unit vary between calls.
    return readable(TUI::renderFrame(busyLaptopProfile(), s, unit, false, {}, {}, {}));
}

TEST(DashboardFrame, HealthColourBands) {
    // The bands are 85 and above green, 60 to 84 amber, and below 60 red. The score is
    // right-aligned to three columns, so 5 renders as "  5".
    const std::pair<std::int64_t, std::string> cases[] = {
        {100, "{green}100/100"}, {85, "{green} 85/100"}, {84, "{amber} 84/100"},
        {60, "{amber} 60/100"},  {59, "{red} 59/100"},   {5, "{red}  5/100"},
    };
    for (const auto& [score, expected] : cases) {
        auto s = busyLaptopSnapshot();
        s.healthReport.score = score;
        // The status text stays "Fair" from the fixture whatever the score, so only the colour and
        // the number change.
        EXPECT_NE(readableFrame(s).find(" {bold}Health:{reset} " + expected + " (Fair){reset}"), std::string::npos)
            << score;
    }
}

TEST(DashboardFrame, TemperatureColourIsJudgedInCelsius) {
    struct Case {
        std::optional<double> celsius;
        TemperatureUnit unit;
        std::string expected;
    };
    // Colour follows the Celsius value even when Fahrenheit is shown. For example, 71.9°C gives
    // 71.9 × 9/5 + 32 = 161.42, shown as 161.4°F in green, while 72.0°C gives 161.6°F in amber.
    const Case cases[] = {
        {71.9, TemperatureUnit::celsius, "{green}CPU 71.9°C{reset}"},
        {72.0, TemperatureUnit::celsius, "{amber}CPU 72.0°C{reset}"},
        {87.9, TemperatureUnit::celsius, "{amber}CPU 87.9°C{reset}"},
        {88.0, TemperatureUnit::celsius, "{red}CPU 88.0°C{reset}"},
        {71.9, TemperatureUnit::fahrenheit, "{green}CPU 161.4°F{reset}"},
        {72.0, TemperatureUnit::fahrenheit, "{amber}CPU 161.6°F{reset}"},
        {88.0, TemperatureUnit::fahrenheit, "{red}CPU 190.4°F{reset}"},
        {std::nullopt, TemperatureUnit::fahrenheit, "{green}CPU --{reset}"},
    };
    for (const auto& c : cases) {
        auto s = busyLaptopSnapshot();
        s.thermal.cpuAverageCelsius = c.celsius;
        // SoC and GPU temperatures are cleared so the thermals line starts with the CPU figure
        // being tested.
        s.thermal.socAverageCelsius = s.thermal.gpuAverageCelsius = std::nullopt;
        const std::string frame = readableFrame(s, c.unit);
        EXPECT_NE(frame.find(" {bold}Thermals:{reset} " + c.expected), std::string::npos) << c.expected;
        // The graph takes the same colour.
        const std::string color = c.expected.substr(0, c.expected.find('}') + 1);
        EXPECT_NE(frame.find("  " + color + "["), std::string::npos) << c.expected;
    }
}

TEST(DashboardFrame, CoreGlyphColoursAndLevels) {
    struct Case {
        CoreClusterKind cluster;
        double user, system;
        std::string glyph;
    };
    // The level is round(load / 100 × 7) into ▁ through █. For example, 49.9 gives 3.49, level 3
    // (▄), and 50 gives 3.5, level 4 (▅). 50 and above is amber and 80 and above red; below that,
    // performance cores are green and efficiency or unified cores cyan. NaN counts as level 0.
    const Case cases[] = {
        {CoreClusterKind::performance, 49.9, 0, "{green}▄{reset}"},  // 3.49 → level 3
        {CoreClusterKind::efficiency, 49.9, 0, "{cyan}▄{reset}"},
        {CoreClusterKind::unified, 0, 0, "{cyan}▁{reset}"},
        {CoreClusterKind::efficiency, 40, 10, "{amber}▅{reset}"},    // 50: 3.5 rounds up
        {CoreClusterKind::performance, 79.9, 0, "{amber}▇{reset}"},  // 5.59 → level 6
        {CoreClusterKind::efficiency, 80, 0, "{red}▇{reset}"},
        {CoreClusterKind::performance, 150, 50, "{red}█{reset}"},  // limited to 100
        {CoreClusterKind::performance, -5, 0, "{green}▁{reset}"},  // negative: level 0, cluster colour
        {CoreClusterKind::efficiency, std::nan(""), 0, "{cyan}▁{reset}"},
    };
    for (const auto& c : cases) {
        auto s = busyLaptopSnapshot();
        s.cpu.perCore = {core(0, c.cluster, c.user, c.system)};
        // A single core, so the count reads 1 and the glyph sits alone between the brackets,
        // followed directly by the averages.
        EXPECT_NE(readableFrame(s).find(" {dim}Cores (1):{reset} [" + c.glyph + "]  {dim}P-Avg "), std::string::npos)
            << c.glyph;
    }
}

TEST(DashboardFrame, CoreLineShowsTheFirstTwentyCoresAndCountsAll) {
    auto s = busyLaptopSnapshot();
    s.cpu.perCore.clear();
    // Cores 20 to 23 run at 100% and would draw red █ glyphs, so finding none shows that only the
    // first 20 are drawn, while the count still reads 24.
    for (int i = 0; i < 24; ++i) s.cpu.perCore.push_back(core(i, CoreClusterKind::unified, i < 20 ? 0 : 100, 0));
    const std::string frame = readableFrame(s);
    std::string glyphs;
    for (int i = 0; i < 20; ++i) glyphs += "{cyan}▁{reset}";
    EXPECT_NE(frame.find(" {dim}Cores (24):{reset} [" + glyphs + "]  "), std::string::npos);
    EXPECT_EQ(frame.find("█{reset}]"), std::string::npos);
}

TEST(DashboardFrame, GPUMemoryAndMemoryBarColours) {
    // Only the risk colour and label change; the free-memory figure of 12.50 GB comes from the
    // fixture's estimate.
    const std::pair<MetalSwapRiskLevel, std::string> risks[] = {
        {MetalSwapRiskLevel::safe, "{purple}Free LLM 12.50 GB (LLM Ready){reset}"},
        {MetalSwapRiskLevel::tight, "{amber}Free LLM 12.50 GB (Tight Headroom){reset}"},
        {MetalSwapRiskLevel::swapping, "{red}Free LLM 12.50 GB (Swap Risk){reset}"},
    };
    for (const auto& [risk, expected] : risks) {
        auto s = busyLaptopSnapshot();
        s.metalMemory.swapRisk = risk;
        EXPECT_NE(readableFrame(s).find(expected), std::string::npos) << expected;
    }
    // Normal and warning pressure both give an amber RAM bar here; only critical turns it red.
    const std::pair<MemoryPressureLevel, std::string> pressures[] = {
        {MemoryPressureLevel::normal, "{bold}RAM:{reset} {amber}"},
        {MemoryPressureLevel::warning, "{bold}RAM:{reset} {amber}"},
        {MemoryPressureLevel::critical, "{bold}RAM:{reset} {red}"},
    };
    for (const auto& [level, expected] : pressures) {
        auto s = busyLaptopSnapshot();
        s.memory.pressureLevel = level;
        EXPECT_NE(readableFrame(s).find(expected), std::string::npos) << expected;
    }
}

TEST(DashboardFrame, SleepBlockersCountAllAndNameTwo) {
    auto s = busyLaptopSnapshot();
    s.powerAssertions.clear();
    // Six system-sleep blockers and one display-only assertion: the count covers the six and only
    // the first two are named.
    for (const char* name : {"one", "two", "three", "four", "five", "six"})
        s.powerAssertions.push_back(powerAssertion(name, true));
    s.powerAssertions.push_back(powerAssertion("display-only", false));
    // The display-only entry is left out of both the count and the names.
    EXPECT_NE(readableFrame(s).find(" Sleep Blockers: {amber}6 active (one, two){reset}  •  "), std::string::npos);
}

TEST(DashboardFrame, BatteryStatesAndOptionalParts) {
    struct Case {
        bool charging, pluggedIn;
        double usbCWatts;
        bool cells;
        std::string expected;
    };
    // Health 91.5 is shown rounded as 92%. The trailing "|" marks the end of the line, so each
    // case also proves that nothing follows. A 0.05 W USB-C output is omitted, while 0.06 W is
    // shown as 0.1W.
    const Case cases[] = {
        {true, true, 4.5, true, "  87% CHG (92% · 212 cyc) USB-C Out 4.5W Cells Δ20mV|"},
        {false, true, 0.05, false, "  87% AC (92% · 212 cyc)|"},
        {false, false, 0.06, false, "  87% BAT (92% · 212 cyc) USB-C Out 0.1W|"},
    };
    for (const auto& c : cases) {
        auto s = busyLaptopSnapshot();
        s.battery.isCharging = c.charging;
        s.battery.isPluggedIn = c.pluggedIn;
        // The port's wattage arguments are set to the case's figure; the other arguments stay
        // fixed.
        s.battery.usbCOutputPorts = {USBCOutputPort::make(1, 5.0, 10, c.usbCWatts, c.usbCWatts, 5.0, 3000)};
        if (!c.cells) s.batteryCells.cellVoltagesVolts.clear();
        EXPECT_NE(readableFrame(s).find(c.expected), std::string::npos) << c.expected;
    }
}

TEST(DashboardFrame, SystemPowerFigureFallsBackLikeTheSummary) {
    auto s = busyLaptopSnapshot();
    // The placeholder clears the total system power, so the frame must take the battery figure. A
    // negative draw of -12.34 W shows as 12.3W.
    s.power = PowerSnapshot::placeholder();
    s.power.batteryPowerWatts = -12.34;
    s.silicon.aneWatts = std::nullopt;
    EXPECT_NE(readableFrame(s).find("{bold}Power/Bat:{reset} {amber}12.3W{reset} {amber}["), std::string::npos);
    // With no battery power either, the next fallback is the battery's system load figure, 7.0 W.
    s.power.batteryPowerWatts = std::nullopt;
    s.battery.systemLoadWatts = 7.0;
    EXPECT_NE(readableFrame(s).find("{bold}Power/Bat:{reset} {amber}7.0W{reset} {amber}["), std::string::npos);
}

// Non-finite figures and a zero memory total must still give a complete 20-line frame with
// fallback text.
TEST(DashboardFrame, NonFiniteFiguresNeverEndTheProgram) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto s = busyLaptopSnapshot();
    s.cpu.userPercent = nan;
    s.cpu.performanceAveragePercent = nan;
    s.cpu.efficiencyAveragePercent = inf;
    s.cpu.perCore = {core(0, CoreClusterKind::performance, inf, 0)};
    s.battery.healthPercent = nan;
    s.thermal.fans[0].currentRPM = inf;
    s.metalMemory.ceilingUsagePercent = nan;
    s.memory.totalBytes = 0;
    const std::string frame = readable(
        TUI::renderFrame(busyLaptopProfile(), s, TemperatureUnit::celsius, false, {nan, inf, -inf}, {nan}, {inf}));
    // A NaN user share shows as 0.0% in the lowest colour band.
    EXPECT_NE(frame.find("{green}  0.0%{reset}"), std::string::npos);
    EXPECT_NE(frame.find("P-Avg --% • E-Avg --%"), std::string::npos);
    EXPECT_NE(frame.find("{red}█{reset}]"), std::string::npos);
    EXPECT_NE(frame.find("(--% · 212 cyc)"), std::string::npos);
    // The infinite fan reading shows as "--", while the other fan's 2199.5 RPM rounds to 2200.
    EXPECT_NE(frame.find("Fans: -- RPM / 2200 RPM"), std::string::npos);
    // A zero memory total gives 0% rather than a division by zero.
    EXPECT_NE(frame.find(" (0%)  {dim}Swap"), std::string::npos);
    EXPECT_EQ(lines(frame).size(), 20u);
}

// ---------------------------------------------------------------------------------------------
// Graph pieces

std::string repeat(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(DashboardSparkline, ScalesRightAlignsAndKeepsTheLastValues) {
    struct Case {
        std::vector<double> values;
        double minVal, maxVal;
        int width;
        std::string expected;
    };
    std::vector<double> thirty;
    // Eight values of 100 followed by 22 zeros: at width 22 only the zeros remain, so the high
    // values must have been dropped from the front.
    for (int i = 0; i < 30; ++i) thirty.push_back(i < 8 ? 100 : 0);
    // For {0, 50, 100} at width 5, 50 scales to 3.5 and rounds up to ▅, and two spaces pad the
    // left. With equal bounds the span becomes 0.001, so 20.001 already reaches █. A width of zero
    // or less gives an empty string.
    const Case cases[] = {
        {{0, 50, 100}, 0, 100, 5, "  ▁▅█"},  // 3.5 rounds up
        {{20}, 20, 20, 3, "  ▁"},            // equal bounds: span 0.001
        {{20.001, 25}, 20, 20, 2, "██"},
        {{}, 0, 100, 22, std::string(22, ' ')},
        {thirty, 0, 100, 22, repeat("▁", 22)},         // only the last 22 (all 0)
        {{-10, 150, std::nan("")}, 0, 100, 3, "▁██"},  // below 0 → lowest, ≥ 1 and NaN → highest
        {{1, 2, 3}, 0, 100, 0, ""},
        {{1, 2, 3}, 0, 100, -4, ""},
        {{30, 67, 104}, 30, 104, 3, "▁▅█"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TUI::sparkline(c.values, c.minVal, c.maxVal, c.width), c.expected) << c.expected;
    }
}

TEST(DashboardProgressBar, FillsByRoundedRatio) {
    const std::string color(TUI::green);
    // The expected bar is the colour, the filled cells, dim, the empty cells, then reset; that
    // wrapper stays even at width zero.
    auto bar = [&](int filled, int empty) {
        std::string out = color;
        for (int i = 0; i < filled; ++i) out += "█";
        out += TUI::dim;
        for (int i = 0; i < empty; ++i) out += "░";
        return out + std::string(TUI::reset);
    };
    EXPECT_EQ(TUI::progressBar(0.5, 18, color), bar(9, 9));
    EXPECT_EQ(TUI::progressBar(1.7, 18, color), bar(18, 0));
    EXPECT_EQ(TUI::progressBar(-0.2, 18, color), bar(0, 18));
    EXPECT_EQ(TUI::progressBar(std::nan(""), 18, color), bar(18, 0));
    // Filled cells are round(ratio × width), limited to the width: 0.671875 × 18 = 12.09 gives 12,
    // and 0.25 × 18 = 4.5 gives 5. NaN fills the whole bar.
    EXPECT_EQ(TUI::progressBar(0.671875, 18, color), bar(12, 6));  // 12.09
    EXPECT_EQ(TUI::progressBar(0.25, 18, color), bar(5, 13));      // 4.5 rounds up
    EXPECT_EQ(TUI::progressBar(0.5, 0, color), bar(0, 0));
    EXPECT_EQ(TUI::progressBar(0.5, -3, color), bar(0, 0));
}

// ---------------------------------------------------------------------------------------------
// Loop helpers

TEST(DashboardLoop, TicksPerInterval) {
    // The cases match rounding interval / 0.1 with halves going up and a floor of one tick: 0.55
    // gives 6, 60 gives 600, and 0.04, 0 and NaN all give 1.
    const std::pair<double, std::int64_t> cases[] = {
        {0.5, 5}, {1.0, 10}, {0.55, 6}, {0.85, 9}, {60, 600}, {0.04, 1}, {0, 1}, {std::nan(""), 1},
    };
    for (const auto& [interval, ticks] : cases)
        EXPECT_EQ(VexoKesraTerminalSession::waitTicks(interval), ticks) << interval;
}

TEST(DashboardLoop, HistoriesKeepTheLatest44AndSkipAbsentFigures) {
    std::vector<double> cpu, temp, watts;
    auto s = busyLaptopSnapshot();
    // Fifty samples with distinct figures, so the kept window can be identified: 50 − 44 = 6, so
    // the CPU history starts at 6, the temperature history at 40 + 6 = 46, and power ends at 10 +
    // 49 = 59.
    for (int i = 0; i < 50; ++i) {
        s.cpu.userPercent = i;
        s.cpu.systemPercent = s.cpu.nicePercent = 0;
        s.thermal.cpuAverageCelsius = 40.0 + i;
        s.power.systemTotalWatts = 10.0 + i;
        TUI::recordSample(s, cpu, temp, watts);
    }
    ASSERT_EQ(cpu.size(), 44u);
    ASSERT_EQ(temp.size(), 44u);
    ASSERT_EQ(watts.size(), 44u);
    EXPECT_EQ(cpu.front(), 6);
    EXPECT_EQ(cpu.back(), 49);
    EXPECT_EQ(temp.front(), 46);
    EXPECT_EQ(watts.back(), 59);

    // Without a headline temperature only the CPU and power histories grow; the CPU figure is
    // limited to 0...100.
    cpu.clear(), temp.clear(), watts.clear();
    // The placeholder removes the headline temperature, so neither of the next two samples adds to
    // the temperature history.
    s.thermal = ThermalSnapshot::placeholder();
    s.cpu.userPercent = 180;
    TUI::recordSample(s, cpu, temp, watts);
    s.cpu.userPercent = -5;
    s.power = PowerSnapshot::placeholder();
    TUI::recordSample(s, cpu, temp, watts);
    // 180 is limited to 100 and −5 to 0. Power was still 59 from the loop for the first sample and
    // absent after the placeholder, so it grows only once.
    EXPECT_EQ(cpu, (std::vector<double>{100, 0}));
    EXPECT_TRUE(temp.empty());
    EXPECT_EQ(watts, (std::vector<double>{59}));
}

TEST(DashboardLoop, SampleOptionsDifferFromTheToolsInThreePlaces) {
    // The dashboard skips the full thermal sweep, adds per-process network figures and refreshes
    // processes at most every 2 seconds; everything else checked here is enabled, with six
    // processes.
    const auto options = VexoKesraTerminalSession::sampleOptions();
    EXPECT_FALSE(options.fullThermalSweep);
    EXPECT_TRUE(options.includeProcessNetwork);
    EXPECT_EQ(options.minProcessRefreshSeconds, 2);
    EXPECT_TRUE(options.includeGPU && options.includeSiliconClocks && options.includeFans && options.includePower &&
                options.includeBattery && options.includeDisk && options.includeNetwork &&
                options.includeLatencyAndVPN && options.pingEnabled && options.includeWiFiAndPeripherals &&
                options.includePowerAssertions && options.includeBatteryCells && options.includeTopProcesses);
    EXPECT_EQ(options.processLimit, 6);
    // The ping target must match the command-line tool's own options, so both sample the same
    // host.
    EXPECT_EQ(options.pingTargetHost, VexoKesraCLIMain::sampleOptions(false).pingTargetHost);
    EXPECT_TRUE(options.pinnedSensorIDs.empty());
    EXPECT_FALSE(options.displaysOverride.has_value());
}

}  // namespace
}  // namespace vexo
