/*
 * Checks the snapshot-to-report rules of SystemDiagnosticsEngine::analyze. For each rule, the
 * tests cover the exact bilingual title and detail texts, the blamed PID, the severity, the score
 * deduction and the boundary values at which the rule starts or stops firing. Each test starts
 * from a calm() snapshot and changes only the fields one rule reads. The triggers() table and
 * with() combine several rules, which shows how deductions add up, how the score maps to status
 * bands, and that report order follows the engine's rule order rather than the order of setup. An
 * empty report always collapses to the single "system-optimal" insight.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"

namespace vexo {
namespace {

using Arrange = std::function<void(SystemKesraSnapshot&)>;

/// A machine with nothing to report: no temperature, no battery, no Wi-Fi, no NVMe health,
/// no Metal device, no assertions, no latency figures, idle CPU, no processes.
SystemKesraSnapshot calm() {
    // The fixed timestamp makes every calm() call build the same snapshot, so results do not
    // depend on when the test runs.
    return SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'750'000'000));
}

// The default 187.6 % is above the 160 % runaway line and appears rounded as "188%" in the
// expected texts. PID 4242 is the culprit those texts expect.
TopProcessEntry busyProcess(double cpuPercent = 187.6) {
    return TopProcessEntry::make(4242, "Xcode", "/opt/Xcode/Xcode", cpuPercent, 3'200'000'000, 40, 0, 0, cpuPercent);
}

// 1.5e9 bytes reads as "1.50 GB" in the memory texts. Its 3 % CPU keeps it clear of every CPU
// rule, so it can only be blamed for memory.
TopProcessEntry largeProcess() {
    return TopProcessEntry::make(777, "Safari", "/opt/Safari/Safari", 3.0, 1'500'000'000, 12, 0, 0, 3.0);
}

// A battery rule needs both a battery and no charger: the plugged-in cases in BatteryRules stay
// optimal even at 5 %.
void onBattery(SystemKesraSnapshot& s, std::int64_t charge) {
    s.battery.hasBattery = true;
    s.battery.isPluggedIn = false;
    s.battery.chargePercent = charge;
}

// The id joins PID and type so several entries stay distinct. Display-sleep prevention is always
// the opposite of system-sleep prevention, so each entry blocks exactly one kind of sleep.
PowerAssertionEntry assertion(std::int32_t pid, std::string name, std::string type, bool blocksSystemSleep) {
    return PowerAssertionEntry{.id = std::to_string(pid) + type,
                               .pid = pid,
                               .processName = std::move(name),
                               .assertionType = std::move(type),
                               .assertionName = "held",
                               .preventsSystemSleep = blocksSystemSleep,
                               .preventsDisplaySleep = !blocksSystemSleep,
                               .activeSeconds = std::nullopt};
}

/// One way to make each rule fire on its own, used to combine rules.
const std::map<std::string, Arrange>& triggers() {
    // Keys match the insight ids the engine emits, so with(rules) can be compared directly against
    // ids(report). Each lambda touches only the fields its own rule reads and leaves everything
    // else calm.
    static const std::map<std::string, Arrange> table{
        {"thermal-critical", [](SystemKesraSnapshot& s) { s.thermal.cpuAverageCelsius = 95.0; }},
        {"thermal-warm", [](SystemKesraSnapshot& s) { s.thermal.cpuAverageCelsius = 80.0; }},
        {"mem-critical", [](SystemKesraSnapshot& s) { s.memory.pressureLevel = MemoryPressureLevel::critical; }},
        {"mem-warning", [](SystemKesraSnapshot& s) { s.memory.pressureLevel = MemoryPressureLevel::warning; }},
        {"cpu-saturated",
         [](SystemKesraSnapshot& s) {
             // 90 % user load crosses the 85 % saturation line. The saturation rule only emits an
             // insight when a top CPU process exists (see CPURules), which is why the process is
             // added.
             s.cpu.userPercent = 90.0;
             s.topCPUProcesses = {busyProcess(95.0)};
         }},
        {"cpu-runaway", [](SystemKesraSnapshot& s) { s.topCPUProcesses = {busyProcess(200.0)}; }},
        {"bat-low", [](SystemKesraSnapshot& s) { onBattery(s, 10); }},
        {"bat-drain",
         [](SystemKesraSnapshot& s) {
             // 50 % charge stays above the 15 % low-battery line, so the drain test runs. 40 W is
             // at or above the 38 W drain threshold.
             onBattery(s, 50);
             s.power.systemTotalWatts = 40.0;
         }},
        {"wifi-weak",
         [](SystemKesraSnapshot& s) {
             // -80 dBm is at or below the -78 dBm weak line. The rule fires only on a connected
             // link.
             s.wifi.isConnected = true;
             s.wifi.rssiDbm = -80;
         }},
        {"ssd-smart-critical",
         [](SystemKesraSnapshot& s) {
             // Any nonzero media-error count flags the SMART rule, as long as the health data is
             // marked available.
             s.disk.smart.isAvailable = true;
             s.disk.smart.mediaErrors = 3;
         }},
        {"metal-llm-ceiling",
         [](SystemKesraSnapshot& s) {
             // All four conditions are needed (see the three failing variants in
             // WiFiSSDMetalAndNetworkBoundaries). 2e9 bytes is above the 1e9 minimum for GPU
             // memory in use.
             s.metalMemory.isAvailable = true;
             s.metalMemory.hasUnifiedMemory = true;
             s.metalMemory.swapRisk = MetalSwapRiskLevel::swapping;
             s.metalMemory.gpuInUseBytes = 2'000'000'000;
         }},
        {"charge-thermal-limit",
         [](SystemKesraSnapshot& s) {
             // Only battery presence matters here. The charger state is left at calm's value.
             s.battery.hasBattery = true;
             s.battery.isChargingThermallyLimited = true;
         }},
        {"sleep-blocker-battery",
         [](SystemKesraSnapshot& s) {
             // A system-sleep blocker counts only while running on battery.
             s.battery.hasBattery = true;
             s.battery.isPluggedIn = false;
             s.powerAssertions = {assertion(55, "caffeinate", "PreventUserIdleSystemSleep", true)};
         }},
        {"net-packet-loss", [](SystemKesraSnapshot& s) { s.networkLatency.packetLossPercent = 25.0; }},
        {"net-high-latency", [](SystemKesraSnapshot& s) { s.networkLatency.latencyMs = 200.0; }},
    };
    return table;
}

// Rules are applied in the order given, on top of calm(). at() throws for an unknown name, which
// fails the test instead of silently skipping a rule.
SystemKesraSnapshot with(const std::vector<std::string>& rules) {
    SystemKesraSnapshot s = calm();
    for (const auto& rule : rules) triggers().at(rule)(s);
    return s;
}

// Keeps report order, so comparing to a vector also checks the order in which rules fire.
std::vector<std::string> ids(const SystemHealthReport& report) {
    std::vector<std::string> out;
    for (const auto& insight : report.insights) out.push_back(insight.id);
    return out;
}

// Returns the first insight with that id, or nullptr. The pointer is valid only while `report`
// lives.
const DiagnosticInsight* find(const SystemHealthReport& report, const std::string& id) {
    for (const auto& insight : report.insights) {
        if (insight.id == id) return &insight;
    }
    return nullptr;
}

// Celsius is the default, so only FahrenheitChangesTheTextsButNotTheThresholds exercises the other
// unit.
SystemHealthReport analyze(const SystemKesraSnapshot& s, TemperatureUnit unit = TemperatureUnit::celsius) {
    return SystemDiagnosticsEngine::analyze(s, unit);
}

TEST(SystemDiagnosticsEngine, CalmMachineIsOptimalWithTheClockWhenKnown) {
    struct Case {
        std::optional<double> pCoreMHz;
        std::optional<double> eCoreMHz;
        std::string suffix;
    };
    // MHz are divided by 1000 and shown with two decimals: 3504 gives 3.50 and 2064 gives 2.06.
    // The P-core figure wins when both are present. An E-core figure alone is still labelled
    // "P-Core". With neither figure, the sentence ends with no suffix.
    const std::vector<Case> cases{
        {3504.0, std::nullopt, " • P-Core 3.50 GHz"},
        {std::nullopt, 2064.0, " • P-Core 2.06 GHz"},
        {3504.0, 2064.0, " • P-Core 3.50 GHz"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        SystemKesraSnapshot s = calm();
        s.silicon.pCoreMHz = c.pCoreMHz;
        s.silicon.eCoreMHz = c.eCoreMHz;
        const SystemHealthReport report = analyze(s);
        // With no finding there is no deduction, so the score is the full 100.
        EXPECT_EQ(report.score, 100);
        EXPECT_EQ(report.statusEN, "Optimal");
        EXPECT_EQ(report.statusTR, "Mükemmel");
        ASSERT_EQ(report.insights.size(), 1u);
        const DiagnosticInsight& only = report.insights[0];
        EXPECT_EQ(only.id, "system-optimal");
        EXPECT_EQ(only.severity, DiagnosticSeverity::optimal);
        EXPECT_EQ(only.titleEN, "All Hardware Systems Optimal");
        EXPECT_EQ(only.titleTR, "Tüm Donanım Sistemleri Optimum");
        EXPECT_EQ(only.detailEN, "Thermals, memory pressure, and compute headroom look healthy" + c.suffix + ".");
        EXPECT_EQ(only.detailTR,
                  "Sıcaklıklar, bellek basıncı ve işlemci kapasitesi sağlıklı seviyede" + c.suffix + ".");
        EXPECT_FALSE(only.culpritPID.has_value());
    }
}

TEST(SystemDiagnosticsEngine, EveryInsightCarriesItsBilingualTexts) {
    struct Case {
        std::string id;
        Arrange setup;
        DiagnosticSeverity severity;
        std::string titleEN, titleTR, detailEN, detailTR;
        std::optional<std::int32_t> culprit;
    };
    // Each case enables exactly one rule and pins every text, so a wording or rounding change in
    // the engine shows up as a named failure.
    const std::vector<Case> cases{
        {"thermal-critical",
         [](SystemKesraSnapshot& s) {
             // 92.4 °C is shown rounded as 92. The top CPU process becomes the heat source and its
             // PID the culprit.
             s.thermal.cpuAverageCelsius = 92.4;
             s.topCPUProcesses = {busyProcess()};
         },
         DiagnosticSeverity::critical, "Thermal Throttling Risk (92°C)", "Termal Kısıtlama Riski (92°C)",
         "CPU die reached 92°C. Top heat source: Xcode (188% CPU).",
         "CPU sıcaklığı 92°C seviyesinde. Başlıca ısı kaynağı: Xcode (188% CPU).", 4242},
        {"thermal-warm",
         [](SystemKesraSnapshot& s) {
             // 80.5 °C rounds up to 81, at or above the 78 °C warm line and below the 90 °C
             // critical line.
             s.thermal.cpuAverageCelsius = 80.5;
             s.topCPUProcesses = {busyProcess()};
         },
         DiagnosticSeverity::warning, "Elevated Thermal Load (81°C)", "Yüksek Termal Yük (81°C)",
         "System is running hot (81°C) driven by Xcode (188%).", "Sistem ısınıyor (81°C); başlıca yük: Xcode (188%).",
         4242},
        {"mem-critical",
         [](SystemKesraSnapshot& s) {
             // Used over total is 14.4e9 / 16e9 = 90 % in the title. Swap of 2.34e9 bytes shows
             // with one decimal as "2.3 GB". The top memory process (PID 777) is blamed.
             s.memory.totalBytes = 16'000'000'000;
             s.memory.usedBytes = 14'400'000'000;
             s.memory.swapUsedBytes = 2'340'000'000;
             s.memory.pressureLevel = MemoryPressureLevel::critical;
             s.topMemoryProcesses = {largeProcess()};
         },
         DiagnosticSeverity::critical, "Critical Memory Pressure (90%)", "Kritik Bellek Basıncı (%90)",
         "Swap at 2.3 GB. Largest consumer: Safari (1.50 GB).",
         "Swap 2.3 GB dolu. En büyük RAM tüketicisi: Safari (1.50 GB).", 777},
        {"mem-warning",
         [](SystemKesraSnapshot& s) {
             // The warning title quotes the swap figure instead of a used percentage, so total and
             // used bytes are left unset.
             s.memory.swapUsedBytes = 2'340'000'000;
             s.memory.pressureLevel = MemoryPressureLevel::warning;
             s.topMemoryProcesses = {largeProcess()};
         },
         DiagnosticSeverity::warning, "High Memory & Swap (2.3 GB Swap)", "Yüksek Bellek & Swap (2.3 GB Swap)",
         "Memory pressure is elevated. Top RAM app: Safari (1.50 GB).",
         "Bellek basıncı yükseldi. En çok RAM kullanan: Safari (1.50 GB).", 777},
        {"cpu-saturated",
         [](SystemKesraSnapshot& s) {
             // User, system and nice add up to 86.6 % with idle at 13.4 %, and the title rounds
             // this to 87. The process's 187.6 % is shown as 188 and its PID named in the text.
             s.cpu.userPercent = 60.0;
             s.cpu.systemPercent = 25.6;
             s.cpu.nicePercent = 1.0;
             s.cpu.idlePercent = 13.4;
             s.topCPUProcesses = {busyProcess()};
         },
         DiagnosticSeverity::warning, "Heavy CPU Load (87%)", "Yoğun CPU Kullanımı (%87)",
         "Xcode (PID 4242) is using 188% CPU. You can Pause (SIGSTOP) or Quit it.",
         "Xcode (PID 4242) %188 CPU kullanıyor. Duraklatabilir (SIGSTOP) veya kapatabilirsiniz.", 4242},
        {"cpu-runaway", [](SystemKesraSnapshot& s) { s.topCPUProcesses = {busyProcess()}; }, DiagnosticSeverity::info,
         "Multi-Core Burst: Xcode", "Çok Çekirdekli Yük: Xcode", "Xcode is drawing 188% across cores.",
         "Xcode çekirdekler genelinde %188 CPU tüketiyor.", 4242},
        {"bat-low", [](SystemKesraSnapshot& s) { onBattery(s, 12); }, DiagnosticSeverity::critical, "Low Battery (12%)",
         "Düşük Pil Seviyesi (%12)", "Connect a charger soon to avoid sudden sleep.",
         "Beklenmedik kapanmayı önlemek için şarj adaptörünü bağlayın.", std::nullopt},
        {"bat-drain",
         [](SystemKesraSnapshot& s) {
             // 41.6 W is shown as 42 W. The detail text carries no number.
             onBattery(s, 40);
             s.power.systemTotalWatts = 41.6;
         },
         DiagnosticSeverity::warning, "High Battery Drain (42 W)", "Hızlı Pil Tüketimi (42 W)",
         "Heavy power draw while running on battery.", "Pilde çalışırken yüksek güç tüketimi algılandı.", std::nullopt},
        {"wifi-weak",
         [](SystemKesraSnapshot& s) {
             // The 86.7 Mbps link rate is shown rounded as 87, followed by the channel number.
             s.wifi.isConnected = true;
             s.wifi.rssiDbm = -81;
             s.wifi.txRateMbps = 86.7;
             s.wifi.channel = 149;
         },
         DiagnosticSeverity::info, "Weak Wi-Fi Signal (-81 dBm)", "Zayıf Wi-Fi Sinyali (-81 dBm)",
         "Link speed dropped to 87 Mbps on Ch 149.", "Bağlantı hızı Kanal 149 üzerinde 87 Mbps seviyesinde.",
         std::nullopt},
        {"ssd-smart-critical",
         [](SystemKesraSnapshot& s) {
             // A nonzero critical-warning value flags the rule even with zero media errors, and
             // the title still quotes that zero count.
             s.disk.smart.isAvailable = true;
             s.disk.smart.modelName = "APPLE SSD AP1024Z";
             s.disk.smart.criticalWarning = 4;
         },
         DiagnosticSeverity::critical, "NVMe SSD SMART Warning (0 Media Errors)",
         "NVMe SSD SMART Uyarısı (0 Medya Hatası)",
         "APPLE SSD AP1024Z reported SMART critical flags. Back up important files immediately.",
         "APPLE SSD AP1024Z kritik SMART hatası bildirdi. Önemli verilerinizi hemen yedekleyin.", std::nullopt},
        {"ssd-wear-high",
         [](SystemKesraSnapshot& s) {
             // Remaining health is 100 - 85 = 15 %. 120.4e12 bytes written is shown in whole
             // terabytes as 120 TBW.
             s.disk.smart.isAvailable = true;
             s.disk.smart.percentageUsed = 85;
             s.disk.smart.totalBytesWritten = 120.4e12;
         },
         DiagnosticSeverity::warning, "High SSD Wear (85% Used • 120 TBW)",
         "Yüksek SSD Aşınması (%85 Kullanıldı • 120 TBW)", "Remaining SSD health is 15%. Keep regular backups enabled.",
         "Kalan SSD sağlığı %15. Düzenli yedekleme önerilir.", std::nullopt},
        {"metal-llm-ceiling",
         [](SystemKesraSnapshot& s) {
             // Bytes are shown in decimal units: 2.5e9 as "2.50 GB", 21.47e9 as "21.47 GB", and
             // 800e6 as "800.0 MB". The 93.6 % ceiling usage rounds to 94.
             s.metalMemory.isAvailable = true;
             s.metalMemory.hasUnifiedMemory = true;
             s.metalMemory.swapRisk = MetalSwapRiskLevel::swapping;
             s.metalMemory.gpuInUseBytes = 2'500'000'000;
             s.metalMemory.recommendedMaxWorkingSetBytes = 21'470'000'000;
             s.metalMemory.estimatedAvailableForLLMBytes = 800'000'000;
             s.metalMemory.ceilingUsagePercent = 93.6;
         },
         DiagnosticSeverity::warning, "Metal / LLM Memory Near Ceiling (94%)",
         "Metal / LLM Bellek Sınırına Yakın (%94)",
         "GPU using 2.50 GB of 21.47 GB Metal limit; 800.0 MB safe LLM headroom left.",
         "GPU, 21.47 GB Metal sınırının 2.50 GB bölümünü kullanıyor; güvenli LLM kapasitesi 800.0 MB.", std::nullopt},
        {"charge-thermal-limit", triggers().at("charge-thermal-limit"), DiagnosticSeverity::info,
         "Charging Thermally Throttled", "Şarj Isı Nedeniyle Yavaşlatıldı",
         "macOS temporarily reduced charging speed to protect battery temperature.",
         "macOS, pil sıcaklığını korumak için şarj hızını geçici olarak kıstı.", std::nullopt},
        {"sleep-blocker-battery",
         [](SystemKesraSnapshot& s) {
             // Only the last two entries prevent system sleep, so the count is 2. The first of
             // them (caffeinate, PID 55) is the lead and the culprit. The display-sleep-only
             // backupd entry is skipped even though it comes first.
             onBattery(s, 70);
             s.powerAssertions = {assertion(10, "backupd", "PreventUserIdleDisplaySleep", false),
                                  assertion(55, "caffeinate", "PreventUserIdleSystemSleep", true),
                                  assertion(66, "zoom", "PreventSystemSleep", true)};
         },
         DiagnosticSeverity::info, "Sleep Prevented on Battery (caffeinate)", "Pilde Uyku Engelleniyor (caffeinate)",
         "2 active assertion(s) preventing idle sleep — lead: caffeinate (PreventUserIdleSystemSleep).",
         "Boşta uykuya geçişi engelleyen 2 aktif kilit var — öncü: caffeinate (PreventUserIdleSystemSleep).", 55},
        {"net-packet-loss",
         [](SystemKesraSnapshot& s) {
             // A loss of 25 % is at or above the 20 % line. The host string is placed in both
             // titles, in a different word order for each language.
             s.networkLatency.targetHost = "127.0.0.1";
             s.networkLatency.packetLossPercent = 25.0;
         },
         DiagnosticSeverity::warning, "Network Packet Loss (25% to 127.0.0.1)", "Ağ Paket Kaybı (127.0.0.1 → %25)",
         "Unstable internet link detected while probing 127.0.0.1.",
         "127.0.0.1 gecikme yoklamasında kararsız bağlantı tespit edildi.", std::nullopt},
        {"net-high-latency",
         [](SystemKesraSnapshot& s) {
             s.networkLatency.targetHost = "127.0.0.1";
             // 212.4 ms rounds to 212 in the title. The 14.26 ms jitter keeps one decimal as 14.3.
             s.networkLatency.latencyMs = 212.4;
             s.networkLatency.jitterMs = 14.26;
         },
         DiagnosticSeverity::info, "High Network Latency (212 ms)", "Yüksek Ağ Gecikmesi (212 ms)",
         "Elevated RTT to 127.0.0.1 (jitter 14.3 ms).", "127.0.0.1 gecikmesi yüksek (dalgalanma 14.3 ms).",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SystemKesraSnapshot s = calm();
        c.setup(s);
        const SystemHealthReport report = analyze(s);
        const DiagnosticInsight* insight = find(report, c.id);
        ASSERT_NE(insight, nullptr);
        EXPECT_EQ(insight->severity, c.severity);
        EXPECT_EQ(insight->titleEN, c.titleEN);
        EXPECT_EQ(insight->titleTR, c.titleTR);
        EXPECT_EQ(insight->detailEN, c.detailEN);
        EXPECT_EQ(insight->detailTR, c.detailTR);
        EXPECT_EQ(insight->culpritPID, c.culprit);
        // Any finding at all suppresses the "system-optimal" entry.
        EXPECT_EQ(find(report, "system-optimal"), nullptr);
    }
}

TEST(SystemDiagnosticsEngine, ThermalThresholdsAndState) {
    struct Case {
        const char* name;
        std::optional<double> cpuCelsius;
        SystemThermalState state;
        std::vector<std::string> expected;
        std::int64_t score;
        std::string statusEN;
    };
    // Both bounds are inclusive: 90.0 is critical and 78.0 is warm. A serious thermal state alone
    // warms, and a critical state alone is critical. Neither state fires without a temperature
    // reading. A critical finding costs 28 points (72, "Active Load") and a warm one 14 (86, still
    // "Optimal").
    const std::vector<Case> cases{
        {"90.0 is critical", 90.0, SystemThermalState::nominal, {"thermal-critical"}, 72, "Active Load"},
        {"89.9 is warm", 89.9, SystemThermalState::nominal, {"thermal-warm"}, 86, "Optimal"},
        {"78.0 is warm", 78.0, SystemThermalState::nominal, {"thermal-warm"}, 86, "Optimal"},
        {"77.9 fair is nothing", 77.9, SystemThermalState::fair, {"system-optimal"}, 100, "Optimal"},
        {"serious state warms", 40.0, SystemThermalState::serious, {"thermal-warm"}, 86, "Optimal"},
        {"critical state is critical", 40.0, SystemThermalState::critical, {"thermal-critical"}, 72, "Active Load"},
        {"critical state without temperature",
         std::nullopt,
         SystemThermalState::critical,
         {"system-optimal"},
         100,
         "Optimal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemKesraSnapshot s = calm();
        s.thermal.cpuAverageCelsius = c.cpuCelsius;
        s.thermal.systemState = c.state;
        const SystemHealthReport report = analyze(s);
        EXPECT_EQ(ids(report), c.expected);
        EXPECT_EQ(report.score, c.score);
        EXPECT_EQ(report.statusEN, c.statusEN);
    }
}

TEST(SystemDiagnosticsEngine, ThermalCulpritWithoutProcessAndHeadlineFallback) {
    SystemKesraSnapshot s = calm();
    // No CPU or SoC figure: the GPU average is the headline.
    s.thermal.gpuAverageCelsius = 91.0;
    SystemHealthReport report = analyze(s);
    ASSERT_EQ(ids(report), std::vector<std::string>{"thermal-critical"});
    // With no top CPU process, the culprit falls back to a fixed English phrase, used untranslated
    // in the Turkish text too, and no PID is blamed.
    EXPECT_EQ(report.insights[0].detailEN, "CPU die reached 91°C. Top heat source: High compute load.");
    EXPECT_EQ(report.insights[0].detailTR, "CPU sıcaklığı 91°C seviyesinde. Başlıca ısı kaynağı: High compute load.");
    EXPECT_FALSE(report.insights[0].culpritPID.has_value());

    s.thermal.gpuAverageCelsius = 79.0;
    report = analyze(s);
    ASSERT_EQ(ids(report), std::vector<std::string>{"thermal-warm"});
    // The warm rule has its own fallback phrase, separate from the critical one.
    EXPECT_EQ(report.insights[0].detailEN, "System is running hot (79°C) driven by Active workload.");
    EXPECT_EQ(report.insights[0].detailTR, "Sistem ısınıyor (79°C); başlıca yük: Active workload.");
    EXPECT_FALSE(report.insights[0].culpritPID.has_value());
}

TEST(SystemDiagnosticsEngine, FahrenheitChangesTheTextsButNotTheThresholds) {
    SystemKesraSnapshot s = calm();
    s.thermal.cpuAverageCelsius = 92.0;
    const SystemHealthReport report = analyze(s, TemperatureUnit::fahrenheit);
    ASSERT_EQ(ids(report), std::vector<std::string>{"thermal-critical"});
    const DiagnosticInsight& insight = report.insights[0];
    // 92 °C is 197.6 °F, shown rounded as 198. The Celsius value is converted for display only.
    EXPECT_EQ(insight.titleEN, "Thermal Throttling Risk (198°F)");
    EXPECT_EQ(insight.titleTR, "Termal Kısıtlama Riski (198°F)");
    EXPECT_EQ(insight.detailEN, "CPU die reached 198°F. Top heat source: High compute load.");
    EXPECT_EQ(insight.detailTR, "CPU sıcaklığı 198°F seviyesinde. Başlıca ısı kaynağı: High compute load.");

    // 89 °C is 192.2 °F: still only warm, since the thresholds are in Celsius.
    s.thermal.cpuAverageCelsius = 89.0;
    EXPECT_EQ(ids(analyze(s, TemperatureUnit::fahrenheit)), std::vector<std::string>{"thermal-warm"});
}

TEST(SystemDiagnosticsEngine, MemoryRules) {
    struct Case {
        const char* name;
        MemoryPressureLevel level;
        std::int64_t swapBytes;
        std::vector<std::string> expected;
        std::int64_t score;
    };
    // A critical pressure level costs 26 (74) and hides the warning rule even with 9e9 bytes of
    // swap. Warning costs 14 (86). Swap alone raises a warning from exactly 8e9 bytes, and one
    // byte less stays optimal.
    const std::vector<Case> cases{
        {"critical pressure", MemoryPressureLevel::critical, 0, {"mem-critical"}, 74},
        {"critical excludes warning", MemoryPressureLevel::critical, 9'000'000'000, {"mem-critical"}, 74},
        {"warning pressure", MemoryPressureLevel::warning, 0, {"mem-warning"}, 86},
        {"8 GB of swap", MemoryPressureLevel::normal, 8'000'000'000, {"mem-warning"}, 86},
        {"just under 8 GB of swap", MemoryPressureLevel::normal, 7'999'999'999, {"system-optimal"}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemKesraSnapshot s = calm();
        s.memory.pressureLevel = c.level;
        s.memory.swapUsedBytes = c.swapBytes;
        const SystemHealthReport report = analyze(s);
        EXPECT_EQ(ids(report), c.expected);
        EXPECT_EQ(report.score, c.score);
    }

    // Without a top memory process the culprit is generic and no process is blamed.
    SystemKesraSnapshot s = calm();
    s.memory.pressureLevel = MemoryPressureLevel::warning;
    const SystemHealthReport report = analyze(s);
    // As with the thermal fallbacks, the generic culprit is English in both languages.
    EXPECT_EQ(report.insights[0].detailEN, "Memory pressure is elevated. Top RAM app: Active apps.");
    EXPECT_EQ(report.insights[0].detailTR, "Bellek basıncı yükseldi. En çok RAM kullanan: Active apps.");
    EXPECT_FALSE(report.insights[0].culpritPID.has_value());
}

TEST(SystemDiagnosticsEngine, CPURules) {
    struct Case {
        const char* name;
        double userPercent;
        std::optional<double> topCPUPercent;
        std::vector<std::string> expected;
        std::int64_t score;
        std::string statusEN, statusTR;
    };
    // Load at or above 85 % costs 18 points (82, "Active Load" because it is below 85) even when
    // no process exists to name. Saturation hides runaway. Below 85 %, a top process from 160 %
    // (inclusive) is a runaway and costs 8, giving 92, which is still "Optimal".
    const std::vector<Case> cases{
        {"85 % without a process only costs points",
         85.0,
         std::nullopt,
         {"system-optimal"},
         82,
         "Active Load",
         "Yoğun Yük"},
        {"85 % with a process", 85.0, 20.0, {"cpu-saturated"}, 82, "Active Load", "Yoğun Yük"},
        {"saturation excludes runaway", 90.0, 300.0, {"cpu-saturated"}, 82, "Active Load", "Yoğun Yük"},
        {"84 % with a 160 % process", 84.0, 160.0, {"cpu-runaway"}, 92, "Optimal", "Mükemmel"},
        {"84 % with a 159.9 % process", 84.0, 159.9, {"system-optimal"}, 100, "Optimal", "Mükemmel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemKesraSnapshot s = calm();
        s.cpu.userPercent = c.userPercent;
        // Idle is set to the complement so the load figure equals userPercent in every case.
        s.cpu.idlePercent = 100.0 - c.userPercent;
        if (c.topCPUPercent) s.topCPUProcesses = {busyProcess(*c.topCPUPercent)};
        const SystemHealthReport report = analyze(s);
        EXPECT_EQ(ids(report), c.expected);
        EXPECT_EQ(report.score, c.score);
        EXPECT_EQ(report.statusEN, c.statusEN);
        EXPECT_EQ(report.statusTR, c.statusTR);
    }
}

TEST(SystemDiagnosticsEngine, BatteryRules) {
    struct Case {
        const char* name;
        std::int64_t charge;
        bool pluggedIn;
        std::optional<double> systemTotalWatts;
        std::optional<double> systemLoadWatts;
        std::vector<std::string> expected;
        std::string drainTitle;
    };
    // Up to 15 % is low, and that case skips the drain test even at 60 W. Drain starts at 38 W
    // inclusive. The snapshot's total system watts takes precedence over the battery's own load
    // figure: 45.2 W is used only when the total is absent, and a present 20 W total wins over 45
    // W. Plugged in, neither rule fires.
    const std::vector<Case> cases{
        {"15 % is low, no drain test", 15, false, 60.0, std::nullopt, {"bat-low"}, ""},
        {"16 % at 38 W drains", 16, false, 38.0, std::nullopt, {"bat-drain"}, "High Battery Drain (38 W)"},
        {"16 % at 37.9 W is fine", 16, false, 37.9, std::nullopt, {"system-optimal"}, ""},
        {"draw from the battery's system load",
         50,
         false,
         std::nullopt,
         45.2,
         {"bat-drain"},
         "High Battery Drain (45 W)"},
        {"headline wins over system load", 50, false, 20.0, 45.0, {"system-optimal"}, ""},
        {"plugged in and low", 5, true, 60.0, std::nullopt, {"system-optimal"}, ""},
        {"plugged in and draining", 50, true, 60.0, std::nullopt, {"system-optimal"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemKesraSnapshot s = calm();
        onBattery(s, c.charge);
        s.battery.isPluggedIn = c.pluggedIn;
        s.battery.systemLoadWatts = c.systemLoadWatts;
        s.power.systemTotalWatts = c.systemTotalWatts;
        const SystemHealthReport report = analyze(s);
        EXPECT_EQ(ids(report), c.expected);
        // An empty drainTitle means the case does not check a title.
        if (!c.drainTitle.empty()) {
            EXPECT_EQ(report.insights[0].titleEN, c.drainTitle);
        }
    }

    // Without a battery nothing battery-related fires, whatever the other fields say.
    SystemKesraSnapshot s = calm();
    s.battery.isPluggedIn = false;
    s.battery.chargePercent = 3;
    s.battery.isChargingThermallyLimited = true;
    s.powerAssertions = {assertion(55, "caffeinate", "PreventUserIdleSystemSleep", true)};
    // Low charge, thermal charge limiting and a sleep blocker are all ignored while hasBattery
    // stays false.
    EXPECT_EQ(ids(analyze(s)), std::vector<std::string>{"system-optimal"});
}

TEST(SystemDiagnosticsEngine, WiFiSSDMetalAndNetworkBoundaries) {
    struct Case {
        const char* name;
        Arrange setup;
        std::vector<std::string> expected;
    };
    // Wi-Fi: -77 dBm is fine and -78 dBm is weak, but only while connected. SSD: wear fires from
    // 85 % used, SMART flags hide wear, and nothing fires when health data is unavailable. Metal:
    // exactly 1e9 bytes in use, a tight (not swapping) risk, or no unified memory each keep the
    // rule quiet. Network: loss at or above 20 % hides latency, and latency fires from 180 ms.
    const std::vector<Case> cases{
        {"-77 dBm is fine",
         [](SystemKesraSnapshot& s) {
             s.wifi.isConnected = true;
             s.wifi.rssiDbm = -77;
         },
         {"system-optimal"}},
        {"-78 dBm is weak",
         [](SystemKesraSnapshot& s) {
             s.wifi.isConnected = true;
             s.wifi.rssiDbm = -78;
         },
         {"wifi-weak"}},
        {"weak signal while disconnected", [](SystemKesraSnapshot& s) { s.wifi.rssiDbm = -90; }, {"system-optimal"}},
        {"84 % used is fine",
         [](SystemKesraSnapshot& s) {
             s.disk.smart.isAvailable = true;
             s.disk.smart.percentageUsed = 84;
         },
         {"system-optimal"}},
        {"SMART flags exclude wear",
         [](SystemKesraSnapshot& s) {
             s.disk.smart.isAvailable = true;
             s.disk.smart.mediaErrors = 1;
             s.disk.smart.percentageUsed = 99;
         },
         {"ssd-smart-critical"}},
        {"health not available",
         [](SystemKesraSnapshot& s) {
             s.disk.smart.criticalWarning = 1;
             s.disk.smart.percentageUsed = 99;
         },
         {"system-optimal"}},
        {"exactly 1 GB in use",
         [](SystemKesraSnapshot& s) {
             triggers().at("metal-llm-ceiling")(s);
             s.metalMemory.gpuInUseBytes = 1'000'000'000;
         },
         {"system-optimal"}},
        {"tight is not swapping",
         [](SystemKesraSnapshot& s) {
             triggers().at("metal-llm-ceiling")(s);
             s.metalMemory.swapRisk = MetalSwapRiskLevel::tight;
         },
         {"system-optimal"}},
        {"no unified memory",
         [](SystemKesraSnapshot& s) {
             triggers().at("metal-llm-ceiling")(s);
             s.metalMemory.hasUnifiedMemory = false;
         },
         {"system-optimal"}},
        {"loss wins over latency",
         [](SystemKesraSnapshot& s) {
             s.networkLatency.packetLossPercent = 25.0;
             s.networkLatency.latencyMs = 300.0;
         },
         {"net-packet-loss"}},
        {"19.9 % loss and 180 ms",
         [](SystemKesraSnapshot& s) {
             s.networkLatency.packetLossPercent = 19.9;
             s.networkLatency.latencyMs = 180.0;
         },
         {"net-high-latency"}},
        {"179.9 ms is fine", [](SystemKesraSnapshot& s) { s.networkLatency.latencyMs = 179.9; }, {"system-optimal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemKesraSnapshot s = calm();
        c.setup(s);
        EXPECT_EQ(ids(analyze(s)), c.expected);
    }
}

TEST(SystemDiagnosticsEngine, SSDWearTextsAboveOneHundredPercent) {
    SystemKesraSnapshot s = calm();
    s.disk.smart.isAvailable = true;
    // Wear past 100 % keeps the raw figure in the title, while remaining health is floored at 0
    // instead of going negative.
    s.disk.smart.percentageUsed = 130;
    s.disk.smart.totalBytesWritten = 0.0;
    const SystemHealthReport report = analyze(s);
    ASSERT_EQ(ids(report), std::vector<std::string>{"ssd-wear-high"});
    EXPECT_EQ(report.insights[0].titleEN, "High SSD Wear (130% Used • 0 TBW)");
    EXPECT_EQ(report.insights[0].detailEN, "Remaining SSD health is 0%. Keep regular backups enabled.");
    EXPECT_EQ(report.insights[0].detailTR, "Kalan SSD sağlığı %0. Düzenli yedekleme önerilir.");
}

TEST(SystemDiagnosticsEngine, LatencyWithoutJitterReadsZero) {
    SystemKesraSnapshot s = calm();
    s.networkLatency.targetHost = "probe.test";
    s.networkLatency.latencyMs = 180.0;
    const SystemHealthReport report = analyze(s);
    ASSERT_EQ(ids(report), std::vector<std::string>{"net-high-latency"});
    EXPECT_EQ(report.insights[0].titleEN, "High Network Latency (180 ms)");
    // A missing jitter reads as 0.0 ms. Exactly 180 ms is enough to fire and prints without
    // decimals.
    EXPECT_EQ(report.insights[0].detailEN, "Elevated RTT to probe.test (jitter 0.0 ms).");
}

TEST(SystemDiagnosticsEngine, HostTextIsNeverTakenAsAFormat) {
    SystemKesraSnapshot s = calm();
    // The percent signs must be copied into both titles verbatim, never interpreted as format
    // directives.
    s.networkLatency.targetHost = "%s%n%@";
    s.networkLatency.packetLossPercent = 100.0;
    const SystemHealthReport report = analyze(s);
    ASSERT_EQ(ids(report), std::vector<std::string>{"net-packet-loss"});
    EXPECT_EQ(report.insights[0].titleEN, "Network Packet Loss (100% to %s%n%@)");
    EXPECT_EQ(report.insights[0].titleTR, "Ağ Paket Kaybı (%s%n%@ → %100)");
}

TEST(SystemDiagnosticsEngine, ScoreBandsFollowTheUnclampedScore) {
    struct Case {
        std::vector<std::string> rules;
        std::int64_t score;
        std::string statusEN, statusTR;
    };
    // The deductions here are 15 for bat-low, 10 for bat-drain, 6 for wifi-weak, 14 for
    // thermal-warm, 22 for ssd-smart-critical, 28 for thermal-critical, 18 for cpu-saturated and 5
    // for charge-thermal-limit. For example, 14 + 15 + 6 = 35 gives 65. Bands: 85 and above is
    // Optimal, 65-84 Active Load, 45-64 Under Strain, and below 45 Bottlenecked.
    const std::vector<Case> cases{
        {{}, 100, "Optimal", "Mükemmel"},
        {{"bat-low"}, 85, "Optimal", "Mükemmel"},
        {{"bat-drain", "wifi-weak"}, 84, "Active Load", "Yoğun Yük"},
        {{"thermal-warm", "bat-low", "wifi-weak"}, 65, "Active Load", "Yoğun Yük"},
        {{"thermal-warm", "ssd-smart-critical"}, 64, "Under Strain", "Zorlanıyor"},
        {{"thermal-critical", "ssd-smart-critical", "charge-thermal-limit"}, 45, "Under Strain", "Zorlanıyor"},
        {{"thermal-critical", "cpu-saturated", "bat-drain"}, 44, "Bottlenecked", "Darboğazda"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rules));
        const SystemHealthReport report = analyze(with(c.rules));
        EXPECT_EQ(report.score, c.score);
        EXPECT_EQ(report.statusEN, c.statusEN);
        EXPECT_EQ(report.statusTR, c.statusTR);
        // Each list is written in rule order, so equality also confirms that the report keeps that
        // order.
        if (!c.rules.empty()) {
            EXPECT_EQ(ids(report), c.rules);
        }
    }
}

TEST(SystemDiagnosticsEngine, TenFindingsClampTheScoreAndKeepRuleOrder) {
    // The first seven rules alone deduct 28+26+18+15+6+22+5 = 120, which puts the raw score far
    // below zero. The reported score is held at 5.
    const std::vector<std::string> ten{"thermal-critical",
                                       "mem-critical",
                                       "cpu-saturated",
                                       "bat-low",
                                       "wifi-weak",
                                       "ssd-smart-critical",
                                       "metal-llm-ceiling",
                                       "charge-thermal-limit",
                                       "sleep-blocker-battery",
                                       "net-packet-loss"};
    // Applied in reverse so the order of the report comes from the rules, not the setup.
    std::vector<std::string> reversed(ten.rbegin(), ten.rend());
    const SystemHealthReport report = analyze(with(reversed));
    EXPECT_EQ(report.score, 5);
    EXPECT_EQ(report.statusEN, "Bottlenecked");
    EXPECT_EQ(report.statusTR, "Darboğazda");
    EXPECT_EQ(ids(report), ten);
}

TEST(SystemDiagnosticsEngine, TheSnapshotsOwnReportIsIgnored) {
    SystemKesraSnapshot s = calm();
    s.healthReport = SystemHealthReport{.score = 7, .statusEN = "x", .statusTR = "y", .insights = {}};
    // A report already stored in the snapshot does not feed into the analysis: the result matches
    // that of a calm snapshot.
    EXPECT_EQ(analyze(s), analyze(calm()));
}

TEST(SystemDiagnosticsEngine, NonFiniteFiguresAreWrittenAsTextNotConverted) {
    SystemKesraSnapshot s = calm();
    s.cpu.userPercent = 90.0;
    // An infinite CPU percentage is printed as "inf" and a NaN link rate as "nan". The channel
    // stays at calm's value and prints as "Ch 0".
    s.topCPUProcesses = {busyProcess(std::numeric_limits<double>::infinity())};
    s.wifi.isConnected = true;
    s.wifi.rssiDbm = -90;
    s.wifi.txRateMbps = std::nan("");
    const SystemHealthReport report = analyze(s);
    ASSERT_EQ(ids(report), (std::vector<std::string>{"cpu-saturated", "wifi-weak"}));
    EXPECT_EQ(report.insights[0].detailEN, "Xcode (PID 4242) is using inf% CPU. You can Pause (SIGSTOP) or Quit it.");
    EXPECT_EQ(report.insights[1].detailEN, "Link speed dropped to nan Mbps on Ch 0.");
}

}  // namespace
}  // namespace vexo
