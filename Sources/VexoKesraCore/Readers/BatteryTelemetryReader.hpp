#pragma once

#include <memory>

#include "Platform/IORegistry/IORegistry.hpp"
#include "Platform/PowerSources/PowerSources.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "VexoKesraCore/Models/BatterySnapshot.hpp"

namespace vexo {

/// Reads the smart battery's registry entry (charge, capacities, voltage, current, temperature,
/// adapter, power telemetry, charger state, USB-C output ports) into one `BatterySnapshot`.
/// Stateless: every call reads the registry and the power-source estimate afresh.
class BatteryTelemetryReader {
public:
    BatteryTelemetryReader(std::shared_ptr<const platform::IORegistry> registry,
                           std::shared_ptr<const platform::PowerSources> powerSources);

    BatterySnapshot sample() const;

    /// What a machine without a battery reads: plugged in, full, 100 %, health 100, no ports.
    static BatterySnapshot noBatteryRecord();

private:
    std::shared_ptr<const platform::IORegistry> registry_;
    std::shared_ptr<const platform::PowerSources> powerSources_;
};

}  // namespace vexo
