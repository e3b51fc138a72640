#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/MachineFacts/MachineFacts.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Machine facts from Linux sources under a root directory:
/// "hw.model" from DMI `product_name`, else the device tree's `model`; "machdep.cpu.brand_string"
/// from the first "model name" of `/proc/cpuinfo`; "hw.machine" from `/proc/sys/kernel/arch`
/// (uname(2) at the real root when the file is missing); "hw.ncpu" from the online processors;
/// the performance-level core counts from the processor clusters (`CPUClusterTopology`), one per
/// physical core. The OS text is NAME and VERSION_ID of os-release; the user-visible host name is
/// PRETTY_HOSTNAME of `/etc/machine-info`; the host name is `/proc/sys/kernel/hostname`. Texts
/// other than the system-control values are valid UTF-8 (ill-formed bytes replaced). Processor
/// count and memory size come from sysconf(3), as the process-information service does.
class LinuxMachineFacts final : public MachineFacts {
public:
    explicit LinuxMachineFacts(SysRoot root = SysRoot());

    std::optional<std::string> sysctlString(std::string_view name) const override;
    std::optional<std::int64_t> sysctlInt64(std::string_view name) const override;
    std::int64_t processorCount() const override;
    std::uint64_t physicalMemoryBytes() const override;
    std::string operatingSystemVersionString() const override;
    std::optional<std::string> localizedHostName() const override;
    std::string hostName() const override;

    /// Value of `key` in a shell-style KEY=VALUE file (os-release, machine-info), unquoted.
    static std::optional<std::string> assignmentValue(std::string_view text, std::string_view key);

private:
    std::optional<std::int64_t> clusterCoreCount(bool performance) const;

    SysRoot root_;
};

}  // namespace vexo::platform
