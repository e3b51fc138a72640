/*
 * Samples Apple silicon clocks and power by pairing IOReport counter deltas with frequency tables
 * read from power-manager registry entries. The first `sample` call initializes once under the
 * lock: it loads the tables, opens the report, merges the energy, CPU-state and GPU-state channels
 * and subscribes to them. Each later call takes a raw sample, keeps it as the new baseline, and
 * measures the delta since the previous call. State channels give residency-weighted clocks
 * through `weightedFrequency`, and energy channels give watts through `convertToJoules` divided by
 * elapsed seconds. When no usable delta exists, only the table maxima are returned.
 */
#include "VexoKesraCore/Readers/AppleSiliconIOReportReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vexo {

namespace {

using platform::IOReport;
using platform::RegistryValue;

// When the gap since the previous sample is 0.04 s or shorter, `sample` returns only maxima and
// measures no clocks or power.
constexpr double kMinimumIntervalSeconds = 0.04;
// A per-channel wattage at or above this value is dropped instead of summed. Non-finite and
// negative wattages are dropped as well.
constexpr double kMaximumChannelWatts = 300;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// `maximaOnlyLocked` reports this last stored entry as the maximum, so it relies on each table
// being listed from lowest to highest.
std::optional<double> lastEntry(const std::vector<double>& table) {
    if (table.empty()) return std::nullopt;
    return table.back();
}

std::optional<double> largest(const std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    return *std::max_element(values.begin(), values.end());
}

// Keeps "no matching channel" (nullopt) apart from a real sum, so a missing power figure never
// shows up as 0 W.
struct PowerSum {
    double watts = 0;
    bool added = false;
    void add(double value) {
        watts += value;
        added = true;
    }
    std::optional<double> value() const { return added ? std::optional<double>(watts) : std::nullopt; }
};

}  // namespace

AppleSiliconIOReportReader::AppleSiliconIOReportReader(std::shared_ptr<platform::IOReport> report,
                                                       std::shared_ptr<const platform::IORegistry> registry)
    : report_(std::move(report)), registry_(std::move(registry)) {}

std::vector<double> AppleSiliconIOReportReader::parseFreqStates(const RegistryValue::Data* bytes) {
    // Fewer than 8 bytes means there is not even one record. Trailing bytes that do not fill a
    // whole record are ignored by the loop.
    if (!bytes || bytes->size() < 8) return {};
    std::vector<double> raw;
    raw.reserve(bytes->size() / 8);
    for (std::size_t offset = 0; offset + 8 <= bytes->size(); offset += 8) {
        const std::uint32_t frequency = static_cast<std::uint32_t>((*bytes)[offset]) |
                                        (static_cast<std::uint32_t>((*bytes)[offset + 1]) << 8) |
                                        (static_cast<std::uint32_t>((*bytes)[offset + 2]) << 16) |
                                        (static_cast<std::uint32_t>((*bytes)[offset + 3]) << 24);
        if (frequency != 0) raw.push_back(static_cast<double>(frequency));
    }
    if (raw.empty()) return {};
    const double m = *std::max_element(raw.begin(), raw.end());
    if (m == 0) return {};
    // One divisor comes from the largest raw entry, so all entries share a unit. A maximum of
    // 2,064,000,000 takes 1,000,000 (2064 MHz), 3,228,000 takes 1000 (3228 MHz), and 1398 takes 1.
    const double divisor = m > 50'000'000 ? 1'000'000 : (m > 50'000 ? 1'000 : 1);
    std::vector<double> table;
    table.reserve(raw.size());
    for (const double value : raw) {
        const double mhz = value / divisor;
        // Out-of-range entries are dropped, so the table can be shorter than the record count, and
        // later positions shift down.
        if (mhz >= 100 && mhz <= 8000) table.push_back(mhz);
    }
    return table;
}

double AppleSiliconIOReportReader::convertToJoules(double value, std::string_view unit) {
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    const auto first = unit.find_first_not_of(kSpace);
    // Surrounding whitespace is trimmed, so " mJ " matches "mJ". An empty or all-blank label
    // becomes empty and falls through to the microjoule default.
    unit = first == std::string_view::npos ? std::string_view{}
                                           : unit.substr(first, unit.find_last_not_of(kSpace) - first + 1);
    if (unit == "nJ") return value / 1'000'000'000;
    if (unit == "uJ" || unit == "\u00B5J") return value / 1'000'000;
    if (unit == "mJ") return value / 1'000;
    if (unit == "J") return value;
    return value / 1'000'000;
}

