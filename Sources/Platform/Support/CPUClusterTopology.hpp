#pragma once

#include <string_view>
#include <vector>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Which cluster each processor belongs to, where the platform names it: on hybrid x86 machines
/// the kernel lists the performance cores in `/sys/devices/cpu_core/cpus` and the efficiency cores
/// in `/sys/devices/cpu_atom/cpus`; on Apple Silicon under Linux each processor's device-tree node
/// (`/sys/devices/system/cpu/cpu<N>/of_node/compatible`) names its core type.
class CPUClusterTopology {
public:
    enum class Cluster { unknown, performance, efficiency };

    /// Cluster of every processor, indexed by processor number; empty when the platform names none.
    static std::vector<Cluster> read(const SysRoot& root);

    /// Processor numbers of a kernel CPU list such as "0-3,8,10-11"; empty when the text is malformed.
    static std::vector<int> parseCPUList(std::string_view text);

    /// Core type named by a device-tree "compatible" value (NUL-separated strings).
    static Cluster clusterOfCompatible(std::string_view compatible);
};

}  // namespace vexo::platform
