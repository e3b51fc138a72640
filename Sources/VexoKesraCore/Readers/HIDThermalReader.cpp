/*
 * Collects temperatures from HID temperature services, grouped by their trimmed product name. The
 * client is created lazily, on the first read and only once, under `lock_`. Each read then copies
 * the services and keeps values strictly between 5 and 130 °C. It averages the values per name and
 * labels each name with a category and a readable name through `categorize` and `humanize`.
 */
#include "VexoKesraCore/Readers/HIDThermalReader.hpp"

#include <cmath>
#include <map>

#include "VexoKesraCore/Readers/ReaderText.hpp"

namespace vexo {
namespace {

constexpr double kLowestPlausible = 5.0;
constexpr double kHighestPlausible = 130.0;

std::string lowercasedSensorName(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        // Only ASCII letters are lowered; other bytes, including UTF-8 sequences, pass through
        // unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

/// `text` without its first `count` characters (UTF-8 code points).
std::string dropCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    while (count > 0 && i < text.size()) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return std::string(text.substr(i));
}

}  // namespace

HIDThermalReader::HIDThermalReader(std::shared_ptr<platform::HIDTemperatureServices> services)
    : services_(std::move(services)) {}

void HIDThermalReader::initializeIfNeededLocked() {
    if (isInitialized_) return;
    // The reader is marked initialised before the attempt, so a failed client creation is never
    // retried; callers must hold `lock_`.
    isInitialized_ = true;
    client_ = services_ && services_->createClient();
}

std::vector<ThermalSensorReading> HIDThermalReader::readThermalSensors() {
    std::lock_guard guard(lock_);
    initializeIfNeededLocked();
    if (!client_) return {};
    auto services = services_->copyServices();
    if (!services) return {};

    std::map<std::string, std::vector<double>> valuesByName;
    for (const auto& service : *services) {
        if (!service.product) continue;
        const auto name = ReaderText::trimWhitespaceAndNewlines(*service.product);
        if (name.empty() || !service.temperatureCelsius) continue;
        const double value = *service.temperatureCelsius;
        // Non-finite readings, and readings at or outside the 5–130 bounds, are discarded.
        if (!std::isfinite(value) || !(value > kLowestPlausible && value < kHighestPlausible)) continue;
        valuesByName[std::string(name)].push_back(value);
    }

    std::vector<ThermalSensorReading> readings;
    readings.reserve(valuesByName.size());
    // The map yields readings sorted by name, and repeated names are averaged: two "PMU tdie1"
    // values of 40 and 44 give one reading of 42 with id "hid:PMU tdie1".
    for (const auto& [name, values] : valuesByName) {
        if (values.empty()) continue;
        double sum = 0;
        for (double v : values) sum += v;
        readings.push_back(ThermalSensorReading{"hid:" + name, name, humanize(name), categorize(name),
                                                ThermalSensorSource::hid, sum / static_cast<double>(values.size())});
    }
    return readings;
}

ThermalSensorCategory HIDThermalReader::categorize(std::string_view hidSensorName) {
    static constexpr std::pair<std::string_view, ThermalSensorCategory> kRules[] = {
        {"tdie", ThermalSensorCategory::soc},          {"soc", ThermalSensorCategory::soc},
        {"mtr", ThermalSensorCategory::soc},           {"nand", ThermalSensorCategory::storage},
        {"ssd", ThermalSensorCategory::storage},       {"battery", ThermalSensorCategory::battery},
        {"gas gauge", ThermalSensorCategory::battery}, {"gpu", ThermalSensorCategory::gpu},
        {"cpu", ThermalSensorCategory::cpu},           {"eacc", ThermalSensorCategory::cpu},
        {"pacc", ThermalSensorCategory::cpu},          {"tdev", ThermalSensorCategory::chassis},
        {"tcal", ThermalSensorCategory::chassis},      {"air", ThermalSensorCategory::chassis},
        {"palm", ThermalSensorCategory::chassis},
    };
    const std::string lower = lowercasedSensorName(hidSensorName);
    // The first rule in table order that occurs anywhere in the lowercased name wins, so "SSD gas
    // gauge" is storage and "GPU SoC" is soc.
    for (const auto& [word, category] : kRules) {
        if (lower.find(word) != std::string::npos) return category;
    }
    return ThermalSensorCategory::other;
}

std::string HIDThermalReader::humanize(std::string_view hidSensorName) {
    const std::string lower = lowercasedSensorName(hidSensorName);
    // The prefixes are matched case-insensitively, and 8 characters (the prefix length) are
    // dropped from the original text, so "PMU tdie3" becomes "SoC Die Sensor 3".
    if (lower.rfind("pmu tdie", 0) == 0) return "SoC Die Sensor " + dropCharacters(hidSensorName, 8);
    if (lower.rfind("pmu tdev", 0) == 0) return "PMU Board Sensor " + dropCharacters(hidSensorName, 8);
    if (lower == "pmu tcal") return "PMU Calibration Sensor";
    if (lower.find("nand") != std::string::npos) return "SSD / NAND Controller";
    if (lower.find("gas gauge battery") != std::string::npos) return "Battery Gas Gauge";
    return std::string(hidSensorName);
}

}  // namespace vexo
