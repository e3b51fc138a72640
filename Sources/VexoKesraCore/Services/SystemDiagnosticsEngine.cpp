/*
 * Turns one snapshot into a health report. A `Scorer` starts at 100, and the rule functions run in
 * a fixed order. Each rule that fires subtracts its penalty and appends a bilingual insight, so
 * insights keep that order. With no insight at all, a single optimal insight is added. The verdict
 * is read from the raw score, and only the stored score is clamped to 5–100.
 */
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// Thresholds of the rules (temperatures in degrees Celsius, before any unit conversion).
constexpr double thermalCriticalCelsius = 90.0;
// Warm and critical are checked against the Celsius headline, whatever unit is used for display.
constexpr double thermalWarmCelsius = 78.0;
// Decimal gigabytes: swap is divided by 1e9, not 2^30.
constexpr double swapWarningGB = 8.0;
constexpr double cpuSaturatedPercent = 85.0;
constexpr double cpuRunawayPercent = 160.0;
constexpr int lowBatteryPercent = 15;
constexpr double batteryDrainWatts = 38.0;
// Fires only strictly below this value: −80 dBm counts, −77 does not.
constexpr int weakWiFiDbm = -77;
// Fires only strictly above this value, so 84% used gives no wear insight and 85% does.
constexpr int ssdWearPercent = 84;
// The GPU must hold strictly more than 1e9 bytes for the Metal rule to fire.
constexpr std::int64_t metalInUseBytes = 1'000'000'000;
constexpr double packetLossPercent = 20.0;
constexpr double highLatencyMs = 180.0;

/// A figure rounded to the nearest integer (halves away from zero) in plain decimal digits.
/// Non-finite figures are written as "nan", "inf" or "-inf" rather than converted to an integer.
std::string rounded(double value) {
    // Adding 0.0 turns a rounded -0.0 into 0.0, so -0.3 reads "0" and not "-0".
    return CLocaleFormat::fixed(std::round(value) + 0.0, 0);
}

// Formats one double with a printf format; `CLocaleFormat` is used for every figure in this file.
std::string formattedFigure(const char* format, double value) {
    return CLocaleFormat::printf(format, value);
}

// One rule's outcome before it gets an id. It carries English and Turkish text and an optional PID
// to point the user at.
struct Finding {
    DiagnosticSeverity severity;
    std::string titleEN;
    std::string titleTR;
    std::string detailEN;
    std::string detailTR;
    std::optional<std::int32_t> culpritPID;
};

// Accumulates penalties and insights across all rules. The score may go below zero, since nothing
// stops it here.
class Scorer {
public:
    void apply(int penalty, const char* id, Finding finding) {
        score_ -= penalty;
        insights_.push_back(DiagnosticInsight{
            .id = id,
            .severity = finding.severity,
            .titleEN = std::move(finding.titleEN),
            .titleTR = std::move(finding.titleTR),
            .detailEN = std::move(finding.detailEN),
            .detailTR = std::move(finding.detailTR),
            .culpritPID = finding.culpritPID,
        });
    }
    // Lowers the score without adding an insight.
    void penalise(int penalty) { score_ -= penalty; }

    int score() const { return score_; }
    std::vector<DiagnosticInsight> takeInsights() { return std::move(insights_); }

private:
    int score_ = 100;
    std::vector<DiagnosticInsight> insights_;
};

// Gives the PID of the top process, or none when no process is known.
std::optional<std::int32_t> pidOf(const TopProcessEntry* process) {
    if (process == nullptr) return std::nullopt;
    return process->pid;
}

