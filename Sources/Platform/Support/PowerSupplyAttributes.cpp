/*
 * The constructor reads the supply's `uevent` once and keeps its `POWER_SUPPLY_` lines as
 * lowercase keys with UTF-8 values. `text()` answers from those pairs, or reads the attribute's
 * own file when `uevent` was unreadable. `integer`, `positive` and the battery and adapter tests
 * all go through `text()`. Only a pointer to `root` is kept, so it must outlive the object.
 */
#include "Platform/Support/PowerSupplyAttributes.hpp"

#include <charconv>

#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo::platform {

namespace {

constexpr std::string_view kClassDir = "sys/class/power_supply/";
constexpr std::string_view kUeventPrefix = "POWER_SUPPLY_";

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

PowerSupplyAttributes::PowerSupplyAttributes(const SysRoot& root, std::string name)
    : root_(&root), name_(std::move(name)) {
    const auto uevent = root.readText(std::string(kClassDir) + name_ + "/uevent", 64 * 1024);
    if (!uevent) return;
    haveUevent_ = true;
    std::string_view rest = *uevent;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.substr(0, kUeventPrefix.size()) != kUeventPrefix) continue;
        line.remove_prefix(kUeventPrefix.size());
        const auto eq = line.find('=');
        // Lines without '=' or with an empty key are skipped.
        if (eq == std::string_view::npos || eq == 0) continue;
        std::string key(line.substr(0, eq));
        // "POWER_SUPPLY_VOLTAGE_NOW" becomes "voltage_now", matching the sysfs file names that
        // callers pass.
        for (auto& c : key) c = lower(c);
        // Values are the driver's text (manufacturer, model, serial…): kept as valid UTF-8.
        uevent_.emplace_back(std::move(key), UTF8Decoder::decodeReplacing(SysRoot::trim(line.substr(eq + 1))));
    }
}

std::vector<PowerSupplyAttributes> PowerSupplyAttributes::all(const SysRoot& root) {
    std::vector<PowerSupplyAttributes> supplies;
    for (auto& name : root.list(kClassDir)) supplies.emplace_back(root, std::move(name));
    return supplies;
}

std::optional<std::string> PowerSupplyAttributes::text(std::string_view attribute) const {
    if (haveUevent_) {
        for (const auto& [key, value] : uevent_) {
            // On a duplicate key, the first line wins.
            if (key == attribute) return value;
        }
        // Older kernels leave the type out of the uevent; it always has its own file.
        if (attribute != "type") return std::nullopt;
    }
    std::string path(kClassDir);
    path.append(name_).append("/").append(attribute);
    return root_->readName(path);
}

std::optional<std::int64_t> PowerSupplyAttributes::integer(std::string_view attribute) const {
    const auto value = text(attribute);
    if (!value || value->empty()) return std::nullopt;
    std::int64_t number = 0;
    const auto* end = value->data() + value->size();
    const auto [ptr, ec] = std::from_chars(value->data(), end, number);
    // The whole value must be a number: "12 mV" gives nothing.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return number;
}

std::optional<std::int64_t> PowerSupplyAttributes::positive(std::string_view attribute) const {
    auto value = integer(attribute);
    if (value && *value > 0) return value;
    return std::nullopt;
}

bool PowerSupplyAttributes::isSystemBattery() const {
    // An absent type compares unequal to "Battery", so it is not a battery.
    if (text("type") != "Battery") return false;
    if (text("scope") == "Device") return false;
    const auto present = integer("present");
    // A missing `present` attribute counts as present. Only an explicit 0 excludes the battery.
    return !present || *present != 0;
}

bool PowerSupplyAttributes::isAdapter() const {
    const auto type = text("type");
    // A supply with no readable type is not an adapter.
    if (!type || *type == "Battery") return false;
    return text("scope") != "Device";
}

bool PowerSupplyAttributes::isOnlineAdapter() const {
    if (!isAdapter()) return false;
    const auto online = integer("online");
    // Only an `online` value above zero counts, so a missing value means offline.
    return online && *online > 0;
}

}  // namespace vexo::platform
