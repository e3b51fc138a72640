#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Support/KeptOpenFile.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "Platform/VirtualMemoryStatistics/VirtualMemoryStatistics.hpp"

namespace vexo::platform {

/// Virtual-memory figures from `/proc/meminfo`, `/proc/vmstat`, zram and PSI:
/// - internal = Active(anon) + Inactive(anon); purgeable = 0 (Linux has no such class);
///   external = Active(file) + Inactive(file);
/// - wired = Unevictable + SUnreclaim + KernelStack + PageTables + SecPageTables + Percpu +
///   VmallocUsed + Hugetlb (memory the kernel cannot page out);
/// - compressed = zram `mm_stat` memory used (every `/sys/block/zram*`) + meminfo Zswap;
/// - page-ins and page-outs = `pswpin` and `pswpout` of vmstat;
/// - swap = SwapTotal and SwapTotal − SwapFree; encrypted when every area of `/proc/swaps` is a
///   device-mapper device whose `dm/uuid` starts with "CRYPT-" (dm-crypt), rechecked only when the
///   list of areas changes;
/// - pressure from `/proc/pressure/memory`: critical when "full" avg10 reaches
///   `kCriticalFullPercent`, warning when "some" avg10 reaches `kWarningSomePercent`, else normal.
/// A missing meminfo fails the statistics; a missing vmstat leaves the paging counters at 0.
/// The files stay open between calls; the zram devices are looked up again every
/// `kDeviceRescanSeconds`.
class LinuxVirtualMemoryStatistics final : public VirtualMemoryStatistics {
public:
    static constexpr double kWarningSomePercent = 10.0;
    static constexpr double kCriticalFullPercent = 10.0;
    static constexpr std::chrono::seconds kDeviceRescanSeconds{60};

    explicit LinuxVirtualMemoryStatistics(SysRoot root = SysRoot());

    Reading read() override;

    /// Pressure level for the text of `/proc/pressure/memory`; no value when it cannot be parsed.
    static std::optional<std::int32_t> pressureLevelFromPSI(std::string_view text);
    /// The swap areas (first column) of the text of `/proc/swaps`, with "\040" read as a blank.
    static std::vector<std::string> swapAreas(std::string_view text);

private:
    bool isEncryptedArea(const std::string& area) const;

    SysRoot root_;
    std::mutex mutex_;
    KeptOpenFile meminfo_;
    KeptOpenFile vmstat_;
    KeptOpenFile pressure_;
    KeptOpenFile swaps_;
    std::vector<std::string> swapAreas_;
    bool swapEncrypted_ = true;
    std::vector<KeptOpenFile> zram_;
    std::optional<std::chrono::steady_clock::time_point> lastDeviceScan_;
    std::string buffer_;
};

}  // namespace vexo::platform