// Only one of critical (28) or warm (14) can fire. Each is triggered by the temperature or by the
// system thermal state. Without a headline temperature the rule is skipped, even when the state is
// critical. Example: 82 °C with a nominal state gives warm, a penalty of 14.
void thermalRules(const SystemKesraSnapshot& s, TemperatureUnit unit, const TopProcessEntry* topCPU, Scorer& scorer) {
    const std::optional<double> headline = s.thermal.headlineCelsius();
    if (!headline) return;
    const double t = *headline;
    const std::string temp = format(unit, t, 0);
    if (t >= thermalCriticalCelsius || s.thermal.systemState == SystemThermalState::critical) {
        const std::string culprit =
            topCPU ? topCPU->name + " (" + rounded(topCPU->cpuPercent) + "% CPU)" : std::string("High compute load");
        scorer.apply(
            28, "thermal-critical",
            {DiagnosticSeverity::critical, "Thermal Throttling Risk (" + temp + ")",
             "Termal Kısıtlama Riski (" + temp + ")", "CPU die reached " + temp + ". Top heat source: " + culprit + ".",
             "CPU sıcaklığı " + temp + " seviyesinde. Başlıca ısı kaynağı: " + culprit + ".", pidOf(topCPU)});
    } else if (t >= thermalWarmCelsius || s.thermal.systemState == SystemThermalState::serious) {
        const std::string culprit =
            topCPU ? topCPU->name + " (" + rounded(topCPU->cpuPercent) + "%)" : std::string("Active workload");
        scorer.apply(
            14, "thermal-warm",
            {DiagnosticSeverity::warning, "Elevated Thermal Load (" + temp + ")", "Yüksek Termal Yük (" + temp + ")",
             "System is running hot (" + temp + ") driven by " + culprit + ".",
             "Sistem ısınıyor (" + temp + "); başlıca yük: " + culprit + ".", pidOf(topCPU)});
    }
}

// Critical pressure (26) takes precedence. Otherwise warning pressure or at least 8 GB of swap
// gives 14; for example, 8.5e9 bytes of swap is 8.5 GB and fires. The culprit text is built only
// when a finding is made.
void memoryRules(const SystemKesraSnapshot& s, const TopProcessEntry* topMemory, Scorer& scorer) {
    const double swapGB = static_cast<double>(s.memory.swapUsedBytes) / 1'000'000'000.0;
    const auto culpritText = [topMemory] {
        return topMemory ? topMemory->name + " (" + VexoByteFormatter::format(topMemory->memoryBytes) + ")"
                         : std::string("Active apps");
    };
    if (s.memory.pressureLevel == MemoryPressureLevel::critical) {
        const std::string culprit = culpritText();
        const std::string used = rounded(s.memory.usedPercent());
        const std::string swap = formattedFigure("%.1f", swapGB);
        scorer.apply(
            26, "mem-critical",
            {DiagnosticSeverity::critical, "Critical Memory Pressure (" + used + "%)",
             "Kritik Bellek Basıncı (%" + used + ")", "Swap at " + swap + " GB. Largest consumer: " + culprit + ".",
             "Swap " + swap + " GB dolu. En büyük RAM tüketicisi: " + culprit + ".", pidOf(topMemory)});
    } else if (s.memory.pressureLevel == MemoryPressureLevel::warning || swapGB >= swapWarningGB) {
        const std::string culprit = culpritText();
        const std::string swap = formattedFigure("%.1f", swapGB);
        scorer.apply(14, "mem-warning",
                     {DiagnosticSeverity::warning, "High Memory & Swap (" + swap + " GB Swap)",
                      "Yüksek Bellek & Swap (" + swap + " GB Swap)",
                      "Memory pressure is elevated. Top RAM app: " + culprit + ".",
                      "Bellek basıncı yükseldi. En çok RAM kullanan: " + culprit + ".", pidOf(topMemory)});
    }
}

// A total of 85% or more costs 18. Otherwise one process at 160% or more, possible because
// per-process figures sum over cores, costs 8 as info.
void cpuRules(const SystemKesraSnapshot& s, const TopProcessEntry* topCPU, Scorer& scorer) {
    const double total = s.cpu.totalPercent();
    if (total >= cpuSaturatedPercent) {
        // The load counts against the score even when no process can be named for it.
        if (topCPU == nullptr) {
            // With no process to name, the score drops and no insight is added.
            scorer.penalise(18);
            return;
        }
        const std::string load = rounded(total);
        const std::string pid = std::to_string(topCPU->pid);
        const std::string percent = rounded(topCPU->cpuPercent);
        scorer.apply(
            18, "cpu-saturated",
            {DiagnosticSeverity::warning, "Heavy CPU Load (" + load + "%)", "Yoğun CPU Kullanımı (%" + load + ")",
             topCPU->name + " (PID " + pid + ") is using " + percent + "% CPU. You can Pause (SIGSTOP) or Quit it.",
             topCPU->name + " (PID " + pid + ") %" + percent +
                 " CPU kullanıyor. Duraklatabilir (SIGSTOP) veya kapatabilirsiniz.",
             topCPU->pid});
    } else if (topCPU != nullptr && topCPU->cpuPercent >= cpuRunawayPercent) {
        const std::string percent = rounded(topCPU->cpuPercent);
        scorer.apply(
            8, "cpu-runaway",
            {DiagnosticSeverity::info, "Multi-Core Burst: " + topCPU->name, "Çok Çekirdekli Yük: " + topCPU->name,
             topCPU->name + " is drawing " + percent + "% across cores.",
             topCPU->name + " çekirdekler genelinde %" + percent + " CPU tüketiyor.", topCPU->pid});
    }
}

