/*
 * Walks the hwmon chips in numeric "hwmonN" order. For each chip it resolves the name (falling
 * back to the parent device's folder) and lists the folder once. It turns the `tempN_input` and
 * `fanN_input` files into records in ascending N. One `KeyAssigner` spans the whole scan, so each
 * SMC key goes to the first temperature, in that order, that maps to it. A per-family counter
 * numbers the chips in each GPU, drive or Wi-Fi family, and the key uses that number as its digit.
 */
#include "Platform/Support/HwmonInventory.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string_view>

namespace vexo::platform {
namespace {

/// Number after `prefix` and before `suffix` in an attribute name ("temp3_input" → 3).
std::optional<int> attributeIndex(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // Requires at least one character between prefix and suffix. With an empty suffix the end
    // check compares empty strings and always passes, so "hwmon12" gives 12.
    if (name.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    if (name.substr(name.size() - suffix.size()) != suffix) return std::nullopt;
    const auto digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The middle must be entirely digits: "temp3a_input" is rejected. A negative value such as
    // "temp-1_input" is rejected too.
    if (ec != std::errc{} || ptr != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Meant for 0 to 99, e.g. 7 gives "07". The caller checks that range.
std::string twoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// Gives 0 to 15 as '0' to '9' and 'A' to 'F', e.g. 11 gives 'B'.
char hexDigit(int n) {
    return static_cast<char>(n < 10 ? '0' + n : 'A' + (n - 10));
}

/// Assigns SMC-style temperature keys chip by chip; a key is handed out once.
class KeyAssigner {
public:
    // A key already handed out yields nothing. Two k10temp chips both labelled "Tctl" give "TC0E"
    // only to the first. "cpu_thermal" and a "Tdie" input compete for "TC0D" the same way.
    std::optional<std::string> assign(const std::string& chip, const std::optional<std::string>& label, int index,
                                      int chipOrdinal) {
        auto key = keyFor(chip, label, index, chipOrdinal);
        if (!key || used_.count(*key)) return std::nullopt;
        used_.insert(*key);
        return key;
    }

    /// Chips counted per family, so that a second GPU or drive gets its own digit.
    static std::optional<std::string> family(const std::string& chip) {
        // Chips outside these families keep ordinal 0.
        if (chip == "amdgpu" || chip == "radeon" || chip == "nouveau") return "gpu";
        if (chip == "nvme" || chip == "drivetemp") return "drive";
        if (startsWith(chip, "iwlwifi")) return "wifi";
        return std::nullopt;
    }

private:
    static std::optional<std::string> keyFor(const std::string& chip, const std::optional<std::string>& label,
                                             int index, int ordinal) {
        // An absent label is matched as empty text, which k10temp treats like "Tctl".
        const std::string text = label.value_or("");
        if (chip == "coretemp") {
            // "Package id 0" gives "TC0D". A package id above 9 gives no key rather than being
            // tried as a core.
            if (startsWith(text, "Package id ")) {
                if (auto v = attributeIndex(text, "Package id ", ""); v && *v <= 9)
                    return "TC" + std::to_string(*v) + "D";
                return std::nullopt;
            }
            if (startsWith(text, "Core ")) {
                // "Core 3" gives "TC03". Cores above 99 get no key.
                if (auto v = attributeIndex(text, "Core ", ""); v && *v <= 99) return "TC" + twoDigits(*v);
            }
            return std::nullopt;
        }
        if (chip == "k10temp" || chip == "zenpower") {
            if (text.empty() || text == "Tctl") return "TC0E";
            if (text == "Tdie") return "TC0D";
            // "Tccd10" gives "TCcA".
            if (auto v = attributeIndex(text, "Tccd", ""); v && *v <= 15) return std::string("TCc") + hexDigit(*v);
            return std::nullopt;
        }
        if (chip == "cpu_thermal") return "TC0D";
        // The chip's family ordinal is the GPU digit: a second amdgpu's "edge" gives "TG1P". Other
        // labels give no key.
        if (chip == "amdgpu" && ordinal <= 9) {
            const std::string g = std::to_string(ordinal);
            if (text == "edge") return "TG" + g + "P";
            if (text == "junction") return "TG" + g + "D";
            if (text == "mem") return "TG" + g + "M";
            return std::nullopt;
        }
        if ((chip == "radeon" || chip == "nouveau") && ordinal <= 9 && index == 1)
            return "TG" + std::to_string(ordinal) + "D";
        // The input index picks the letter: ordinal 0, index 2 gives "TH0b". Indices above 26 get
        // no key.
        if ((chip == "nvme" || chip == "drivetemp") && ordinal <= 9 && index >= 1 && index <= 26) {
            return "TH" + std::to_string(ordinal) + static_cast<char>('a' + (index - 1));
        }
        if (startsWith(chip, "iwlwifi") && ordinal <= 9 && index == 1) return "TW" + std::to_string(ordinal) + "P";
        // The digit is fixed at 0, so only the first such chip's input 1 gets "TN0D".
        if (startsWith(chip, "pch_") && index == 1) return "TN0D";
        // Apple's SMC drivers label each input with the SMC key itself.
        if (chip == "applesmc" || chip.find("macsmc") != std::string::npos) {
            // The label is used as the key only when it is four printable ASCII characters
            // starting with 'T'.
            if (text.size() == 4 && text[0] == 'T' &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) {
                return text;
            }
        }
        return std::nullopt;
    }

    std::set<std::string> used_;
};

}  // namespace

HwmonInventory HwmonInventory::scan(const SysRoot& root) {
    HwmonInventory inventory;

    std::vector<std::pair<int, std::string>> chips;
    for (const auto& entry : root.list("sys/class/hwmon")) {
        // Only entries named "hwmon" plus digits are chips.
        if (auto n = attributeIndex(entry, "hwmon", "")) chips.emplace_back(*n, entry);
    }
    // Numeric order puts "hwmon10" after "hwmon2". This order decides ordinals and who wins a
    // contested key.
    std::sort(chips.begin(), chips.end());

    KeyAssigner keys;
    std::map<std::string, int> familyCount;
    for (const auto& [number, entry] : chips) {
        // Older drivers keep their attributes on the parent device.
        std::string dir = "sys/class/hwmon/" + entry;
        auto name = root.readName(dir + "/name");
        if (!name) {
            dir += "/device";
            name = root.readName(dir + "/name");
        }
        // A chip without a name is skipped before its family is counted, so it uses no ordinal.
        if (!name || name->empty()) continue;

        int ordinal = 0;
        // Post-increment gives the first amdgpu 0 and the second 1. A chip counts even if it has
        // no temperature input.
        if (auto family = KeyAssigner::family(*name)) ordinal = familyCount[*family]++;

        const auto files = root.list(dir);
        // `path` yields an optional file only when the folder listing contains it, without a read.
        const std::set<std::string> present(files.begin(), files.end());
        const auto path = [&](const std::string& file) -> std::optional<std::string> {
            if (!present.count(file)) return std::nullopt;
            return dir + "/" + file;
        };

        std::vector<int> tempIndices, fanIndices;
        for (const auto& file : files) {
            if (auto i = attributeIndex(file, "temp", "_input")) tempIndices.push_back(*i);
            if (auto i = attributeIndex(file, "fan", "_input")) fanIndices.push_back(*i);
        }
        std::sort(tempIndices.begin(), tempIndices.end());
        std::sort(fanIndices.begin(), fanIndices.end());

        // Ascending index order means a lower input takes a contested key first.
        for (int i : tempIndices) {
            Temperature t;
            t.chip = *name;
            t.index = i;
            t.inputPath = dir + "/temp" + std::to_string(i) + "_input";
            // An empty label is treated as none.
            if (auto label = root.readName(dir + "/temp" + std::to_string(i) + "_label"); label && !label->empty()) {
                t.label = *label;
            }
            t.smcKey = keys.assign(t.chip, t.label, i, ordinal);
            inventory.temperatures.push_back(std::move(t));
        }
        for (int i : fanIndices) {
            const std::string n = std::to_string(i);
            Fan f;
            f.chip = *name;
            f.index = i;
            f.inputPath = dir + "/fan" + n + "_input";
            f.minPath = path("fan" + n + "_min");
            f.maxPath = path("fan" + n + "_max");
            f.targetPath = path("fan" + n + "_target");
            // The PWM channel is paired with the fan by number alone: fan2 gets `pwm2`.
            f.pwmPath = path("pwm" + n);
            f.pwmEnablePath = path("pwm" + n + "_enable");
            inventory.fans.push_back(std::move(f));
        }
    }
    return inventory;
}

}  // namespace vexo::platform
