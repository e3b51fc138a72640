#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/ThermalStateSource/ThermalStateSource.hpp"
#include "VexoKesraCore/Models/PowerSnapshot.hpp"
#include "VexoKesraCore/Models/ThermalPowerSample.hpp"
#include "VexoKesraCore/Models/ThermalSnapshot.hpp"
#include "VexoKesraCore/Readers/HIDThermalReader.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"

namespace vexo {

/// Turns the SMC's temperature, fan and power keys and the HID temperature sensors into one
/// `ThermalSnapshot` and one `PowerSnapshot` per call. Keeps no state of its own between calls.
class ThermalFanPowerReader {
public:
    /// One reading (the thermal and power records of one pass).
    using Sample = ThermalPowerSample;

    /// Display name and category of an SMC temperature key.
    struct KeyDescription {
        std::string displayName;
        ThermalSensorCategory category = ThermalSensorCategory::other;

        bool operator==(const KeyDescription&) const = default;
    };

    ThermalFanPowerReader(std::shared_ptr<SMCClient> smc, std::shared_ptr<HIDThermalReader> hid,
                          std::shared_ptr<platform::ThermalStateSource> thermalState);

    /// One reading: a full sweep reads every discovered temperature key and the HID sensors; a
    /// quick sweep the first four CPU and two GPU keys plus the pinned sensors ("smc:KEY"/"hid:…").
    Sample sample(bool fullSensorSweep, bool includeFans, bool includePower,
                  const std::vector<std::string>& pinnedSensorIDs);

    std::vector<FanReading> readFans();
    PowerSnapshot readPower();
    static KeyDescription describeSMCKey(std::string_view key);

private:
    std::shared_ptr<SMCClient> smc_;
    std::shared_ptr<HIDThermalReader> hid_;
    std::shared_ptr<platform::ThermalStateSource> thermalState_;
};

}  // namespace vexo