// Applies only on an unplugged battery. Low charge (at most 15%) returns early, so it is never
// paired with the drain finding.
void batteryRules(const SystemKesraSnapshot& s, Scorer& scorer) {
    const BatterySnapshot& battery = s.battery;
    if (!battery.hasBattery || battery.isPluggedIn) return;
    if (battery.chargePercent <= lowBatteryPercent) {
        const std::string charge = std::to_string(battery.chargePercent);
        scorer.apply(15, "bat-low",
                     {DiagnosticSeverity::critical, "Low Battery (" + charge + "%)",
                      "Düşük Pil Seviyesi (%" + charge + ")", "Connect a charger soon to avoid sudden sleep.",
                      "Beklenmedik kapanmayı önlemek için şarj adaptörünü bağlayın.", std::nullopt});
        return;
    }
    // Uses the power headline first, then the battery's system load. With neither, 0 W is used and
    // no drain finding can fire.
    const double watts = s.power.headlineWatts().value_or(battery.systemLoadWatts.value_or(0.0));
    if (watts >= batteryDrainWatts) {
        const std::string w = formattedFigure("%.0f", watts);
        scorer.apply(10, "bat-drain",
                     {DiagnosticSeverity::warning, "High Battery Drain (" + w + " W)",
                      "Hızlı Pil Tüketimi (" + w + " W)", "Heavy power draw while running on battery.",
                      "Pilde çalışırken yüksek güç tüketimi algılandı.", std::nullopt});
    }
}

// Example: −80 dBm at 144.4 Mbps on channel 36 reports "144 Mbps on Ch 36" with a penalty of 6.
void wifiRule(const SystemKesraSnapshot& s, Scorer& scorer) {
    const WiFiSignalSnapshot& wifi = s.wifi;
    if (!wifi.isConnected || wifi.rssiDbm >= weakWiFiDbm) return;
    const std::string rssi = std::to_string(wifi.rssiDbm);
    const std::string rate = rounded(wifi.txRateMbps);
    const std::string channel = std::to_string(wifi.channel);
    scorer.apply(
        6, "wifi-weak",
        {DiagnosticSeverity::info, "Weak Wi-Fi Signal (" + rssi + " dBm)", "Zayıf Wi-Fi Sinyali (" + rssi + " dBm)",
         "Link speed dropped to " + rate + " Mbps on Ch " + channel + ".",
         "Bağlantı hızı Kanal " + channel + " üzerinde " + rate + " Mbps seviyesinde.", std::nullopt});
}

// Any critical flag or media error (22) takes precedence over wear (10). Wear needs more than 84%
// used.
void ssdRules(const SystemKesraSnapshot& s, Scorer& scorer) {
    const NVMeSmartSnapshot& smart = s.disk.smart;
    if (!smart.isAvailable) return;
    if (smart.criticalWarning != 0 || smart.mediaErrors != 0) {
        const std::string errors = std::to_string(smart.mediaErrors);
        scorer.apply(
            22, "ssd-smart-critical",
            {DiagnosticSeverity::critical, "NVMe SSD SMART Warning (" + errors + " Media Errors)",
             "NVMe SSD SMART Uyarısı (" + errors + " Medya Hatası)",
             smart.modelName + " reported SMART critical flags. Back up important files immediately.",
             smart.modelName + " kritik SMART hatası bildirdi. Önemli verilerinizi hemen yedekleyin.", std::nullopt});
    } else if (smart.percentageUsed > ssdWearPercent) {
        const std::string used = std::to_string(smart.percentageUsed);
        const std::string written = formattedFigure("%.0f", smart.totalBytesWritten / 1'000'000'000'000.0);
        // Percent used can pass 100, so health is floored at 0 instead of being subtracted. For
        // example, 90 gives 10 and 110 gives 0.
        const std::string health = std::to_string(smart.percentageUsed <= 100 ? 100 - smart.percentageUsed : 0);
        scorer.apply(10, "ssd-wear-high",
                     {DiagnosticSeverity::warning, "High SSD Wear (" + used + "% Used • " + written + " TBW)",
                      "Yüksek SSD Aşınması (%" + used + " Kullanıldı • " + written + " TBW)",
                      "Remaining SSD health is " + health + "%. Keep regular backups enabled.",
                      "Kalan SSD sağlığı %" + health + ". Düzenli yedekleme önerilir.", std::nullopt});
    }
}