std::optional<double> AppleSiliconIOReportReader::weightedFrequency(const IOReport::Channel& channel,
                                                                    const IOReport::Reading& reading,
                                                                    const std::vector<double>& table) {
    // Only positions present in both the state list and the residency list are read.
    const std::size_t count = std::min(channel.states.size(), reading.residencies.size());
    if (count < 1) return std::nullopt;
    double weighted = 0;
    double total = 0;
    // `k` counts only non-idle states, so the k-th active state maps to table[k]. Active states
    // beyond the table's end still advance `k` but add nothing.
    std::size_t k = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const auto& name = channel.states[index].name;
        if (name == "IDLE" || name == "DOWN" || name == "OFF") continue;
        const auto residency = reading.residencies[index];
        // Example: states IDLE, V0, V1 with residencies 100, 30, 10 and table [600, 1000] give
        // (600*30 + 1000*10) / 40 = 700 MHz.
        if (k < table.size() && residency >= 1) {
            weighted += table[k] * static_cast<double>(residency);
            total += static_cast<double>(residency);
        }
        ++k;
    }
    if (total > 0) return weighted / total;
    // No active residency at all, meaning the unit was idle throughout, falls back to the first
    // listed entry.
    if (table.empty()) return std::nullopt;
    return table.front();
}

// Each table is taken from the first "pmgr" service whose property parses to a non-empty table;
// later services cannot replace it. The GPU table tries "voltage-states9" first, then its "-sram"
// variant.
void AppleSiliconIOReportReader::loadPMGRFrequencyTablesLocked() {
    const auto services = registry_->copyServicesNamed("pmgr");
    if (!services) return;
    const auto tableFrom = [](const RegistryValue::Dictionary& properties, std::string_view key) {
        const auto* value = RegistryValue::find(properties, key);
        return parseFreqStates(value ? value->data() : nullptr);
    };
    for (const auto& service : *services) {
        if (!service) continue;
        if (eCoreFreqTableMHz_.empty()) eCoreFreqTableMHz_ = tableFrom(*service, "voltage-states1-sram");
        if (pCoreFreqTableMHz_.empty()) pCoreFreqTableMHz_ = tableFrom(*service, "voltage-states5-sram");
        if (gpuFreqTableMHz_.empty()) {
            gpuFreqTableMHz_ = tableFrom(*service, "voltage-states9");
            if (gpuFreqTableMHz_.empty()) gpuFreqTableMHz_ = tableFrom(*service, "voltage-states9-sram");
        }
    }
}

void AppleSiliconIOReportReader::initializeIfNeededLocked() {
    if (isInitialized_) return;
    // Set before any step can fail, so a failed open, group copy or subscription is never retried.
    // `funcsBound_` then stays false and every `sample` returns the placeholder.
    isInitialized_ = true;
    loadPMGRFrequencyTablesLocked();

    if (!report_->open()) return;

    // The "Energy Model" group is required, since nothing is subscribed without it. The CPU and
    // GPU state groups are merged in only when present.
    auto merged = report_->copyChannelsInGroup("Energy Model", std::nullopt);
    if (!merged) return;
    if (const auto cpu = report_->copyChannelsInGroup("CPU Stats", "CPU Complex Performance States")) {
        IOReport::mergeChannels(*merged, *cpu);
    }
    if (const auto gpu = report_->copyChannelsInGroup("GPU Stats", "GPU Performance States")) {
        IOReport::mergeChannels(*merged, *gpu);
    }
    auto subscribed = report_->createSubscription(*merged);
    if (!subscribed) return;
    subscribedChannels_ = std::move(subscribed);
    funcsBound_ = true;
}

// Only the table maxima and `isAvailable` are set; the live clock and power fields keep their
// constructed values.
SiliconClockPowerSnapshot AppleSiliconIOReportReader::maximaOnlyLocked() const {
    SiliconClockPowerSnapshot result;
    result.pCoreMaxMHz = lastEntry(pCoreFreqTableMHz_);
    result.eCoreMaxMHz = lastEntry(eCoreFreqTableMHz_);
    result.gpuMaxMHz = lastEntry(gpuFreqTableMHz_);
    result.isAvailable = true;
    return result;
}

