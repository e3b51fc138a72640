#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/SMCUserClient/VirtualSMC.hpp"
#include "Platform/Support/HwmonScan.hpp"
#include "Platform/Support/KeptOpenNumber.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// The SMC user client on Linux: a virtual SMC whose keys are the kernel's sensors.
///
/// - Temperatures: hwmon `temp*_input` (the keys `HwmonInventory` assigns) and each battery's
///   `temp` as "TB{n}T"; type "flt ", °C.
/// - Fans: "FNum" ("ui8 "), and per fan i "F{i}Ac", "F{i}Mn", "F{i}Mx", "F{i}Tg" ("fpe2", RPM) from
///   `fan*_input/min/max/target`; without a target file the target drives `pwm*` scaled by the
///   maximum. "F{i}Md" ("ui8 ", 1 forced, 0 automatic) is `pwm*_enable`: the first forced write
///   keeps the fan's automatic mode in the `FanModeRecord` under the root, and automatic control
///   goes back to that mode (else to the automatic mode found at the scan, else 2).
/// - Power: RAPL energy counters as mean watts since the previous read of the key ("flt "):
///   "PHPC" the packages, "PCPC" the cores, "PCPG" the uncore (integrated GPU), "PSTR" psys. The
///   first read of a power key has nothing to compare with and fails.
/// - Charge control of the first battery that offers it: "CHTE" ("ui32", non-zero = inhibit) is
///   `charge_behaviour` inhibit-charge / auto; "BCLM" ("ui8 ") is `charge_control_end_threshold`.
/// - "#KEY": the number of keys.
///
/// The key set is fixed when the first connection opens. A machine without any of these sources
/// has no SMC: `open` fails (looking again at most every 10 seconds). Writes go to sysfs and fail
/// without root, as SMC writes do.
class LinuxSMCUserClient : public VirtualSMC {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// `hwmon` is the hwmon scan shared with the HID temperature stand-in (one of its own when
    /// absent).
    explicit LinuxSMCUserClient(std::filesystem::path root = "/", Clock clock = {},
                                std::shared_ptr<HwmonScan> hwmon = nullptr);
    LinuxSMCUserClient(const LinuxSMCUserClient&) = delete;
    LinuxSMCUserClient& operator=(const LinuxSMCUserClient&) = delete;

    std::optional<std::uint32_t> open() override;
    void close(std::uint32_t connection) override;

    /// Every key of the table, sorted (empty until a connection opened).
    std::vector<std::string> keys() const;

protected:
    bool isConnectionOpen(std::uint32_t connection) override;
    std::optional<std::string> keyAtIndex(std::uint32_t index) override;
    std::optional<KeyType> keyType(const std::string& key) override;
    std::optional<std::vector<std::uint8_t>> readKey(const std::string& key) override;
    bool writeKey(const std::string& key, const std::vector<std::uint8_t>& bytes) override;

private:
    struct Key {
        std::string type;
        std::uint32_t size = 0;
        std::function<std::optional<std::vector<std::uint8_t>>()> read;
        std::function<bool(const std::vector<std::uint8_t>&)> write;  // empty: read-only
    };

    struct EnergyZone {
        std::shared_ptr<KeptOpenNumber> energy;
        std::optional<std::uint64_t> maxRange;
    };

    struct EnergyMeter {
        std::vector<EnergyZone> zones;
        std::vector<std::uint64_t> previous;
        std::optional<std::chrono::steady_clock::time_point> previousTime;
        std::optional<double> lastWatts;
    };

    std::map<std::string, Key> scanLocked();
    void addTemperatureKeysLocked(std::map<std::string, Key>& keys, const HwmonInventory& inventory);
    void addFanKeysLocked(std::map<std::string, Key>& keys, const HwmonInventory& inventory);
    void addBatteryKeysLocked(std::map<std::string, Key>& keys);
    void addPowerKeysLocked(std::map<std::string, Key>& keys);
    /// The kept-open reader of an attribute, shared by every key that reads it.
    std::shared_ptr<KeptOpenNumber> numberLocked(const std::string& relative);
    std::optional<double> readWattsLocked(EnergyMeter& meter);

    SysRoot root_;
    Clock clock_;
    std::shared_ptr<HwmonScan> hwmon_;
    mutable std::mutex mutex_;
    std::map<std::string, Key> keys_;
    std::vector<std::string> order_;
    std::map<std::string, EnergyMeter> meters_;
    std::map<std::string, std::shared_ptr<KeptOpenNumber>> numbers_;
    bool scanned_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastFailedScan_;
    std::set<std::uint32_t> open_;
    std::uint32_t nextConnection_ = 1;
};

}  // namespace vexo::platform