// All four conditions must hold: Metal available, unified memory, a swapping risk level and more
// than 1e9 bytes in use on the GPU.
void metalRule(const SystemKesraSnapshot& s, Scorer& scorer) {
    const MetalMemorySnapshot& metal = s.metalMemory;
    if (!metal.isAvailable || !metal.hasUnifiedMemory || metal.swapRisk != MetalSwapRiskLevel::swapping ||
        metal.gpuInUseBytes <= metalInUseBytes) {
        return;
    }
    const std::string ceiling = rounded(metal.ceilingUsagePercent);
    const std::string inUse = VexoByteFormatter::format(metal.gpuInUseBytes);
    const std::string limit = VexoByteFormatter::format(metal.recommendedMaxWorkingSetBytes);
    const std::string headroom = VexoByteFormatter::format(metal.estimatedAvailableForLLMBytes);
    scorer.apply(8, "metal-llm-ceiling",
                 {DiagnosticSeverity::warning, "Metal / LLM Memory Near Ceiling (" + ceiling + "%)",
                  "Metal / LLM Bellek Sınırına Yakın (%" + ceiling + ")",
                  "GPU using " + inUse + " of " + limit + " Metal limit; " + headroom + " safe LLM headroom left.",
                  "GPU, " + limit + " Metal sınırının " + inUse + " bölümünü kullanıyor; güvenli LLM kapasitesi " +
                      headroom + ".",
                  std::nullopt});
}

// Requires only a battery that reports thermally limited charging, whether plugged in or not.
void chargingRule(const SystemKesraSnapshot& s, Scorer& scorer) {
    if (!s.battery.hasBattery || !s.battery.isChargingThermallyLimited) return;
    scorer.apply(5, "charge-thermal-limit",
                 {DiagnosticSeverity::info, "Charging Thermally Throttled", "Şarj Isı Nedeniyle Yavaşlatıldı",
                  "macOS temporarily reduced charging speed to protect battery temperature.",
                  "macOS, pil sıcaklığını korumak için şarj hızını geçici olarak kıstı.", std::nullopt});
}

// Applies only on an unplugged battery. The first sleep-preventing assertion in list order is
// named as lead, and all of them are counted.
void sleepRule(const SystemKesraSnapshot& s, Scorer& scorer) {
    if (!s.battery.hasBattery || s.battery.isPluggedIn) return;
    const PowerAssertionEntry* lead = nullptr;
    std::size_t count = 0;
    for (const auto& assertion : s.powerAssertions) {
        if (!assertion.preventsSystemSleep) continue;
        if (lead == nullptr) lead = &assertion;
        ++count;
    }
    if (lead == nullptr) return;
    const std::string& process = lead->processName;
    const std::string n = std::to_string(count);
    scorer.apply(
        4, "sleep-blocker-battery",
        {DiagnosticSeverity::info, "Sleep Prevented on Battery (" + process + ")",
         "Pilde Uyku Engelleniyor (" + process + ")",
         n + " active assertion(s) preventing idle sleep — lead: " + process + " (" + lead->assertionType + ").",
         "Boşta uykuya geçişi engelleyen " + n + " aktif kilit var — öncü: " + process + " (" + lead->assertionType +
             ").",
         lead->pid});
}

