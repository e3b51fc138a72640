/*
 * Sums byte counters over up, non-loopback wired/wireless and cellular interfaces. It reports
 * download and upload rates since the previous call and totals since the first call, and picks the
 * busiest interface with its IPv4 address. Both baselines live under lock_: sessionStart_ is set
 * once, on the first non-empty listing, and prevSample_ is replaced on each one. An empty or
 * failed listing returns zeros with "en0" and leaves both baselines as they were.
 */
#include "VexoKesraCore/Readers/NetworkTelemetryReader.hpp"

#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace vexo {

using Source = platform::NetworkInterfaceSource;

NetworkTelemetryReader::NetworkTelemetryReader(std::shared_ptr<Source> source) : source_(std::move(source)) {}

NetworkSnapshot NetworkTelemetryReader::sample(std::chrono::steady_clock::time_point now) {
    const auto entries = source_->list(true);
    if (!entries || entries->empty()) {
        return NetworkSnapshot{0, 0, 0, 0, "en0", std::nullopt};
    }

    std::vector<std::pair<std::string, std::string>> addresses;  // interface → its last IPv4 address
    std::uint64_t receivedTotal = 0;
    std::uint64_t sentTotal = 0;
    std::uint64_t busiestTraffic = 0;
    const std::string* active = nullptr;
    const std::string* primary = nullptr;
    for (const auto& entry : *entries) {
        // Down, loopback and unnamed entries are skipped for both addresses and counters.
        if (!(entry.flags & IFF_UP) || (entry.flags & IFF_LOOPBACK) || entry.name.empty()) continue;
        // The first primary entry's name is kept.
        if (entry.isPrimary && primary == nullptr) primary = &entry.name;
        if (entry.family == Source::Family::inet) {
            if (!entry.address) continue;
            // Per interface, the last IPv4 address seen wins, and interfaces keep the order in
            // which they first appeared.
            auto known = std::find_if(addresses.begin(), addresses.end(),
                                      [&](const auto& item) { return item.first == entry.name; });
            if (known != addresses.end()) {
                known->second = *entry.address;
            } else {
                addresses.emplace_back(entry.name, *entry.address);
            }
        } else {
            // Counters come from non-IPv4 entries of the wired/wireless and cellular kinds only,
            // so tunnels are left out of the totals.
            if (entry.kind != Source::Kind::wiredOrWireless && entry.kind != Source::Kind::cellular) continue;
            if (!entry.counters) continue;
            receivedTotal += entry.counters->receivedBytes;
            sentTotal += entry.counters->sentBytes;
            const std::uint64_t traffic = entry.counters->receivedBytes + entry.counters->sentBytes;
            // Strictly greater keeps the first interface on a tie. With all traffic at zero,
            // active stays null and "en0" is used.
            if (traffic > busiestTraffic) {
                busiestTraffic = traffic;
                active = &entry.name;
            }
        }
    }

    const std::string activeInterface = active ? *active : std::string("en0");
    // The name pointers point into *entries, which lives until the function returns.
    const auto addressOf = [&](const std::string& name) -> std::optional<std::string> {
        for (const auto& [interface, address] : addresses) {
            if (interface == name) return address;
        }
        return std::nullopt;
    };
    // Address lookup order: the active interface, then the primary one, then the first interface
    // that had an address.
    std::optional<std::string> localIPAddress = addressOf(activeInterface);
    if (!localIPAddress && primary) localIPAddress = addressOf(*primary);
    if (!localIPAddress && !addresses.empty()) localIPAddress = addresses.front().second;

    double downloadRate = 0;
    double uploadRate = 0;
    std::uint64_t sessionDown = 0;
    std::uint64_t sessionUp = 0;
    {
        std::lock_guard guard(lock_);
        if (!sessionStart_) sessionStart_ = Totals{receivedTotal, sentTotal};
        // Totals below the session start, as after a counter reset, give 0.
        sessionDown = receivedTotal >= sessionStart_->down ? receivedTotal - sessionStart_->down : 0;
        sessionUp = sentTotal >= sessionStart_->up ? sentTotal - sessionStart_->up : 0;
        if (prevSample_) {
            const double dt = std::chrono::duration<double>(now - prevSample_->timestamp).count();
            // For intervals of 50 ms or less the rates stay 0, but the baseline is still replaced.
            // For example, 1,000,000 more bytes over 2 s gives 500,000 bytes per second.
            if (dt > 0.05) {
                if (receivedTotal >= prevSample_->down)
                    downloadRate = static_cast<double>(receivedTotal - prevSample_->down) / dt;
                if (sentTotal >= prevSample_->up) uploadRate = static_cast<double>(sentTotal - prevSample_->up) / dt;
            }
        }
        prevSample_ = PreviousSample{receivedTotal, sentTotal, now};
    }
    return NetworkSnapshot{downloadRate, uploadRate,      sessionDown,
                           sessionUp,    activeInterface, std::move(localIPAddress)};
}

}  // namespace vexo
