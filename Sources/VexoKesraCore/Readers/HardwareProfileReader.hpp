#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/MachineFacts/MachineFacts.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// Fills the hardware profile from the machine's system-control values and process information,
/// and tells the time since boot. Stateless; every call asks afresh and never fails.
class HardwareProfileReader {
public:
    /// The profile of the machine `facts` describe.
    static HardwareProfile read(const platform::MachineFacts& facts);

    /// Seconds since boot at the boot clock's reading `now` (the steady clock, which counts from
    /// boot with the time asleep and is never stepped, so setting the wall clock leaves the
    /// uptime alone); 0 for a reading before boot.
    static double readUptimeSeconds(SteadyTime now);

private:
    static std::optional<std::string> sysctlString(const platform::MachineFacts& facts, std::string_view name);
    static std::optional<std::int64_t> sysctlInt64(const platform::MachineFacts& facts, std::string_view name);
};

}  // namespace vexo