// Loss of 20% or more (6) takes precedence. Otherwise a measured latency of 180 ms or more gives
// 4, with a missing jitter shown as "0.0 ms".
void networkRules(const SystemKesraSnapshot& s, Scorer& scorer) {
    const NetworkLatencySnapshot& latency = s.networkLatency;
    const std::string& host = latency.targetHost;
    if (latency.packetLossPercent >= packetLossPercent) {
        const std::string loss = formattedFigure("%.0f", latency.packetLossPercent);
        scorer.apply(6, "net-packet-loss",
                     {DiagnosticSeverity::warning, "Network Packet Loss (" + loss + "% to " + host + ")",
                      "Ağ Paket Kaybı (" + host + " → %" + loss + ")",
                      "Unstable internet link detected while probing " + host + ".",
                      host + " gecikme yoklamasında kararsız bağlantı tespit edildi.", std::nullopt});
    } else if (latency.latencyMs && *latency.latencyMs >= highLatencyMs) {
        const std::string ms = formattedFigure("%.0f", *latency.latencyMs);
        const std::string jitter = formattedFigure("%.1f ms", latency.jitterMs.value_or(0.0));
        scorer.apply(4, "net-high-latency",
                     {DiagnosticSeverity::info, "High Network Latency (" + ms + " ms)",
                      "Yüksek Ağ Gecikmesi (" + ms + " ms)", "Elevated RTT to " + host + " (jitter " + jitter + ").",
                      host + " gecikmesi yüksek (dalgalanma " + jitter + ").", std::nullopt});
    }
}

// The clock suffix uses the P-core figure, else the E-core figure, in GHz with two decimals: 3504
// MHz gives "3.50 GHz". With neither figure the suffix is empty.
DiagnosticInsight optimalInsight(const SiliconClockPowerSnapshot& silicon) {
    std::string clock;
    if (const std::optional<double> mhz = silicon.pCoreMHz ? silicon.pCoreMHz : silicon.eCoreMHz) {
        clock = " • P-Core " + formattedFigure("%.2f", *mhz / 1000.0) + " GHz";
    }
    return DiagnosticInsight{
        .id = "system-optimal",
        .severity = DiagnosticSeverity::optimal,
        .titleEN = "All Hardware Systems Optimal",
        .titleTR = "Tüm Donanım Sistemleri Optimum",
        .detailEN = "Thermals, memory pressure, and compute headroom look healthy" + clock + ".",
        .detailTR = "Sıcaklıklar, bellek basıncı ve işlemci kapasitesi sağlıklı seviyede" + clock + ".",
        .culpritPID = std::nullopt,
    };
}

}  // namespace

// The top process is taken as the front of each list, and an empty list gives none. The rule order
// here is the order of the insights.
SystemHealthReport SystemDiagnosticsEngine::analyze(const SystemKesraSnapshot& snapshot, TemperatureUnit unit) {
    const TopProcessEntry* topCPU = snapshot.topCPUProcesses.empty() ? nullptr : &snapshot.topCPUProcesses.front();
    const TopProcessEntry* topMemory =
        snapshot.topMemoryProcesses.empty() ? nullptr : &snapshot.topMemoryProcesses.front();

    Scorer scorer;
    thermalRules(snapshot, unit, topCPU, scorer);
    memoryRules(snapshot, topMemory, scorer);
    cpuRules(snapshot, topCPU, scorer);
    batteryRules(snapshot, scorer);
    wifiRule(snapshot, scorer);
    ssdRules(snapshot, scorer);
    metalRule(snapshot, scorer);
    chargingRule(snapshot, scorer);
    sleepRule(snapshot, scorer);
    networkRules(snapshot, scorer);

    std::vector<DiagnosticInsight> insights = scorer.takeInsights();
    // Can also happen when the CPU rule lowered the score without adding an insight.
    if (insights.empty()) insights.push_back(optimalInsight(snapshot.silicon));

    // The verdict follows the score before it is clamped.
    const std::int64_t s = scorer.score();
    const char* statusEN = "Bottlenecked";
    const char* statusTR = "Darboğazda";
    // Bands: above 84 Optimal, 65–84 Active Load, 45–64 Under Strain, below 45 Bottlenecked.
    // Example: thermal critical (28) plus memory critical (26) leaves 46, which is Under Strain.
    if (s > 84) {
        statusEN = "Optimal";
        statusTR = "Mükemmel";
    } else if (s >= 65) {
        statusEN = "Active Load";
        statusTR = "Yoğun Yük";
    } else if (s >= 45) {
        statusEN = "Under Strain";
        statusTR = "Zorlanıyor";
    }
    // The stored score is clamped; a raw −20 is stored as 5 while the verdict stays Bottlenecked.
    return SystemHealthReport{
        .score = std::clamp<std::int64_t>(s, 5, 100),
        .statusEN = statusEN,
        .statusTR = statusTR,
        .insights = std::move(insights),
    };
}

}  // namespace vexo
