#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/SMCUserClient/SMCUserClient.hpp"
#include "VexoKesraCore/Models/BatteryCellBalanceSnapshot.hpp"
#include "VexoKesraCore/Models/ChargeControlCapability.hpp"

namespace vexo {

/// The gateway to the System Management Controller: exchanges 80-byte key-data records with the
/// SMC user client, caches each key's type and size, decodes and encodes the SMC's numeric types
/// and discovers the temperature keys. Reads work for any user; writes only as root (otherwise
/// they report false). Every public operation holds the client's lock for its whole run; instances
/// share nothing.
class SMCClient {
public:
    struct KeyInfo {
        std::string key;
        /// Four-character type code, e.g. "flt ", "sp78", "ui8 ".
        std::string dataType;
        std::uint32_t dataSize = 0;

        bool operator==(const KeyInfo&) const = default;
    };

    /// One key-data record as exchanged with the kernel.
    struct SMCKeyData {
        std::uint32_t key = 0;
        std::array<std::uint8_t, 6> vers{};
        std::array<std::uint8_t, 16> pLimitData{};
        std::uint32_t dataSize = 0;
        std::uint32_t dataType = 0;
        std::uint8_t dataAttributes = 0;
        std::uint8_t result = 0;
        std::uint8_t status = 0;
        std::uint8_t data8 = 0;
        std::uint32_t data32 = 0;
        std::array<std::uint8_t, 32> bytes{};

        platform::SMCUserClient::Record encode() const;
        static SMCKeyData decode(const platform::SMCUserClient::Record& record);
    };

    struct HardwareChargingResult {
        bool ok = false;
        ChargeControlCapability capability = ChargeControlCapability::coachOnly;

        bool operator==(const HardwareChargingResult&) const = default;
    };

    /// A client of the given user client (the machine's, or a fake in tests).
    explicit SMCClient(std::shared_ptr<platform::SMCUserClient> userClient);
    ~SMCClient();
    SMCClient(const SMCClient&) = delete;
    SMCClient& operator=(const SMCClient&) = delete;

    /// Tries to open when still closed; true when the connection is open.
    bool isAvailable();
    std::optional<double> readDouble(const std::string& key);
    bool writeDouble(const std::string& key, double value);
    /// Runs discovery the first time, then returns the stored list (sorted, unique).
    std::vector<std::string> discoveredTemperatureKeys();

    /// Forces fan `fanIndex` (0 to 7) to `rpm`, or returns it to automatic control when `rpm` is
    /// absent. True when the decisive write succeeded.
    bool setFanTarget(int fanIndex, std::optional<double> rpm);
    ChargeControlCapability detectChargeControlCapability();
    /// Holds (`paused`) or allows charging through the first charge-control register found.
    HardwareChargingResult setHardwareCharging(bool paused, std::optional<int> limitPercent);
    BatteryCellBalanceSnapshot readBatteryCellsAndChargeState();

    static std::uint32_t fourCC(std::string_view key);
    static std::string fromFourCC(std::uint32_t code);

private:
    struct RawValue {
        KeyInfo info;
        std::vector<std::uint8_t> bytes;
    };

    void openIfNeededLocked();
    std::optional<SMCKeyData> callLocked(const SMCKeyData& request);
    std::optional<KeyInfo> keyInfoLocked(const std::string& key);
    std::optional<RawValue> readRawLocked(const std::string& key);
    bool writeRawLocked(const std::string& key, const std::vector<std::uint8_t>& bytes);
    std::optional<double> readDoubleLocked(const std::string& key);
    bool writeDoubleLocked(const std::string& key, double value);
    void discoverTemperatureKeysLocked();
    bool setFanAutomaticLocked(int fanIndex, const std::string& modeKey);
    ChargeControlCapability detectChargeControlCapabilityLocked();
    bool readChargingPausedLocked(ChargeControlCapability capability);

    std::mutex lock_;
    std::shared_ptr<platform::SMCUserClient> userClient_;
    std::uint32_t connection_ = 0;
    bool isOpen_ = false;
    std::map<std::string, KeyInfo> keyInfoCache_;
    std::vector<std::string> discoveredTempKeys_;
    bool hasDiscoveredKeys_ = false;
};

}  // namespace vexo
