#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/PeripheralBatterySource/PeripheralBatterySource.hpp"
#include "Platform/WiFiClient/WiFiClient.hpp"
#include "VexoKesraCore/Models/PeripheralBatteryEntry.hpp"
#include "VexoKesraCore/Models/WiFiSignalSnapshot.hpp"

namespace vexo {

/// The Wi-Fi link (re-read at most every 5 s) and the battery levels of wireless peripherals
/// (re-scanned at most every 15 s), each cached in between. The intervals run between the callers'
/// `now` values. Never fails: no Wi-Fi interface gives a not-connected record, no peripheral an
/// empty list.
class ConnectivityAndPeripheralsReader {
public:
    static constexpr double wifiRefreshSeconds = 5;
    static constexpr double peripheralRefreshSeconds = 15;

    ConnectivityAndPeripheralsReader(std::shared_ptr<platform::WiFiClient> wifi,
                                     std::shared_ptr<platform::PeripheralBatterySource> peripherals);

    WiFiSignalSnapshot sampleWiFi(std::chrono::steady_clock::time_point now);
    std::vector<PeripheralBatteryEntry> samplePeripherals(std::chrono::steady_clock::time_point now);

private:
    std::shared_ptr<platform::WiFiClient> wifi_;
    std::shared_ptr<platform::PeripheralBatterySource> peripherals_;

    std::mutex lock_;
    std::optional<std::chrono::steady_clock::time_point> lastWiFiScan_;  // absent = the distant past
    WiFiSignalSnapshot cachedWiFi_;
    std::optional<std::chrono::steady_clock::time_point> lastPeripheralScan_;
    std::vector<PeripheralBatteryEntry> cachedPeripherals_;
};

}  // namespace vexo
