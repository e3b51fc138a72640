/*
 * Finds temperature sensors once, on the first createClient, from thermal zones and the shared
 * hwmon inventory. Every copyServices then reads each sensor's kept-open millidegree file again.
 * Both calls hold the mutex, so discovery and reads never overlap.
 */
#include "Platform/HIDTemperatureServices/LinuxHIDTemperatureServices.hpp"

#include <map>
#include <set>

#include "Platform/Support/HwmonInventory.hpp"

namespace vexo::platform {

LinuxHIDTemperatureServices::LinuxHIDTemperatureServices(std::filesystem::path root, std::shared_ptr<HwmonScan> hwmon)
    : root_(std::move(root)), hwmon_(std::move(hwmon)) {
    if (!hwmon_) hwmon_ = std::make_shared<HwmonScan>(root_);
}

bool LinuxHIDTemperatureServices::createClient() {
    std::lock_guard lock(mutex_);
    if (created_) return true;
    // Marked as created before the scan, so discovery runs only once. It reports success even when
    // no sensor is found.
    created_ = true;

    std::set<std::string> mirrored;
    for (const auto& zone : root_.list("sys/class/thermal")) {
        if (zone.rfind("thermal_zone", 0) != 0) continue;
        const std::string dir = "sys/class/thermal/" + zone;
        const auto type = root_.readName(dir + "/type");
        if (!type || type->empty()) continue;
        mirrored.insert(*type);
        sensors_.push_back(Sensor{*type, KeptOpenNumber(root_.path(dir + "/temp"))});
    }
    // Power supply names are added to the skip set too, so hwmon chips with those names are not
    // listed again.
    for (const auto& supply : root_.list("sys/class/power_supply")) mirrored.insert(supply);

    const auto inventory = hwmon_->inventory();
    std::map<std::string, int> perChip;
    for (const auto& t : inventory->temperatures) ++perChip[t.chip];
    for (const auto& t : inventory->temperatures) {
        if (t.smcKey || mirrored.count(t.chip)) continue;
        std::string product = t.chip;
        if (t.label) {
            product += " " + *t.label;
        } else if (perChip[t.chip] > 1) {
            product += " temp" + std::to_string(t.index);
        }
        sensors_.push_back(Sensor{std::move(product), KeptOpenNumber(root_.path(t.inputPath))});
    }
    return true;
}

std::optional<std::vector<HIDTemperatureServices::Service>> LinuxHIDTemperatureServices::copyServices() {
    std::lock_guard lock(mutex_);
    if (!created_) return std::nullopt;
    std::vector<Service> services;
    services.reserve(sensors_.size());
    for (auto& sensor : sensors_) {
        Service s;
        s.product = sensor.product;
        // Converts millidegrees to Celsius: 45500 becomes 45.5. A failed read leaves the
        // temperature absent but keeps the product name.
        if (auto milli = sensor.millidegrees.readInt64()) s.temperatureCelsius = static_cast<double>(*milli) / 1000.0;
        services.push_back(std::move(s));
    }
    return services;
}

}  // namespace vexo::platform
