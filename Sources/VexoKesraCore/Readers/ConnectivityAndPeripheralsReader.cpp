/*
 * Serves Wi-Fi link figures and peripheral battery levels from separate caches, and re-reads the
 * platform only when the caller's `now` is at least the refresh interval past the last scan. Each
 * sample checks the timestamp under `lock_`, releases the lock for the platform call, then stores
 * the result and the new timestamp under the lock again. Two callers that are both due may
 * therefore both scan, and the later store wins.
 */
#include "VexoKesraCore/Readers/ConnectivityAndPeripheralsReader.hpp"

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "VexoKesraCore/Readers/ReaderText.hpp"

namespace vexo {
namespace {

/// Seconds from `last` to `now`; a scan that never happened lies in the distant past.
bool isDue(const std::optional<std::chrono::steady_clock::time_point>& last, std::chrono::steady_clock::time_point now,
           double interval) {
    if (!last) return true;
    return std::chrono::duration<double>(now - *last).count() >= interval;
}

std::string bandLabel(platform::WiFiClient::ChannelBand band) {
    switch (band) {
        case platform::WiFiClient::ChannelBand::band2GHz:
            return "2.4 GHz";
        case platform::WiFiClient::ChannelBand::band5GHz:
            return "5 GHz";
        case platform::WiFiClient::ChannelBand::band6GHz:
            return "6 GHz";
        case platform::WiFiClient::ChannelBand::unknown:
            break;
    }
    // An unknown band leaves the label empty.
    return "";
}

}  // namespace

ConnectivityAndPeripheralsReader::ConnectivityAndPeripheralsReader(
    std::shared_ptr<platform::WiFiClient> wifi, std::shared_ptr<platform::PeripheralBatterySource> peripherals)
    : wifi_(std::move(wifi)), peripherals_(std::move(peripherals)), cachedWiFi_(WiFiSignalSnapshot::placeholder()) {}

WiFiSignalSnapshot ConnectivityAndPeripheralsReader::sampleWiFi(std::chrono::steady_clock::time_point now) {
    {
        std::lock_guard guard(lock_);
        // Returns a copy of the cache; the first call is always due because the scan time starts
        // absent.
        if (!isDue(lastWiFiScan_, now, wifiRefreshSeconds)) return cachedWiFi_;
    }

    WiFiSignalSnapshot record = WiFiSignalSnapshot::placeholder();
    if (const auto interface = wifi_->defaultInterface()) {
        record.rssiDbm = interface->rssiValue;
        record.noiseDbm = interface->noiseMeasurement;
        record.txRateMbps = interface->transmitRate;
        if (interface->wlanChannel) {
            record.channel = interface->wlanChannel->channelNumber;
            record.bandLabel = bandLabel(interface->wlanChannel->channelBand);
        }
        // Connected means a positive transmit rate with a negative RSSI, or any positive channel.
        // For example, 0 Mbps at -60 dBm on channel 36 counts as connected, while 0 Mbps on
        // channel 0 does not.
        record.isConnected = (record.txRateMbps > 0 && record.rssiDbm < 0) || record.channel > 0;
        if (interface->interfaceName && !interface->interfaceName->empty()) {
            record.interfaceName = *interface->interfaceName;
        }
    }

    // The timestamp is stored even when no interface exists, so the not-connected placeholder is
    // served for the next 5 s.
    std::lock_guard guard(lock_);
    cachedWiFi_ = record;
    lastWiFiScan_ = now;
    return record;
}

std::vector<PeripheralBatteryEntry> ConnectivityAndPeripheralsReader::samplePeripherals(
    std::chrono::steady_clock::time_point now) {
    {
        std::lock_guard guard(lock_);
        if (!isDue(lastPeripheralScan_, now, peripheralRefreshSeconds)) return cachedPeripherals_;
    }

    std::vector<PeripheralBatteryEntry> entries;
    std::set<std::string> seen;
    for (const auto& service : peripherals_->services()) {
        // Services with no level, or with a level outside 0–100, are dropped.
        if (!service.batteryPercent || *service.batteryPercent < 0 || *service.batteryPercent > 100) continue;
        std::string name;
        if (service.product) name = ReaderText::trimWhitespaceAndNewlines(*service.product);
        if (name.empty()) name = "Wireless Device";
        std::string transport = service.transport ? *service.transport : std::string("Bluetooth");
        std::string identity = name + ":" + transport;
        // Entries are deduplicated on name plus transport: the first service with a given identity
        // is kept and later ones are dropped, whatever their level.
        if (!seen.insert(identity).second) continue;
        entries.push_back({std::move(identity), std::move(name), std::move(transport), *service.batteryPercent});
    }
    // Lowest battery comes first; equal levels keep the services' order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.batteryPercent < b.batteryPercent; });

    std::lock_guard guard(lock_);
    cachedPeripherals_ = entries;
    // An empty list is cached too, so a peripheral that appears now is not seen until the next due
    // scan.
    lastPeripheralScan_ = now;
    return entries;
}

}  // namespace vexo
