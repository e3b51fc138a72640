/*
 * Presents Linux sysfs sensors and controls as SMC keys. On the first successful open it scans
 * hwmon, power_supply and RAPL, building a name-to-Key table in which each Key carries a type, a
 * byte size and read/write closures over files under root_; VirtualSMC's callbacks answer from
 * that table. Files read repeatedly are shared through numbers_ as KeptOpenNumber objects. Every
 * callback holds mutex_ while a closure runs. The closures capture this, root_ by reference, or a
 * meter name, so they rely on the client outliving its table.
 */
#include "Platform/SMCUserClient/LinuxSMCUserClient.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Platform/SMCUserClient/FanModeRecord.hpp"
#include "Platform/Support/HwmonInventory.hpp"
#include "Platform/Support/RaplZones.hpp"

namespace vexo::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// After a scan that finds no keys, open refuses without scanning until this much time passes on
// the injected clock.
constexpr auto kRescanInterval = std::chrono::seconds(10);
// Ten keeps the index to one digit, so names such as F9Ac and TB9T stay four characters.
constexpr int kMaxFans = 10;
constexpr int kMaxBatteries = 10;

// Little-endian float bits, the same layout as FakeSMCUserClient::flt.
Bytes fltBytes(double value) {
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// NaN and infinities become 0. The value is clamped to 16383 (16383 × 4 = 65532 fits in 16 bits)
// and truncated: 1200.7 rpm → 4802.8 → 4802 = 0x12C2.
Bytes fpe2Bytes(double value) {
    if (!std::isfinite(value)) value = 0;
    const double clamped = std::clamp(value, 0.0, 16383.0);
    const auto raw = static_cast<std::uint16_t>(clamped * 4.0);
    return {static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)};
}

double fpe2Value(const Bytes& bytes) {
    // Needs two bytes; writeKey's size check guarantees this for every fpe2 key. {0x12,0xC2} gives
    // 4802 / 4 = 1200.5.
    return static_cast<double>((bytes[0] << 8) | bytes[1]) / 4.0;
}

