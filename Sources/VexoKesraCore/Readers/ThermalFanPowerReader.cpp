/*
 * Builds one thermal snapshot and one power snapshot per call from the SMC temperature, fan and
 * power keys and from the HID temperature sensors. `sample` picks which SMC keys to read: every
 * discovered key on a full sweep, otherwise a few CPU and GPU keys plus any pinned "smc:" keys. It
 * drops unreadable or implausible values, adds the HID sensors when needed, sorts the readings and
 * folds them into per-category averages, peaks and a minimum. The reader keeps nothing between
 * calls, so every figure comes from the current pass.
 */
#include "VexoKesraCore/Readers/ThermalFanPowerReader.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vexo {
namespace {

// A temperature is kept only when it lies strictly between these bounds; anything outside is
// dropped, not clamped, so 5.0 or 130.0 exactly is discarded.
constexpr double kLowestPlausibleCelsius = 5.0;
constexpr double kHighestPlausibleCelsius = 130.0;
// Power readings that are negative, not finite, or at or above this value become absent fields
// rather than numbers.
constexpr double kHighestPlausibleWatts = 500.0;

// `substr` clamps to the text's length, so text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The category's position in `allCases`, used both as the sort key and as the index into the
// per-category buckets in `sample`.
std::size_t categoryRank(ThermalSensorCategory category) {
    const auto cases = allCases<ThermalSensorCategory>();
    return static_cast<std::size_t>(std::find(cases.begin(), cases.end(), category) - cases.begin());
}

// Empty input gives nullopt, so a snapshot field with no sensors behind it stays absent instead of
// reading 0.
std::optional<double> mean(const std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

std::optional<double> largest(const std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    return *std::max_element(values.begin(), values.end());
}

std::optional<double> smallest(const std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

ThermalFanPowerReader::ThermalFanPowerReader(std::shared_ptr<SMCClient> smc, std::shared_ptr<HIDThermalReader> hid,
                                             std::shared_ptr<platform::ThermalStateSource> thermalState)
    : smc_(std::move(smc)), hid_(std::move(hid)), thermalState_(std::move(thermalState)) {}

// Exact keys are checked before the two-character families, so "TC0P" gets "CPU Proximity" while
// "TC1C" falls to the "TC" family and becomes "CPU Core (1C)". Matching is case-sensitive: "Tg"
// and "TG" are separate entries.
ThermalFanPowerReader::KeyDescription ThermalFanPowerReader::describeSMCKey(std::string_view key) {
    using C = ThermalSensorCategory;
    static constexpr std::pair<std::string_view, std::pair<std::string_view, C>> kExact[] = {
        {"TC0P", {"CPU Proximity", C::cpu}},
        {"TC0D", {"CPU Die", C::cpu}},
        {"TC0E", {"CPU Die (Virtual)", C::cpu}},
        {"TC0F", {"CPU Die (Filtered)", C::cpu}},
        {"TG0P", {"GPU Proximity", C::gpu}},
        {"TG0D", {"GPU Die", C::gpu}},
        {"TH0a", {"SSD / NAND Die A", C::storage}},
        {"TH0b", {"SSD / NAND Die B", C::storage}},
        {"TH0c", {"SSD / NAND Die C", C::storage}},
        {"TB0T", {"Battery Main", C::battery}},
        {"TB1T", {"Battery Cell 1", C::battery}},
        {"TB2T", {"Battery Cell 2", C::battery}},
        {"TaLP", {"Airflow Left", C::chassis}},
        {"TaRF", {"Airflow Right", C::chassis}},
        {"Ts0P", {"Palm Rest Left", C::chassis}},
        {"Ts1P", {"Palm Rest Right", C::chassis}},
        {"TW0P", {"Wi-Fi / Airport Module", C::chassis}},
        {"TN0D", {"SoC / Northbridge Die", C::soc}},
    };
    for (const auto& [exact, description] : kExact) {
        if (key == exact) return {std::string(description.first), description.second};
    }
    static constexpr std::pair<std::string_view, std::pair<std::string_view, C>> kFamilies[] = {
        {"Tp", {"CPU P-Core (", C::cpu}},        {"Te", {"CPU E-Core (", C::cpu}},
        {"TC", {"CPU Core (", C::cpu}},          {"Tg", {"GPU Core (", C::gpu}},
        {"TG", {"GPU Core (", C::gpu}},          {"Tf", {"SoC Fabric (", C::soc}},
        {"Tm", {"Memory / DRAM (", C::soc}},     {"TM", {"Memory / DRAM (", C::soc}},
        {"TH", {"SSD / Storage (", C::storage}}, {"TB", {"Battery Sensor (", C::battery}},
        {"Ta", {"Airflow (", C::chassis}},       {"Ts", {"Chassis / Trackpad (", C::chassis}},
        {"TW", {"Wireless (", C::chassis}},
    };
    // Keys shorter than two characters, and keys with no known prefix, get the generic "Sensor
    // KEY" name in the `other` category.
    if (key.size() >= 2) {
        for (const auto& [prefix, description] : kFamilies) {
            if (key.substr(0, 2) == prefix) {
                return {std::string(description.first) + std::string(key.substr(2)) + ")", description.second};
            }
        }
    }
    return {"Sensor " + std::string(key), C::other};
}

ThermalFanPowerReader::Sample ThermalFanPowerReader::sample(bool fullSensorSweep, bool includeFans, bool includePower,
                                                            const std::vector<std::string>& pinnedSensorIDs) {
    // The quick sweep takes keys in the order this call returns them, so "first four CPU keys"
    // means the first four in that list.
    const auto discovered = smc_->discoveredTemperatureKeys();

    std::vector<std::string> keys;
    if (fullSensorSweep) {
        keys = discovered;
    } else {
        // On a quick sweep, keys outside the CPU and GPU categories are read only when pinned.
        int cpu = 0, gpu = 0;
        for (const auto& key : discovered) {
            const auto category = describeSMCKey(key).category;
            if (category == ThermalSensorCategory::cpu && cpu < 4) {
                keys.push_back(key);
                ++cpu;
            } else if (category == ThermalSensorCategory::gpu && gpu < 2) {
                keys.push_back(key);
                ++gpu;
            }
        }
        // A pin such as "smc:TB0T" adds "TB0T" unless it is already chosen; pins with other
        // prefixes are handled by the HID step below. Pinned keys still pass through the
        // plausibility filter.
        for (const auto& id : pinnedSensorIDs) {
            if (!startsWith(id, "smc:")) continue;
            std::string key = id.substr(4);
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
        }
    }

    std::vector<ThermalSensorReading> readings;
    readings.reserve(keys.size());
    bool hasCPU = false;
    for (const auto& key : keys) {
        const auto value = smc_->readDouble(key);
        // `hasCPU` counts only accepted readings, so a CPU key that reads out of range still lets
        // the HID sensors fill in.
        if (!value || !(*value > kLowestPlausibleCelsius && *value < kHighestPlausibleCelsius)) continue;
        auto description = describeSMCKey(key);
        hasCPU = hasCPU || description.category == ThermalSensorCategory::cpu;
        readings.push_back(ThermalSensorReading{"smc:" + key, key, std::move(description.displayName),
                                                description.category, ThermalSensorSource::smc, *value});
    }

    const bool hidPinned = std::any_of(pinnedSensorIDs.begin(), pinnedSensorIDs.end(),
                                       [](const std::string& id) { return startsWith(id, "hid:"); });
    // HID sensors are read when no SMC CPU reading survived, on a full sweep, or when any "hid:"
    // ID is pinned; they are appended without the SMC range check.
    if (!hasCPU || fullSensorSweep || hidPinned) {
        for (auto& reading : hid_->readThermalSensors()) readings.push_back(std::move(reading));
    }

    // Readings are ordered by category rank, hottest first within a category. The sort is stable,
    // so equal temperatures keep SMC readings ahead of HID ones.
    std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) {
        const auto ra = categoryRank(a.category), rb = categoryRank(b.category);
        if (ra != rb) return ra < rb;
        return a.celsius > b.celsius;
    });

    std::vector<double> byCategory[7];
    for (const auto& r : readings) byCategory[categoryRank(r.category)].push_back(r.celsius);
    const auto& cpuValues = byCategory[categoryRank(ThermalSensorCategory::cpu)];
    const auto& socValues = byCategory[categoryRank(ThermalSensorCategory::soc)];

    ThermalSnapshot thermal;
    // With no CPU readings, the CPU average and peak come from the SoC bucket. For example, SoC
    // readings of 40 and 50 give a CPU average of 45 and a CPU peak of 50, the same figures as the
    // SoC average and peak.
    thermal.cpuAverageCelsius = cpuValues.empty() ? mean(socValues) : mean(cpuValues);
    thermal.cpuPeakCelsius = cpuValues.empty() ? largest(socValues) : largest(cpuValues);
    thermal.gpuAverageCelsius = mean(byCategory[categoryRank(ThermalSensorCategory::gpu)]);
    thermal.socAverageCelsius = mean(socValues);
    thermal.ssdCelsius = mean(byCategory[categoryRank(ThermalSensorCategory::storage)]);
    thermal.batteryCelsius = mean(byCategory[categoryRank(ThermalSensorCategory::battery)]);
    // The ambient figure is the coolest chassis reading, not an average.
    thermal.ambientCelsius = smallest(byCategory[categoryRank(ThermalSensorCategory::chassis)]);
    thermal.sensors = std::move(readings);
    if (includeFans) thermal.fans = readFans();
    thermal.systemState = systemThermalStateFromLevel(thermalState_->currentState());

    // When power is not requested, the sample carries a default-constructed `PowerSnapshot`.
    return Sample{std::move(thermal), includePower ? readPower() : PowerSnapshot{}};
}

// A missing, non-finite, or below-1 fan count gives an empty list.
std::vector<FanReading> ThermalFanPowerReader::readFans() {
    const auto count = smc_->readDouble("FNum");
    if (!count || !std::isfinite(*count)) return {};
    const double rounded = std::round(*count);
    if (rounded < 1) return {};
    // The count is rounded and capped at eight fans, indices 0 to 7. For example, 2.6 gives 3 fans
    // and 12 gives 8.
    const int fans = rounded > 7 ? 8 : static_cast<int>(rounded);

    std::vector<FanReading> list;
    list.reserve(static_cast<std::size_t>(fans));
    for (int i = 0; i < fans; ++i) {
        const std::string prefix = "F" + std::to_string(i);
        // Missing keys default to 0 actual, 0 minimum and 6000 maximum. A missing target falls
        // back to the actual speed.
        const double actual = smc_->readDouble(prefix + "Ac").value_or(0);
        const double minimum = smc_->readDouble(prefix + "Mn").value_or(0);
        const double maximum = smc_->readDouble(prefix + "Mx").value_or(6000);
        const double target = smc_->readDouble(prefix + "Tg").value_or(actual);

        std::string name;
        // Names depend only on the fan count: one fan gets a single name, two get left and right,
        // and more are numbered from 1.
        if (fans == 1) {
            name = "System Fan";
        } else if (fans == 2) {
            name = i == 0 ? "Left Fan" : "Right Fan";
        } else {
            name = "Fan " + std::to_string(i + 1);
        }
        // Negative values are raised to 0 and the maximum to at least 1.
        list.push_back(FanReading{i, i, std::move(name), std::max(actual, 0.0), std::max(minimum, 0.0),
                                  std::max(maximum, 1.0), std::max(target, 0.0)});
    }
    return list;
}

PowerSnapshot ThermalFanPowerReader::readPower() {
    // Each power key is read independently, so one bad key leaves only its own field empty.
    const auto watts = [this](const char* key) -> std::optional<double> {
        auto value = smc_->readDouble(key);
        if (!value || !std::isfinite(*value) || *value < 0 || *value >= kHighestPlausibleWatts) return std::nullopt;
        return value;
    };
    PowerSnapshot power;
    power.systemTotalWatts = watts("PSTR");
    power.dcInWatts = watts("PDTR");
    power.socPackageWatts = watts("PHPC");
    power.cpuWatts = watts("PCPC");
    power.gpuWatts = watts("PCPG");
    power.batteryPowerWatts = watts("PB0R");
    return power;
}

}  // namespace vexo
