#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexo::platform {

/// Static facts about the machine, asked for by the names of the system-control tree, and the
/// process-information service's view of the machine. (The time since boot is the steady clock's
/// reading, `SteadyClock` in the kit, which setting the wall clock never moves.)
///
/// Names answered by `sysctlString`: "hw.model" (machine model), "machdep.cpu.brand_string"
/// (processor brand), "hw.machine" (architecture). By `sysctlInt64`: "hw.ncpu" (logical
/// processors), "hw.perflevel0.physicalcpu" (performance cores), "hw.perflevel1.physicalcpu"
/// (efficiency cores). Any other name, or a source the machine lacks, gives no value.
class MachineFacts {
public:
    virtual ~MachineFacts() = default;

    /// The value's raw bytes as the system holds them (possibly with a trailing NUL or line break).
    virtual std::optional<std::string> sysctlString(std::string_view name) const = 0;
    virtual std::optional<std::int64_t> sysctlInt64(std::string_view name) const = 0;

    /// Logical processors the process-information service reports.
    virtual std::int64_t processorCount() const = 0;
    /// Bytes of physical memory.
    virtual std::uint64_t physicalMemoryBytes() const = 0;
    /// The operating system's name and version for display, e.g. "Debian GNU/Linux 12". This and
    /// the host names below are valid UTF-8.
    virtual std::string operatingSystemVersionString() const = 0;
    /// The computer's user-visible name, when one is set.
    virtual std::optional<std::string> localizedHostName() const = 0;
    /// The network host name.
    virtual std::string hostName() const = 0;
};

}  // namespace vexo::platform
