/*
 * Lists `sys/class/drm` through `entries()` and derives card names, connectors and a GPU clock
 * table from that listing. `entries()` remembers when a listing found nothing and answers empty
 * until `kEmptyRecheck` has passed. Only that listing and its timestamp sit under the mutex.
 * `cards()` keeps entries that are exactly "card<N>" and orders them by number. `connectors()`
 * keeps "card<N>-<name>" entries and reads each one's `connector_id`. `gpuFrequencyTableMHz()`
 * walks `cards()` in order and returns the first non-empty table it finds.
 */
#include "Platform/Support/DRMSysfs.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <tuple>
#include <utility>

namespace vexo::platform {

namespace {

// Accepts "card" plus decimal digits. Without `rest`, any trailing text rejects the entry:
// "card0-eDP-1" gives nothing. With `rest`, "card0-eDP-1" gives 0 and sets `rest` to "-eDP-1".
std::optional<int> cardNumber(std::string_view entry, std::string_view* rest = nullptr) {
    constexpr std::string_view prefix = "card";
    if (entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    entry.remove_prefix(prefix.size());
    int number = 0;
    const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), number);
    // `ptr == entry.data()` means no digits followed "card". The sign test rejects "card-1", which
    // `from_chars` would read as -1.
    if (ec != std::errc{} || ptr == entry.data() || number < 0) return std::nullopt;
    const std::string_view after(ptr, static_cast<std::size_t>(entry.data() + entry.size() - ptr));
    if (rest) {
        *rest = after;
    } else if (!after.empty()) {
        return std::nullopt;
    }
    return number;
}

// Keeps `table` ascending and free of duplicates, and drops zero. For example, adding 1200 to
// {500, 2100} inserts it between them, and adding 500 again changes nothing.
void addLevel(std::vector<std::uint32_t>& table, std::uint32_t mhz) {
    if (mhz == 0) return;
    const auto it = std::lower_bound(table.begin(), table.end(), mhz);
    if (it == table.end() || *it != mhz) table.insert(it, mhz);
}

/// "0: 500Mhz\n1: 2100Mhz *\n" → 500, 2100.
std::vector<std::uint32_t> parseDPMLevels(std::string_view text) {
    std::vector<std::uint32_t> levels;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // `from_chars` does not skip white space, so the space after the colon is trimmed first.
        line = SysRoot::trim(line.substr(colon + 1));
        std::uint32_t mhz = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), mhz);
        const std::string_view unit(ptr, static_cast<std::size_t>(line.data() + line.size() - ptr));
        // Only the start of the unit is checked, so "2100Mhz *" (the active level) still counts. A
        // line without a number or a MHz unit is skipped.
        if (ec != std::errc{} || (unit.substr(0, 3) != "Mhz" && unit.substr(0, 3) != "MHz")) continue;
        addLevel(levels, mhz);
    }
    return levels;
}

}  // namespace

DRMSysfs::DRMSysfs(SysRoot root, Clock clock) : root_(std::move(root)), clock_(std::move(clock)) {
    // An empty `Clock` is replaced here, so `clock_()` is never called empty.
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

std::vector<std::string> DRMSysfs::entries() const {
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    // Within `kEmptyRecheck` of an empty listing, returns without touching the folder. For
    // example, empty at t=0 means a call at t=4 s returns nothing, and a call at t=12 s lists
    // again.
    if (foundNothingAt_ && now - *foundNothingAt_ < kEmptyRecheck) return {};
    auto names = root_.list("sys/class/drm");
    // A listing with entries clears the timestamp, so the next call lists afresh.
    foundNothingAt_ = names.empty() ? std::optional(now) : std::nullopt;
    return names;
}

std::vector<std::string> DRMSysfs::cards() const {
    std::vector<std::pair<int, std::string>> numbered;
    for (auto& entry : entries()) {
        if (const auto number = cardNumber(entry)) numbered.emplace_back(*number, std::move(entry));
    }
    // Sorts by number rather than by name, so "card10" comes after "card2".
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> names;
    names.reserve(numbered.size());
    for (auto& [number, name] : numbered) names.push_back(std::move(name));
    return names;
}

std::vector<DRMSysfs::Connector> DRMSysfs::connectors() const {
    std::vector<Connector> found;
    for (const auto& entry : entries()) {
        std::string_view rest;
        const auto card = cardNumber(entry, &rest);
        // Needs a dash and at least one character after the card number. Bare "card0" entries are
        // left to `cards()`.
        if (!card || rest.size() < 2 || rest.front() != '-') continue;
        rest.remove_prefix(1);  // "eDP-1", "HDMI-A-1"
        // The last dash separates the connector index: "HDMI-A-1" gives "HDMI-A". Without a dash,
        // the whole rest is the type.
        const auto dash = rest.rfind('-');
        Connector connector;
        connector.entry = entry;
        connector.card = *card;
        connector.type = std::string(dash == std::string_view::npos ? rest : rest.substr(0, dash));
        // An id that is missing, unreadable or above 32 bits leaves `connectorID` absent.
        if (const auto id = root_.readUInt64("sys/class/drm/" + entry + "/connector_id"); id && *id <= UINT32_MAX) {
            connector.connectorID = static_cast<std::uint32_t>(*id);
        }
        found.push_back(std::move(connector));
    }
    // `stable_sort` keeps the listing order among connectors of one card that have no id.
    std::stable_sort(found.begin(), found.end(), [](const Connector& a, const Connector& b) {
        // Connectors without an id sort after those with one, by name (the listing order).
        return std::tuple(a.card, !a.connectorID.has_value(), a.connectorID.value_or(0)) <
               std::tuple(b.card, !b.connectorID.has_value(), b.connectorID.value_or(0));
    });
    return found;
}

std::vector<std::uint32_t> DRMSysfs::gpuFrequencyTableMHz() const {
    for (const auto& card : cards()) {
        const std::string dir = "sys/class/drm/" + card;
        // amdgpu's DPM table is tried first. A card whose table yields no level falls through to
        // the i915 files.
        if (const auto dpm = root_.readText(dir + "/device/pp_dpm_sclk")) {
            auto levels = parseDPMLevels(*dpm);
            if (!levels.empty()) return levels;
        }
        std::vector<std::uint32_t> levels;
        // The lowest and highest clocks go through `addLevel`, so the table stays ascending even
        // with only one file present.
        for (const char* file : {"/gt_RPn_freq_mhz", "/gt_RP0_freq_mhz"}) {
            if (const auto mhz = root_.readUInt64(dir + file); mhz && *mhz <= UINT32_MAX) {
                addLevel(levels, static_cast<std::uint32_t>(*mhz));
            }
        }
        if (!levels.empty()) return levels;
    }
    return {};
}

}  // namespace vexo::platform