Bytes ui32Bytes(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

/// The selected entry of a sysfs choice list such as "auto [inhibit-charge] force-discharge".
std::optional<std::string> selectedChoice(const std::string& text) {
    // The closing bracket is searched for from the opening one on; "auto [inhibit-charge]
    // force-discharge" gives "inhibit-charge", and text without brackets gives nothing.
    const auto open = text.find('[');
    const auto close = text.find(']', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

// Splits on single spaces and unwraps a bracketed token, so "[auto] inhibit-charge" lists both
// "auto" and "inhibit-charge".
bool listsChoice(const std::string& text, const std::string& choice) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string token = text.substr(start, end - start);
        if (!token.empty() && token.front() == '[' && token.back() == ']') token = token.substr(1, token.size() - 2);
        if (token == choice) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Without an injected clock it uses steady_clock, and without a hwmon scan it builds one over
// root_.
LinuxSMCUserClient::LinuxSMCUserClient(std::filesystem::path root, Clock clock, std::shared_ptr<HwmonScan> hwmon)
    : root_(std::move(root)), clock_(std::move(clock)), hwmon_(std::move(hwmon)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
    if (!hwmon_) hwmon_ = std::make_shared<HwmonScan>(root_);
}

std::optional<std::uint32_t> LinuxSMCUserClient::open() {
    std::lock_guard lock(mutex_);
    // Once a scan has succeeded, scanned_ stays true and the table is never rebuilt; later opens
    // only hand out handles.
    if (!scanned_) {
        const auto now = clock_();
        if (lastFailedScan_ && now - *lastFailedScan_ < kRescanInterval) return std::nullopt;
        auto keys = scanLocked();
        if (keys.empty()) {
            lastFailedScan_ = now;
            meters_.clear();
            return std::nullopt;
        }
        // The key count is a key of its own.
        const auto count = static_cast<std::uint32_t>(keys.size() + 1);
        keys["#KEY"] = Key{"ui32", 4, [count] { return std::optional<Bytes>(ui32Bytes(count)); }, {}};
        keys_ = std::move(keys);
        order_.clear();
        // order_ follows std::map order, sorted by name, with "#KEY" included; keyAtIndex indexes
        // into it.
        for (const auto& [name, key] : keys_) order_.push_back(name);
        scanned_ = true;
    }
    const std::uint32_t handle = nextConnection_++;
    open_.insert(handle);
    return handle;
}

void LinuxSMCUserClient::close(std::uint32_t connection) {
    std::lock_guard lock(mutex_);
    open_.erase(connection);
}

std::vector<std::string> LinuxSMCUserClient::keys() const {
    std::lock_guard lock(mutex_);
    return order_;
}

bool LinuxSMCUserClient::isConnectionOpen(std::uint32_t connection) {
    std::lock_guard lock(mutex_);
    return open_.count(connection) != 0;
}

std::optional<std::string> LinuxSMCUserClient::keyAtIndex(std::uint32_t index) {
    std::lock_guard lock(mutex_);
    if (index >= order_.size()) return std::nullopt;
    return order_[index];
}

std::optional<VirtualSMC::KeyType> LinuxSMCUserClient::keyType(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = keys_.find(key);
    if (it == keys_.end()) return std::nullopt;
    return KeyType{it->second.type, it->second.size};
}

std::optional<std::vector<std::uint8_t>> LinuxSMCUserClient::readKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = keys_.find(key);
    if (it == keys_.end()) return std::nullopt;
    return it->second.read();
}

bool LinuxSMCUserClient::writeKey(const std::string& key, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    auto it = keys_.find(key);
    // Read-only keys have an empty write closure. The length check also guarantees the closures
    // that read bytes[0] or decode two fpe2 bytes get enough data.
    if (it == keys_.end() || !it->second.write || bytes.size() != it->second.size) return false;
    return it->second.write(bytes);
}

// The first successful read only records a baseline and returns nothing. Later reads divide the
// energy gained by the elapsed time: 5,000,000 µJ over 0.5 s gives 10 W. If any zone fails to
// read, the baseline is left unchanged, so the next reading spans the longer interval.
std::optional<double> LinuxSMCUserClient::readWattsLocked(EnergyMeter& meter) {
    std::vector<std::uint64_t> energies;
    energies.reserve(meter.zones.size());
    for (const auto& zone : meter.zones) {
        auto e = zone.energy->readUInt64();
        if (!e) return std::nullopt;
        energies.push_back(*e);
    }
    const auto now = clock_();
    if (!meter.previousTime) {
        meter.previous = std::move(energies);
        meter.previousTime = now;
        return std::nullopt;
    }
    const double seconds = std::chrono::duration<double>(now - *meter.previousTime).count();
    // Two reads in quick succession repeat the last figure instead of dividing by almost nothing.
    if (seconds < 0.05) return meter.lastWatts;

    double microjoules = 0;
    bool valid = true;
    for (std::size_t i = 0; i < energies.size(); ++i) {
        const auto previous = meter.previous[i];
        if (energies[i] >= previous) {
            microjoules += static_cast<double>(energies[i] - previous);
        } else if (meter.zones[i].maxRange && previous <= *meter.zones[i].maxRange) {
            microjoules += static_cast<double>(*meter.zones[i].maxRange - previous + energies[i]);
        } else {
            // Without a usable range the figure is dropped, but the baseline still advances, so
            // the next reading can be valid.
            valid = false;
        }
    }
    meter.previous = std::move(energies);
    meter.previousTime = now;
    meter.lastWatts = valid ? std::optional<double>(microjoules / 1e6 / seconds) : std::nullopt;
    return meter.lastWatts;
}

// One KeptOpenNumber per relative path, shared by every key that reads the same file, such as a
// fan input used by both Ac and Tg.
std::shared_ptr<KeptOpenNumber> LinuxSMCUserClient::numberLocked(const std::string& relative) {
    auto& number = numbers_[relative];
    if (!number) number = std::make_shared<KeptOpenNumber>(root_.path(relative));
    return number;
}

std::map<std::string, LinuxSMCUserClient::Key> LinuxSMCUserClient::scanLocked() {
    std::map<std::string, Key> keys;
    // Keys from a previous table keep their own shared_ptr to the files they read, even after
    // numbers_ is emptied.
    numbers_.clear();
    // A scan after one that found nothing looks at hwmon again.
    const auto inventory = lastFailedScan_ ? hwmon_->rescan() : hwmon_->inventory();
    addTemperatureKeysLocked(keys, *inventory);
    addFanKeysLocked(keys, *inventory);
    addBatteryKeysLocked(keys);
    addPowerKeysLocked(keys);
    return keys;
}

/// Temperatures: the hwmon inputs `HwmonInventory` gave a key.
void LinuxSMCUserClient::addTemperatureKeysLocked(std::map<std::string, Key>& keys, const HwmonInventory& inventory) {
    for (const auto& t : inventory.temperatures) {
        if (!t.smcKey) continue;
        // Only hwmon inputs that were given an SMC key become keys; millidegrees become degrees,
        // so 45500 is read as 45.5.
        auto input = numberLocked(t.inputPath);
        keys[*t.smcKey] = Key{"flt ",
                              4,
                              [input]() -> std::optional<Bytes> {
                                  auto milli = input->readInt64();
                                  if (!milli) return std::nullopt;
                                  return fltBytes(static_cast<double>(*milli) / 1000.0);
                              },
                              {}};
    }
}

/// Fans: speeds, limits, target and mode of the first eight hwmon fans, and their count.
void LinuxSMCUserClient::addFanKeysLocked(std::map<std::string, Key>& keys, const HwmonInventory& inventory) {
    const SysRoot& root = root_;
    const auto number = [this](const std::string& relative) { return numberLocked(relative); };
    // inventory.fans keeps its order, so fan i becomes key prefix "Fi".
    const int fanCount = std::min<int>(static_cast<int>(inventory.fans.size()), kMaxFans);
    for (int i = 0; i < fanCount; ++i) {
        const auto& fan = inventory.fans[static_cast<std::size_t>(i)];
        const std::string prefix = "F" + std::to_string(i);
        const auto rpmKey = [&number](const std::string& path) {
            auto file = number(path);
            return Key{"fpe2",
                       2,
                       [file]() -> std::optional<Bytes> {
                           auto rpm = file->readDouble();
                           if (!rpm) return std::nullopt;
                           return fpe2Bytes(*rpm);
                       },
                       {}};
        };
        // Ac is always added; Mn and Mx only when those files exist.
        keys[prefix + "Ac"] = rpmKey(fan.inputPath);
        if (fan.minPath) keys[prefix + "Mn"] = rpmKey(*fan.minPath);
        if (fan.maxPath) keys[prefix + "Mx"] = rpmKey(*fan.maxPath);

        if (fan.targetPath) {
            Key target = rpmKey(*fan.targetPath);
            const std::string path = *fan.targetPath;
            // A driver target in rpm gets the decoded value rounded half away from zero:
            // {0x12,0xC2} → 1200.5 → "1201".
            target.write = [&root, path](const Bytes& bytes) {
                return root.writeText(path, std::to_string(static_cast<long long>(std::lround(fpe2Value(bytes)))));
            };
            keys[prefix + "Tg"] = std::move(target);
        } else if (fan.pwmPath && fan.maxPath) {
            const std::string pwmPath = *fan.pwmPath;
            auto pwm = number(pwmPath), max = number(*fan.maxPath), input = number(fan.inputPath);
            auto enable = fan.pwmEnablePath ? number(*fan.pwmEnablePath) : nullptr;
            Key target{"fpe2", 2,
                       [pwm, max, input, enable]() -> std::optional<Bytes> {
                           // Under manual control the duty cycle is the target; otherwise the
                           // controller steers to whatever the fan runs at.
                           if (enable && enable->readInt64() == 1) {
                               auto duty = pwm->readDouble();
                               auto top = max->readDouble();
                               if (!duty || !top) return std::nullopt;
                               // Duty 128 with a maximum of 2000 rpm reads as 128 / 255 × 2000 ≈
                               // 1003.9 rpm.
                               return fpe2Bytes(*duty / 255.0 * *top);
                           }
                           auto rpm = input->readDouble();
                           if (!rpm) return std::nullopt;
                           return fpe2Bytes(*rpm);
                       },
                       [&root, pwmPath, max](const Bytes& bytes) {
                           auto top = max->readDouble();
                           // Refuses when the maximum can't be read or is not positive; the
                           // negated comparison also rejects NaN.
                           if (!top || !(*top > 0)) return false;
                           // Target 1000 rpm with a maximum of 2000 gives 127.5, which rounds to
                           // 128; targets above the maximum write 255.
                           const double duty = std::clamp(std::round(fpe2Value(bytes) / *top * 255.0), 0.0, 255.0);
                           return root.writeText(pwmPath, std::to_string(static_cast<int>(duty)));
                       }};
            keys[prefix + "Tg"] = std::move(target);
        }

        if (fan.pwmEnablePath) {
            const std::string enable = *fan.pwmEnablePath;
            // Automatic control goes back to the mode the fan had before the tool first took it
            // over (kept across runs), else to the automatic mode it was found in, else to 2.
            auto mode = number(enable);
            // Read once at scan time: a fan found in manual mode (1) or unreadable falls back to
            // 2.
            const auto initial = mode->readInt64();
            const std::int64_t found = (initial && *initial >= 2) ? *initial : 2;
            // The record sits under the backend's root, so a test root keeps its own records.
            const FanModeRecord record(FanModeRecord::folderUnder(root.root()));
            keys[prefix + "Md"] = Key{"ui8 ", 1,
                                      [mode]() -> std::optional<Bytes> {
                                          auto value = mode->readInt64();
                                          if (!value) return std::nullopt;
                                          // Only manual mode reads as 1; every other mode,
                                          // including 0, reads as 0.
                                          return Bytes{static_cast<std::uint8_t>(*value == 1 ? 1 : 0)};
                                      },
                                      [&root, enable, found, record](const Bytes& bytes) {
                                          // The current mode is offered to the record before
                                          // switching. remember ignores mode 1 and keeps the
                                          // earliest mode stored, so a repeated takeover can't
                                          // overwrite it.
                                          if (bytes[0] == 1) {
                                              if (const auto current = root.readInt64(enable)) {
                                                  record.remember(enable, *current);
                                              }
                                              return root.writeText(enable, "1");
                                          }
                                          if (bytes[0] != 0) return false;
                                          // The record is forgotten only after the restoring write
                                          // succeeds, so a failed restore keeps it for the next
                                          // attempt. Values other than 0 and 1 are refused.
                                          const std::int64_t automatic = record.recalled(enable).value_or(found);
                                          if (!root.writeText(enable, std::to_string(automatic))) return false;
                                          record.forget(enable);
                                          return true;
                                      }};
        }
    }
    // FNum reports the capped count, so it never exceeds kMaxFans.
    if (fanCount > 0) {
        const auto count = static_cast<std::uint8_t>(fanCount);
        keys["FNum"] = Key{"ui8 ", 1, [count] { return std::optional<Bytes>(Bytes{count}); }, {}};
    }
}

/// Batteries: temperature, and the charge-control files of the first battery that has them.
void LinuxSMCUserClient::addBatteryKeysLocked(std::map<std::string, Key>& keys) {
    const SysRoot& root = root_;
    const auto number = [this](const std::string& relative) { return numberLocked(relative); };
    int batteryIndex = 0;
    bool chargeControlFound = false;
    // Batteries are numbered in the order list returns. Supplies that are not batteries, or whose
    // scope is Device, are skipped and not counted.
    for (const auto& supply : root.list("sys/class/power_supply")) {
        const std::string dir = "sys/class/power_supply/" + supply;
        if (root.readTrimmed(dir + "/type") != std::optional<std::string>("Battery")) continue;
        if (root.readTrimmed(dir + "/scope") == std::optional<std::string>("Device")) continue;
        if (batteryIndex >= kMaxBatteries) break;
        const std::string tempPath = dir + "/temp";
        // The temperature key is added only if the file was readable at scan time; tenths of a
        // degree, so 312 becomes 31.2.
        if (root.readInt64(tempPath)) {
            auto temp = number(tempPath);
            keys["TB" + std::to_string(batteryIndex) + "T"] =
                Key{"flt ",
                    4,
                    [temp]() -> std::optional<Bytes> {
                        auto tenths = temp->readInt64();
                        if (!tenths) return std::nullopt;
                        return fltBytes(static_cast<double>(*tenths) / 10.0);
                    },
                    {}};
        }
        // The index advances for every counted battery, even one without a temperature, so TB1T
        // always belongs to the second battery.
        ++batteryIndex;
        // Charge control comes from the first battery that has either file; CHTE and BCLM can both
        // come from that same battery.
        if (chargeControlFound) continue;

        const std::string behaviour = dir + "/charge_behaviour";
        // CHTE reads 1 in its first byte when inhibit-charge is selected, else 0. A write of any
        // nonzero byte selects inhibit-charge, and all zeros select auto.
        if (auto text = root.readTrimmed(behaviour); text && listsChoice(*text, "inhibit-charge")) {
            chargeControlFound = true;
            keys["CHTE"] = Key{"ui32", 4,
                               [&root, behaviour]() -> std::optional<Bytes> {
                                   auto current = root.readTrimmed(behaviour);
                                   if (!current) return std::nullopt;
                                   const bool inhibited = selectedChoice(*current) == "inhibit-charge";
                                   return Bytes{static_cast<std::uint8_t>(inhibited ? 1 : 0), 0, 0, 0};
                               },
                               [&root, behaviour](const Bytes& bytes) {
                                   const bool inhibit =
                                       std::any_of(bytes.begin(), bytes.end(), [](auto b) { return b != 0; });
                                   return root.writeText(behaviour, inhibit ? "inhibit-charge" : "auto");
                               }};
        }
        const std::string threshold = dir + "/charge_control_end_threshold";
        // BCLM reads the threshold clamped to 0..255 and writes the first byte as decimal, so {80}
        // writes "80".
        if (root.readInt64(threshold)) {
            chargeControlFound = true;
            keys["BCLM"] = Key{
                "ui8 ", 1,
                [&root, threshold]() -> std::optional<Bytes> {
                    auto percent = root.readInt64(threshold);
                    if (!percent) return std::nullopt;
                    return Bytes{static_cast<std::uint8_t>(std::clamp<std::int64_t>(*percent, 0, 255))};
                },
                [&root, threshold](const Bytes& bytes) { return root.writeText(threshold, std::to_string(bytes[0])); }};
        }
    }
}

/// Power: RAPL energy counters, readable only where the kernel lets this user read them.
void LinuxSMCUserClient::addPowerKeysLocked(std::map<std::string, Key>& keys) {
    std::map<std::string, EnergyMeter> meters;
    // Unreadable zones are skipped. Every package-N zone adds to the one PHPC meter, so PHPC sums
    // all packages; zones with other names are ignored.
    for (const auto& zone : RaplZones::list(root_)) {
        if (!zone.energyReadable) continue;
        std::string key;
        if (zone.name.rfind("package-", 0) == 0)
            key = "PHPC";
        else if (zone.name == "core")
            key = "PCPC";
        else if (zone.name == "uncore")
            key = "PCPG";
        else if (zone.name == "psys")
            key = "PSTR";
        else
            continue;
        meters[key].zones.push_back(EnergyZone{numberLocked(zone.energyPath()), zone.maxEnergyRangeMicrojoules});
    }
    // meters_ is filled before the closures exist. Each closure looks its meter up by name at read
    // time, with at(), so a meter missing at read time throws rather than being read.
    meters_ = std::move(meters);
    for (auto& [key, meter] : meters_) {
        const std::string name = key;
        keys[name] = Key{"flt ",
                         4,
                         [this, name]() -> std::optional<Bytes> {
                             auto watts = readWattsLocked(meters_.at(name));
                             if (!watts) return std::nullopt;
                             return fltBytes(*watts);
                         },
                         {}};
    }
}

}  // namespace vexo::platform