SiliconClockPowerSnapshot AppleSiliconIOReportReader::sample(std::chrono::steady_clock::time_point now) {
    std::lock_guard guard(lock_);
    initializeIfNeededLocked();
    if (!funcsBound_ || !subscribedChannels_) return SiliconClockPowerSnapshot::placeholder();
    const IOReport::ChannelSet& channels = *subscribedChannels_;

    auto raw = report_->createSamples(channels);
    if (!raw) return SiliconClockPowerSnapshot::placeholder();

    // The first successful sample only primes the baseline and measures nothing.
    if (!prevSample_ || !prevTimestamp_) {
        prevSample_ = std::move(raw);
        prevTimestamp_ = now;
        return maximaOnlyLocked();
    }

    const double elapsed = std::chrono::duration<double>(now - *prevTimestamp_).count();
    // The new raw sample becomes the baseline even when the interval is too short or the delta
    // fails, so the next call measures from it.
    auto previous = std::exchange(prevSample_, std::move(raw));
    prevTimestamp_ = now;

    if (!(elapsed > kMinimumIntervalSeconds)) return maximaOnlyLocked();
    const auto delta = IOReport::createSamplesDelta(channels, *previous, *prevSample_);
    if (!delta) return maximaOnlyLocked();

    std::vector<double> eClocks;
    std::vector<double> pClocks;
    std::vector<double> gpuClocks;
    PowerSum cpuPower;
    PowerSum gpuPower;
    PowerSum anePower;
    PowerSum dramPower;

    for (std::size_t i = 0; i < channels.size(); ++i) {
        // Readings are indexed by the same position as the subscribed channels.
        const IOReport::Reading& reading = delta->readings[i];
        if (!reading.present) continue;
        const IOReport::Channel& channel = channels[i];
        if (channel.format == IOReport::kFormatState) {
            const std::vector<double>* table = nullptr;
            std::vector<double>* clocks = nullptr;
            if (channel.group == "CPU Stats") {
                // A channel whose unit has an empty table is skipped entirely rather than reported
                // without a clock.
                if (startsWith(channel.name, "ECPU") && !eCoreFreqTableMHz_.empty()) {
                    table = &eCoreFreqTableMHz_;
                    clocks = &eClocks;
                } else if (startsWith(channel.name, "PCPU") && !pCoreFreqTableMHz_.empty()) {
                    table = &pCoreFreqTableMHz_;
                    clocks = &pClocks;
                }
            } else if (channel.group == "GPU Stats") {
                if (channel.name == "GPUPH" && !gpuFreqTableMHz_.empty()) {
                    table = &gpuFreqTableMHz_;
                    clocks = &gpuClocks;
                }
            }
            if (!table) continue;
            // Each matching channel adds one clock, and the largest across channels of a unit is
            // reported.
            if (const auto clock = weightedFrequency(channel, reading, *table)) clocks->push_back(*clock);
        } else if (channel.format == IOReport::kFormatSimple && channel.group == "Energy Model") {
            if (reading.value < 1) continue;
            // Example: 3,000,000 in "uJ" over 1.5 s gives 3 J / 1.5 = 2 W.
            const double watts = convertToJoules(static_cast<double>(reading.value), channel.unit) / elapsed;
            if (!std::isfinite(watts) || watts < 0 || watts >= kMaximumChannelWatts) continue;
            // Several channels can share a bucket; for example, all "ANE…" channels sum into one
            // figure.
            if (channel.name == "CPU Energy") {
                cpuPower.add(watts);
            } else if (channel.name == "GPU Energy" || channel.name == "GPU") {
                gpuPower.add(watts);
            } else if (startsWith(channel.name, "ANE")) {
                anePower.add(watts);
            } else if (startsWith(channel.name, "DRAM")) {
                dramPower.add(watts);
            }
        }
    }

    // Starting from the maxima result keeps the maxima present in every measured result.
    SiliconClockPowerSnapshot result = maximaOnlyLocked();
    result.pCoreMHz = largest(pClocks);
    result.eCoreMHz = largest(eClocks);
    result.gpuMHz = largest(gpuClocks);
    result.cpuWatts = cpuPower.value();
    result.gpuWatts = gpuPower.value();
    result.aneWatts = anePower.value();
    result.dramWatts = dramPower.value();
    return result;
}

}  // namespace vexo
